/*
 * The notebook window ties the notebook list, the period calendar and the note panel to
 * `NoteGroups` and `NoteRows`. Choosing a notebook runs `selectGroup`, then `showList`, which
 * lists the notes, marks the calendar, moves the grid and loads the current note through
 * `showCurrent`. `m_currentId` records which note the editor holds, and the enabled state of
 * `m_save` is the unsaved-changes flag. Every step that leaves the current note calls `saveNote`
 * first and stops when it returns false, so edits are stored before another note or list replaces
 * them.
 */
#include "notebook/tnotefrm.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "notebook/notefiles.h"
#include "notebook/notereport.h"
#include "notebook/notesearch.h"
#include "notebook/tnotegrpfrm.h"
#include "notebook/tnotepanel.h"
#include "notebook/tnoteperiodpanel.h"
#include "notebook/tnoteseekfrm.h"
#include "notebook/trichtextbar.h"
#include "storage/tdm.h"
#include "report/reportpdf.h"
#include "report/reportprint.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Reports and export names follow the program's language.
TaskReport::Layout currentLayout()
{
    return Language::isChinese() ? TaskReport::Layout::Chinese : TaskReport::Layout::English;
}

} // namespace

TNoteFrm::TNoteFrm(Tdm &data, const NoteArchives &archives, QMainWindow *host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_groups(data)
    , m_rows(data, archives)
    , m_host(host)
    , m_tools(this, QStringLiteral("outNoteToolBar"))
{
    setObjectName(QStringLiteral("NoteFrm"));
    setWindowTitle(QStringLiteral("Notebooks"));
    // The notebooks are opened before `reloadGroups` below lists them.
    m_groups.open();
    // Actions come first: `clearEditor` and `saveNote` use `m_save`, and `enableNoteCommands`
    // looks actions up by name.
    buildActions();

    m_groupList = new QListWidget(this);
    m_groupList->setObjectName(QStringLiteral("NoteGroup"));
    m_period = new TNotePeriodPanel(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("MainSplitter"));
    splitter->addWidget(m_groupList);
    splitter->addWidget(m_period);
    // The grid shows the shared `NoteBook` dataset, whose rows `m_rows` sets by `show` and
    // `showFound`.
    m_notes = new TNotePanel(m_data.NoteBook, this);
    splitter->addWidget(m_notes);
    // The note panel takes the extra width when the window grows.
    splitter->setStretchFactor(2, 1);
    splitter->setSizes({ 140, 280, 800 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter, 1);
    m_tools.place(host, layout);

    // A notebook is chosen by selecting it; the focus alone makes a row current without choosing it.
    connect(m_groupList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_groupList->selectedItems().isEmpty())
            selectGroup(m_groupList->currentRow());
    });
    connect(m_groupList, &QListWidget::itemDoubleClicked, this, &TNoteFrm::editGroups);
    // The list follows the period only once a notebook is chosen and the open note was stored.
    connect(m_period, &TNotePeriodPanel::periodChanged, this, [this] {
        if (m_grpNo > 0 && saveNote())
            showList();
    });
    connect(m_notes, &TNotePanel::rowChosen, this, &TNoteFrm::gridRowChanged);
    connect(m_notes, &TNotePanel::edited, this, &TNoteFrm::setDirty);
    connect(m_notes, &TNotePanel::left, this, &TNoteFrm::saveNote);
    // Full screen hides the calendar here, while the panel hides its own grid and title row.
    connect(m_notes->fullScreenAction(), &QAction::toggled, m_period, &QWidget::setHidden);

    m_rows.show(0, std::nullopt); // nothing is listed before a notebook is chosen
    reloadGroups();
    enableNoteCommands(false);
    syncGrid();
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), QStringLiteral("000"),
        { QStringLiteral("Panel3.Width"), QStringLiteral("NoteGrid.Height"), QStringLiteral("FontName.Text"),
            QStringLiteral("FontSize.Text"), QStringLiteral("NoteGroup.Width"),
            QStringLiteral("IOUnit.ItemIndex") });
}

TNoteFrm::~TNoteFrm()
{
    // Other windows see every note again.
    m_data.NoteBook->setFiltered(false);
}

QTableView *TNoteFrm::grid() const
{
    return m_notes->grid();
}

QLineEdit *TNoteFrm::titleEdit() const
{
    return m_notes->titleEdit();
}

QTextEdit *TNoteFrm::editor() const
{
    return m_notes->editor();
}

TRichTextBar *TNoteFrm::formatBar() const
{
    return m_notes->formatBar();
}

