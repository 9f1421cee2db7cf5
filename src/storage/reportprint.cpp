/*
 * Shows a report in a print preview or prints it on a printer the user picks. Both paths build a
 * fresh document from the builder and lay it out at high resolution.
 */
#include "reportprint.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace ReportPrint {

void preview(const Builder &build, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview can ask for repaints several times, and each repaint builds a new document that
    // is freed once it is printed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&build](QPrinter *target) { build()->print(target); });
    dialog.exec();
}

void print(const Builder &build, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        build()->print(&printer);
}

} // namespace ReportPrint
