#pragma once

#include <QByteArray>

// Hides what a POP3 or SMTP client sends to prove who it is (PASS, APOP, the
// SASL exchange after AUTH), so that a trace of the dialogue can be shown or kept.
class DialogueMask
{
public:
    // The line the client sent, as it may be shown.
    [[nodiscard]] QByteArray outgoing(const QByteArray &line);
    // The line the server sent; its final reply ends an authentication exchange.
    [[nodiscard]] QByteArray incoming(const QByteArray &line);

private:
    bool m_authenticating = false;
};
