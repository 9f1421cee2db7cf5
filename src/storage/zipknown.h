#pragma once

#include "zipdirectory.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// What this process last found out about an archive it checked or wrote: its
// directory with every local header checked, and which encrypted entries a
// password opens. An append reuses it while the file is provably the one it
// describes (same inode, size and change times, same directory bytes), so a
// small write into a large archive does not check thousands of headers and
// derive a key again. Any other writer, a rollback or a copy over the file
// changes what it is compared with. Safe on any thread.
namespace ZipKnown {

// The identity of a file's content as the file system reports it.
struct Stamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const Stamp &, const Stamp &) = default;
};
[[nodiscard]] std::optional<Stamp> stampOf(int fd);
// The stamp of a file this process has just written. Its modification time is
// set a nanosecond before the clock's current tick, a time no later write can
// give it, so that the next write is told apart even within the same tick.
// `*unmistakable` is false where the file system does not keep that time.
[[nodiscard]] std::optional<Stamp> stampAfterWrite(int fd, bool *unmistakable);

struct State
{
    ZipDirectory directory;
    QByteArray passwordTag;  // the password that opensAt holds for (salted hash)
    QSet<quint32> opensAt;   // local offsets of encrypted entries that password opens
};

// The state remembered for `path` when it still describes the file.
[[nodiscard]] std::optional<State> lookup(const QString &path, const Stamp &stamp, const QByteArray &tail);
// Forgets the file instead when the stamp could still hide a change: when it
// is not unmistakable and the clock has not yet moved past its times.
void remember(const QString &path, const Stamp &stamp, State state, bool unmistakable);
// A password as the state keeps it: never in clear.
[[nodiscard]] QByteArray tagOf(const QByteArray &password);

} // namespace ZipKnown
