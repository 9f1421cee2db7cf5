#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

// What the crash child writes, so the test can tell a whole entry from a torn one.
namespace CrashPayload {

// Incompressible bytes, different for every index.
inline QByteArray bytes(int index, int size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(quint32(index) * 7919u + 17u);
    random.fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
    return data;
}

// Entries appended one by one, as the message store adds messages.
inline QString messageName(int index)
{
    return QStringLiteral("m%1").arg(index, 5, 10, QLatin1Char('0'));
}

inline QByteArray message(int index)
{
    return bytes(index, 6000 + (index % 7) * 1000);
}

// Written once beside the growing table, so that its saves append instead of
// always rewriting the archive whole.
inline QByteArray ballast()
{
    return bytes(0, 300 * 1024);
}

} // namespace CrashPayload
