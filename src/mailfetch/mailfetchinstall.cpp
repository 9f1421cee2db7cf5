/*
 * Creates the main window's mail fetcher and connects it. The fetcher gets the CA file from the
 * system definitions and, optionally, a POP3 trace sent to the info log. Its status texts go to
 * the status bar and new mail to the tray animation. A timer hook schedules the checks, and the
 * window gets callbacks to ask whether a check runs and to stop it.
 */
#include "mailfetchinstall.h"

#include "mailfetcher.h"
#include "mailtimerhook.h"

#include "language/sysdef.h"
#include "shell/mainform.h"
#include "storage/tdm.h"

#include <QStatusBar>

MailFetcher *installMailFetch(TMainForm &main, Tdm &data)
{
    auto *fetcher = new MailFetcher(data, MessageStore(MessageContainers::ofUser(data)), &main);
    fetcher->setObjectName(QStringLiteral("MailFetcher"));
    // Certificate authorities to trust instead of the system's, for a server
    // with a certificate of its own.
    fetcher->setCaFile(GetSysDef(QStringLiteral("MailCaFile")));
    // Tracing depends only on whether the variable is set; any value, even an empty one, turns it
    // on.
    if (qEnvironmentVariableIsSet("ORLIPANE_MAIL_TRACE")) {
        fetcher->setTrace(true);
        QObject::connect(fetcher, &MailFetcher::traceLine, fetcher,
                         [](const QByteArray &line) { qInfo("pop3 %s", line.constData()); });
    }
    QObject::connect(fetcher, &MailFetcher::statusText, &main, [&main](const QString &text) {
        // An empty text clears the status bar instead of showing a blank message.
        if (text.isEmpty())
            main.statusBar()->clearMessage();
        else
            main.statusBar()->showMessage(text);
    });
    QObject::connect(fetcher, &MailFetcher::newMail, &main, [&main] { main.ShowTrayAni(QStringLiteral("mail"), true); });
    new MailTimerHook(main.MailTimer, fetcher, [&main] { return main.isBusy(); },
                      [&main] { return main.isClosing(); }, &main);
    main.setMailControl([fetcher] { return fetcher->isRunning(); }, [fetcher] { fetcher->StopMailGet(); });
    return fetcher;
}
