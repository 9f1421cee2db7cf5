#include "notebook/tnotefrm.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "notebook/bytelimit.h"
#include "notebook/notefiles.h"
#include "notebook/notereport.h"
#include "notebook/notesearch.h"
#include "notebook/notetitle.h"
#include "notebook/tnotegrpfrm.h"
#include "notebook/tnoteperiodpanel.h"
#include "notebook/tnoteseekfrm.h"
#include "notebook/trichtextbar.h"
#include "storage/datasetmodel.h"
#include "storage/tdm.h"
#include "taskwindow/reportpdf.h"
#include "taskwindow/reportprint.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QStringList ShownFields{QStringLiteral("workdate"), QStringLiteral("Title")};
// The size of the title field.
constexpr int TitleBytes = 100;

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
    m_groups.open();
    buildActions();

    m_groupList = new QListWidget(this);
    m_groupList->setObjectName(QStringLiteral("NoteGroup"));
    m_period = new TNotePeriodPanel(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("MainSplitter"));
    splitter->addWidget(m_groupList);
    splitter->addWidget(m_period);
    splitter->addWidget(buildNotePanel());
    splitter->setStretchFactor(2, 1);
    splitter->setSizes({140, 280, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter, 1);
    m_tools.place(host, layout);
    buildEditorMenu();

    // A notebook is chosen by selecting it; the focus alone makes a row current without choosing it.
    connect(m_groupList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_groupList->selectedItems().isEmpty())
            selectGroup(m_groupList->currentRow());
    });
    connect(m_groupList, &QListWidget::itemDoubleClicked, this, &TNoteFrm::editGroups);
    connect(m_period, &TNotePeriodPanel::periodChanged, this, [this] {
        if (m_grpNo > 0 && saveNote())
            showList();
    });

    m_rows.show(0, std::nullopt); // nothing is listed before a notebook is chosen
    reloadGroups();
    enableNoteCommands(false);
    syncGrid();
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), QStringLiteral("000"),
                  {QStringLiteral("Panel3.Width"), QStringLiteral("NoteGrid.Height"), QStringLiteral("FontName.Text"),
                   QStringLiteral("FontSize.Text"), QStringLiteral("NoteGroup.Width"),
                   QStringLiteral("IOUnit.ItemIndex")});
}

TNoteFrm::~TNoteFrm()
{
    m_editor->removeEventFilter(this);
    // Other windows see every note again.
    m_data.NoteBook->setFiltered(false);
}

QWidget *TNoteFrm::buildNotePanel()
{
    m_notePanel = new QWidget(this);
    m_notePanel->setObjectName(QStringLiteral("Panel2"));
    m_noteSplitter = new QSplitter(Qt::Vertical, m_notePanel);
    m_noteSplitter->setObjectName(QStringLiteral("NoteSplitter"));

    m_grid = new QTableView(m_noteSplitter);
    m_grid->setObjectName(QStringLiteral("NoteGrid"));
    m_model = new TDataSetModel(m_data.NoteBook, m_grid);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setDefaultSectionSize(75);
    m_grid->verticalHeader()->hide();
    const auto hideColumns = [this] {
        for (int column = 0; column < m_model->columnCount(); ++column)
            m_grid->setColumnHidden(column, !ShownFields.contains(m_model->fieldName(column), Qt::CaseInsensitive));
        m_grid->setColumnWidth(m_data.NoteBook->fieldIndex(u"workdate"),
                               m_grid->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 16);
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, hideColumns);
    hideColumns();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridRowChanged(current.row()); });

    auto *bottom = new QWidget(m_noteSplitter);
    m_titlePanel = new QWidget(bottom);
    m_titlePanel->setObjectName(QStringLiteral("TitlePanel"));
    m_title = new QLineEdit(m_titlePanel);
    m_title->setObjectName(QStringLiteral("edTitle"));
    m_title->setValidator(new TByteLimit(TitleBytes, m_title));
    m_date = new QDateEdit(m_titlePanel);
    m_date->setObjectName(QStringLiteral("edDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    m_date->setCalendarPopup(true);
    auto *titleLabel = new QLabel(QStringLiteral("&Title:"), m_titlePanel);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    titleLabel->setBuddy(m_title);
    auto *dateLabel = new QLabel(QStringLiteral("&Date:"), m_titlePanel);
    dateLabel->setObjectName(QStringLiteral("lblDate"));
    dateLabel->setBuddy(m_date);
    auto *titleRow = new QHBoxLayout(m_titlePanel);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(dateLabel);
    titleRow->addWidget(m_date);

    m_editor = new QTextEdit(bottom);
    m_editor->setObjectName(QStringLiteral("NoteEdit"));
    m_editor->installEventFilter(this);
    m_formatBar = new TRichTextBar(m_editor, bottom);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_titlePanel);
    bottomLayout->addWidget(m_formatBar);
    bottomLayout->addWidget(m_editor, 1);
    m_noteSplitter->setStretchFactor(1, 1);

    auto *panelLayout = new QVBoxLayout(m_notePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_noteSplitter);

    connect(m_editor, &QTextEdit::textChanged, this, &TNoteFrm::textChanged);
    connect(m_title, &QLineEdit::textEdited, this, &TNoteFrm::setDirty);
    connect(m_title, &QLineEdit::editingFinished, this, &TNoteFrm::saveNote);
    connect(m_date, &QDateEdit::dateChanged, this, &TNoteFrm::setDirty);
    return m_notePanel;
}

