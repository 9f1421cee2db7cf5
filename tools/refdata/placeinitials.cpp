// Prints the pinyin initials of each line of standard input (UTF-8), one line
// each, so that the reference data generator makes them as the program does.
#include "language/pinyin.h"

#include <QTextStream>

int main()
{
    QTextStream in(stdin);
    QTextStream out(stdout);
    in.setEncoding(QStringConverter::Utf8);
    out.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line))
        out << PinyinInitials(QStringView(line)) << '\n';
    return 0;
}
