#pragma once

#include <QDate>
#include <QStringList>

#include <functional>

class TMainForm;
class Tdm;

namespace Startup {

// The status bar's lunar date: "农历", the month, the day, and a term or festival.
[[nodiscard]] QString lunarStatusText(QDate day);

// Logs a user in at start: the new-user window when there is no user yet, no
// window for a single user without password, else the login window. False
// when nobody logged in.
bool loginAtStart(Tdm &data);

// What every login does: the user's contact fields and table, and the mail tables.
void prepareUserTables(Tdm &data);

// The whole run: one instance per data folder, the data module, the main
// window, the rolling backup, the login, then the event loop. `arguments` are
// the command-line arguments other than standard options: any starts hidden.
// `installModules` registers the module windows, tray commands and timer hooks
// of the subsystems, which the shell itself does not know.
using ModuleInstaller = std::function<void(TMainForm &, Tdm &)>;
int run(const QStringList &arguments, const ModuleInstaller &installModules);

} // namespace Startup