void TNoteFrm::buildActions()
{
    m_tools.add("btnReturn", QStringLiteral("Close"), this, [this] { closeModuleWindow(this); });
    m_tools.bar()->addSeparator();
    m_tools.add("btnNew", QStringLiteral("New"), this, &TNoteFrm::newNote);
    m_save = m_tools.add("btnSave", QStringLiteral("Save"), this, [this] { saveNote(); });
    m_save->setShortcut(QKeySequence::Save);
    m_tools.add("btnDel", QStringLiteral("Delete"), this, &TNoteFrm::deleteNote);
    m_tools.add("btnSearch", QStringLiteral("Search"), this, &TNoteFrm::search);
    m_tools.bar()->addSeparator();
    m_tools.add("btnReadIn", QStringLiteral("Import"), this, &TNoteFrm::importFile);
    m_tools.add("btnExpCur", QStringLiteral("Export"), this, &TNoteFrm::exportFile);
    m_tools.bar()->addSeparator();
    m_currentOnly = m_tools.addNamed("btnPrintCur", QStringLiteral("Current note only"));
    m_currentOnly->setCheckable(true);
    m_tools.add("btnExpPdf", QStringLiteral("PDF"), this, &TNoteFrm::exportPdf);
    m_tools.add("btnPreview", QStringLiteral("Preview"), this, &TNoteFrm::preview);
    m_tools.add("btnPrint", QStringLiteral("Print"), this, &TNoteFrm::print);
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, &TNoteFrm::help)->setShortcut(QKeySequence::HelpContents);
    m_save->setEnabled(false);
}

void TNoteFrm::buildEditorMenu()
{
    m_fullScreen = new QAction(QStringLiteral("Full screen"), this);
    m_fullScreen->setObjectName(QStringLiteral("pmFullScreen"));
    m_fullScreen->setCheckable(true);
    connect(m_fullScreen, &QAction::toggled, this, &TNoteFrm::toggleFullScreen);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        QMenu menu(this);
        menu.addAction(m_fullScreen);
        menu.addSeparator();
        for (const char *name : {"btnCopy", "btnCut", "btnPaste", "btnUndo"})
            menu.addAction(m_formatBar->findChild<QAction *>(QString::fromLatin1(name)));
        menu.exec(m_editor->viewport()->mapToGlobal(position));
    });
}

void TNoteFrm::enableNoteCommands(bool enabled)
{
    for (const char *name : {"btnNew", "btnPrintCur", "btnExpPdf", "btnPreview", "btnPrint"})
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(enabled);
    m_period->setEnabled(enabled);
}

