#pragma once

#include "notebook/notegroups.h"
#include "notebook/noterows.h"
#include "taskwindow/moduletoolbar.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QSplitter;
class QTableView;
class QTextDocument;
class QTextEdit;
class TDataSetModel;
class TNotePeriodPanel;
class TRichTextBar;
class Tdm;
struct NoteSearch;

// The notebook module window: the notebooks with their note counts, a calendar
// that marks the days with notes and chooses the period, the list of the
// notebook's notes in that period, and a rich-text editor for the current
// note. Its tool bar sits in `host`'s tool bar area while it lives.
class TNoteFrm : public QWidget
{
    Q_OBJECT

public:
    TNoteFrm(Tdm &data, const NoteArchives &archives, QMainWindow *host, QWidget *parent = nullptr);
    ~TNoteFrm() override;

    [[nodiscard]] QListWidget *groupList() const { return m_groupList; }
    [[nodiscard]] TNotePeriodPanel *periodPanel() const { return m_period; }
    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] QLineEdit *titleEdit() const { return m_title; }
    [[nodiscard]] QTextEdit *editor() const { return m_editor; }
    [[nodiscard]] TRichTextBar *formatBar() const { return m_formatBar; }
    [[nodiscard]] QToolBar *toolBar() const { return m_tools.bar(); }
    [[nodiscard]] NoteRows &rows() { return m_rows; }
    // The note in the editor: its Id, or -1 before any, -2 after a notebook was chosen.
    [[nodiscard]] qint64 currentNoteId() const { return m_currentId; }
    [[nodiscard]] int currentGrpNo() const { return m_grpNo; }

    // Chooses the notebook at a row of the list.
    void selectGroup(int row);
    // Stores the note in the editor when it has unsaved changes; false when that failed.
    bool saveNote();
    void newNote();
    // Deletes the current note, asking first unless it is untitled and empty.
    void deleteNote();
    // Lists what the search finds.
    void runSearch(const NoteSearch &search);
    // The file forms of import, export and the PDF report; the user is told of a failure.
    bool importFrom(const QString &path);
    bool exportTo(const QString &path);
    bool exportPdfTo(const QString &path);
    // Rebuilds the notebook list after the notebooks were edited.
    void reloadGroups();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildNotePanel();
    void buildActions();
    void buildEditorMenu();
    void showList();
    void syncGrid();
    void gridRowChanged(int row);
    void showCurrent();
    void clearEditor();
    void textChanged();
    void setDirty();
    void enableNoteCommands(bool enabled);
    void updateCounts();
    void editGroups();
    void search();
    void importFile();
    void exportFile();
    void preview();
    void print();
    void exportPdf();
    void help();
    void toggleFullScreen(bool on);
    [[nodiscard]] std::unique_ptr<QTextDocument> report() const;

    Tdm &m_data;
    NoteGroups m_groups;
    NoteRows m_rows;
    QPointer<QMainWindow> m_host;
    ModuleToolBar m_tools;
    QList<NoteGroup> m_groupRows;
    QListWidget *m_groupList = nullptr;
    TNotePeriodPanel *m_period = nullptr;
    QSplitter *m_noteSplitter = nullptr;
    QWidget *m_notePanel = nullptr;
    QWidget *m_titlePanel = nullptr;
    QTableView *m_grid = nullptr;
    TDataSetModel *m_model = nullptr;
    QLineEdit *m_title = nullptr;
    QDateEdit *m_date = nullptr;
    QTextEdit *m_editor = nullptr;
    TRichTextBar *m_formatBar = nullptr;
    QAction *m_save = nullptr;
    QAction *m_currentOnly = nullptr;
    QAction *m_fullScreen = nullptr;
    int m_grpNo = 0;
    qint64 m_currentId = -1;
    bool m_loading = false;
    bool m_syncing = false;
};
