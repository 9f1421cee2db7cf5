#include "taskwindow/taskprint.h"

#include "language/language.h"
#include "language/messages.h"
#include "taskwindow/taskreport.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace TaskPrint {

namespace {

TaskReport::Layout currentLayout()
{
    return Language::isChinese() ? TaskReport::Layout::Chinese : TaskReport::Layout::English;
}

} // namespace

void preview(const TDataSet &rows, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&rows](QPrinter *target) { TaskReport::build(rows, currentLayout())->print(target); });
    dialog.exec();
}

void print(const TDataSet &rows, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        TaskReport::build(rows, currentLayout())->print(&printer);
}

void exportPdf(const TDataSet &rows, QWidget *parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, LangStr(u"SpecifyExpFileName"),
        LangStr(u"MyTask") + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!TaskReport::writePdf(rows, currentLayout(), path, &error))
        ShowInfo(LangStr(u"TaskFileError") + error);
}

} // namespace TaskPrint