void TNoteFrm::reloadGroups()
{
    const QSignalBlocker blocker(m_groupList);
    m_groupRows = m_groups.list();
    m_groupList->clear();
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
        m_rows.show(0, std::nullopt);
        enableNoteCommands(false);
        syncGrid();
    }
}

void TNoteFrm::updateCounts()
{
    m_groupRows = m_groups.list();
    for (int row = 0; row < m_groupRows.size() && row < m_groupList->count(); ++row)
        m_groupList->item(row)->setText(m_groupRows[row].caption());
}

void TNoteFrm::selectGroup(int row)
{
    if (row < 0 || row >= m_groupRows.size() || !saveNote())
        return;
    m_grpNo = m_groupRows[row].grpNo;
    enableNoteCommands(true);
    clearEditor();
    m_currentId = -2;
    showList();
}

void TNoteFrm::showList()
{
    m_rows.show(m_grpNo, m_period->span());
    const QDate day = m_period->day();
    m_period->markDays(m_rows.daysWithNotes(m_grpNo, day.year(), day.month()));
    syncGrid();
    showCurrent();
}

void TNoteFrm::syncGrid()
{
    const QScopedValueRollback guard(m_syncing, true);
    const int row = m_data.NoteBook->recNo();
    m_notePanel->setEnabled(row >= 0);
    // Commands on the current note.
    for (const char *name : {"btnDel", "btnReadIn", "btnExpCur"})
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(row >= 0);
    if (row < 0) {
        m_grid->setCurrentIndex({});
        return;
    }
    const QModelIndex index = m_model->index(row, m_data.NoteBook->fieldIndex(u"Title"));
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void TNoteFrm::gridRowChanged(int row)
{
    if (m_syncing || row < 0)
        return;
    const qint64 id = m_data.NoteBook->storedAt(row, m_data.NoteBook->fieldIndex(u"Id")).toLongLong();
    if (!saveNote())
        return;
    m_rows.seek(id);
    syncGrid();
    showCurrent();
}

void TNoteFrm::showCurrent()
{
    const qint64 id = m_rows.currentId();
    if (id <= 0) {
        clearEditor();
        return;
    }
    if (id == m_currentId)
        return;
    const QScopedValueRollback loading(m_loading, true);
    m_currentId = id;
    m_save->setEnabled(false);
    m_title->setText(m_data.NoteBook->text(u"Title"));
    m_date->setDate(m_data.NoteBook->value(u"workdate").toDate());
    const std::optional<QString> html = m_rows.open(id);
    // A text that could not be read is never saved over.
    m_editor->setReadOnly(!html);
    if (html)
        m_editor->setHtml(*html);
    else
        m_editor->clear();
}

void TNoteFrm::clearEditor()
{
    const QScopedValueRollback loading(m_loading, true);
    m_currentId = m_grpNo > 0 ? -2 : -1;
    m_save->setEnabled(false);
    m_title->clear();
    m_editor->clear();
    m_editor->setReadOnly(false);
}

void TNoteFrm::textChanged()
{
    if (m_loading || m_currentId <= 0)
        return;
    setDirty();
    if (m_editor->textCursor().blockNumber() != 0)
        return;
    if (const auto title = NoteTitle::fromFirstLine(m_title->text(), m_editor->document()->firstBlock().text()))
        m_title->setText(*title);
}

void TNoteFrm::setDirty()
{
    if (!m_loading && m_currentId > 0 && !m_editor->isReadOnly())
        m_save->setEnabled(true);
}

bool TNoteFrm::saveNote()
{
    if (!m_save->isEnabled())
        return true;
    m_save->setEnabled(false);
    if (m_currentId <= 0)
        return true;
    if (!m_rows.save(m_currentId, m_title->text(), m_date->date(), m_editor->toHtml())) {
        m_save->setEnabled(true);
        return false;
    }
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
    if (m_grpNo <= 0 || !saveNote())
        return;
    const qint64 id = m_rows.add(m_grpNo, m_period->day());
    if (id <= 0)
        return;
    updateCounts();
    showList();
    m_rows.seek(id);
    syncGrid();
    showCurrent();
    m_title->setFocus();
}

void TNoteFrm::deleteNote()
{
    if (m_currentId <= 0)
        return;
    const QString title = m_title->text();
    const bool blank = title.isEmpty() && !m_editor->isReadOnly() && m_editor->toPlainText().trimmed().isEmpty();
    if (!blank
        && !AskOkCancel(u'\n' + LangStr(u"RealDelete") + title + LangStr(u"RecordOf") + QStringLiteral("\n ")))
        return;
    if (!m_rows.remove(m_currentId))
        return;
    clearEditor();
    updateCounts();
    showList();
}

void TNoteFrm::editGroups()
{
    if (!saveNote())
        return;
    TNoteGrpFrm dialog(m_data, m_groups, this);
    LocalizeForm(&dialog);
    dialog.exec();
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
    if (search.isEmpty() || !saveNote())
        return;
    const int found = m_rows.showFound(search);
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
    if (m_currentId <= 0 || m_editor->isReadOnly())
        return false;
    QTextDocument document;
    QString error;
    if (!NoteFiles::read(path, &document, &error)) {
        ShowInfo(LangStr(u"NoteFileError") + error);
        return false;
    }
    m_editor->setHtml(document.toHtml());
    setDirty();
    return saveNote();
}

void TNoteFrm::exportFile()
{
    const QString name = m_title->text().isEmpty() ? NoteReport::title(currentLayout()) : m_title->text();
    const QString path = QFileDialog::getSaveFileName(this, LangStr(u"SpecifyExpFileName"), name + QStringLiteral(".htm"),
        QStringLiteral("HTML (*.htm *.html);;Markdown (*.md);;ODF (*.odt);;") + LangStr(u"TextFile")
            + QStringLiteral(" (*.txt)"));
    if (!path.isEmpty())
        exportTo(path);
}

bool TNoteFrm::exportTo(const QString &path)
{
    QString error;
    if (NoteFiles::write(*m_editor->document(), path, &error))
        return true;
    ShowInfo(LangStr(u"NoteFileError") + error);
    return false;
}

std::unique_ptr<QTextDocument> TNoteFrm::report() const
{
    QHash<int, QString> names;
    for (const NoteGroup &group : m_groupRows)
        names.insert(group.grpNo, group.name);
    return NoteReport::build(m_rows.reportNotes(m_currentOnly->isChecked(), names), currentLayout());
}

void TNoteFrm::preview()
{
    if (saveNote())
        ReportPrint::preview([this] { return report(); }, this);
}

void TNoteFrm::print()
{
    if (saveNote())
        ReportPrint::print([this] { return report(); }, this);
}

void TNoteFrm::exportPdf()
{
    const QString title = NoteReport::title(currentLayout());
    if (saveNote())
        ReportPrint::exportPdf([this] { return report(); }, title, title + QStringLiteral(".pdf"), u"NoteFileError", this);
}

bool TNoteFrm::exportPdfTo(const QString &path)
{
    QString error;
    if (saveNote() && ReportPdf::write(*report(), NoteReport::title(currentLayout()), path, &error))
        return true;
    ShowInfo(LangStr(u"NoteFileError") + error);
    return false;
}

void TNoteFrm::help()
{
    ShowHelpTopic(QStringLiteral("Notebook"));
}

void TNoteFrm::toggleFullScreen(bool on)
{
    m_period->setVisible(!on);
    m_titlePanel->setVisible(!on);
    m_grid->setVisible(!on);
}

void TNoteFrm::closeEvent(QCloseEvent *event)
{
    saveNote();
    QWidget::closeEvent(event);
}

void TNoteFrm::showEvent(QShowEvent *event)
{
    // The editor writes in the font kept from the last time.
    QFont font = m_formatBar->fontBox()->currentFont();
    if (const double size = m_formatBar->sizeBox()->currentText().toDouble(); size >= 7)
        font.setPointSizeF(size);
    m_editor->document()->setDefaultFont(font);
    QWidget::showEvent(event);
}

bool TNoteFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        saveNote();
    return QWidget::eventFilter(watched, event);
}
