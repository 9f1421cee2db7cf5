#include "report/reportprint.h"

#include "language/language.h"
#include "language/messages.h"
#include "report/listreport.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace ReportPrint {

void preview(const Builder &build, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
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

void exportPdf(const Builder &build, const QString &title, const QString &defaultName, const QString &failure,
               QWidget *parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, LangStr(u"SpecifyExpFileName"),
                                                      defaultName + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ListReport::writePdf(*build(), title, path, &error))
        ShowInfo(failure + error);
}

} // namespace ReportPrint
