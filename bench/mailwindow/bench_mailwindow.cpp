// The mail window over 100,000 messages in the message list and the store
// (100 monthly containers): opening the window, switching folder, showing a
// message, a subject search and a body-text search, next to a bare FTS5 query
// over the same index for the latter.
//
//   bench_mailwindow [benchmark flags]

#include "mailwindow/mailsearch.h"
#include "mailwindow/temailfrm.h"

#include "language/language.h"
#include "language/messages.h"
#include "mail/mailtextindex.h"
#include "mail/mailtextindexer.h"
#include "storage/archivelock.h"
#include "storage/dates.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include "../mail/mailwords.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

// Times the mail window over a data folder holding Messages messages spread over Months monthly
// containers. World builds the folder once: it writes the MailList rows with plain SQL, stores the
// raw messages and fills the body-text index, then shows an empty host window. The benchmarks
// share that one World and run in registration order. BM_SwitchFolder opens the window that
// BM_ShowMessage and BM_SubjectSearch then reuse. BM_BodySearch and BM_BareFts look for the same
// words, so their times compare the search path with a plain FTS5 MATCH over the same index.
constexpr int Messages = 100000;
constexpr int Months = 100;

QString sentence(std::mt19937 &rng, int words)
{
    return mailWords(rng, words);
}

// A data folder with the message list, the store and the body-text index filled.
struct World
{
    // Removed with its files when World is destroyed; every path below, the lock file included,
    // lives in it.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<QMainWindow> host;
    // Owned by host through setCentralWidget; set anew by each openWindow call.
    TEmailFrm *window = nullptr;

    // Built afresh on each call over the same data folder, so fill and the window see the same
    // containers.
    [[nodiscard]] MessageStore store() const
    {
        return MessageStore(MessageContainers::ofDataFolder(dir.path() + u'/'));
    }

