#include "taskwindow/taskreport.h"

#include <QTextDocument>

namespace TaskReport {

ListReport::Layout layout(Layout language)
{
    const bool chinese = language == Layout::Chinese;
    const auto column = [chinese](const char16_t *field, const char16_t *zh, const char16_t *en, int percent) {
        return ListReport::Column { QString::fromUtf16(field), QString::fromUtf16(chinese ? zh : en), percent,
            QStringView(field) == u"TaskDesc" };
    };
    return { chinese ? QStringLiteral("我的日程表") : QStringLiteral("My Calendar"),
        { column(u"Status", u"状态", u"Status", 12), column(u"priority", u"优先级", u"Priority", 9),
            column(u"TaskDate", u"生效日期", u"Date", 14), column(u"BegTime", u"开始时间", u"Start", 11),
            column(u"EndTime", u"结束时间", u"End", 11), column(u"TaskDesc", u"内容描述", u"Description", 43) } };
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
