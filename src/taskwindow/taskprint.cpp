/*
 * Sends preview, print and PDF export through ReportPrint, each with a builder that renders the
 * task report in the layout chosen from the current language.
 */
#include "taskwindow/taskprint.h"

#include "language/language.h"
#include "report/reportprint.h"
#include "taskwindow/taskreport.h"

#include <QTextDocument>

namespace TaskPrint {

namespace {

ReportPrint::Builder builderOf(const TDataSet &rows)
{
    const TaskReport::Layout layout
        = Language::isChinese() ? TaskReport::Layout::Chinese : TaskReport::Layout::English;
    // The builder keeps a reference to rows, so rows must outlive it. The layout is fixed when the
    // builder is made, not when it runs.
    return [&rows, layout] { return TaskReport::build(rows, layout); };
}

} // namespace

void preview(const TDataSet &rows, QWidget *parent)
{
    ReportPrint::preview(builderOf(rows), parent);
}

void print(const TDataSet &rows, QWidget *parent)
{
    ReportPrint::print(builderOf(rows), parent);
}

void exportPdf(const TDataSet &rows, QWidget *parent)
{
    ReportPrint::exportPdf(builderOf(rows), LangStr(u"MyTask"), LangStr(u"MyTask") + QStringLiteral(".pdf"),
        u"TaskFileError", parent);
}

} // namespace TaskPrint
