#include "taskwindow/taskprint.h"

#include "language/language.h"
#include "language/messages.h"
#include "storage/askfilename.h"
#include "storage/reportprint.h"
#include "taskwindow/taskreport.h"

#include <QTextDocument>

namespace TaskPrint {

namespace {

TaskReport::Layout currentLayout()
{
    return Language::isChinese() ? TaskReport::Layout::Chinese : TaskReport::Layout::English;
}

ReportPrint::Builder builder(const TDataSet &rows)
{
    return [&rows] { return TaskReport::build(rows, currentLayout()); };
}

} // namespace

void preview(const TDataSet &rows, QWidget *parent)
{
    ReportPrint::preview(builder(rows), parent);
}

void print(const TDataSet &rows, QWidget *parent)
{
    ReportPrint::print(builder(rows), parent);
}

void exportPdf(const TDataSet &rows, QWidget *parent)
{
    const QString path = AskSaveFileName(
        LangStr(u"MyTask"), LangStr(u"SpecifyExpFileName"), LangStr(u"PdfFile"), QStringLiteral("pdf"), parent);
    if (path.isEmpty())
        return;
    QString error;
    if (!TaskReport::writePdf(rows, currentLayout(), path, &error))
        ShowInfo(LangStr(u"TaskFileError") + error);
}

} // namespace TaskPrint
