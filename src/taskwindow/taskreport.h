#pragma once

#include <QString>
#include <memory>

class QTextDocument;
class TDataSet;

// The printed list of tasks: a title over a table of status, priority, date,
// start, end and description, one line per record of the list.
namespace TaskReport {

enum class Layout { Chinese, English };

[[nodiscard]] std::unique_ptr<QTextDocument> build(const TDataSet &rows, Layout layout);

// The report as a PDF file on A4; the file is replaced only once wholly written.
[[nodiscard]] bool writePdf(const TDataSet &rows, Layout layout, const QString &path, QString *error);

} // namespace TaskReport
