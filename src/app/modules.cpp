#include "modules.h"

#include "shell/mainform.h"
#include "storage/tdm.h"
#include "tasks/reminders.h"
#include "taskwindow/taskwindowinstall.h"

void installModules(TMainForm &main, Tdm &data)
{
    installReminders(main, data);
    installTaskWindow(main, data);
}
