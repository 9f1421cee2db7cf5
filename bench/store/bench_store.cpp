// Throughput of saving and loading whole archived tables, next to raw zlib
// deflate/inflate of the same serialised bytes, so the overhead of the table
// layer over plain compression can be read off directly; and loading the
// 100,000-row MailList next to inflating its entry plus inserting the same
// rows through one bare prepared statement in one transaction.
//
//   bench_store [benchmark flags]   the timed benchmarks
//   bench_store --memory            peak resident memory with the 100,000-row
//                                   mail table open, in a clean process state

#include "storage/fielddef.h"
#include "storage/sqlstmt.h"
#include "storage/tablecodec.h"
#include "storage/tdm.h"
#include "storage/tgntbl.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Both modes use this row count: the benchmarks fill MailList with it, and the --memory child
// fills its archive with the same rows.
constexpr int MailRows = 100000;
constexpr int WideRows = 20000;
// Wide has 40 text columns of width 40 and is filled with 20,000 rows of up to 40 bytes per cell.
constexpr int WideColumns = 40;
// Converted with fromLatin1 wherever a UserDB password is set: in the fixture, in the child and in
// memory mode.
const char *const Password = "secret";

// Seconds of one MailList load and of its yardstick, for the ratio printed at the end.
double mailLoadSeconds = 0;
// Each holds the last timed iteration of its benchmark and is overwritten on every iteration; main
// prints their ratio only when both are above zero, that is, when both benchmarks ran.
double bareLoadSeconds = 0;

// ---------------------------------------------------------------- test data

// Random text of minChars..maxChars characters whose GB18030 size stays within
// maxBytes (ASCII one byte, CJK two), so no value would be cut by its field.
QString mixedText(std::mt19937 &rng, int minChars, int maxChars, int maxBytes, int chinesePercent)
{
    std::uniform_int_distribution<int> lengthDist(minChars, maxChars);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> ascii(0x20, 0x7e);
    std::uniform_int_distribution<int> cjk(0x4e00, 0x9fa5); // all two bytes in GB18030
    // The length is drawn first, so the text has exactly that many characters; only the bytes per
    // character vary.
    const int length = lengthDist(rng);
    QString text;
    text.reserve(length);
    int bytes = 0;
    for (int i = 0; i < length; ++i) {
        const int remaining = length - i - 1;
        // A CJK character is taken only if one byte is still left for each character after it:
        // with maxBytes 100, bytes 95 and three characters to go, 95 + 2 + 3 = 100 allows it, but
        // at bytes 97 with two to go, 101 forces ASCII.
        if (percent(rng) < chinesePercent && bytes + 2 + remaining <= maxBytes) {
            text += QChar(char16_t(cjk(rng)));
            bytes += 2;
        } else {
            text += QChar(char16_t(ascii(rng)));
            bytes += 1;
        }
    }
    return text;
}

// Lower-case Latin letters only, minChars to maxChars long, used for the local part of sender
// addresses.
QString asciiWord(std::mt19937 &rng, int minChars, int maxChars)
{
    std::uniform_int_distribution<int> lengthDist(minChars, maxChars);
    std::uniform_int_distribution<int> letter('a', 'z');
    QString word;
    for (int i = lengthDist(rng); i > 0; --i)
        word += QChar(char16_t(letter(rng)));
    return word;
}

// Prints to stderr and returns false, so a caller can write return fail(...) in one step.
bool fail(const QString &what)
{
    std::fprintf(stderr, "bench_store: %s\n", qPrintable(what));
    return false;
}

