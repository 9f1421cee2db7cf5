// The notebook window with 5,000 notes of 4 KB in 10 notebooks: opening the
// window, choosing another notebook, showing a note and saving one; and, as the
// yardstick, saving a note whose archive and list hold nothing else.
//
//   bench_notebook [benchmark flags]       (runs without a display)

#include "language/language.h"
#include "mail/containersession.h"
#include "notebook/notegroups.h"
#include "notebook/tnotefrm.h"
#include "notebook/tnoteperiodpanel.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

namespace {

// Times the notebook window over NoteCount notes of about NoteBytes bytes each, spread over
// NotebookCount notebooks. Notebooks builds a user's data folder. The notebook rows go through
// Tdm, and each row's body field holds what NoteArchives::bodyFor gives for its archive. Each
// note's HTML is written into containers of NotesPerArchive notes. full() builds the large set
// once on first use, and each benchmark then opens its own window over it. BM_SaveNoteAlone
// repeats the save over a one-note set, so the two save times show what the amount of data adds.
constexpr int NoteCount = 5000;
constexpr int NotebookCount = 10;
// Counted with GbText::byteLength, not in QString characters.
constexpr int NoteBytes = 4096;
// Notes per archive: about what fills 1 MiB of compressed note text.
constexpr int NotesPerArchive = 600;
// Used both to write the containers and in archives(), so the window can open what the constructor
// wrote.
const QString Password = QStringLiteral("bench");

// Words of everyday Chinese notes, so that text compresses as real notes do.
const QStringList &vocabulary()
{
    // Built once; splitting on single spaces gives one entry per word.
    static const QStringList words = QStringLiteral(
        "会议 记录 项目 计划 客户 合同 今天 明天 下午 上午 时间 地点 安排 确认 完成 需要 已经 可以 我们 "
        "关于 进度 测试 版本 系统 数据 读书 笔记 心得 旅行 购物 预算 学习 目标 总结 问题 想法 电话 "
        "北京 上海 review plan Q3 budget notes TODO 2026")
                                         .split(u' ');
    return words;
}

QString noteHtml(std::mt19937 &rng)
{
    // Each word is drawn evenly from the whole vocabulary.
    std::uniform_int_distribution<qsizetype> pick(0, vocabulary().size() - 1);
    QString html = QStringLiteral("<p>");
    int bytes = 0;
    // Words are joined without spaces until the count reaches NoteBytes. The test comes before
    // each word, so a note ends a few bytes over: at 4094, for instance, another word is still
    // added. Every 40th word closes the paragraph.
    for (int word = 1; bytes < NoteBytes; ++word) {
        const QString &next = vocabulary()[pick(rng)];
        html += next;
        bytes += GbText::byteLength(next);
        if (word % 40 == 0)
            html += QStringLiteral("。</p><p>");
    }
    return html + QStringLiteral("</p>");
}

// A user's notebooks with `notes` notes spread over two years and ten notebooks.
struct Notebooks
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    explicit Notebooks(int notes)
    {
        // dat must exist before the user database file is placed in it.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/bench.gdb")));
        data->UserDB->setPassword(QStringLiteral("x"));
        NoteGroups groups(*data);
        groups.open();
        // Tops the list up to ten, naming each by the next number; if open() already found two
        // notebooks, only 3 to 10 are added.
        while (groups.list().size() < NotebookCount)
            groups.add(QStringLiteral("笔记本%1").arg(groups.list().size() + 1));
        data->NoteGrp->Save();

        std::mt19937 rng(2026);
        std::map<int, ZipArchive::Entries> texts;
        TGnTbl &table = *data->NoteBook;
        const QDate first(2025, 1, 1);
        for (int i = 0; i < notes; ++i) {
            // 600 notes to an archive: notes 0 to 599 go to archive 1, and the 5,000 notes fill
            // archives 1 to 9.
            const int archive = 1 + i / NotesPerArchive;
            table.append();
            // Choosing the notebook by i modulo 10 gives each notebook 500 notes; the day, by i
            // modulo 730, spreads them over two years from 2025.
            table.setValue(u"GrpNo", 1 + i % NotebookCount);
            table.setValue(u"workdate", first.addDays(i % 730));
            table.setValue(u"Title", QStringLiteral("笔记 %1").arg(i));
            table.setValue(u"body", NoteArchives::bodyFor(archive));
            table.post();
            // Id is read after post(), once the row has it; the entry name ties the archive text
            // to that row.
            texts[archive].append(
                { NoteArchives::entryName(table.value(u"Id").toLongLong()), noteHtml(rng).toUtf8() });
        }
        // One save of the table after all rows are appended.
        table.Save();
        const NoteArchives names = archives();
        const MessageContainers containers(data->appDir(), Password);
        // One session per archive writes all its entries at once; a failed write stops the program
        // before any benchmark reads missing notes.
        for (const auto &[archive, entries] : texts) {
            const ContainerSession session(containers.containerFile(names.archiveName(archive)), Password);
            if (session.writeAll(entries).isError())
                qFatal("the note archives could not be written");
        }
    }

