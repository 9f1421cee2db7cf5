/*
 * Turns a data set and a Spec into a rich-text document: a centred title and notes, then a table
 * with a header row of captions and one row per record. The table is filled column by column, and
 * a column whose field the data set lacks keeps only its caption.
 */
#include "report/listreport.h"

#include "storage/dataset.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace ListReport {

namespace {

// The title takes the cursor's current block; each note gets its own centred block in a plain
// character format, so it does not take on the title's large bold one.
void insertTitle(QTextCursor &cursor, const Spec &spec)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(12);
    QTextCharFormat large;
    large.setFontPointSize(18);
    large.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(centred);
    cursor.insertText(spec.title, large);
    for (const QString &note : spec.notes) {
        cursor.insertBlock(centred);
        cursor.insertText(note, QTextCharFormat());
    }
}

// Adds one extra row for the header, which is marked as the header row. Each column gets its Spec
// percentage of the full width; the percentages are not checked to sum to 100.
QTextTable *insertTable(QTextCursor &cursor, const Spec &spec, int rows)
{
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (const Column &column : spec.columns)
        widths << QTextLength(QTextLength::PercentageLength, column.percent);
    format.setColumnWidthConstraints(widths);
    return cursor.insertTable(rows + 1, int(spec.columns.size()), format);
}

} // namespace

std::unique_ptr<QTextDocument> build(const TDataSet &rows, const Spec &spec)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSize(9);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    insertTitle(cursor, spec);
    // An empty block separates the notes from the table.
    cursor.insertBlock(QTextBlockFormat());

    QTextTable *table = insertTable(cursor, spec, rows.recordCount());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int column = 0; column < spec.columns.size(); ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(spec.columns[column].caption, bold);

    for (int column = 0; column < spec.columns.size(); ++column) {
        const int field = rows.fieldIndex(spec.columns[column].field);
        if (field < 0)
            continue;
        const FieldDef &def = rows.fields()[field];
        QTextBlockFormat format;
        // Long values in non-wrapping columns are not broken into lines.
        format.setNonBreakableLines(!spec.columns[column].wraps);
        if (Fields::isNumeric(def.type))
            format.setAlignment(Qt::AlignRight);
        for (int row = 0; row < rows.recordCount(); ++row) {
            QString text = Fields::storedToText(def, rows.storedAt(row, field), true);
            // Windows line ends are replaced before lone returns, so a CRLF pair gives one break,
            // not two.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            QTextCursor cell = table->cellAt(row + 1, column).firstCursorPosition();
            cell.setBlockFormat(format);
            cell.insertText(text);
        }
    }
    return document;
}

} // namespace ListReport
