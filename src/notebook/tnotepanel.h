#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

class QAction;
class QDateEdit;
class QLineEdit;
class QTableView;
class QTextEdit;
class TDataSet;
class TDataSetModel;
class TRichTextBar;

// The notes side of the notebook: the list of notes by date and title, the
// current note's title and date, and its rich-text editor with the formatting
// bar. While the person types on the first line, the title follows it. The
// editor's menu offers full screen, which hides the list and the title.
class TNotePanel : public QWidget
{
    Q_OBJECT

public:
    TNotePanel(TDataSet *notes, QWidget *parent);
    ~TNotePanel() override;

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] QLineEdit *titleEdit() const { return m_title; }
    [[nodiscard]] QTextEdit *editor() const { return m_editor; }
    [[nodiscard]] TRichTextBar *formatBar() const { return m_formatBar; }
    [[nodiscard]] QAction *fullScreenAction() const { return m_fullScreen; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QDate day() const;
    [[nodiscard]] QString html() const;
    // Shows a note; without a text (it could not be read) the editor is empty and
    // read-only, so nothing is saved over the stored text.
    void showNote(const QString &title, QDate day, const std::optional<QString> &html);
    void clearNote();
    [[nodiscard]] bool isReadOnly() const;
    // Neither a title nor a text, and nothing unread.
    [[nodiscard]] bool isBlank() const;
    // Replaces the text as if the person had put it there.
    void replaceText(const QString &html);
    // Makes a row of the list current without reporting it; -1 for none.
    void selectRow(int row);

signals:
    // The person chose a row of the list.
    void rowChosen(int row);
    // The person changed the text, the title or the date.
    void edited();
    // The person left the editor or the title.
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrid(TDataSet *notes);
    QWidget *buildTitleRow();
    void buildEditorMenu();
    void textChanged();
    void setFullScreen(bool on);

    QTableView *m_grid = nullptr;
    TDataSetModel *m_model = nullptr;
    QWidget *m_titlePanel = nullptr;
    QLineEdit *m_title = nullptr;
    QDateEdit *m_date = nullptr;
    QTextEdit *m_editor = nullptr;
    TRichTextBar *m_formatBar = nullptr;
    QAction *m_fullScreen = nullptr;
    bool m_loading = false;
    bool m_selecting = false;
};