// Inserts with SQL, inside one transaction: the record API would dominate the setup time.
bool fillMailList(Tdm &data, int rows)
{
    // MailList is opened first; the insert below goes straight to SQLite, and the refresh after
    // COMMIT brings the table object up to the committed rows.
    TGnTbl *table = data.MailList;
    if (!table->Open())
        return fail(QStringLiteral("MailList open: ") + table->lastError().describe());
    // The insert names every field except the AutoInc ones, in the table's own order, and the
    // values built below are bound to them by position, so their order must follow the fields.
    QList<FieldDef> columns;
    for (const FieldDef &field : table->fields()) {
        if (field.type != FieldType::AutoInc) // let SQLite number MailID
            columns << field;
    }
    SqlStmt insert(data.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table->sqlName(), Fields::columnList(columns), Fields::placeholders(columns.size())));
    if (!insert.isValid())
        return fail(insert.error());

    // A fixed seed gives the same rows on every run, so the --memory child and the benchmarks fill
    // identical tables.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> account(1, 5);
    std::uniform_int_distribution<int> mailSize(800, 5'000'000);
    // Send times fall within five years of seconds after base, and each receipt comes 1 second to
    // 36 hours after it is sent.
    std::uniform_int_distribution<int> seconds(0, 5 * 365 * 24 * 3600);
    std::uniform_int_distribution<int> delay(1, 36 * 3600);
    const QDateTime base(QDate(2019, 1, 1), QTime(0, 0));
    const QString dateFormat = QStringLiteral("yyyy.MM.dd HH:mm:ss");
    const QString domains[] = {QStringLiteral("example.com"), QStringLiteral("mail.example.cn"),
                               QStringLiteral("corp.example.org")};

    (void)sqlExec(data.handle(), QStringLiteral("BEGIN"));
    for (int row = 0; row < rows; ++row) {
        QString sender;
        if (percent(rng) < 40) // a display name in Chinese, as many real senders have
            sender = mixedText(rng, 2, 4, 8, 100) + QStringLiteral(" <");
        // The domain rotates with the row: row 0 gets example.com, row 1 mail.example.cn, row 2
        // corp.example.org, and row 3 starts again.
        sender += asciiWord(rng, 4, 12) + u'@' + domains[row % 3];
        if (sender.contains(u'<'))
            sender += u'>';
        const QDateTime sent = base.addSecs(seconds(rng));
        const QDateTime received = sent.addSecs(delay(rng));
        const bool deleted = percent(rng) < 10;
        // The elements of a braced list are evaluated left to right, so the random draws come in
        // the order written and the rows stay reproducible; deleted rows get a date 30 days after
        // receipt and the others null, and u"135"[row % 3] gives "1", "3" and "5" in turn.
        const QVariantList values{
            qint64(account(rng)),
            sender,
            mixedText(rng, 8, 50, 100, 60),
            qint64(mailSize(rng)),
            sent.toString(dateFormat),
            received.toString(dateFormat),
            deleted ? QVariant(received.addDays(30).toString(dateFormat)) : QVariant(),
            QString(QChar(u"135"[row % 3])),
            qint64(percent(rng) < 20),
            qint64(deleted),
            qint64(percent(rng) < 85),
            qint64(percent(rng) < 15),
            qint64(percent(rng) < 10),
            qint64(percent(rng) < 5),
            qint64(percent(rng) < 2),
        };
        insert.bindAll(values);
        // A failed row rolls the whole transaction back, so no partial fill is left in the table.
        if (!insert.exec()) {
            (void)sqlExec(data.handle(), QStringLiteral("ROLLBACK"));
            return fail(insert.error());
        }
    }
    (void)sqlExec(data.handle(), QStringLiteral("COMMIT"));
    table->refresh();
    return true;
}

// Builds, without opening it, a table named Wide with text columns c0 to c39, stored in UserDB's
// archive under the entry Wide; fillWide opens it.
TGnTbl *makeWideTable(Tdm &data)
{
    QList<FieldDef> fields;
    for (int i = 0; i < WideColumns; ++i)
        fields << Fields::text(QString::asprintf("c%d", i), 40);
    auto *table = new TGnTbl(QStringLiteral("Wide"), data.handle(), &data);
    table->setFields(fields);
    table->setDatabase(data.UserDB);
    table->setFileName(QStringLiteral("Wide"));
    return table;
}

