#pragma once

#include <QTextCharFormat>
#include <QToolBar>

class QComboBox;
class QFontComboBox;
class QTextEdit;

// The formatting tool bar of a rich-text editor: font, size, bold, italic,
// underline, alignment, bullets, and cut, copy, paste and undo. Character
// settings apply to the selection, or to what is typed next when nothing is
// selected. When the caret moves the bar shows the style there without
// applying anything.
class TRichTextBar : public QToolBar
{
    Q_OBJECT

public:
    TRichTextBar(QTextEdit *editor, QWidget *parent);

    [[nodiscard]] QFontComboBox *fontBox() const { return m_font; }
    [[nodiscard]] QComboBox *sizeBox() const { return m_size; }

private:
    QAction *addTool(const char *name, const QString &text, const QKeySequence &key = {});
    void mergeFormat(const QTextCharFormat &format);
    void applySize(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    void toggleBullets(bool on);
    void showFormat(const QTextCharFormat &format);
    void showBlock();

    QTextEdit *m_editor;
    QFontComboBox *m_font;
    QComboBox *m_size;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
    QAction *m_left;
    QAction *m_center;
    QAction *m_right;
    QAction *m_bullets;
};