void TNoteFrm::buildActions()
{
    m_tools.add("btnReturn", QStringLiteral("Close"), this, [this] { closeModuleWindow(this); });
    m_tools.bar()->addSeparator();
    m_tools.add("btnNew", QStringLiteral("New"), this, &TNoteFrm::newNote);
    // The enabled state of this action marks unsaved changes for the whole window.
    m_save = m_tools.add("btnSave", QStringLiteral("Save"), this, [this] { saveNote(); });
    m_save->setShortcut(QKeySequence::Save);
    m_tools.add("btnDel", QStringLiteral("Delete"), this, &TNoteFrm::deleteNote);
    m_tools.add("btnSearch", QStringLiteral("Search"), this, &TNoteFrm::search);
    m_tools.bar()->addSeparator();
    m_tools.add("btnReadIn", QStringLiteral("Import"), this, &TNoteFrm::importFile);
    m_tools.add("btnExpCur", QStringLiteral("Export"), this, &TNoteFrm::exportFile);
    m_tools.bar()->addSeparator();
    // Checkable and without a slot: `report` reads it to print only the current note.
    m_currentOnly = m_tools.addNamed("btnPrintCur", QStringLiteral("Current note only"));
    m_currentOnly->setCheckable(true);
    m_tools.add("btnExpPdf", QStringLiteral("PDF"), this, &TNoteFrm::exportPdf);
    m_tools.add("btnPreview", QStringLiteral("Preview"), this, &TNoteFrm::preview);
    m_tools.add("btnPrint", QStringLiteral("Print"), this, &TNoteFrm::print);
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, &TNoteFrm::help)
        ->setShortcut(QKeySequence::HelpContents);
    // Nothing is open yet, so nothing is unsaved.
    m_save->setEnabled(false);
}

// Commands that need a chosen notebook; those needing a current note are set in `syncGrid`.
void TNoteFrm::enableNoteCommands(bool enabled)
{
    // Looked up by the object names given to `m_tools` in `buildActions`.
    for (const char *name : { "btnNew", "btnPrintCur", "btnExpPdf", "btnPreview", "btnPrint" })
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(enabled);
    m_period->setEnabled(enabled);
}

void TNoteFrm::reloadGroups()
{
    // Without the blocker, rebuilding would raise `itemSelectionChanged` and choose a notebook
    // through `selectGroup`.
    const QSignalBlocker blocker(m_groupList);
    m_groupRows = m_groups.list();
    m_groupList->clear();
    // Stays -1 when the chosen notebook is not in the new list, and `setCurrentRow(-1)` then
    // leaves no row current.
    int selected = -1;
    for (const NoteGroup &group : std::as_const(m_groupRows)) {
        if (group.grpNo == m_grpNo)
            selected = m_groupList->count();
        m_groupList->addItem(group.caption());
    }
    m_groupList->setCurrentRow(selected);
    if (selected < 0 && m_grpNo > 0) {
        // The chosen notebook is gone.
        m_grpNo = 0;
        clearEditor();
        // As at construction, nothing is listed without a notebook.
        m_rows.show(0, std::nullopt);
        enableNoteCommands(false);
        syncGrid();
    }
}

// Only the captions are rewritten, row by row, to show new note counts after a note was added or
// removed; the selection is left as it is.
void TNoteFrm::updateCounts()
{
    m_groupRows = m_groups.list();
    for (int row = 0; row < m_groupRows.size() && row < m_groupList->count(); ++row)
        m_groupList->item(row)->setText(m_groupRows[row].caption());
}

void TNoteFrm::selectGroup(int row)
{
    // When the open note cannot be stored, the chosen notebook stays as it was.
    if (row < 0 || row >= m_groupRows.size() || !saveNote())
        return;
    m_grpNo = m_groupRows[row].grpNo;
    enableNoteCommands(true);
    // Clearing sets `m_currentId` to -2, so `showCurrent` in `showList` loads the first listed
    // note instead of taking it as already shown.
    clearEditor();
    showList();
}

void TNoteFrm::showList()
{
    m_rows.show(m_grpNo, m_period->span());
    const QDate day = m_period->day();
    // Marks the days of the month the calendar shows, from its chosen day.
    m_period->markDays(m_rows.daysWithNotes(m_grpNo, day.year(), day.month()));
    syncGrid();
    showCurrent();
}

void TNoteFrm::syncGrid()
{
    // A negative record number means no note is listed or current.
    const int row = m_data.NoteBook->recNo();
    m_notes->setEnabled(row >= 0);
    // Commands on the current note.
    for (const char *name : { "btnDel", "btnReadIn", "btnExpCur" })
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(row >= 0);
    // `selectRow` suppresses `rowChosen`, so moving the grid here does not come back into
    // `gridRowChanged`.
    m_notes->selectRow(row);
}

