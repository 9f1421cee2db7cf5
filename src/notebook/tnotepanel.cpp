/*
 * A panel of the note list grid over the `NoteBook` dataset, a title and date row, and a rich-text
 * editor with its format bar. It only shows and reports: the owner loads a note with `showNote` or
 * `clearNote`, and hears back through `rowChosen`, `edited` and `left`. `m_loading` keeps loading
 * from counting as an edit, and `m_selecting` keeps `selectRow` from raising `rowChosen`. Typing
 * in the editor's first line can fill the title through `NoteTitle`.
 */
#include "notebook/tnotepanel.h"

#include "notebook/bytelimit.h"
#include "notebook/notetitle.h"
#include "notebook/trichtextbar.h"
#include "storage/datasetmodel.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The only columns shown, matched to field names without regard to case.
const QStringList ShownFields { QStringLiteral("workdate"), QStringLiteral("Title") };
// The size of the title field.
constexpr int TitleBytes = 100;

} // namespace

TNotePanel::TNotePanel(TDataSet *notes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("NoteSplitter"));
    m_grid = new QTableView(splitter);
    buildGrid(notes);

    auto *bottom = new QWidget(splitter);
    m_editor = new QTextEdit(bottom);
    m_editor->setObjectName(QStringLiteral("NoteEdit"));
    // The filter turns the editor's focus-out into `left`.
    m_editor->installEventFilter(this);
    m_formatBar = new TRichTextBar(m_editor, bottom);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(buildTitleRow());
    bottomLayout->addWidget(m_formatBar);
    bottomLayout->addWidget(m_editor, 1);
    // The editor part takes the extra height.
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    buildEditorMenu();

    connect(m_editor, &QTextEdit::textChanged, this, &TNotePanel::textChanged);
    // `textEdited` comes only from typing, not from `setText`, so loading a title raises nothing.
    connect(m_title, &QLineEdit::textEdited, this, &TNotePanel::edited);
    // Leaving the title field lets the owner store the note.
    connect(m_title, &QLineEdit::editingFinished, this, &TNotePanel::left);
    // `dateChanged` also fires on `setDate` during loading, hence the check.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            emit edited();
    });
}

TNotePanel::~TNotePanel()
{
    // Children are deleted after this body runs, so the filter is removed before the editor's last
    // events could reach `eventFilter`.
    m_editor->removeEventFilter(this);
}

void TNotePanel::buildGrid(TDataSet *notes)
{
    m_grid->setObjectName(QStringLiteral("NoteGrid"));
    m_model = new TDataSetModel(notes, m_grid);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    // Run again after each model reset, when the columns may be laid out anew.
    const auto showColumns = [this, notes] {
        for (int column = 0; column < m_model->columnCount(); ++column)
            m_grid->setColumnHidden(
                column, !ShownFields.contains(m_model->fieldName(column), Qt::CaseInsensitive));
        // Wide enough for a date like "0000.00.00", plus 16 pixels.
        m_grid->setColumnWidth(notes->fieldIndex(u"workdate"),
            m_grid->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 16);
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, showColumns);
    showColumns();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // Ignores moves made by `selectRow` and the clearing of the current index.
            if (!m_selecting && current.isValid())
                emit rowChosen(current.row());
        });
}

QWidget *TNotePanel::buildTitleRow()
{
    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(QStringLiteral("TitlePanel"));
    m_title = new QLineEdit(m_titlePanel);
    m_title->setObjectName(QStringLiteral("edTitle"));
    // Titles are limited to the field's 100 bytes as they are typed.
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
    auto *row = new QHBoxLayout(m_titlePanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(titleLabel);
    row->addWidget(m_title, 1);
    row->addWidget(dateLabel);
    row->addWidget(m_date);
    return m_titlePanel;
}

void TNotePanel::buildEditorMenu()
{
    m_fullScreen = new QAction(QStringLiteral("Full screen"), this);
    m_fullScreen->setObjectName(QStringLiteral("pmFullScreen"));
    m_fullScreen->setCheckable(true);
    connect(m_fullScreen, &QAction::toggled, this, &TNotePanel::setFullScreen);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        QMenu menu(this);
        menu.addAction(m_fullScreen);
        menu.addSeparator();
        for (const char *name : { "btnCopy", "btnCut", "btnPaste", "btnUndo" })
            menu.addAction(m_formatBar->findChild<QAction *>(QString::fromLatin1(name)));
        menu.exec(m_editor->viewport()->mapToGlobal(position));
    });
}

QString TNotePanel::title() const
{
    return m_title->text();
}

QDate TNotePanel::day() const
{
    return m_date->date();
}

QString TNotePanel::html() const
{
    return m_editor->toHtml();
}

void TNotePanel::showNote(const QString &title, QDate day, const std::optional<QString> &html)
{
    // The rollback restores `m_loading` at return, so signals raised by these calls do not emit
    // `edited`.
    const QScopedValueRollback loading(m_loading, true);
    m_title->setText(title);
    m_date->setDate(day);
    // Without text the editor is read-only and empty, so an unreadable note cannot be edited or
    // stored.
    m_editor->setReadOnly(!html);
    if (html)
        m_editor->setHtml(*html);
    else
        m_editor->clear();
}

void TNotePanel::clearNote()
{
    const QScopedValueRollback loading(m_loading, true);
    m_title->clear();
    m_editor->clear();
    // A note that was read-only leaves the editor editable again.
    m_editor->setReadOnly(false);
}

bool TNotePanel::isReadOnly() const
{
    return m_editor->isReadOnly();
}

bool TNotePanel::isBlank() const
{
    // A read-only note never counts as blank, so deleting it always asks.
    return m_title->text().isEmpty() && !m_editor->isReadOnly()
        && m_editor->toPlainText().trimmed().isEmpty();
}

void TNotePanel::replaceText(const QString &html)
{
    // Not marked as loading, so this counts as an edit and may set the title from the first line.
    m_editor->setHtml(html);
}

void TNotePanel::selectRow(int row)
{
    const QScopedValueRollback selecting(m_selecting, true);
    if (row < 0) {
        m_grid->setCurrentIndex({});
        return;
    }
    // The current index goes on the row's Title cell, one of the shown columns.
    const QModelIndex index = m_model->index(row, m_model->dataSet()->fieldIndex(u"Title"));
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void TNotePanel::textChanged()
{
    if (m_loading)
        return;
    emit edited();
    // Only edits with the cursor in the first block can change the title.
    if (m_editor->textCursor().blockNumber() != 0)
        return;
    // E.g. title "Shop" and first line "Shopping list" give the title "Shopping list"; title
    // "Meeting" and line "Call home" keep "Meeting".
    if (const auto title
        = NoteTitle::fromFirstLine(m_title->text(), m_editor->document()->firstBlock().text()))
        m_title->setText(*title);
}

void TNotePanel::setFullScreen(bool on)
{
    // The calendar is hidden by the owner, which watches the same action.
    m_titlePanel->setVisible(!on);
    m_grid->setVisible(!on);
}

bool TNotePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the editor's focus-out raises `left`; the event goes on as usual.
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        emit left();
    return QWidget::eventFilter(watched, event);
}
