// Build step: makes the help sources of one language ready for qhelpgenerator.
// Usage: orlipane_helpstage <language source folder> <common files folder> <stage folder>

#include "helpsource.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: orlipane_helpstage <language source folder> <common files folder> <stage folder>\n";
        return 2;
    }
    const QStringList problems = HelpSource::stage(args[1], args[2], args[3]);
    for (const QString &problem : problems)
        err << problem << '\n';
    return problems.isEmpty() ? 0 : 1;
}