void TNoteFrm::gridRowChanged(int row)
{
    // The row becomes an Id before saving, since saving a changed date can re-sort the
    // date-ordered list and move notes to other rows.
    const qint64 id = m_data.NoteBook->storedAt(row, m_data.NoteBook->fieldIndex(u"Id")).toLongLong();
    if (!saveNote())
        return;
    // The clicked note becomes current only after the open one was stored.
    m_rows.seek(id);
    syncGrid();
    showCurrent();
}

void TNoteFrm::showCurrent()
{
    const qint64 id = m_rows.currentId();
    // No current note: the editor is emptied and `m_currentId` set to -1 or -2.
    if (id <= 0) {
        clearEditor();
        return;
    }
    // The same note is not reloaded, so edits still in the editor are kept.
    if (id == m_currentId)
        return;
    m_currentId = id;
    // A freshly loaded note has nothing unsaved; `showNote` keeps its own loading from marking it
    // edited.
    m_save->setEnabled(false);
    m_notes->showNote(
        m_data.NoteBook->text(u"Title"), m_data.NoteBook->value(u"workdate").toDate(), m_rows.open(id));
}

void TNoteFrm::clearEditor()
{
    // -2 once a notebook is chosen, -1 before, as `currentNoteId` documents.
    m_currentId = m_grpNo > 0 ? -2 : -1;
    m_save->setEnabled(false);
    m_notes->clearNote();
}

void TNoteFrm::setDirty()
{
    // With no note in the editor, or a read-only one, edits never count as unsaved.
    if (m_currentId > 0 && !m_notes->isReadOnly())
        m_save->setEnabled(true);
}

bool TNoteFrm::saveNote()
{
    // Nothing unsaved counts as success, so callers go on.
    if (!m_save->isEnabled())
        return true;
    // Cleared before storing; edits made with no current note are dropped as saved.
    m_save->setEnabled(false);
    if (m_currentId <= 0)
        return true;
    // On failure the flag is set again so the changes stay pending, and the caller stops.
    if (!m_rows.save(m_currentId, m_notes->title(), m_notes->day(), m_notes->html())) {
        m_save->setEnabled(true);
        return false;
    }
    // A new date may move the note to another day, so the marks are computed again.
    const QDate day = m_period->day();
    m_period->markDays(m_rows.daysWithNotes(m_grpNo, day.year(), day.month()));
    syncGrid();
    // A new date may have taken the note out of the period.
    if (m_rows.currentId() != m_currentId)
        showCurrent();
    return true;
}

void TNoteFrm::newNote()
{
    // A note needs a chosen notebook; the open note is stored first.
    if (m_grpNo <= 0 || !saveNote())
        return;
    // The new note is dated on the day chosen in the calendar.
    const qint64 id = m_rows.add(m_grpNo, m_period->day());
    if (id <= 0)
        return;
    // Counts first, then `showList` lists the new row, then `seek` and `showCurrent` make it
    // current and load it; `showList` alone would keep the earlier note current.
    updateCounts();
    showList();
    m_rows.seek(id);
    syncGrid();
    showCurrent();
    // The title is typed next.
    m_notes->titleEdit()->setFocus();
}

void TNoteFrm::deleteNote()
{
    if (m_currentId <= 0)
        return;
    // A blank note (empty title, editable, only whitespace as text) goes without asking.
    if (!m_notes->isBlank()
        && !AskOkCancel(
            u'\n' + LangStr(u"RealDelete") + m_notes->title() + LangStr(u"RecordOf") + QStringLiteral("\n ")))
        return;
    // `remove` reports its own failure; the note then stays in the editor.
    if (!m_rows.remove(m_currentId))
        return;
    // Clearing before `showList` lets `showCurrent` load whichever note becomes current.
    clearEditor();
    updateCounts();
    showList();
}

void TNoteFrm::editGroups()
{
    // The dialog may rename or delete notebooks, so the open note is stored first.
    if (!saveNote())
        return;
    TNoteGrpFrm dialog(m_data, m_groups, this);
    LocalizeForm(&dialog);
    dialog.exec();
    // Renamed notebooks get new captions, and a deleted chosen one empties the window.
    reloadGroups();
}