bool fillWide(Tdm &data, TGnTbl *table, int rows)
{
    if (!table->Open())
        return fail(QStringLiteral("Wide open: ") + table->lastError().describe());
    // Every field is listed, since Wide has no AutoInc column.
    SqlStmt insert(data.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table->sqlName(), Fields::columnList(table->fields()),
                                           Fields::placeholders(table->fields().size())));
    if (!insert.isValid())
        return fail(insert.error());
    std::mt19937 rng(54321);
    (void)sqlExec(data.handle(), QStringLiteral("BEGIN"));
    QVariantList values;
    for (int row = 0; row < rows; ++row) {
        values.clear();
        for (int column = 0; column < WideColumns; ++column)
            values << mixedText(rng, 10, 40, 40, 30);
        insert.bindAll(values);
        if (!insert.exec()) {
            (void)sqlExec(data.handle(), QStringLiteral("ROLLBACK"));
            return fail(insert.error());
        }
    }
    (void)sqlExec(data.handle(), QStringLiteral("COMMIT"));
    table->refresh();
    return true;
}

// Encodes the table's current rows together with its fields and indexes; on failure the error is
// printed and the bytes are returned as they are, and prepared treats an empty result as a
// failure.
QByteArray serialise(Tdm &data, TGnTbl *table)
{
    QByteArray bytes;
    QString error;
    if (!TableCodec::encode(data.handle(), table->name(), TableLayout{table->fields(), table->indexes(), 0},
                            &bytes, &error))
        fail(QStringLiteral("encode: ") + error);
    return bytes;
}

// ---------------------------------------------------------------- fixture

// One data module for the whole run: Tdm is a process-wide singleton.
struct Fixture
{
    // Declared before data, so it is destroyed after it: the Tdm is gone before the temporary
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    // Null until the first Wide benchmark calls prepared.
    TGnTbl *wide = nullptr;
    // Set from the result of the fill; the serialised bytes are taken in the same step and are
    // then kept for the rates of every benchmark of that table.
    bool mailReady = false;
    bool wideReady = false;
    QByteArray mailBytes;
    QByteArray wideBytes;

    Fixture()
    {
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.path() + QStringLiteral("/bench"));
        data->UserDB->setPassword(QString::fromLatin1(Password));
    }
};

// Built lazily by fixture() and reset explicitly at the end of main, because a static would be
// destroyed only after the QCoreApplication.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

enum class Which { Mail, Wide };

// The table, filled and open, with its serialised bytes; null on failure.
TGnTbl *prepared(Which which, const QByteArray **bytes)
{
    Fixture &f = fixture();
    if (which == Which::Mail) {
        if (!f.mailReady) {
            f.mailReady = fillMailList(*f.data, MailRows);
            f.mailBytes = serialise(*f.data, f.data->MailList);
        }
        *bytes = &f.mailBytes;
        return f.mailReady && !f.mailBytes.isEmpty() ? f.data->MailList : nullptr;
    }
    if (!f.wideReady) {
        f.wide = makeWideTable(*f.data);
        f.wideReady = fillWide(*f.data, f.wide, WideRows);
        f.wideBytes = serialise(*f.data, f.wide);
    }
    *bytes = &f.wideBytes;
    return f.wideReady && !f.wideBytes.isEmpty() ? f.wide : nullptr;
}

void setRates(benchmark::State &state, TGnTbl *table, const QByteArray &bytes)
{
    // Counts rows and serialised bytes per iteration, so every benchmark of one table, whether it
    // saves, loads, encodes or only compresses, reports rows/s and bytes/s against the same
    // serialised size.
    state.SetItemsProcessed(int64_t(state.iterations()) * table->recordCount());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    // Decimal megabytes, so 10,000,000 bytes show as 10.
    state.counters["serialised_MB"] = double(bytes.size()) / 1e6;
}

// ---------------------------------------------------------------- benchmarks

void BM_Save(benchmark::State &state, Which which)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(which, &bytes);
    if (!table) {
        state.SkipWithError("setup failed");
        return;
    }
    // A closed table is opened again before timing; each timed Save writes the same unchanged
    // rows.
    if (!table->isActive() && !table->Open()) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        if (!table->Save()) {
            state.SkipWithError(qPrintable(table->lastError().describe()));
            break;
        }
    }
    setRates(state, table, *bytes);
}

