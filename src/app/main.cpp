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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orlipane"));
    QApplication::setApplicationVersion(QStringLiteral(ORLIPANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orlipane personal information manager"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    const QString appDir = dataFolder();
    for (const char *sub : {"dat", "tmp", "msg"})
        QDir(appDir).mkpath(QString::fromLatin1(sub));
    auto data = std::make_unique<Tdm>(appDir);

    QMainWindow window;
    window.setObjectName(QStringLiteral("MainForm"));
    window.resize(1000, 700);
    window.show();
    const int code = QApplication::exec();
    data.reset(); // closes and saves every open table before the application goes
    return code;
}
