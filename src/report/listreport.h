#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDocument;
class TDataSet;

// A printed list: a title, a few lines under it, and a table with one line per
// record of a data set, in the columns chosen.
namespace ListReport {

struct Column
{
    QString field;
    QString caption;
    int percent = 10;   // of the page width
    bool wraps = false; // only wrapping columns break their text into lines
};

struct Spec
{
    QString title;
    QStringList notes; // lines between the title and the table
    QList<Column> columns;
};

// The document; ReportPrint and ReportPdf put it on paper, on screen or in a file.
[[nodiscard]] std::unique_ptr<QTextDocument> build(const TDataSet &rows, const Spec &spec);

} // namespace ListReport
