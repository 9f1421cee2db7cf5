#pragma once

#include "shell/newuser.h"
#include "shell/users.h"
#include "storage/archiverekey.h"
#include "storage/tdm.h"
#include "storage/zipdirectory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>

inline void createUser(Tdm &data, const QString &name, const QString &password)
{
    NewUserController users(data);
    QCOMPARE(users.create(name, password, password, {}), NewUserController::Outcome::Created);
}

namespace KeyedArchive {

// What the archive file holds of each entry (local header with its time and
// checksum, and the stored data), by name.
inline QMap<QByteArray, QByteArray> storedEntries(const QString &archive)
{
    QMap<QByteArray, QByteArray> entries;
    QFile file(archive);
    ZipDirectory directory;
    if (!file.open(QIODevice::ReadOnly) || !directory.read(file) || !directory.checkLocalHeaders(file))
        return entries;
    for (const ZipDirectory::Record &record : directory.records()) {
        file.seek(record.localOffset);
        entries.insert(record.name, file.read(qint64(record.span)));
    }
    return entries;
}

// The file's modification time and bytes.
inline std::pair<QDateTime, QByteArray> stamped(const QString &path)
{
    QFile file(path);
    return {QFileInfo(path).lastModified(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
}

// Files a change of key writes beside the archive.
inline int stagingFiles(const QString &archive)
{
    const QFileInfo staging(ArchiveRekey::stagingPath(archive));
    return int(QDir(staging.path()).entryList({staging.fileName() + u'*'}, QDir::Files).size());
}

// The logged-in user's password record.
inline QString passwordRecord(Tdm &data)
{
    if (!data.User->Open() || !data.User->locate(QStringLiteral("UserName"), Users::PasswordRecord))
        return QStringLiteral("(none)");
    return data.User->text(u"password");
}

inline void writePasswordRecord(Tdm &data, const QString &hash)
{
    QVERIFY(data.User->Open() && data.User->locate(QStringLiteral("UserName"), Users::PasswordRecord));
    data.User->setValue(u"password", hash);
    QVERIFY(data.User->post() && data.User->Save());
    data.User->Close();
}

// Incompressible bytes that make a change of key take a while.
inline QByteArray ballast()
{
    QByteArray bytes(3 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.generate(reinterpret_cast<quint32 *>(bytes.data()),
                    reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return bytes;
}

} // namespace KeyedArchive