// Only Open() is timed; the Close() before it saves again and is left out.
void BM_Load(benchmark::State &state, Which which)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(which, &bytes);
    if (!table) {
        state.SkipWithError("setup failed");
        return;
    }
    // Taken before the loop, for example 100,000 for MailList, so each reopen must bring back the
    // same count; a value of -1, for a closed table, skips that check.
    const int rows = table->isActive() ? table->recordCount() : -1;
    for (auto _ : state) {
        if (!table->Close()) {
            state.SkipWithError(qPrintable(table->lastError().describe()));
            break;
        }
        // The timer spans Open alone, and SetIterationTime hands that time to the benchmark
        // because it is registered with UseManualTime.
        const auto start = std::chrono::steady_clock::now();
        const bool opened = table->Open();
        const auto stop = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(stop - start).count();
        state.SetIterationTime(seconds);
        if (which == Which::Mail)
            mailLoadSeconds = seconds;
        if (!opened || (rows >= 0 && table->recordCount() != rows)) {
            state.SkipWithError("open failed or lost rows");
            break;
        }
    }
    setRates(state, table, *bytes);
}

// Serialisation alone, to split a save into encoding and archive writing.
void BM_Encode(benchmark::State &state, Which which)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(which, &bytes);
    if (!table || (!table->isActive() && !table->Open())) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state) {
        // The whole encode is redone on every iteration; DoNotOptimize keeps the result from being
        // dropped.
        QByteArray out = serialise(*fixture().data, table);
        benchmark::DoNotOptimize(out.data());
    }
    setRates(state, table, *bytes);
}

void BM_Deflate(benchmark::State &state, Which which)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(which, &bytes);
    if (!table) {
        state.SkipWithError("setup failed");
        return;
    }
    // compressBound is the worst-case deflate size, so the buffer holds the output for any input
    // of that length.
    std::vector<Bytef> out(compressBound(uLong(bytes->size())));
    uLongf outSize = 0;
    for (auto _ : state) {
        // compress2 overwrites outSize with the number of bytes written, so it is set back to the
        // capacity before each call; level 1 is the same level that deflated uses.
        outSize = uLongf(out.size());
        if (compress2(out.data(), &outSize, reinterpret_cast<const Bytef *>(bytes->constData()),
                      uLong(bytes->size()), 1) != Z_OK) {
            state.SkipWithError("compress2 failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    setRates(state, table, *bytes);
    // The size from the last compression, which does not change between iterations since the input
    // and the level stay the same.
    state.counters["deflated_MB"] = double(outSize) / 1e6;
}

// The bytes deflated at level 1, as an archive entry holds them; `size` 0 on failure.
std::vector<Bytef> deflated(const QByteArray &bytes, uLongf *size)
{
    std::vector<Bytef> packed(compressBound(uLong(bytes.size())));
    *size = uLongf(packed.size());
    if (compress2(packed.data(), size, reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), 1)
        != Z_OK)
        *size = 0;
    return packed;
}

void BM_Inflate(benchmark::State &state, Which which)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(which, &bytes);
    if (!table) {
        state.SkipWithError("setup failed");
        return;
    }
    uLongf packedSize = 0;
    // Compressed once, outside the timing, so only uncompress is measured.
    const std::vector<Bytef> packed = deflated(*bytes, &packedSize);
    if (packedSize == 0) {
        state.SkipWithError("compress2 failed");
        return;
    }
    // Exactly the original size: uncompress fails if the output does not fit, and the size check
    // confirms that every byte came back.
    std::vector<Bytef> out(size_t(bytes->size()));
    for (auto _ : state) {
        uLongf outSize = uLongf(out.size());
        if (uncompress(out.data(), &outSize, packed.data(), packedSize) != Z_OK
            || outSize != uLongf(bytes->size())) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    setRates(state, table, *bytes);
}

// Reading the MailList entry alone (decrypt, inflate, checks), to split a load
// into the archive's part and the table's.
void BM_ReadEntry(benchmark::State &state)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(Which::Mail, &bytes);
    // Save runs first, so the archive holds the entry for the current rows before it is read.
    if (!table || (!table->isActive() && !table->Open()) || !table->Save()) {
        state.SkipWithError("setup failed");
        return;
    }
    // One 1 MiB buffer serves every read; the data is only counted, never kept.
    std::vector<char> chunk(1 << 20);
    for (auto _ : state) {
        // Restarted on each iteration; an entry that yields no bytes counts as a failed read.
        qint64 total = 0;
        const StoreError error = table->database()->readEntry(table->fileName(), [&](QIODevice *entry, QString *) {
            for (qint64 n = 0; (n = entry->read(chunk.data(), qint64(chunk.size()))) > 0;)
                total += n;
            return true;
        });
        if (error.isError() || total == 0) {
            state.SkipWithError("read failed");
            break;
        }
    }
    setRates(state, table, *bytes);
}

