/*
 * Builds, for the mail window tests, a temporary data folder with its lock file, the language
 * files from the source tree, and a user database given a file and password, with the mail tables
 * open. It records message boxes into lists. receive() stores messages through FetchedMailSaver as
 * a fetch does. compose() writes outgoing content and a MailList row directly. lastId() and
 * field() read MailList back with plain SQL. TestMail builds raw messages labelled gb2312 whose
 * bytes are encoded as GB18030.
 */
#pragma once

#include "mailfetch/fetchedmailsaver.h"

#include "language/language.h"
#include "language/messages.h"
#include "mail/messagekey.h"
#include "storage/archivelock.h"
#include "storage/tdm.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <memory>

// A data folder with the mail tables open, the shipped language files, a
// message store, and message boxes that record what they would have shown.
// Messages arrive as the fetch stores them.
struct MailWindowFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    QStringList shown;
    QStringList asked;
    bool answer = true;

    explicit MailWindowFixture(const QString &language = QStringLiteral("English"))
    {
        // The lock file sits inside the temporary folder, so tests never share a lock.
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        // Language files are read from the source tree through the build's ORLIPANE_SOURCE_DIR
        // definition.
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        // The dat folder must exist before the user database file is placed in it.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(appDir());
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("user secret"));
        // Only these six tables are opened here.
        for (TGnTbl *table : {data->MailAcnt, data->MailHost, data->Proxy, data->MailList, data->MailLog,
                              data->BlackList})
            table->Open();
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; },
                           [this](const QString &, const QString &text) {
                               asked << text;
                               return answer;
                           });
    }

    // The handlers capture this, so they are removed before the fixture goes away.
    ~MailWindowFixture() { setMessageHandlers({}, {}); }

    // Ends with a slash, because callers append names straight onto it.
    [[nodiscard]] QString appDir() const { return dir.path() + u'/'; }

    [[nodiscard]] MessageStore store() const
    {
        return MessageStore(MessageContainers::ofDataFolder(appDir()));
    }

    // Stores a raw message and lists it as the fetch does; its MailID.
    qint64 receive(const QByteArray &raw)
    {
        FetchedMessage message;
        message.header = FetchedHeader::parse(raw);
        message.size = raw.size();
        message.content = raw;
        FetchedMailSaver saver(*data, store());
        if (saver.save({message}).added != 1)
            return 0;
        return lastId();
    }

    // Queues a composed message as the compose window does; its MailID.
    qint64 compose(const QString &to, const QString &title, const QString &body, bool sent)
    {
        // A fixed moment, so the message key and the SendTime text describe the same time on every
        // run.
        const QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(9, 30, 0));
        const QByteArray content = MessageKey::composedContent(body);
        // The content is stored first; if storing fails, no row is written and 0 is returned.
        if (store().store(MessageKey::composed(now, title, content.size()), content).isError())
            return 0;
        // Row for account 1 with OutMail 1; Finished takes the sent flag, and the recipient goes
        // in the Sender column.
        data->ExecSql(data->MailQry,
                      QStringLiteral("INSERT INTO MailList (AcntID, Finished, Deleted, read, HaveAttach, reply, "
                                     "OutMail, Sender, Title, MailSize, SendTime) VALUES (1, ?, 0, 0, 0, 0, 1, ?, ?, "
                                     "?, ?)"),
                      {sent, to, title, content.size(), QStringLiteral("2024.03.01 09:30:00")});
        return lastId();
    }

    // Highest MailID, or 0 when the query yields no row.
    [[nodiscard]] qint64 lastId() const
    {
        SqlStmt select(data->handle(), QStringLiteral("SELECT max(MailID) FROM MailList"));
        return select.next() ? select.intValue(0) : 0;
    }

    // The name is pasted into the SQL text, so it must be a MailList column name; binding is used
    // only for the ID. Returns an invalid QVariant when no row has that ID.
    [[nodiscard]] QVariant field(qint64 mailId, const QString &name) const
    {
        SqlStmt select(data->handle(), QStringLiteral("SELECT %1 FROM MailList WHERE MailID = ?").arg(name));
        select.bind(1, mailId);
        return select.next() ? select.value(0) : QVariant();
    }
};

// Test messages, built the way senders write them.
namespace TestMail {

// GB18030 contains GB2312, so text limited to GB2312 characters comes out as bytes that a gb2312
// label decodes.
inline QByteArray gb(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

inline QByteArray header(const QByteArray &from, const QString &subject, const QByteArray &date,
                         const QByteArray &contentType)
{
    // The subject is an RFC 2047 encoded-word in base64; the recipient is fixed, and the empty
    // line ends the header.
    return "From: " + from + "\r\nTo: me@example.com\r\nSubject: =?gb2312?B?" + gb(subject).toBase64()
           + "?=\r\nDate: " + date + "\r\nMIME-Version: 1.0\r\nContent-Type: " + contentType + "\r\n\r\n";
}

inline QByteArray plain(const QByteArray &from, const QString &subject, const QString &body,
                        const QByteArray &date = "Fri, 05 Dec 2003 14:07:09 +0800")
{
    // The body bytes follow raw, with no transfer encoding.
    return header(from, subject, date, "text/plain; charset=gb2312") + gb(body) + "\r\n";
}

inline QByteArray html(const QByteArray &from, const QString &subject, const QString &body,
                       const QByteArray &date = "Sat, 06 Dec 2003 10:00:00 +0800")
{
    return header(from, subject, date, "text/html; charset=gb2312") + gb(body) + "\r\n";
}

// A multipart message: a body (when given) and attachments of (name, type, content).
struct Attached
{
    // Used both as the name parameter and as the attachment filename.
    QByteArray name;
    QByteArray type;
    QByteArray content;
};

inline QByteArray mixed(const QByteArray &from, const QString &subject, const QByteArray &bodyType,
                        const QString &body, const QList<Attached> &files,
                        const QByteArray &date = "Sun, 07 Dec 2003 11:00:00 +0800")
{
    // The boundary is fixed; the body part and every attachment are base64 encoded.
    QByteArray text = header(from, subject, date, "multipart/mixed; boundary=\"=_b1\"");
    // An empty bodyType leaves out the body part, giving a message of attachments only.
    if (!bodyType.isEmpty())
        text += "--=_b1\r\nContent-Type: " + bodyType + "; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                + gb(body).toBase64() + "\r\n";
    for (const Attached &file : files)
        text += "--=_b1\r\nContent-Type: " + file.type + "; name=\"" + file.name
                + "\"\r\nContent-Disposition: attachment; filename=\"" + file.name
                + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + file.content.toBase64() + "\r\n";
    // Closing boundary after the last part.
    return text + "--=_b1--\r\n";
}

} // namespace TestMail
