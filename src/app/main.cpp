/*
 * Starts the program. Help and version requests are answered by a temporary console application
 * first. The remaining arguments are then passed with the module installer to `Startup::run` under
 * a full QApplication.
 */
#include "modules.h"

#include "shell/startup.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Orlipane"));
    QApplication::setApplicationVersion(QStringLiteral(ORLIPANE_VERSION));
    QStringList arguments;
    {
        // Answered before any window system is needed.
        QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Orlipane personal information manager"));
        const QCommandLineOption help = parser.addHelpOption();
        const QCommandLineOption version = parser.addVersionOption();
        // Any other argument starts Orlipane hidden in the tray.
        (void)parser.parse(QCoreApplication::arguments());
        if (parser.isSet(help))
            parser.showHelp();
        if (parser.isSet(version))
            parser.showVersion();
        // The program name is dropped.
        arguments = QCoreApplication::arguments().mid(1);
    }
    // The console application was destroyed at the end of the block above, because only one
    // application object may exist at a time.
    QApplication app(argc, argv);
    // Closing the last window leaves the program running.
    QApplication::setQuitOnLastWindowClosed(false);
    return Startup::run(arguments, installModules);
}
