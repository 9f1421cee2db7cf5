/*
 * Works the NoteBook rows for the notebook window, keeping each note's text in NoteArchives and
 * only an archive mark in the row's body. show and showFound set the table's filter and move to
 * the last row in workdate;Id order. seek makes a note's row current by Id, and open, save and
 * remove rely on it before editing that row. text and open read either the archive entry or the
 * older plain text held in the body; open also moves such text into an archive.
 */
#include "notebook/noterows.h"

#include "notebook/notereport.h"
#include "notebook/notesearch.h"
#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QTextDocument>

namespace {

// Older notes hold plain text; wrapping it in a document turns it into HTML, so every note reaches
// the caller as rich text.
QString richTextOf(const QString &plainText)
{
    QTextDocument document;
    document.setPlainText(plainText);
    return document.toHtml();
}

} // namespace

NoteRows::NoteRows(Tdm &data, const NoteArchives &archives)
    : m_data(data)
    , m_archives(archives)
{
    // Sorting by date and then Id means last() lands on the latest note, and on the highest Id
    // among notes of the same day.
    m_data.NoteBook->setIndexFieldNames(QStringLiteral("workdate;Id"));
}

void NoteRows::show(int grpNo, const std::optional<ListRange> &span)
{
    TGnTbl &notes = *m_data.NoteBook;
    // Both ends of the range are included, compared as Dates::toText strings.
    if (span)
        notes.setFilter(QStringLiteral("GrpNo = ? AND workdate >= ? AND workdate <= ?"),
            { grpNo, Dates::toText(span->first), Dates::toText(span->last) });
    else
        notes.setFilter(QStringLiteral("GrpNo = ?"), { grpNo });
    notes.setFiltered(true);
    notes.last();
}

int NoteRows::showFound(const NoteSearch &search)
{
    QVariantList binds;
    const QString condition = search.condition(&binds);
    TGnTbl &notes = *m_data.NoteBook;
    notes.setFilter(condition, binds);
    notes.setFiltered(true);
    notes.last();
    // The count is the number of notes found; zero tells the caller nothing matched.
    return notes.recordCount();
}

QList<int> NoteRows::daysWithNotes(int grpNo, int year, int month) const
{
    const QDate first(year, month, 1);
    SqlStmt select(m_data.handle(),
        QStringLiteral(
            "SELECT DISTINCT workdate FROM NoteBook WHERE GrpNo = ? AND workdate >= ? AND workdate <= ?"));
    // The last day comes from daysInMonth: year 2024, month 2 gives 2024-02-01 to 2024-02-29.
    // DISTINCT lists each day once however many notes it has.
    select.bindAll({ grpNo, Dates::toText(first), Dates::toText(first.addDays(first.daysInMonth() - 1)) });
    QList<int> days;
    while (select.next())
        days << Dates::dateFromText(select.value(0).toString()).day();
    return days;
}

bool NoteRows::seek(qint64 id)
{
    // Ids are above 0, so 0 means no note and skips the lookup.
    return id > 0 && m_data.NoteBook->locate(QStringLiteral("Id"), id);
}

qint64 NoteRows::currentId() const
{
    // Gives 0 when there is no current row.
    return m_data.NoteBook->recNo() < 0 ? 0 : m_data.NoteBook->value(u"Id").toLongLong();
}

qint64 NoteRows::add(int grpNo, QDate day)
{
    TGnTbl &notes = *m_data.NoteBook;
    // The archive is chosen before the row is made, so the row's body can name it at once.
    const int number = m_archives.openArchiveNumber();
    notes.append();
    notes.setValue(u"GrpNo", grpNo);
    notes.setValue(u"workdate", day);
    notes.setValue(u"body", NoteArchives::bodyFor(number));
    if (!notes.post())
        return 0;
    // The new row may lie outside the filter, so it is found by where it was put.
    SqlStmt inserted(
        m_data.handle(), QStringLiteral("SELECT Id FROM NoteBook WHERE rowid = last_insert_rowid()"));
    // The id is 0 when the lookup gives no row.
    const qint64 id = inserted.next() ? inserted.intValue(0) : 0;
    // An empty entry is written at once, so the archive named in the body holds an entry for the
    // note from the start. The row is saved only after that.
    if (id <= 0 || !storeText(id, number, QString()) || !notes.Save())
        return 0;
    return id;
}

