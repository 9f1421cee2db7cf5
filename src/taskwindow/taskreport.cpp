#include "taskwindow/taskreport.h"

#include <QTextDocument>

namespace TaskReport {

ListReport::Layout layout(Layout language)
{
    const bool zh = language == Layout::Chinese;
    using ListReport::column;
    return { zh ? QStringLiteral("我的日程表") : QStringLiteral("My Calendar"),
        { column(zh, u"Status", u"状态", u"Status", 12), column(zh, u"priority", u"优先级", u"Priority", 9),
            column(zh, u"TaskDate", u"生效日期", u"Date", 14), column(zh, u"BegTime", u"开始时间", u"Start", 11),
            column(zh, u"EndTime", u"结束时间", u"End", 11),
            column(zh, u"TaskDesc", u"内容描述", u"Description", 43, true) } };
}

std::unique_ptr<QTextDocument> build(const TDataSet &rows, Layout language)
{
    return ListReport::build(rows, layout(language));
}

bool writePdf(const TDataSet &rows, Layout language, const QString &path, QString *error)
{
    return ListReport::writePdf(rows, layout(language), path, error);
}

} // namespace TaskReport