    [[nodiscard]] NoteArchives archives() const
    {
        // Same containers and password as the constructor, so archiveName gives the files written
        // there.
        return NoteArchives(MessageContainers(data->appDir(), Password), QStringLiteral("bench"));
    }

    // The window with every note of the first notebook listed.
    [[nodiscard]] std::unique_ptr<TNoteFrm> openWindow() const
    {
        // Each call makes a new window, which the caller owns and destroys.
        auto window = std::make_unique<TNoteFrm>(*data, archives(), nullptr);
        window->resize(1280, 800);
        window->show();
        // Shows notes of every period, so the list is not limited to part of the two years.
        window->periodPanel()->setUnit(ListUnit::All);
        window->groupList()->setCurrentRow(0);
        // Lets the queued work of showing and selecting run before the window is handed back.
        QCoreApplication::processEvents();
        return window;
    }
};

Notebooks &full()
{
    // Built on the first call, which each benchmark makes before its timed loop.
    static Notebooks notebooks(NoteCount);
    return notebooks;
}

void BM_OpenWindow(benchmark::State &state)
{
    Notebooks &notebooks = full();
    for (auto _ : state) {
        // The window reads its tables afresh, as after logging in.
        state.PauseTiming();
        // Closing the tables makes the timed open read them again.
        notebooks.data->NoteBook->Close();
        notebooks.data->NoteGrp->Close();
        state.ResumeTiming();
        std::unique_ptr<TNoteFrm> window = notebooks.openWindow();
        state.PauseTiming();
        // The window is destroyed outside the timing.
        window.reset();
        state.ResumeTiming();
    }
}

void BM_SwitchNotebook(benchmark::State &state)
{
    const std::unique_ptr<TNoteFrm> window = full().openWindow();
    int row = 0;
    for (auto _ : state) {
        // Cycles through rows 1, 2 … 9, 0, so every iteration changes notebook.
        row = (row + 1) % NotebookCount;
        window->groupList()->setCurrentRow(row);
    }
    // Rows listed for the last notebook shown; each notebook was given 500 notes.
    state.counters["notes listed"] = window->grid()->model()->rowCount();
}

void BM_ShowNote(benchmark::State &state)
{
    const std::unique_ptr<TNoteFrm> window = full().openWindow();
    QTableView *grid = window->grid();
    const int rows = grid->model()->rowCount();
    // The Title column of the table, used to build the grid index.
    const int title = full().data->NoteBook->fieldIndex(u"Title");
    int row = 0;
    for (auto _ : state) {
        // Steps 37 rows at a time, wrapping; with 500 rows that is 37, 74 … 481, then 18.
        row = (row + 37) % rows;
        grid->setCurrentIndex(grid->model()->index(row, title));
    }
}

void saveNotes(benchmark::State &state, const Notebooks &notebooks)
{
    const std::unique_ptr<TNoteFrm> window = notebooks.openWindow();
    QTextCursor cursor(window->editor()->document());
    for (auto _ : state) {
        // Appending a character outside the timing leaves the note changed, so each timed save has
        // something to write.
        state.PauseTiming();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("改"));
        state.ResumeTiming();
        // A failed save marks the benchmark as errored instead of timing no work.
        if (!window->saveNote())
            state.SkipWithError("the note was not saved");
    }
}

void BM_SaveNote(benchmark::State &state)
{
    saveNotes(state, full());
}

void BM_SaveNoteAlone(benchmark::State &state)
{
    // A one-note set built on first use; the same save over it shows the cost without other notes.
    static Notebooks alone(1);
    saveNotes(state, alone);
}

} // namespace

// Wall time rather than CPU time.
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwitchNotebook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowNote)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveNote)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveNoteAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // A display can still be chosen through the variable; otherwise the offscreen platform runs
    // without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    setCurLanguage(QStringLiteral("中文(中国)"));
    // Loads the language just set as current.
    Language::load(CurLanguage());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
