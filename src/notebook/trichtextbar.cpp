/*
 * Builds the formatting tool bar and links it both ways to one QTextEdit. The person's choices go
 * out through mergeFormat, setAlignment and toggleBullets. Each of these changes the editor's
 * current character or block format and gives the focus back to the editor. The editor's format
 * and caret signals come back through showFormat and showBlock, which only set what the controls
 * display. Style actions use triggered, which setChecked does not emit, and the combos apply on
 * textActivated, which fires only on a user choice. So showing the caret's format never applies it
 * again.
 */
#include "notebook/trichtextbar.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

// Sizes below this are not applied: they are typing slips, not choices.
constexpr int MinimumPointSize = 7;

} // namespace

TRichTextBar::TRichTextBar(QTextEdit *editor, QWidget *parent)
    : QToolBar(parent)
    , m_editor(editor)
    , m_font(new QFontComboBox(this))
    , m_size(new QComboBox(this))
{
    setObjectName(QStringLiteral("EditToolBar"));
    m_font->setObjectName(QStringLiteral("FontName"));
    m_size->setObjectName(QStringLiteral("FontSize"));
    // Editable so that any size can be typed; applySize parses and filters it.
    m_size->setEditable(true);
    for (int size : { 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 })
        m_size->addItem(QString::number(size));
    addWidget(m_font);
    addWidget(m_size);

    m_bold = addTool("btnBold", QStringLiteral("B"), QKeySequence::Bold);
    m_italic = addTool("btnItalic", QStringLiteral("I"), QKeySequence::Italic);
    m_underline = addTool("btnUnderline", QStringLiteral("U"), QKeySequence::Underline);
    addSeparator();
    m_left = addTool("btnAlignLeft", QStringLiteral("Left"));
    m_center = addTool("btnAlignCenter", QStringLiteral("Centre"));
    m_right = addTool("btnAlignRight", QStringLiteral("Right"));
    // The group makes the three alignment actions exclusive once they are made checkable below, so
    // checking one in showBlock clears the others.
    auto *alignments = new QActionGroup(this);
    for (QAction *action : { m_left, m_center, m_right })
        alignments->addAction(action);
    m_bullets = addTool("btnBullets", QStringLiteral("Bullets"));
    addSeparator();
    // Checkable actions pass their new checked state to triggered, which the lambdas below take as
    // `on`.
    for (QAction *action : { m_bold, m_italic, m_underline, m_left, m_center, m_right, m_bullets })
        action->setCheckable(true);
    connect(addTool("btnCut", QStringLiteral("Cut")), &QAction::triggered, editor, &QTextEdit::cut);
    connect(addTool("btnCopy", QStringLiteral("Copy")), &QAction::triggered, editor, &QTextEdit::copy);
    connect(addTool("btnPaste", QStringLiteral("Paste")), &QAction::triggered, editor, &QTextEdit::paste);
    connect(addTool("btnUndo", QStringLiteral("Undo")), &QAction::triggered, editor, &QTextEdit::undo);

    connect(m_font, &QFontComboBox::textActivated, this, [this](const QString &family) {
        QTextCharFormat format;
        format.setFontFamilies({ family });
        mergeFormat(format);
    });
    connect(m_size, &QComboBox::textActivated, this, &TRichTextBar::applySize);
    connect(m_bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    // AlignAbsolute keeps left and right literal instead of mirroring them for right-to-left text.
    connect(m_left, &QAction::triggered, this, [this] { setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(m_center, &QAction::triggered, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(m_right, &QAction::triggered, this, [this] { setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(m_bullets, &QAction::triggered, this, &TRichTextBar::toggleBullets);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &TRichTextBar::showFormat);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TRichTextBar::showBlock);
    // Sets the controls once for the editor's state at construction, since the editor signals only
    // later changes.
    showFormat(editor->currentCharFormat());
    showBlock();
}

QAction *TRichTextBar::addTool(const char *name, const QString &text, const QKeySequence &key)
{
    QAction *action = addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // The default empty key leaves the action without a shortcut.
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // Limits the shortcut to the widget the action is added to, this bar, and its children,
        // instead of the whole window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return action;
}

void TRichTextBar::mergeFormat(const QTextCharFormat &format)
{
    // Without a selection QTextEdit keeps the format for what is typed next.
    m_editor->mergeCurrentCharFormat(format);
    // Focus goes back to the editor, so typing continues in the merged format after a click on the
    // bar.
    m_editor->setFocus();
}

void TRichTextBar::applySize(const QString &text)
{
    bool ok = false;
    // Fractional sizes are accepted: "10.5" applies 10.5 pt. A text such as "6" or "abc" is
    // ignored, and the text keeps its size.
    const double size = text.toDouble(&ok);
    if (!ok || size < MinimumPointSize)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeFormat(format);
}

void TRichTextBar::setAlignment(Qt::Alignment alignment)
{
    m_editor->setAlignment(alignment);
    m_editor->setFocus();
}

void TRichTextBar::toggleBullets(bool on)
{
    QTextCursor cursor = m_editor->textCursor();
    // The edit block makes the list change a single undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        cursor.createList(list);
    } else if (QTextList *list = cursor.currentList()) {
        list->remove(cursor.block());
        QTextBlockFormat plain = cursor.blockFormat();
        plain.setIndent(0);
        cursor.setBlockFormat(plain);
    }
    cursor.endEditBlock();
    m_editor->setFocus();
}

void TRichTextBar::showFormat(const QTextCharFormat &format)
{
    const QSignalBlocker fontBlocker(m_font);
    const QSignalBlocker sizeBlocker(m_size);
    const QFont font = format.font();
    m_font->setCurrentFont(font);
    m_size->setEditText(QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : font.pointSize()));
    // setChecked does not emit triggered, so showing the state applies nothing.
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
}

void TRichTextBar::showBlock()
{
    const Qt::Alignment alignment = m_editor->alignment();
    // Centre is tested first. Any alignment that is neither centre nor right, justified included,
    // shows as left.
    if (alignment & Qt::AlignHCenter)
        m_center->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_right->setChecked(true);
    else
        m_left->setChecked(true);
    // The bullet button shows whether the caret's block is in any list, whatever that list's
    // style.
    m_bullets->setChecked(m_editor->textCursor().currentList() != nullptr);
}
