#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class QWidget;

// A report on paper and on screen. The builder makes the document each time it
// is needed, so the report shows the data as they are then.
namespace ReportPrint {

using Builder = std::function<std::unique_ptr<QTextDocument>()>;

void preview(const Builder &build, QWidget *parent);
void print(const Builder &build, QWidget *parent);
// Asks for a file name, offering `defaultName` + ".pdf", and writes the report
// there as PDF with `title`; a failure is shown after the text `failure`.
void exportPdf(const Builder &build, const QString &title, const QString &defaultName, const QString &failure,
               QWidget *parent);

} // namespace ReportPrint
