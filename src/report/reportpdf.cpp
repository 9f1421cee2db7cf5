/*
 * Writes the report as an A4 PDF with 15 mm margins through a QSaveFile.
 */
#include "report/reportpdf.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace ReportPdf {

bool write(const QTextDocument &document, const QString &title, const QString &path, QString *error,
    const ReportPages::PageLabel &label)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        // The writer is scoped so the PDF is finished before commit. On any failure `error`
        // receives the file's reason, so it must not be null.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(title);
        ReportPages::print(document, &writer, label);
    }
    if (file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace ReportPdf
