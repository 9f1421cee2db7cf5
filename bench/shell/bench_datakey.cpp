// What a password costs: unwrapping the data key at login (the key derivation
// is meant to take 0.2 to 1 s), putting a user's archive of about 20 MB under
// a new data key, as 1,000 message-sized entries or as 30 large tables, and
// moving 1,000 stored messages of about 20 MB in a shared container to it.
//
//   bench_datakey [benchmark flags]
//
// Run by hand; never registered with ctest.

#include "mail/messagestore.h"
#include "shell/datakey.h"
#include "shell/userkeys.h"

#include "storage/archivelock.h"
#include "storage/ziparchive.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

void BM_LoginUnwrapsDataKey(benchmark::State &state)
{
    const QByteArray wrapped = DataKey::wrap(DataKey::generate(), QStringLiteral("password"));
    for (auto _ : state)
        benchmark::DoNotOptimize(DataKey::unwrap(wrapped, QStringLiteral("password")));
}
BENCHMARK(BM_LoginUnwrapsDataKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// `count` entries of 31 MB in all, text-like so that they compress as mail does:
// about 20 MB on disk.
ZipArchive::Entries messages(int count)
{
    QRandomGenerator random(26);
    ZipArchive::Entries entries;
    for (int i = 0; i < count; ++i) {
        QByteArray body;
        while (body.size() < 31000000 / count)
            body += QByteArray::number(random.generate64(), 36) + (random.bounded(8) == 0 ? "\r\n" : " ");
        entries.append({QStringLiteral("msg%1.eml").arg(i), body});
    }
    return entries;
}

void BM_ArchiveMovesToDataKey(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Wang.gdb"));
    const ZipArchive::Entries entries = messages(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(archive);
        if (!ZipArchive::writeEntries(archive, entries, QStringLiteral("derived")).ok())
            state.SkipWithError("cannot write the archive");
        state.ResumeTiming();
        benchmark::DoNotOptimize(UserKeys::protect(archive, QStringLiteral("derived"), QStringLiteral("pw")));
    }
    state.counters["MB"] = double(QFileInfo(archive).size()) / 1e6;
}
// 1,000 message-sized entries, against 30 table-sized ones of the same total.
BENCHMARK(BM_ArchiveMovesToDataKey)->Arg(1000)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StoredMailMovesToDataKey(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString appDir = dir.path() + u'/';
    ArchiveLock::setLockFilePath(appDir + QStringLiteral("gndbmute.lock"));
    const ZipArchive::Entries bodies = messages(1000);
    QList<MessageStore::Item> items;
    const QDateTime month(QDate(2026, 3, 1), QTime(0, 0));
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        const auto key = MessageKey::fetched(month.addSecs(i * 60), bodies[i].first, bodies[i].second.size(),
                                             QStringLiteral("a@b.c"));
        items.append({key, bodies[i].second, {}});
    }
    QList<MessageKey> keys;
    for (const MessageStore::Item &item : std::as_const(items))
        keys << item.key;
    const MessageStore shared(MessageContainers(appDir, QStringLiteral("shared")));
    auto dataKey = std::make_shared<SideKey>(QStringLiteral("shared"));
    dataKey->setDataKey(QStringLiteral("data key"));
    const MessageStore keyed(MessageContainers(appDir, dataKey));
    const QString container = shared.containers().containerFile(keys.first().container());
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(container);
        for (const MessageStore::Stored &stored : shared.storeAll(items)) {
            if (stored.error.isError())
                state.SkipWithError("cannot store the messages");
        }
        state.ResumeTiming();
        if (keyed.moveFrom({}, keys).isError())
            state.SkipWithError("cannot move the messages");
    }
    state.counters["MB"] = double(QFileInfo(container).size()) / 1e6;
}
BENCHMARK(BM_StoredMailMovesToDataKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
