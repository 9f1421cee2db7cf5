/*
 * Derives a local socket name from the key and first probes it. An answer means another process is
 * running, so this one sends it "show" and backs off. Otherwise it removes any stale socket,
 * listens, and turns each incoming "show" into showRequested.
 */
#include "singleinstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray ShowMessage = QByteArrayLiteral("show\n");
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_name(QStringLiteral("orlipane-")
             + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)))
{
}

bool SingleInstance::claim()
{
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.write(ShowMessage);
        probe.waitForBytesWritten(1000);
        probe.disconnectFromServer();
        return false;
    }
    // No one answers: a socket file left by a crash is removed before listening.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    // UserAccessOption lets only the same user connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return true; // cannot listen: run anyway rather than refuse to start
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the start of the first chunk read is checked, against "show" without its
                // newline. The socket is deleted after that one read either way.
                if (socket->readAll().startsWith(ShowMessage.trimmed()))
                    emit showRequested();
                socket->deleteLater();
            });
        }
    });
    return true;
}
