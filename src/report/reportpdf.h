#pragma once

#include "report/reportpages.h"

#include <QString>

class QTextDocument;

// A laid-out report written as a PDF file on A4; the file is replaced only once
// wholly written.
namespace ReportPdf {

[[nodiscard]] bool write(const QTextDocument &document, const QString &title, const QString &path,
    QString *error, const ReportPages::PageLabel &label = {});

} // namespace ReportPdf
