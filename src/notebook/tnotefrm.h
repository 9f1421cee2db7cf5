#pragma once

#include "notebook/notegroups.h"
#include "notebook/noterows.h"
#include "language/moduletoolbar.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QTableView;
class QTextDocument;
class QTextEdit;
class TNotePanel;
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
    [[nodiscard]] TNotePanel *notePanel() const { return m_notes; }
    [[nodiscard]] QTableView *grid() const;
    [[nodiscard]] QLineEdit *titleEdit() const;
    [[nodiscard]] QTextEdit *editor() const;
    [[nodiscard]] TRichTextBar *formatBar() const;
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

private:
    void buildActions();
    void showList();
    void syncGrid();
    void gridRowChanged(int row);
    void showCurrent();
    void clearEditor();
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
    [[nodiscard]] std::unique_ptr<QTextDocument> report() const;

    Tdm &m_data;
    NoteGroups m_groups;
    NoteRows m_rows;
    QPointer<QMainWindow> m_host;
    ModuleToolBar m_tools;
    QList<NoteGroup> m_groupRows;
    QListWidget *m_groupList = nullptr;
    TNotePeriodPanel *m_period = nullptr;
    TNotePanel *m_notes = nullptr;
    QAction *m_save = nullptr;
    QAction *m_currentOnly = nullptr;
    int m_grpNo = 0;
    qint64 m_currentId = -1;
};