void TNoteFrm::search()
{
    if (!saveNote())
        return;
    TNoteSeekFrm dialog(m_groupRows, m_data.appDir() + QStringLiteral("Orlipane.ini"), this);
    LocalizeForm(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        runSearch(dialog.criteria());
}

void TNoteFrm::runSearch(const NoteSearch &search)
{
    // A search with no title text and no date does nothing.
    if (search.isEmpty() || !saveNote())
        return;
    // The list now holds the hits instead of the period's notes.
    const int found = m_rows.showFound(search);
    // The count goes to the host's status bar when there is a host; no hits shows a message
    // instead.
    if (found > 0 && m_host)
        m_host->statusBar()->showMessage(LangStr(u"NumOfFoundNote") + QString::number(found));
    else if (found == 0)
        ShowInfo(LangStr(u"NoNoteFound"));
    syncGrid();
    showCurrent();
}

void TNoteFrm::importFile()
{
    const QString path = QFileDialog::getOpenFileName(this, LangStr(u"SpecifyImpFileName"), QString(),
        LangStr(u"NoteFiles") + QStringLiteral(" (*.htm *.html *.md *.markdown *.txt);;* (*)"));
    if (!path.isEmpty())
        importFrom(path);
}

bool TNoteFrm::importFrom(const QString &path)
{
    // Text goes only into an editable current note.
    if (m_currentId <= 0 || m_notes->isReadOnly())
        return false;
    QTextDocument document;
    QString error;
    if (!NoteFiles::read(path, &document, &error)) {
        ShowInfo(LangStr(u"NoteFileError") + error);
        return false;
    }
    // The imported text replaces the editor's and is marked unsaved, so `saveNote` stores it at
    // once; its result is the result of the import.
    m_notes->replaceText(document.toHtml());
    setDirty();
    return saveNote();
}

void TNoteFrm::exportFile()
{
    // The file is named after the note, or after the report title when the note has none.
    const QString name = m_notes->title().isEmpty() ? NoteReport::title(currentLayout()) : m_notes->title();
    const QString path
        = QFileDialog::getSaveFileName(this, LangStr(u"SpecifyExpFileName"), name + QStringLiteral(".htm"),
            QStringLiteral("HTML (*.htm *.html);;Markdown (*.md);;ODF (*.odt);;") + LangStr(u"TextFile")
                + QStringLiteral(" (*.txt)"));
    if (!path.isEmpty())
        exportTo(path);
}

bool TNoteFrm::exportTo(const QString &path)
{
    QString error;
    // The editor's document is written as shown, unsaved edits included.
    if (NoteFiles::write(*editor()->document(), path, &error))
        return true;
    ShowInfo(LangStr(u"NoteFileError") + error);
    return false;
}

std::unique_ptr<QTextDocument> TNoteFrm::report() const
{
    // Notebook names by number, for the report's headings of each note's notebook.
    QHash<int, QString> names;
    for (const NoteGroup &group : m_groupRows)
        names.insert(group.grpNo, group.name);
    return NoteReport::build(m_rows.reportNotes(m_currentOnly->isChecked(), names), currentLayout());
}

void TNoteFrm::preview()
{
    // Stored first so the report shows the editor's changes; the report is built through the
    // lambda when it is needed.
    if (saveNote())
        ReportPrint::preview([this] { return report(); }, this, NoteReport::pageLabel);
}

void TNoteFrm::print()
{
    if (saveNote())
        ReportPrint::print([this] { return report(); }, this, NoteReport::pageLabel);
}

void TNoteFrm::exportPdf()
{
    const QString title = NoteReport::title(currentLayout());
    if (saveNote())
        ReportPrint::exportPdf([this] { return report(); }, title, title + QStringLiteral(".pdf"),
            u"NoteFileError", this, NoteReport::pageLabel);
}

bool TNoteFrm::exportPdfTo(const QString &path)
{
    QString error;
    // The report is built only after the open note was stored.
    if (saveNote()
        && ReportPdf::write(
            *report(), NoteReport::title(currentLayout()), path, &error, NoteReport::pageLabel))
        return true;
    ShowInfo(LangStr(u"NoteFileError") + error);
    return false;
}

void TNoteFrm::help()
{
    ShowHelpTopic(QStringLiteral("Notebook"));
}

void TNoteFrm::closeEvent(QCloseEvent *event)
{
    // Pending edits are stored before the window closes.
    saveNote();
    QWidget::closeEvent(event);
}

void TNoteFrm::showEvent(QShowEvent *event)
{
    // The editor writes in the font kept from the last time.
    QFont font = formatBar()->fontBox()->currentFont();
    if (const double size = formatBar()->sizeBox()->currentText().toDouble(); size >= 7)
        font.setPointSizeF(size);
    editor()->document()->setDefaultFont(font);
    QWidget::showEvent(event);
}
