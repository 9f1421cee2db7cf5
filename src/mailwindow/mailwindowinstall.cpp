/*
 * Registers the factory the main window calls to build the mail window. Each window gets the mail
 * fetcher found by object name, a message store over the user's containers, the composer, and a
 * read notice that stops the tray's mail animation.
 */
#include "mailwindow/mailwindowinstall.h"

#include "mailwindow/temailfrm.h"

#include "mailfetch/mailfetcher.h"
#include "shell/mainform.h"
#include "storage/tdm.h"

void installMailWindow(TMainForm &main, Tdm &data, MailComposer composer)
{
    main.setModuleFactory(TMainForm::Module::Email, [&main, &data, composer](QWidget *parent) -> QWidget * {
        auto *fetcher = main.findChild<MailFetcher *>(QStringLiteral("MailFetcher"));
        auto *window = new TEmailFrm(data, MessageStore(MessageContainers::ofUser(data)), &main,
                                     fetcher, parent);
        window->setComposer(composer);
        window->setReadNotice([&main] { main.ShowTrayAni(QStringLiteral("mail"), false); });
        return window;
    });
}
