#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A POP3 server of a few lines for what dovecot cannot be made to do: it
// serves one message, answers UIDL with `uidlListing` (an error while it is
// empty) and, while `retrFailures` is above 0, sends half of the message on
// RETR and then drops the connection (or, with `stallInstead`, goes silent).
class FakePop3 : public QObject
{
    Q_OBJECT

public:
    explicit FakePop3(QByteArray message, QObject *parent = nullptr);

    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    int retrFailures = 0;
    bool stallInstead = false;
    // When set, RETR answers with this message instead (as after numbers moved).
    QByteArray retrMessage;
    // The lines of a UIDL listing, each ending in CRLF.
    QByteArray uidlListing;

signals:
    // Half a message went out and the server stopped there.
    void brokeOff();

private:
    void answer(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const QByteArray &command);

    QTcpServer m_server;
    QByteArray m_message;
};
