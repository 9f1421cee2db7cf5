/*
 * Lays out a data set as a rich-text document: a bold, centred title, then a bordered table. The
 * header row holds the captions, and each further row holds one record's stored values as text.
 * build fills the table column by column and looks each column's field up by name. writePdf hands
 * the finished document to ReportPdf.
 */
#include "listreport.h"

#include "reportpdf.h"

#include "dataset.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace ListReport {

namespace {

void insertTitle(QTextCursor &cursor, const QString &title)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(12);
    QTextCharFormat large;
    large.setFontPointSize(18);
    large.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(centred);
    cursor.insertText(title, large);
}

QTextTable *insertTable(QTextCursor &cursor, int rows, const QList<Column> &columns)
{
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (const Column &column : columns)
        widths << QTextLength(QTextLength::PercentageLength, column.percent);
    format.setColumnWidthConstraints(widths);
    // One row more than the records, for the header row that setHeaderRowCount(1) marks to repeat
    // on each page the table spans.
    return cursor.insertTable(rows + 1, int(columns.size()), format);
}

} // namespace

Column column(bool chinese, const char16_t *field, const char16_t *chineseCaption, const char16_t *englishCaption,
    int percent, bool wraps)
{
    // Only the caption depends on the language; the field name is taken as given.
    return { QString::fromUtf16(field), QString::fromUtf16(chinese ? chineseCaption : englishCaption), percent, wraps };
}

std::unique_ptr<QTextDocument> build(const TDataSet &rows, const Layout &layout)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSize(9);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    insertTitle(cursor, layout.title);
    // A fresh block with a default format, so the table is not placed in the title's centred
    // block.
    cursor.insertBlock(QTextBlockFormat());

    QTextTable *table = insertTable(cursor, rows.recordCount(), layout.columns);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int column = 0; column < layout.columns.size(); ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(layout.columns[column].caption, bold);

    QTextBlockFormat oneLine;
    oneLine.setNonBreakableLines(true);
    for (int column = 0; column < layout.columns.size(); ++column) {
        const int field = rows.fieldIndex(layout.columns[column].field);
        // A column whose field the data set lacks keeps its caption, but its cells stay empty.
        if (field < 0)
            continue;
        const FieldDef &def = rows.fields()[field];
        for (int row = 0; row < rows.recordCount(); ++row) {
            QString text = Fields::storedToText(def, rows.storedAt(row, field));
            // CRLF and lone CR both become LF, so "a\r\nb" and "a\rb" each end as "a\nb" and break
            // at the same place.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            QTextCursor cell = table->cellAt(row + 1, column).firstCursorPosition();
            // Cells of non-wrapping columns keep their text on one line instead of breaking it to
            // the column width.
            if (!layout.columns[column].wraps)
                cell.setBlockFormat(oneLine);
            cell.insertText(text);
        }
    }
    return document;
}

bool writePdf(const TDataSet &rows, const Layout &layout, const QString &path, QString *error)
{
    return ReportPdf::write(*build(rows, layout), layout.title, path, error);
}

} // namespace ListReport
