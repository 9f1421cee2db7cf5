#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class QWidget;

// A report on paper and on screen; `build` lays it out afresh each time.
namespace ReportPrint {

using Builder = std::function<std::unique_ptr<QTextDocument>()>;

void preview(const Builder &build, QWidget *parent);
// Prints when the print dialog is accepted.
void print(const Builder &build, QWidget *parent);

} // namespace ReportPrint
