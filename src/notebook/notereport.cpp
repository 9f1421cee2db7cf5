/*
 * Builds the printable note report as one QTextDocument in 10-point type. For each note,
 * insertHeading writes a line with the bold-labelled notebook and date, a title line, a full-width
 * rule and an empty block. The note's HTML is then inserted there as a fragment. The labels and
 * the report title are in Chinese or English according to the layout.
 */
#include "notebook/notereport.h"

#include "storage/dates.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace NoteReport {

namespace {

struct Labels
{
    const char16_t *group;
    const char16_t *date;
    const char16_t *title;
};

Labels labels(Layout layout)
{
    // Only the Chinese layout gets the Chinese labels; every other layout value uses English.
    if (layout == Layout::Chinese)
        return { u"簿名:", u"日期:", u"标题:" };
    return { u"Group:", u"Date:", u"Title:" };
}

void insertHeading(QTextCursor &cursor, const ReportNote &note, const Labels &words)
{
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat heading;
    heading.setTopMargin(12);
    // Each heading starts a new block with a top margin of 12. A new document already has one
    // empty block, so the report begins with that empty block.
    cursor.insertBlock(heading, plain);
    cursor.insertText(QString::fromUtf16(words.group) + u' ', bold);
    // Four spaces separate the notebook name from the date label.
    cursor.insertText(note.group + QStringLiteral("    "), plain);
    cursor.insertText(QString::fromUtf16(words.date) + u' ', bold);
    cursor.insertText(Dates::toText(note.date), plain);
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(QString::fromUtf16(words.title) + u' ', bold);
    cursor.insertText(note.title, plain);
    QTextBlockFormat rule;
    // The rule trails the block inserted next, at 100 percent width; the empty block after it is
    // where the note's text goes.
    rule.setProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    cursor.insertBlock(rule, plain);
    cursor.insertBlock(QTextBlockFormat(), plain);
}

} // namespace

QString title(Layout layout)
{
    return layout == Layout::Chinese ? QStringLiteral("我的笔记") : QStringLiteral("My Notes");
}

QString pageLabel(int page)
{
    // For example, page 3 gives ". 3 .".
    return QStringLiteral(". %1 .").arg(page);
}

std::unique_ptr<QTextDocument> build(const QList<ReportNote> &notes, Layout layout)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSize(10);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    const Labels words = labels(layout);
    for (const ReportNote &note : notes) {
        insertHeading(cursor, note, words);
        // The fragment goes in at the cursor, after the heading, and the cursor ends after it, so
        // the next heading follows this note.
        cursor.insertFragment(QTextDocumentFragment::fromHtml(note.html));
    }
    return document;
}

} // namespace NoteReport
