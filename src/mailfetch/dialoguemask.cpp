/*
 * Masks what a POP3 or SMTP client sends to prove who it is. outgoing hides PASS and APOP secrets,
 * and after an AUTH command it hides every client line. It stops hiding once incoming sees a final
 * server reply.
 */
#include "dialoguemask.h"

#include <QList>

namespace {

const QByteArray Hidden = "****";

} // namespace

QByteArray DialogueMask::outgoing(const QByteArray &line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    const QByteArray command = words.first().toUpper();
    if (command == "AUTH") {
        m_authenticating = true;
        // With a mechanism and an initial response, e.g. "AUTH PLAIN xyz", the response becomes
        // ****. A bare "AUTH LOGIN" is shown as sent.
        return words.size() > 2 ? "AUTH " + words[1] + ' ' + Hidden : line;
    }
    if (m_authenticating)
        return Hidden;
    if (command == "PASS")
        return "PASS " + Hidden;
    if (command == "APOP")
        return words.size() > 1 ? "APOP " + words[1] + ' ' + Hidden : line;
    return line;
}

QByteArray DialogueMask::incoming(const QByteArray &line)
{
    // POP3 ends the exchange with +OK or -ERR, SMTP with any reply but 334 (go on).
    const bool smtpFinal = !line.isEmpty() && line.front() >= '2' && line.front() <= '5' && !line.startsWith("334");
    if (line.startsWith("+OK") || line.startsWith("-ERR") || smtpFinal)
        m_authenticating = false;
    return line;
}
