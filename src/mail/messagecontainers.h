#pragma once

#include "storage/sidekey.h"
#include "storage/storeerror.h"
#include "storage/ziparchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class Tdm;

// The zip containers that hold stored mail ("msg/" + yyyymm + ".ezm") and, for a
// name that contains ".gdb", the notebook's text archives ("dat/" + name): the
// operations by container and entry name. A message container is shared by
// the users: its record of entry names is under the shared password, and each
// user's entries under his side key. A notebook archive is one user's, whole
// under his side key. Every operation holds the archive lock throughout, so
// stores, extractions and loads from the window and from workers exclude one
// another. Content passes as an argument, never through a buffer shared
// between callers. Safe on any thread.
class MessageContainers
{
public:
    // `appDir` is the data folder, ending in "/"; the user's key is `key`.
    MessageContainers(const QString &appDir, std::shared_ptr<const SideKey> key);
    // Containers whose entries are all under `password`.
    MessageContainers(const QString &appDir, const QString &password);
    // The containers of the data folder, opened with the password its settings give.
    [[nodiscard]] static MessageContainers ofDataFolder(const QString &appDir);
    // The containers as the logged-in user reads and writes them.
    [[nodiscard]] static MessageContainers ofUser(const Tdm &data);

    [[nodiscard]] const QString &appDir() const { return m_appDir; }
    // The user's data key; empty while he has none.
    [[nodiscard]] QString dataKey() const { return m_key->dataKey(); }
    // The passwords of a container's entries.
    [[nodiscard]] ZipArchive::Passwords passwords(const QString &container) const;

    // The notebook archive `number` (from 1) of a user.
    [[nodiscard]] static QString noteArchive(const QString &userName, int number);
    // The files of the user's notebook archives that exist.
    [[nodiscard]] QStringList noteArchiveFiles(const QString &userName) const;

    // A container or entry name that may become part of a path: not empty, no
    // folder separators, not "." or "..".
    [[nodiscard]] static bool isPlainName(const QString &name);
    // The container's file.
    [[nodiscard]] QString containerFile(const QString &container) const;
    // Where an extracted entry is written: "dat/" + entry for a ".gdb" container,
    // "tmp/" + entry otherwise.
    [[nodiscard]] QString workingFile(const QString &container, const QString &entry) const;

    // Stores the content as the entry, replacing an entry of that name; the
    // container is created when missing.
    [[nodiscard]] StoreError AddMsgFile(const QString &container, const QString &entry,
                                        const QByteArray &content) const;
    // Removes the entry; a missing container or entry is no error.
    [[nodiscard]] StoreError remove(const QString &container, const QString &entry) const;
    // Reads the entry; true when it holds something. A missing container or entry
    // is false without an error.
    [[nodiscard]] bool load(const QString &container, const QString &entry, QByteArray *content,
                            StoreError *error = nullptr) const;
    // Writes the entry to its working file; true when it holds something and the
    // file was written.
    [[nodiscard]] bool extract(const QString &container, const QString &entry, QString *workingFile = nullptr,
                               StoreError *error = nullptr) const;

    // Writes content that a session has read to the entry's working file.
    [[nodiscard]] StoreError saveWorkingFile(const QString &container, const QString &entry,
                                             const QByteArray &content) const;
    // A refusal of names that are not plain, None when both are.
    [[nodiscard]] StoreError checkNames(const QString &container, const QString &entry) const;

private:
    QString m_appDir;
    std::shared_ptr<const SideKey> m_key;
};
