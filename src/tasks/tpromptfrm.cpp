/*
 * Shows the entries that the reminder engine has listed in an always-on-top window, which fades in
 * when shown and fades out before it really closes. The table reads the TaskWatch dataset and
 * shows only four of its fields. The buttons either pass a snooze length to the engine and close,
 * or open the current row's entry in the task editor. The PromptHost callbacks guard the editor
 * behind an unlock and hold back the keep-visible restore while the host is busy. They are also
 * told once the window has finally closed. Because the widget deletes itself on close, its life
 * ends with that final close.
 */
#include "tasks/tpromptfrm.h"

#include "calendar/reminderengine.h"
#include "help/showhelp.h"
#include "language/namedbutton.h"
#include "storage/datasetmodel.h"
#include "storage/tdm.h"
#include "tasks/ttaskitemfrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Matched against each column's field name without regard to case; any other column of TaskWatch
// stays hidden.
const QStringList ListedFields { QStringLiteral("priority"), QStringLiteral("BegTime"), QStringLiteral("EndTime"),
    QStringLiteral("TaskDesc") };

// How often keepVisible checks whether the minimized window has to come back.
constexpr int KeepVisibleMs = 2000;
constexpr qint64 Minute = 60;
constexpr qint64 Day = 24 * 60 * 60;

} // namespace

TPromptFrm::TPromptFrm(Tdm &data, ReminderEngine &engine, PromptHost host)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_data(data)
    , m_engine(engine)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("PromptFrm"));
    // The final accepted close destroys the window, so closeEvent must finish the fade-out before
    // it accepts.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gdWatch"));
    // The grid owns the model, so the model goes with the window.
    m_grid->setModel(new TDataSetModel(data.TaskWatch, m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid);
    // A reset can rebuild the columns, so the hidden set is worked out again each time.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, &TPromptFrm::showListedColumns);
    showListedColumns();

    auto *buttons = new QHBoxLayout;
    m_in5 = namedButton("btnRmd5", this);
    auto *in15 = namedButton("btnRmd15", this);
    auto *in30 = namedButton("btnRmd30", this);
    auto *never = namedButton("btnNoRmd", this);
    m_detail = namedButton("btnDetail", this);
    auto *help = namedButton("btnHelp", this);
    for (QPushButton *button : { m_in5, in15, in30, never, m_detail, help })
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(m_in5, &QPushButton::clicked, this, [this] { snooze(5 * Minute); });
    connect(in15, &QPushButton::clicked, this, [this] { snooze(15 * Minute); });
    connect(in30, &QPushButton::clicked, this, [this] { snooze(30 * Minute); });
    // The no-reminder button also goes through the engine's snooze, for one day: 86400 seconds.
    connect(never, &QPushButton::clicked, this, [this] { snooze(Day); });
    connect(m_detail, &QPushButton::clicked, this, &TPromptFrm::openDetail);
    connect(m_grid, &QTableView::doubleClicked, this, &TPromptFrm::openDetail);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Reminders")); });

    m_keepVisible = new QTimer(this);
    m_keepVisible->setInterval(KeepVisibleMs);
    connect(m_keepVisible, &QTimer::timeout, this, &TPromptFrm::keepVisible);
    // One animation serves both fades; each use stops it and sets the duration and the end values
    // afresh.
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
}

void TPromptFrm::showListedColumns()
{
    const auto *model = m_grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString field = model->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString();
        m_grid->setColumnHidden(column, !ListedFields.contains(field, Qt::CaseInsensitive));
    }
}

void TPromptFrm::place(const QWidget *main)
{
    adjustSize();
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A hidden or minimized main window gives no useful area, so the screen's available area stays
    // in use.
    if (main && main->isVisible() && !main->isMinimized()) {
        const auto *window = qobject_cast<const QMainWindow *>(main);
        const QWidget *work = window && window->centralWidget() ? window->centralWidget() : main;
        // For a QMainWindow only the central widget counts, so menus and toolbars are left out of
        // the area that the prompt is centred on.
        area = QRect(work->mapToGlobal(QPoint(0, 0)), work->size());
    }
    move(area.center() - rect().center());
}

void TPromptFrm::showFaded()
{
    m_detail->setEnabled(!m_data.TaskWatch->isEmpty());
    // A second call while the window is shown only brings it to the front, without a new fade or a
    // restart of the timer.
    if (isVisible()) {
        raise();
        return;
    }
    setWindowOpacity(0.0);
    show();
    m_fade->stop();
    m_fade->setDuration(FadeInMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
    m_keepVisible->start();
}

void TPromptFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_in5->setFocus();
}

void TPromptFrm::closeEvent(QCloseEvent *event)
{
    // Second pass, reached through close() from the fade-out's finished handler: only now is the
    // event accepted and the host told.
    if (m_fadedOut) {
        m_keepVisible->stop();
        m_host.closed();
        event->accept();
        return;
    }
    // Fade out first, then close for good.
    event->ignore();
    // A fade-out is already running, for example after a double click on a snooze button, so this
    // close request is swallowed.
    if (m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toDouble() == 0.0)
        return;
    m_fade->stop();
    m_fade->setDuration(FadeOutMs);
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    // Single-shot, so this handler cannot fire again when the same animation later finishes a
    // fade-in.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        m_fadedOut = true;
        close();
    }, Qt::SingleShotConnection);
    m_fade->start();
}

void TPromptFrm::snooze(qint64 seconds)
{
    // The engine snoozes what it listed; close() then starts the fade-out.
    m_engine.snooze(seconds);
    close();
}

void TPromptFrm::openDetail()
{
    const QModelIndex current = m_grid->currentIndex();
    // Rows are matched to the engine's listed ids by position, so the grid's row order must match
    // that list. With no current row, the first row is used. An out-of-range row or an id of 0
    // opens nothing.
    const QList<qint64> listed = m_engine.listedIds();
    const int row = current.isValid() ? current.row() : 0;
    if (row >= listed.size() || listed.at(row) == 0)
        return;
    if (!m_host.unlock())
        return;
    m_keepVisible->stop();
    // The on-top hint is dropped so that the modal editor can appear above the prompt. Changing a
    // window flag hides a shown window, so show() has to follow each change.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    TTaskItemFrm::editTask(m_data, listed.at(row), this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    m_keepVisible->start();
}

void TPromptFrm::keepVisible()
{
    // The check only acts on a minimized window, and not while the host opens a module window.
    if (m_host.busy() || !isMinimized())
        return;
    // The window that had focus gets it back, so the restored prompt does not take the keyboard
    // away.
    QWidget *active = QApplication::activeWindow();
    showNormal();
    if (active && active != this)
        active->activateWindow();
}
