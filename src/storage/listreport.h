#pragma once

#include <QList>
#include <QString>

#include <memory>

class QTextDocument;
class TDataSet;

// A printed list: a title over a table with one line per record. Printing a
// document without a page size numbers its pages at the foot.
namespace ListReport {

struct Column
{
    QString field;
    QString caption;
    int percent = 0;    // share of the page width
    bool wraps = false; // only such columns break their text over lines
};

// A column captioned in Chinese or in English.
[[nodiscard]] Column column(bool chinese, const char16_t *field, const char16_t *chineseCaption,
    const char16_t *englishCaption, int percent, bool wraps = false);

struct Layout
{
    QString title;
    QList<Column> columns;
};

[[nodiscard]] std::unique_ptr<QTextDocument> build(const TDataSet &rows, const Layout &layout);

// The report as a PDF file on A4; the file is replaced only once wholly written.
[[nodiscard]] bool writePdf(const TDataSet &rows, const Layout &layout, const QString &path, QString *error);

} // namespace ListReport
