#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A quote program this book can read: its name (the stored setting value), the folder
// names an installation may have below a root or its "Program Files", the probe
// file whose presence and time mark an installation, and where its installer puts it
// on drive C. Paths use "/".
struct QuoteProgram
{
    QString name;
    QStringList folders;
    QString probe;
    QString home;
};

// The seventeen known programs, in the order the search visits them.
[[nodiscard]] const QList<QuoteProgram> &quotePrograms();
