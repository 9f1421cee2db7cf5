#pragma once

#include "../common/mailrows.h"

#include "mailsend/mailsender.h"

#include "language/language.h"
#include "storage/archivelock.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// A data folder with the mail tables open, the shipped language files and the
// sending over them; what a refused draft would tell the user is kept in `shown`.
struct SendFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<MailSender> sender;
    QStringList shown;

    explicit SendFixture(const QString &language = QStringLiteral("English"))
    {
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(appDir());
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("user secret"));
        for (TGnTbl *table : {data->MailAcnt, data->MailHost, data->Proxy, data->MailList, data->MailLog})
            table->Open();
        sender = std::make_unique<MailSender>(*data, store());
    }

    [[nodiscard]] QString appDir() const { return dir.path() + u'/'; }
    [[nodiscard]] MessageStore store() const { return MessageStore(MessageContainers::ofDataFolder(appDir())); }

    // A server row for the domain: SMTP on 127.0.0.1 at the port.
    void addServer(const QString &hostName, quint16 port, int security = 0, bool login = true, int proxyId = 0)
    {
        TGnTbl *host = data->MailHost;
        host->append();
        host->setValue(u"HostName", hostName);
        host->setValue(u"SmtpHost", QStringLiteral("127.0.0.1"));
        host->setValue(u"SmtpPort", port);
        host->setValue(u"SmtpSecurity", security);
        host->setValue(u"SmtpLogin", login);
        host->setValue(u"ProxyID", proxyId > 0 ? QString::number(proxyId) : QString());
        host->post();
    }

    void addMailbox(int id, const QString &address, const QString &user, const QString &password,
                    const QString &displayName = {}, bool active = true)
    {
        MailRows::addMailbox(*data, id, address, user, password, displayName, active);
    }

    // A proxy row; its number.
    int addProxy(quint16 port, const QString &user = {}, const QString &password = {})
    {
        return MailRows::addProxy(*data, port, user, password);
    }

    // A file of the data folder with the content; its path, "" when it could not be written.
    [[nodiscard]] QString file(const QString &name, const QByteArray &content) const
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() ? path : QString();
    }

    // Queues a message from the mailbox's address; the number of rows queued.
    int queue(const QString &from, const QString &to, const QString &subject, const QString &body,
              const QStringList &files = {})
    {
        Draft draft;
        draft.sender = from;
        draft.to = to;
        draft.subject = subject;
        draft.body = body;
        draft.attachmentPaths = files;
        const Outbox::Queued queued = sender->outbox().queue(draft);
        if (!queued.ok())
            shown << queued.error;
        return queued.rows;
    }

    // Runs one sending to its end; what it reported as not sent.
    QStringList send()
    {
        QSignalSpy finished(sender.get(), &MailSender::sendFinished);
        sender->send();
        if (finished.isEmpty() && !finished.wait(120000))
            return {QStringLiteral("the sending did not end")};
        return finished.first().first().toStringList();
    }

    // "recipient|title|finished" of every outgoing row.
    [[nodiscard]] QStringList outgoing() const
    {
        QStringList rows;
        SqlStmt select(data->handle(), QStringLiteral("SELECT Sender, Title, coalesce(Finished, 0) FROM MailList "
                                                      "WHERE OutMail ORDER BY MailID"));
        while (select.next())
            rows << select.value(0).toString() + u'|' + select.value(1).toString() + u'|'
                        + (select.intValue(2) ? QStringLiteral("sent") : QStringLiteral("queued"));
        return rows;
    }

    // "name: text" of every log row but the start and end of sending.
    [[nodiscard]] QStringList problems() const
    {
        QStringList list;
        TGnTbl *log = data->MailLog;
        for (bool more = log->first(); more; more = log->next()) {
            if (log->text(u"logname") != LangStr(u"SendMail"))
                list << log->text(u"logname") + QStringLiteral(": ") + log->text(u"logstr");
        }
        return list;
    }
};
