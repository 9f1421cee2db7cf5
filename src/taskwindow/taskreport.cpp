#include "taskwindow/taskreport.h"

#include "storage/dataset.h"
#include "taskwindow/reportpdf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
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

constexpr std::array<Column, 6> Columns { {
    { u"Status", u"状态", u"Status", 12 },
    { u"priority", u"优先级", u"Priority", 9 },
    { u"TaskDate", u"生效日期", u"Date", 14 },
    { u"BegTime", u"开始时间", u"Start", 11 },
    { u"EndTime", u"结束时间", u"End", 11 },
    { u"TaskDesc", u"内容描述", u"Description", 43 },
} };

QString caption(const Column &column, Layout layout)
{
    return QString::fromUtf16(layout == Layout::Chinese ? column.chinese : column.english);
}

QString title(Layout layout)
{
    return layout == Layout::Chinese ? QStringLiteral("我的日程表") : QStringLiteral("My Calendar");
}

void insertTitle(QTextCursor &cursor, Layout layout)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(12);
    QTextCharFormat large;
    large.setFontPointSize(18);
    large.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(centred);
    cursor.insertText(title(layout), large);
}

QTextTable *insertTable(QTextCursor &cursor, int rows)
{
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (const Column &column : Columns)
        widths << QTextLength(QTextLength::PercentageLength, column.percent);
    format.setColumnWidthConstraints(widths);
    return cursor.insertTable(rows + 1, int(Columns.size()), format);
}

} // namespace

std::unique_ptr<QTextDocument> build(const TDataSet &rows, Layout layout)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSize(9);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    insertTitle(cursor, layout);
    cursor.insertBlock(QTextBlockFormat());

    QTextTable *table = insertTable(cursor, rows.recordCount());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int column = 0; column < int(Columns.size()); ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(caption(Columns[column], layout), bold);

    // Only the description may wrap; dates and times stay on one line.
    QTextBlockFormat oneLine;
    oneLine.setNonBreakableLines(true);
    for (int column = 0; column < int(Columns.size()); ++column) {
        const int field = rows.fieldIndex(Columns[column].field);
        if (field < 0)
            continue;
        const FieldDef &def = rows.fields()[field];
        const bool wraps = def.name.compare(u"TaskDesc", Qt::CaseInsensitive) == 0;
        for (int row = 0; row < rows.recordCount(); ++row) {
            QString text = Fields::storedToText(def, rows.storedAt(row, field));
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            QTextCursor cell = table->cellAt(row + 1, column).firstCursorPosition();
            if (!wraps)
                cell.setBlockFormat(oneLine);
            cell.insertText(text);
        }
    }
    return document;
}

bool writePdf(const TDataSet &rows, Layout layout, const QString &path, QString *error)
{
    return ReportPdf::write(*build(rows, layout), title(layout), path, error);
}

} // namespace TaskReport