    World()
    {
        // Puts the archive lock file in the temporary folder before Tdm is created.
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("user")));
        data->UserDB->setPassword(QStringLiteral("user secret"));
        data->MailList->Open();
        // Set-up time goes to stderr only; it is spent before any benchmark loop starts, so no
        // figure includes it.
        const auto started = std::chrono::steady_clock::now();
        fill();
        std::fprintf(stderr, "set-up of %d messages: %.1f s\n", Messages,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        host = std::make_unique<QMainWindow>();
        host->resize(1280, 800);
        host->show();
    }

    void fill()
    {
        // A fixed seed means every run writes the same titles and bodies.
        std::mt19937 rng(7);
        QList<MessageStore::Item> items;
        SqlStmt insert(data->handle(),
                       QStringLiteral("INSERT INTO MailList (MailID, Deleted, read, OutMail, Finished, Sender, Title, "
                                      "MailSize, SendTime, RecvTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        MailTextIndex index(*data);
        index.open();
        (void)sqlExec(data->handle(), QStringLiteral("BEGIN"));
        for (int id = 1; id <= Messages; ++id) {
            // Spreads messages over 100 months and gives each a distinct time: id 12345 falls in
            // month 45 (October 2003), on day 1 + 123 % 28 = 12, at 09:00:04 since 12345 / 2800 =
            // 4.
            const QDateTime sent = QDateTime(QDate(2000, 1, 1).addMonths(id % Months), QTime(9, 0))
                                       .addDays(id / Months % 28)
                                       .addSecs(id / (Months * 28));
            const QString title = GbText::truncated(sentence(rng, 3), 40);
            const QString sender = QStringLiteral("用户%1 <user%1@example.com>").arg(id % 500);
            const QString body = sentence(rng, 60);
            const QByteArray raw = "From: user@example.com\r\nSubject: x\r\nMIME-Version: 1.0\r\n"
                                   "Content-Type: text/plain; charset=gb2312\r\n\r\n"
                                   + GbText::encode(body) + "\r\n";
            const int kind = id % 100; // 90 received, 5 sent, 2 queued, 3 deleted
            // Bound in column order: Deleted for kinds 97 to 99, read for every third kind,
            // OutMail for 90 to 96, Finished below 95, so 95 and 96 are outgoing but unfinished;
            // RecvTime is a minute after SendTime.
            insert.bindAll({id, kind >= 97, kind % 3 == 0, kind >= 90 && kind < 97, kind < 95, sender, title,
                            raw.size(), Dates::toText(sent), Dates::toText(sent.addSecs(60))});
            insert.exec();
            // Resets the prepared statement so it can be bound and run again for the next id.
            insert.reset();
            const MessageKey key = kind >= 90 && kind < 97 ? MessageKey::composed(sent, title, raw.size())
                                                           : MessageKey::fetched(sent, title, raw.size(), sender);
            items.append({key, raw, {}});
            // The index gets the text MailTextIndexer extracts from the raw message, under the
            // same id as the MailList row.
            index.add(id, MailTextIndexer::textOf(raw, false));
        }
        (void)sqlExec(data->handle(), QStringLiteral("COMMIT"));
        // MailList was filled directly with SQL, so it has to reread its rows.
        data->MailList->refresh();
        (void)store().storeAll(items);
        index.save();
    }

    void openWindow()
    {
        // The window gets its own MessageStore over the same containers.
        window = new TEmailFrm(*data, store(), host.get(), nullptr);
        host->setCentralWidget(window);
        // Runs the events the new window queued, so their cost counts toward the open.
        QApplication::processEvents();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<World> g_world;

// Builds World on the first call, which comes from a benchmark before its timed loop, so the long
// set-up is never timed.
World &world()
{
    if (!g_world)
        g_world = std::make_unique<World>();
    return *g_world;
}

void BM_OpenWindow(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        w.openWindow();
        // Destroying the window stays out of the timing; takeCentralWidget hands ownership back so
        // delete frees it.
        state.PauseTiming();
        delete w.host->takeCentralWidget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SwitchFolder(benchmark::State &state)
{
    World &w = world();
    w.openWindow();
    int i = 0;
    for (auto _ : state) {
        // Sent on odd i, Inbox on even i, so every iteration changes folder.
        w.window->selectFolder(++i % 2 ? MailFolder::Sent : MailFolder::Inbox);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchFolder)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShowMessage(benchmark::State &state)
{
    // Uses the window that BM_SwitchFolder left open.
    World &w = world();
    int i = 0;
    for (auto _ : state) {
        // Steps 7919 records at a time, wrapping at the record count; with 100,000 records the
        // first rows would be 7919, 15838 and 23757.
        w.data->MailList->setRecNo(++i * 7919 % w.data->MailList->recordCount());
        w.window->showCurrent();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowMessage)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SubjectSearch(benchmark::State &state)
{
    World &w = world();
    MailSearch search;
    search.title = QStringLiteral("服务器报告");
    for (auto _ : state) {
        // The timing covers both the search and the window listing the result.
        w.window->showFound(search.find(*w.data));
        QApplication::processEvents();
    }
    // One more search after the loop, untimed, gives the count for the report.
    state.counters["found"] = double(search.find(*w.data).size());
}
BENCHMARK(BM_SubjectSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BodySearch(benchmark::State &state)
{
    World &w = world();
    MailSearch search;
    search.words = QStringLiteral("服务器测试版本");
    qsizetype found = 0;
    // Only the search is timed here, so it lines up with BM_BareFts.
    for (auto _ : state)
        found = search.find(*w.data).size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_BodySearch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The yardstick: the same words straight from the FTS5 table.
void BM_BareFts(benchmark::State &state)
{
    World &w = world();
    qsizetype found = 0;
    for (auto _ : state) {
        // Prepared inside the loop, so preparing the statement is part of each timed pass.
        SqlStmt select(w.data->handle(), QStringLiteral("SELECT rowid FROM mailtext.MailText WHERE MailText MATCH ?"));
        // The double quotes make the words one FTS5 phrase rather than separate terms.
        select.bind(1, QStringLiteral("\"服务器测试版本\""));
        found = 0;
        while (select.next())
            ++found;
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_BareFts)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, so the window needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Runs before QApplication so benchmark flags are taken out of argc and argv; any other
    // leftover argument ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    // Messages meant for the user go to stderr; the second handler returns true on every call.
    setMessageHandlers([](const QString &, const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); },
                       [](const QString &, const QString &) { return true; });
    // PROJECT_SOURCE_DIR comes from the build, so language files are read from the source tree.
    Language::setFolder(QStringLiteral(PROJECT_SOURCE_DIR "/data/language"));
    setCurLanguage(QStringLiteral("English"));
    Language::load(QStringLiteral("English"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_world.reset();
    return 0;
}
