/*
 * Connects each subsystem to the main window and the data module, one install call per subsystem.
 */
#include "modules.h"

#include "accountbook/accountbookinstall.h"
#include "addressbook/addressbookinstall.h"
#include "mailfetch/mailfetchinstall.h"
#include "mailsend/mailsendinstall.h"
#include "mailwindow/mailwindowinstall.h"
#include "notebook/notebookinstall.h"
#include "options/optionsinstall.h"
#include "reference/referenceinstall.h"
#include "shell/mainform.h"
#include "stockwindows/stockwindowsinstall.h"
#include "storage/tdm.h"
#include "tasks/reminders.h"
#include "taskwindow/taskwindowinstall.h"

void installModules(TMainForm &main, Tdm &data)
{
    installMailFetch(main, data);
    installOptions(main, data);
    installReminders(main, data);
    installTaskWindow(main, data);
    installAccountBook(main, data);
    installNotebook(main, data);
    // Mail sending is installed before the address book and the mail window because its returned
    // hooks are handed to both.
    const MailSendHooks mailSend = installMailSend(main, data);
    installAddressBook(main, data, mailSend.writeTo);
    installMailWindow(main, data, mailSend.composer);
    installStockWindows(main, data);
    installReferenceWindows(main, data);
}