QString NoteRows::body(qint64 id) const
{
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT body FROM NoteBook WHERE Id = ?"));
    select.bind(1, id);
    return select.next() ? select.value(0).toString() : QString();
}

QString NoteRows::text(qint64 id) const
{
    const QString stored = body(id);
    if (!NoteArchives::namesArchive(stored))
        return richTextOf(stored);
    // Load errors are not shown here; a missing or unreadable text gives an empty string.
    return m_archives.load(NoteArchives::numberIn(stored), id);
}

std::optional<QString> NoteRows::open(qint64 id)
{
    const QString stored = body(id);
    if (NoteArchives::namesArchive(stored)) {
        StoreError error;
        const QString html = m_archives.load(NoteArchives::numberIn(stored), id, &error);
        // The error is shown and nullopt is returned instead of an empty text.
        if (error.isError()) {
            reportStoreError(error);
            return std::nullopt;
        }
        return html;
    }
    // An older note: its text moves out of the table into an archive.
    const QString html = richTextOf(stored);
    const int number = m_archives.openArchiveNumber();
    // The archive is written before the body changes; if storing fails, the row still holds the
    // old text.
    if (!storeText(id, number, html) || !seek(id))
        return std::nullopt;
    m_data.NoteBook->setValue(u"body", NoteArchives::bodyFor(number));
    if (!m_data.NoteBook->post() || !m_data.NoteBook->Save())
        return std::nullopt;
    return html;
}

bool NoteRows::save(qint64 id, const QString &title, QDate day, const QString &html)
{
    const QString stored = body(id);
    // A note already in an archive keeps its number. An older note gets the open archive, and its
    // body is rewritten below.
    const int number = NoteArchives::namesArchive(stored) ? NoteArchives::numberIn(stored)
                                                          : m_archives.openArchiveNumber();
    // body() read through SQL, so seek makes this note the table's current row before its fields
    // are compared or set.
    if (!storeText(id, number, html) || !seek(id))
        return false;
    TGnTbl &notes = *m_data.NoteBook;
    const QString body = NoteArchives::bodyFor(number);
    // Most saves change the text alone; the list is written only when its row changed.
    if (notes.text(u"Title") == title && notes.value(u"workdate").toDate() == day
        && notes.text(u"body") == body)
        return true;
    notes.setValue(u"Title", title);
    notes.setValue(u"workdate", day);
    notes.setValue(u"body", body);
    return notes.post() && notes.Save();
}

bool NoteRows::remove(qint64 id)
{
    const QString stored = body(id);
    if (NoteArchives::namesArchive(stored)) {
        // The text is removed first; when that fails, the row is kept.
        if (const StoreError error = m_archives.remove(NoteArchives::numberIn(stored), id); error.isError()) {
            reportStoreError(error);
            return false;
        }
    }
    // An older note has no archive entry, so only its row is removed.
    return seek(id) && m_data.NoteBook->remove() && m_data.NoteBook->Save();
}

bool NoteRows::storeText(qint64 id, int number, const QString &html)
{
    const StoreError error = m_archives.store(number, id, html);
    if (error.isError())
        reportStoreError(error);
    return !error.isError();
}

QList<ReportNote> NoteRows::reportNotes(bool currentOnly, const QHash<int, QString> &groupNames) const
{
    const TGnTbl &notes = *m_data.NoteBook;
    // With currentOnly, the range is just the current row. With no current row, a negative recNo
    // makes last fall below the clamped first, so the list is empty. Otherwise every filtered row,
    // from 0 to count - 1, is listed.
    const int first = currentOnly ? notes.recNo() : 0;
    const int last = currentOnly ? notes.recNo() : notes.recordCount() - 1;
    const int id = notes.fieldIndex(u"Id");
    const int grpNo = notes.fieldIndex(u"GrpNo");
    const int date = notes.fieldIndex(u"workdate");
    const int title = notes.fieldIndex(u"Title");
    QList<ReportNote> list;
    for (int row = std::max(first, 0); row <= last; ++row) {
        // Stored values are read by row index, so the current row does not move.
        const qint64 noteId = notes.storedAt(row, id).toLongLong();
        // A GrpNo missing from groupNames gives an empty notebook name; text() loads each note's
        // archive entry.
        list << ReportNote { groupNames.value(int(notes.storedAt(row, grpNo).toLongLong())),
            Dates::dateFromText(notes.storedAt(row, date).toString()), notes.storedAt(row, title).toString(),
            text(noteId) };
    }
    return list;
}
