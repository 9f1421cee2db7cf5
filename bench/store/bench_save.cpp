// What a save costs against what the archive already holds. Each pair is read
// as a ratio:
//   BM_SaveTable/crowded  / BM_SaveTable/alone    a 100-row table saved into a
//                          user archive that also holds 200 MB of other entries,
//                          against one that holds only that table
//   BM_StoreMessage/full  / BM_StoreMessage/empty one 50 KB message stored into
//                          a monthly container of 2,000 such messages, against
//                          an empty container

#include "storage/fielddef.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"
#include "storage/ziparchive.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Both fill and every TGnDb here use this password, so the filler entries and the saved ones sit
// in one archive under one key.
const QString Password = QStringLiteral("secret");

// Fills size / 4 32-bit words from a generator seeded with seed, so a given seed yields the same
// bytes on every run; callers pass multiples of 4.
QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
    return data;
}

// A message of about 50 KB: headers and a base64 body, as mail arrives.
QByteArray message(int index)
{
    // The index goes into the sender, so the messages differ from one another; message(-1) below
    // gives the one that is stored.
    QByteArray text = "From: sender" + QByteArray::number(index) + "@example.com\r\nSubject: report\r\n"
                      "Content-Transfer-Encoding: base64\r\n\r\n";
    // 37,888 random bytes make 50,520 base64 characters, cut into 665 lines of at most 76
    // characters plus CRLF, which with the headers comes to about 50 KB.
    const QByteArray body = randomBytes(37 * 1024, quint32(index)).toBase64();
    for (qsizetype at = 0; at < body.size(); at += 76)
        text += body.mid(at, 76) + "\r\n";
    return text;
}

// Fills `path` with entries in batches, as a long-used archive would have them.
bool fill(const QString &path, int count, const std::function<QByteArray(int)> &entry)
{
    ZipArchive::Entries batch;
    for (int i = 0; i < count; ++i) {
        batch.append({QStringLiteral("e%1").arg(i), entry(i)});
        // Writes after every 50 entries and once more for the rest: 40 entries take one write, and
        // 2,000 take 40. The entries are named e0, e1 and so on.
        if (batch.size() == 50 || i + 1 == count) {
            // Stops at the first failed write; the batches already written stay in the archive.
            if (!ZipArchive::writeEntries(path, batch, Password).ok())
                return false;
            batch.clear();
        }
    }
    return true;
}

// A 100-row table kept in an in-memory SQLite database and saved into the TGnDb file in the
// temporary directory; when crowded, that file first gets 40 random 5 MiB entries, about 210 MB,
// which deflate cannot shrink.
struct TableArchive
{
    QTemporaryDir dir;
    sqlite3 *handle = nullptr;
    TGnDb archive;
    std::unique_ptr<TGnTbl> table;

    explicit TableArchive(bool crowded)
    {
        sqlite3_open(":memory:", &handle);
        archive.setDatabaseFile(dir.filePath(QStringLiteral("user")));
        archive.setPassword(Password);
        // On a failed fill or open the constructor returns with the table null or inactive, and
        // BM_SaveTable checks both before timing.
        if (crowded && !fill(archive.archivePath(), 40, [](int i) { return randomBytes(5 << 20, quint32(i)); }))
            return;
        table = std::make_unique<TGnTbl>(QStringLiteral("Task"), handle);
        table->setFields({Fields::integer(QStringLiteral("Id")), Fields::text(QStringLiteral("Subject"), 60),
                          Fields::text(QStringLiteral("Place"), 30), Fields::currency(QStringLiteral("Amount"))});
        table->setDatabase(&archive);
        table->setFileName(QStringLiteral("Task"));
        if (!table->Open())
            return;
        for (int i = 0; i < 100; ++i) {
            table->append();
            table->setValue(u"Id", i);
            table->setValue(u"Subject", QStringLiteral("项目会议 %1 meeting").arg(i));
            table->setValue(u"Place", QStringLiteral("北京 room %1").arg(i % 7));
            table->post();
        }
    }

    // The table goes first because it works on handle; members are destroyed only after the body,
    // so without this the handle would be closed while the table still lived.
    ~TableArchive()
    {
        table.reset();
        sqlite3_close_v2(handle);
    }
};

void BM_SaveTable(benchmark::State &state)
{
    // Arg 0 builds the lone archive and Arg 1 the crowded one; each iteration saves the same
    // unchanged table.
    TableArchive f(state.range(0) != 0);
    if (!f.table || !f.table->isActive()) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        if (!f.table->Save()) {
            state.SkipWithError(qPrintable(f.table->lastError().describe()));
            break;
        }
    }
    // Read after the loop, so it shows the archive after the last save.
    state.counters["archive_MB"] = double(QFileInfo(f.archive.archivePath()).size()) / 1e6;
}

void BM_StoreMessage(benchmark::State &state)
{
    QTemporaryDir dir;
    TGnDb container;
    container.setDatabaseFile(dir.filePath(QStringLiteral("200412")));
    container.setPassword(Password);
    const bool full = state.range(0) != 0;
    // The full container gets 2,000 messages, in 40 batches of 50, before any timing starts.
    if (full && !fill(container.archivePath(), 2000, message)) {
        state.SkipWithError("setup failed");
        return;
    }
    // Stored under the name new, which matches none of the filler names e0 to e1999.
    const QByteArray stored = message(-1);
    for (auto _ : state) {
        if (container.writeEntry(QStringLiteral("new"), stored).isError()) {
            state.SkipWithError("store failed");
            break;
        }
        state.PauseTiming(); // back to where it was
        // The full container drops the new entry and the empty one loses its file, so each timed
        // write starts from the same state, and in the empty case it creates the container.
        const bool undone = full ? !container.removeEntry(QStringLiteral("new")).isError()
                                 : QFile::remove(container.archivePath());
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("reset failed");
            break;
        }
    }
    state.counters["container_MB"] = double(QFileInfo(container.archivePath()).size()) / 1e6;
}

// Wall time, because saving goes through the file system; the two Args give the alone/crowded and
// empty/full pairs.
BENCHMARK(BM_SaveTable)->ArgName("crowded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreMessage)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with status 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