// A value as SQLite stores it, read out once so that the yardstick only binds.
struct Cell
{
    // One of SQLite's fundamental type codes; integer and real are read for every cell, but text
    // only for TEXT cells.
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

// Reads every row in rowid order, one Cell per field, so the values are copied out before any
// timing starts.
std::vector<std::vector<Cell>> rowsOf(Tdm &data, TGnTbl *table)
{
    std::vector<std::vector<Cell>> rows;
    SqlStmt select(data.handle(), QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(Fields::columnList(table->fields()), table->sqlName()));
    sqlite3_stmt *stmt = select.get();
    while (select.next()) {
        std::vector<Cell> row(size_t(table->fields().size()));
        for (int i = 0; i < int(row.size()); ++i) {
            row[size_t(i)].type = sqlite3_column_type(stmt, i);
            row[size_t(i)].integer = sqlite3_column_int64(stmt, i);
            row[size_t(i)].real = sqlite3_column_double(stmt, i);
            if (row[size_t(i)].type == SQLITE_TEXT)
                row[size_t(i)].text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                                 sqlite3_column_bytes(stmt, i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The same table as the store makes it, under another name.
QString bareTableSql(TGnTbl *table)
{
    QStringList columns;
    for (const FieldDef &field : table->fields()) {
        // Each column is the field's name and its SQL type; only an AutoInc field gets PRIMARY KEY
        // AUTOINCREMENT, and no index is created.
        columns << Fields::quoted(field.name) + u' ' + Fields::sqlType(field.type)
                       + (field.type == FieldType::AutoInc ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QString());
    }
    return QStringLiteral("CREATE TABLE Bare (%1)").arg(columns.join(u','));
}

// The yardstick of a MailList load: inflate its serialised bytes, then insert
// the same rows, already decoded, through one bare prepared statement.
void BM_InflateInsert(benchmark::State &state)
{
    const QByteArray *bytes = nullptr;
    TGnTbl *table = prepared(Which::Mail, &bytes);
    if (!table || (!table->isActive() && !table->Open())) {
        state.SkipWithError("setup failed");
        return;
    }
    Tdm &data = *fixture().data;
    // Read once before the loop, so decoding the rows costs nothing inside the timed span.
    const std::vector<std::vector<Cell>> rows = rowsOf(data, table);
    uLongf packedSize = 0;
    const std::vector<Bytef> packed = deflated(*bytes, &packedSize);
    if (packedSize == 0) {
        state.SkipWithError("compress2 failed");
        return;
    }
    const QString insertSql = QStringLiteral("INSERT INTO Bare (%1) VALUES (%2)")
                                  .arg(Fields::columnList(table->fields()), Fields::placeholders(table->fields().size()));
    std::vector<Bytef> out(size_t(bytes->size()));
    for (auto _ : state) {
        (void)sqlExec(data.handle(), QStringLiteral("DROP TABLE IF EXISTS Bare"));
        (void)sqlExec(data.handle(), bareTableSql(table));
        // Bare is dropped and recreated before start is taken, so the span covers only inflating,
        // preparing the statement, binding, stepping and committing.
        const auto start = std::chrono::steady_clock::now();
        uLongf outSize = uLongf(out.size());
        bool ok = uncompress(out.data(), &outSize, packed.data(), packedSize) == Z_OK;
        (void)sqlExec(data.handle(), QStringLiteral("BEGIN"));
        SqlStmt insert(data.handle(), insertSql);
        sqlite3_stmt *stmt = insert.get();
        for (const std::vector<Cell> &row : rows) {
            for (int i = 0; i < int(row.size()); ++i) {
                const Cell &cell = row[size_t(i)];
                // Each cell is bound by its stored type; SQLITE_STATIC is enough here because the
                // text buffers live in rows, which outlives the statement.
                if (cell.type == SQLITE_INTEGER)
                    sqlite3_bind_int64(stmt, i + 1, cell.integer);
                else if (cell.type == SQLITE_FLOAT)
                    sqlite3_bind_double(stmt, i + 1, cell.real);
                else if (cell.type == SQLITE_TEXT)
                    sqlite3_bind_text(stmt, i + 1, cell.text.constData(), int(cell.text.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(stmt, i + 1);
            }
            // The step is evaluated before && ok, so every row is still inserted after an earlier
            // failure; ok only records that a failure happened.
            ok = sqlite3_step(stmt) == SQLITE_DONE && ok;
            // Reset lets the same statement take the next row; every parameter is bound again for
            // each row.
            sqlite3_reset(stmt);
        }
        (void)sqlExec(data.handle(), QStringLiteral("COMMIT"));
        // The span ends after COMMIT, so writing the transaction out is counted.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        bareLoadSeconds = seconds;
        if (!ok) {
            state.SkipWithError("inflate or insert failed");
            break;
        }
    }
    (void)sqlExec(data.handle(), QStringLiteral("DROP TABLE IF EXISTS Bare"));
    setRates(state, table, *bytes);
}

// Wall time throughout: saving and loading go through the file system.
BENCHMARK_CAPTURE(BM_Save, MailList, Which::Mail)->Unit(benchmark::kMillisecond)->UseRealTime();
// Load and InflateInsert measure their own spans and so use UseManualTime; all the others take
// wall time.
BENCHMARK_CAPTURE(BM_Load, MailList, Which::Mail)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Encode, MailList, Which::Mail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Deflate, MailList, Which::Mail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Inflate, MailList, Which::Mail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InflateInsert)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Save, Wide, Which::Wide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Load, Wide, Which::Wide)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Encode, Wide, Which::Wide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Deflate, Wide, Which::Wide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Inflate, Wide, Which::Wide)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- memory mode

// A field of /proc/self/status in kB, or -1.
long statusKb(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    // A line reads like "VmRSS:   123456 kB": the text after the prefix trims to "123456 kB", and
    // its first word gives 123456; the colon in the prefix stops one key from matching a longer
    // one.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Makes VmHWM start again from the current VmRSS, so a peak belongs to one step.
bool resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    // The write must take its single byte; where the file cannot be opened the result is false,
    // which memory mode prints.
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// Child process of --memory: writes the archive so that the parent never held the rows before.
int fillArchive(const QString &dir)
{
    Tdm data(dir + u'/');
    data.UserDB->setDatabaseFile(dir + QStringLiteral("/bench"));
    data.UserDB->setPassword(QString::fromLatin1(Password));
    if (!fillMailList(data, MailRows))
        return 1;
    // Close writes MailList into the archive before the child exits; exit code 0 tells the parent
    // that the archive is ready.
    if (!data.MailList->Close()) {
        fail(data.MailList->lastError().describe());
        return 1;
    }
    return 0;
}

int memoryMode()
{
    QTemporaryDir dir;
    // Runs this program again as a child with --fill-archive, so the rows are built and freed in
    // another process; any exit code other than 0, including a failed start, ends memory mode.
    const int child = QProcess::execute(QCoreApplication::applicationFilePath(),
                                        {QStringLiteral("--fill-archive"), dir.path()});
    if (child != 0) {
        fail(QStringLiteral("filling the archive failed"));
        return 1;
    }

    // A fresh data module on the archive the child wrote, with the same file name and password.
    Tdm data(dir.path() + u'/');
    data.UserDB->setDatabaseFile(dir.path() + QStringLiteral("/bench"));
    data.UserDB->setPassword(QString::fromLatin1(Password));

    // Taken before the peak is reset, with the Tdm built but the table not yet open.
    const long rssBefore = statusKb("VmRSS");
    const long hwmBefore = statusKb("VmHWM");
    const bool reset = resetPeak();
    const auto start = std::chrono::steady_clock::now();
    if (!data.MailList->Open()) {
        fail(data.MailList->lastError().describe());
        return 1;
    }
    const double openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long rssOpen = statusKb("VmRSS");
    const long hwmOpen = statusKb("VmHWM");

    // Peak of a save on top of the open table.
    resetPeak();
    // The peak was reset again after the open, so hwmSave shows a save on top of the open table.
    if (!data.MailList->Save()) {
        fail(data.MailList->lastError().describe());
        return 1;
    }
    const long hwmSave = statusKb("VmHWM");

    // Encoded only after every memory figure has been taken, so its buffers count in none of them.
    const qint64 serialised = serialise(data, data.MailList).size();
    const qint64 archive = QFileInfo(dir.path() + QStringLiteral("/bench.gdb")).size();
    const int rows = data.MailList->recordCount();

    // The ratios are in kB per kB of serialised bytes: with 20,480 kB serialised and a peak 61,440
    // kB above the RSS before, the second ratio line prints 3.00.
    const double serialisedKb = double(serialised) / 1024.0;
    std::printf("MailList rows:                 %d\n", rows);
    std::printf("serialised size:               %lld bytes (%.1f MiB)\n", static_cast<long long>(serialised),
                serialisedKb / 1024.0);
    std::printf("archive file (deflate+AES):    %lld bytes (%.1f MiB)\n", static_cast<long long>(archive),
                double(archive) / 1048576.0);
    std::printf("open time:                     %.3f s\n", openSeconds);
    std::printf("before open:  VmRSS %ld kB, VmHWM %ld kB (peak reset %s)\n", rssBefore, hwmBefore,
                reset ? "ok" : "FAILED: VmHWM is since process start");
    std::printf("after open:   VmRSS %ld kB, VmHWM %ld kB\n", rssOpen, hwmOpen);
    std::printf("during save:  VmHWM %ld kB\n", hwmSave);
    std::printf("peak during open / serialised:            %.2f\n", double(hwmOpen) / serialisedKb);
    std::printf("(peak during open - RSS before) / serial:  %.2f\n", double(hwmOpen - rssBefore) / serialisedKb);
    std::printf("(RSS open - RSS before) / serialised:      %.2f\n", double(rssOpen - rssBefore) / serialisedKb);
    std::printf("(peak during save - RSS before) / serial:  %.2f\n", double(hwmSave - rssBefore) / serialisedKb);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Checked before benchmark::Initialize, so the child's flag and --memory never reach the
    // benchmark library's parser.
    if (argc == 3 && std::strcmp(argv[1], "--fill-archive") == 0)
        return fillArchive(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0)
        return memoryMode();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (mailLoadSeconds > 0 && bareLoadSeconds > 0)
        std::printf("MailList load / (inflate + bare insert): %.2f\n", mailLoadSeconds / bareLoadSeconds);
    // The fixture exists only if some benchmark called prepared, and its VmHWM covers the whole
    // run.
    if (g_fixture) {
        std::printf("serialised: MailList %lld bytes, Wide %lld bytes; VmHWM of this run %ld kB "
                    "(includes both tables; use --memory for a clean figure)\n",
                    static_cast<long long>(g_fixture->mailBytes.size()),
                    static_cast<long long>(g_fixture->wideBytes.size()), statusKb("VmHWM"));
    }
    // The data module must go before the application object.
    g_fixture.reset();
    return 0;
}
