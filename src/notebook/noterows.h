#pragma once

#include "notebook/notearchives.h"
#include "calendar/listrange.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Tdm;
struct NoteSearch;
struct ReportNote;

// The notes the window lists: rows of `NoteBook` in date order, of one
// notebook and period or of a search, each with its text in the note archives.
// Every change is saved at once: a row together with its text.
class NoteRows
{
public:
    NoteRows(Tdm &data, const NoteArchives &archives);

    [[nodiscard]] const NoteArchives &archives() const { return m_archives; }

    // Lists the notebook's notes within the span, or all of them without one.
    void show(int grpNo, const std::optional<ListRange> &span);
    // Lists the notes the search finds; their number.
    int showFound(const NoteSearch &search);
    // The days of the month on which the notebook has notes.
    [[nodiscard]] QList<int> daysWithNotes(int grpNo, int year, int month) const;

    // Makes the listed note current; false when it is not listed.
    bool seek(qint64 id);
    // The current note's Id; 0 when none is current.
    [[nodiscard]] qint64 currentId() const;

    // Appends a note of the notebook on the day with an empty text, saved; its
    // Id, 0 on failure.
    qint64 add(int grpNo, QDate day);
    // The note's rich text, or nothing when it cannot be read (the failure is
    // reported). An older note's plain text moves into the open archive first.
    [[nodiscard]] std::optional<QString> open(qint64 id);
    // The note's rich text without moving anything; empty when unreadable.
    [[nodiscard]] QString text(qint64 id) const;
    // Stores the note's title, date and rich text; false when something could
    // not be stored (the failure is reported).
    bool save(qint64 id, const QString &title, QDate day, const QString &html);
    // Removes the note and its text entry; false (reported) when the text
    // could not be removed, and the note then stays.
    bool remove(qint64 id);

    // The listed notes, or only the current one, as the report prints them;
    // `groupNames` gives the notebooks' names by number.
    [[nodiscard]] QList<ReportNote> reportNotes(
        bool currentOnly, const QHash<int, QString> &groupNames) const;

private:
    [[nodiscard]] QString body(qint64 id) const;
    bool storeText(qint64 id, int number, const QString &html);

    Tdm &m_data;
    NoteArchives m_archives;
};
