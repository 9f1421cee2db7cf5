#pragma once

#include "mail/messagecontainers.h"

#include <QString>

// The archives that hold a user's note texts: archive N is the container
// user + "Note" + N + ".gdb", and the text of note `Id` is its entry
// "note" + Id + ".txt". A note row's body names its archive as "@!@" + N; a
// body without that mark is an older note's plain text. Texts pass through
// memory only, never through a file.
class NoteArchives
{
public:
    // A new archive is begun once an archive file has reached this size.
    static constexpr qint64 RolloverBytes = 1048576;

    NoteArchives(const MessageContainers &containers, const QString &userName);

    [[nodiscard]] QString archiveName(int number) const;
    [[nodiscard]] static QString entryName(qint64 id);
    // The body that names archive N.
    [[nodiscard]] static QString bodyFor(int number);
    // Whether the body names an archive rather than holding the text itself.
    [[nodiscard]] static bool namesArchive(const QString &body);
    // The archive a body names (at least 1).
    [[nodiscard]] static int numberIn(const QString &body);

    // The archive a note without one goes to: the first whose file is missing or
    // smaller than RolloverBytes.
    [[nodiscard]] int openArchiveNumber() const;

    // The note's text; empty when the archive or entry is missing or unreadable.
    [[nodiscard]] QString load(int number, qint64 id, StoreError *error = nullptr) const;
    [[nodiscard]] StoreError store(int number, qint64 id, const QString &text) const;
    // Removes the note's text; a missing one is no error.
    [[nodiscard]] StoreError remove(int number, qint64 id) const;

private:
    MessageContainers m_containers;
    QString m_userName;
};
