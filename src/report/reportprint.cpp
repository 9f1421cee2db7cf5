/*
 * Sends a report to the print preview, the printer or a PDF file, building the document anew for
 * each and laying it out through ReportPages.
 */
#include "report/reportprint.h"

#include "language/language.h"
#include "language/messages.h"
#include "report/reportpdf.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace ReportPrint {

void preview(const Builder &build, QWidget *parent, const ReportPages::PageLabel &label)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    // Preview may ask for painting more than once as its settings change, and each request builds
    // a fresh document.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&build, &label](QPrinter *target) { ReportPages::print(*build(), target, label); });
    dialog.exec();
}

void print(const Builder &build, QWidget *parent, const ReportPages::PageLabel &label)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // A cancelled dialog builds and prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        ReportPages::print(*build(), &printer, label);
}

void exportPdf(const Builder &build, const QString &title, const QString &defaultName, QStringView errorKey,
    QWidget *parent, const ReportPages::PageLabel &label)
{
    const QString path = QFileDialog::getSaveFileName(
        parent, LangStr(u"SpecifyExpFileName"), defaultName, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!ReportPdf::write(*build(), title, path, &error, label))
        ShowInfo(LangStr(errorKey) + error);
}

} // namespace ReportPrint
