#pragma once

#include "report/reportpages.h"

#include <QString>
#include <functional>
#include <memory>

class QTextDocument;
class QWidget;

// A report on paper, on screen and as a PDF file; `build` lays it out afresh
// for each use.
namespace ReportPrint {

using Builder = std::function<std::unique_ptr<QTextDocument>()>;

void preview(const Builder &build, QWidget *parent, const ReportPages::PageLabel &label = {});
void print(const Builder &build, QWidget *parent, const ReportPages::PageLabel &label = {});
// Asks for a file name (offering `defaultName`) and writes the report there as
// PDF; a failure is shown as the language text of `errorKey` and the reason.
void exportPdf(const Builder &build, const QString &title, const QString &defaultName, QStringView errorKey,
    QWidget *parent, const ReportPages::PageLabel &label = {});

} // namespace ReportPrint
