#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/sysdef.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>

#include <memory>

namespace {

// The data folder: $ORLIPANE_HOME, else the user's application data folder.
QString dataFolder()
{
    QString folder = qEnvironmentVariable("ORLIPANE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).absolutePath() + u'/';
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Orlipane"));
    QApplication::setApplicationVersion(QStringLiteral(ORLIPANE_VERSION));
    {
        // Answered before any window system is needed.
        QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Orlipane personal information manager"));
        const QCommandLineOption help = parser.addHelpOption();
        const QCommandLineOption version = parser.addVersionOption();
        // Other arguments are not errors: they belong to the start-up of the main window.
        (void)parser.parse(QCoreApplication::arguments());
        if (parser.isSet(help))
            parser.showHelp();
        if (parser.isSet(version))
            parser.showVersion();
    }
    QApplication app(argc, argv);

    const QString appDir = dataFolder();
    for (const char *sub : {"dat", "tmp", "msg"})
        QDir(appDir).mkpath(QString::fromLatin1(sub));
    setCurLanguage(WindowsLanguageName());
    Language::load(CurLanguage());
    auto data = std::make_unique<Tdm>(appDir);
    installDataMessages(data.get());
    if (GetSysDef(QStringLiteral("language")).isEmpty())
        SetSysDef(QStringLiteral("language"), CurLanguage());
    setCurLanguage(GetSysDef(QStringLiteral("language"), CurLanguage()));
    Language::load(CurLanguage());

    QMainWindow window;
    window.setObjectName(QStringLiteral("MainForm"));
    window.setWindowTitle(LangStr(u"SoftName"));
    window.resize(1000, 700);
    window.show();
    const int code = QApplication::exec();
    data.reset(); // closes and saves every open table before the application goes
    return code;
}
