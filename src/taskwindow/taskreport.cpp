/*
 * Describes the report's six columns by field, a caption for each language and a width percent,
 * and hands that spec to ListReport to build the document. writePdf renders a fresh build through
 * ReportPdf.
 */
#include "taskwindow/taskreport.h"

#include "report/listreport.h"
#include "report/reportpdf.h"

#include <QTextDocument>
#include <array>

namespace TaskReport {

namespace {

struct Column
{
    const char16_t *field;
    const char16_t *chinese;
    const char16_t *english;
    int percent;
};

// The percents add up to 100: 12+9+14+11+11+43.
constexpr std::array<Column, 6> Columns { {
    { u"Status", u"状态", u"Status", 12 },
    { u"priority", u"优先级", u"Priority", 9 },
    { u"TaskDate", u"生效日期", u"Date", 14 },
    { u"BegTime", u"开始时间", u"Start", 11 },
    { u"EndTime", u"结束时间", u"End", 11 },
    { u"TaskDesc", u"内容描述", u"Description", 43 },
} };

QString title(Layout layout)
{
    return layout == Layout::Chinese ? QStringLiteral("我的日程表") : QStringLiteral("My Calendar");
}

ListReport::Spec spec(Layout layout)
{
    ListReport::Spec result { title(layout), {}, {} };
    for (const Column &column : Columns) {
        const QString field = QString::fromUtf16(column.field);
        // Only the description may wrap; dates and times stay on one line.
        result.columns << ListReport::Column { field,
            QString::fromUtf16(layout == Layout::Chinese ? column.chinese : column.english), column.percent,
            field == u"TaskDesc" };
    }
    return result;
}

} // namespace

std::unique_ptr<QTextDocument> build(const TDataSet &rows, Layout layout)
{
    return ListReport::build(rows, spec(layout));
}

bool writePdf(const TDataSet &rows, Layout layout, const QString &path, QString *error)
{
    // The document returned by build lives only until this statement ends, so ReportPdf::write has
    // to be done with it before it returns.
    return ReportPdf::write(*build(rows, layout), title(layout), path, error);
}

} // namespace TaskReport
