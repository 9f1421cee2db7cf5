/*
 * Runs a loopback POP3 server that answers each client's command lines with fixed texts built
 * around one message. The constructor listens on a free port and greets each new connection. On
 * readyRead, answer hands every complete line to reply one at a time. The public fields
 * retrFailures, stallInstead, retrMessage and uidlListing can be set between commands to change
 * the RETR and UIDL answers.
 */
#include "fakepop3.h"

#include <QTcpSocket>

FakePop3::FakePop3(QByteArray message, QObject *parent)
    : QObject(parent)
    , m_message(std::move(message))
{
    (void)m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->write("+OK fake POP3 ready\r\n");
        }
    });
}

void FakePop3::answer(QTcpSocket *socket)
{
    while (socket->canReadLine())
        reply(socket, socket->readLine().trimmed());
}

void FakePop3::reply(QTcpSocket *socket, const QByteArray &command)
{
    // Only the first word counts, uppercased, so arguments such as message numbers are ignored and
    // every answer speaks of message 1.
    const QByteArray verb = command.split(' ').first().toUpper();
    const QByteArray size = QByteArray::number(m_message.size());
    const qsizetype headerEnd = m_message.indexOf("\r\n\r\n");
    if (verb == "CAPA") {
        socket->write("+OK\r\nUSER\r\nTOP\r\n.\r\n");
    } else if (verb == "STAT") {
        socket->write("+OK 1 " + size + "\r\n");
    } else if (verb == "LIST") {
        socket->write("+OK 1 " + size + "\r\n");
    } else if (verb == "TOP") {
        socket->write("+OK\r\n" + m_message.left(headerEnd + 4) + ".\r\n");
    } else if (verb == "RETR" && retrFailures > 0) {
        --retrFailures;
        // Half the message goes out with no terminating dot, leaving the client in the middle of a
        // transfer.
        socket->write("+OK " + size + " octets\r\n" + m_message.left(m_message.size() / 2));
        socket->flush();
        if (!stallInstead)
            socket->disconnectFromHost();
        emit brokeOff();
    } else if (verb == "RETR") {
        const QByteArray &sent = retrMessage.isEmpty() ? m_message : retrMessage;
        socket->write("+OK " + QByteArray::number(sent.size()) + " octets\r\n" + sent + ".\r\n");
    } else if (verb == "UIDL") {
        socket->write(uidlListing.isEmpty() ? QByteArray("-ERR unknown command\r\n") : "+OK\r\n" + uidlListing + ".\r\n");
    } else if (verb == "QUIT") {
        socket->write("+OK bye\r\n");
        socket->disconnectFromHost();
    } else {
        socket->write("+OK\r\n"); // USER, PASS, NOOP
    }
}
