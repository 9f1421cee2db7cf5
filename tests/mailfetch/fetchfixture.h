#pragma once

#include "../common/mailrows.h"

#include "mailfetch/mailfetcher.h"

#include "language/language.h"
#include "storage/archivelock.h"
#include "storage/tdm.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// A data folder with the mail tables open and a mail check over them.
struct FetchFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<MailFetcher> fetcher;

    FetchFixture()
    {
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        open();
    }

    // As the program ends without saving (a crash, an archive it cannot write) and starts again.
    void restart()
    {
        fetcher.reset();
        for (TGnTbl *table : data->allTables())
            table->setDatabase(nullptr); // nothing is saved on the way out
        data.reset();
        open();
    }

    void open()
    {
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        for (TGnTbl *table : {data->MailAcnt, data->MailHost, data->Proxy, data->MailList, data->MailLog})
            table->Open();
        fetcher = std::make_unique<MailFetcher>(*data, store());
    }

    [[nodiscard]] MessageStore store() const
    {
        return MessageStore(MessageContainers(dir.path() + u'/', QStringLiteral("container password")));
    }

    void addServer(const QString &hostName, quint16 port, int security = 0, int proxyId = 0)
    {
        TGnTbl *host = data->MailHost;
        host->append();
        host->setValue(u"HostName", hostName);
        host->setValue(u"Pop3Host", QStringLiteral("127.0.0.1"));
        host->setValue(u"Pop3Port", port);
        host->setValue(u"Pop3Security", security);
        host->setValue(u"ProxyID", proxyId > 0 ? QString::number(proxyId) : QString());
        host->post();
    }

    void addMailbox(int id, const QString &hostName, const QString &user, const QString &password)
    {
        MailRows::addMailbox(*data, id, user + u'@' + hostName, user, password);
    }

    // A proxy row; its number.
    int addProxy(quint16 port, const QString &user = {}, const QString &password = {})
    {
        return MailRows::addProxy(*data, port, user, password);
    }

    // Runs one check to its end.
    bool check()
    {
        QSignalSpy finished(fetcher.get(), &MailFetcher::checkFinished);
        fetcher->checkMail();
        return !finished.isEmpty() || finished.wait(180000);
    }

    // Runs one check to its end; the number of messages it downloaded, -1 when it did not end.
    int downloads()
    {
        int count = 0;
        const QMetaObject::Connection counting =
            QObject::connect(fetcher.get(), &MailFetcher::statusText, [&count](const QString &text) {
                if (text.startsWith(LangStr(u"GetMsgOfThe")))
                    ++count;
            });
        const bool ended = check();
        QObject::disconnect(counting);
        return ended ? count : -1;
    }

    // "sender|title" of every row of the message list.
    [[nodiscard]] QStringList rows() const
    {
        QStringList list;
        TGnTbl *mail = data->MailList;
        mail->setFiltered(false);
        for (bool more = mail->first(); more; more = mail->next())
            list << mail->text(u"Sender") + u'|' + mail->text(u"Title");
        list.sort();
        return list;
    }

    // "name: text" of every log row but the start and end of checks.
    [[nodiscard]] QStringList problems() const
    {
        QStringList list;
        TGnTbl *log = data->MailLog;
        for (bool more = log->first(); more; more = log->next()) {
            if (log->text(u"logname") != LangStr(u"CheckMail"))
                list << log->text(u"logname") + QStringLiteral(": ") + log->text(u"logstr");
        }
        return list;
    }
};
