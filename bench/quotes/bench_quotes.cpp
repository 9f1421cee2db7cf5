// Quote file readers: a 5,000-record file of every layout, read two ways, each next to
// its yardstick over the same bytes:
//   read/<program>   the reader over the bytes in memory; yardstick sum/<program>, a byte sum
//   fetch/<program>  the whole refresh read from disk;    yardstick load/<program>, the files read into memory
//
//   bench_quotes [benchmark flags]

#include "eyereaders.h"
#include "numbercodereaders.h"
#include "pairedfilereaders.h"
#include "quotefetch.h"
#include "quotefilebuilder.h"
#include "singlefilereaders.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>

namespace {

// Measures the quote file readers on generated files, one for every layout they handle, each with
// Records records. samples() builds one Sample per layout: the program's name, the files it reads
// keyed by relative path, and a function that hands them to the right reader. main writes each
// Sample to its own folder through OnDisk. It checks that both the in-memory reader and
// fetchQuotes return every record, then registers four benchmarks on it. Each reading is set
// against the plain cost of touching or loading the same bytes, and counters reports both records
// and bytes per second.
constexpr int Records = 5000;
// XORed into two fields of the list-file sample below.
constexpr std::uint32_t Mask = 0x1897; // the 慧眼 price alteration

using Files = QMap<QString, QByteArray>; // path below the program's folder -> bytes

// Six-digit codes: 600000 for record 0 up to 604999 for record 4999.
QByteArray code(int i) { return QByteArray::number(600000 + i); }
// Prices in thousandths from 1000 to 90999; record 3 gives 1000 + 111 = 1111, which yuan() turns
// into 1.111. The largest product, 4999 * 37 = 184963, fits in int.
std::uint32_t thousandths(int i) { return 1000 + std::uint32_t(i * 37 % 90000); }
float yuan(int i) { return float(thousandths(i)) / 1000.0f; }
// One name shared by every record, built once.
const QString &name()
{
    static const QString n = QStringLiteral("浦发银行");
    return n;
}

// `header` bytes, then Records records of `size` bytes filled by `fill`.
QByteArray file(qsizetype header, qsizetype size, const std::function<void(QuoteRecordBuilder &, int)> &fill)
{
    // The header is zero bytes, and the file totals header + Records * size: a 1956200-byte header
    // with 176-byte records gives 1956200 + 880000 = 2836200 bytes.
    QByteArray out(header, '\0');
    for (int i = 0; i < Records; ++i) {
        QuoteRecordBuilder r(size);
        fill(r, i);
        out += r.bytes();
    }
    return out;
}

// One layout: its program, its files and the reader over them.
struct Sample
{
    // Labels the benchmarks and is passed to fetchQuotes.
    QString program;
    // Paths are relative to the program's folder, as OnDisk writes them.
    Files files;
    std::function<QuoteReadResult(const Files &)> read;
};

// Captures the reader and path by copy; a path missing from the map reaches the reader as an empty
// array through QMap::value.
std::function<QuoteReadResult(const Files &)> single(QuoteReadResult (*reader)(QByteArrayView), const QString &path)
{
    return [reader, path](const Files &f) { return reader(f.value(path)); };
}

// The same, for readers that take a names file and a prices file.
std::function<QuoteReadResult(const Files &)> paired(QuoteReadResult (*reader)(QByteArrayView, QByteArrayView),
                                                     const QString &names, const QString &prices)
{
    return [reader, names, prices](const Files &f) { return reader(f.value(names), f.value(prices)); };
}

// A Sample with a single file at path.
Sample singleFile(const QString &program, QuoteReadResult (*reader)(QByteArrayView), const QString &path,
                  QByteArray bytes)
{
    return {program, {{path, std::move(bytes)}}, single(reader, path)};
}

// Two record sizes share one field placement: name at 1, code at 10, a price 0.010 lower at 16 and
// the price at 32.
Sample dosQianLong(const QString &program, QuoteReadResult (*reader)(QByteArrayView), qsizetype size)
{
    const QString path = QStringLiteral("lond/dat/lonnow.sha");
    return singleFile(program, reader, path, file(0, size, [](QuoteRecordBuilder &r, int i) {
        r.gb(1, name()).latin1(10, code(i).constData()).u32(16, thousandths(i) - 10).u32(32, thousandths(i));
    }));
}

Sample floatLayout(const QString &program, QuoteReadResult (*reader)(QByteArrayView), const QString &path,
                   qsizetype header, qsizetype size, qsizetype codeAt, qsizetype nameAt, qsizetype lastAt,
                   qsizetype closeAt)
{
    return singleFile(program, reader, path, file(header, size, [=](QuoteRecordBuilder &r, int i) {
        r.latin1(codeAt, code(i).constData()).gb(nameAt, name()).f32(lastAt, yuan(i) - 0.01f).f32(closeAt, yuan(i));
    }));
}

// quote.edt has a 100-byte header and 52-byte records of code and name, plus one .day file per
// code holding two 40-byte records with prices at offset 20: 5,001 files in all.
Sample eyeBz()
{
    Files files{{QStringLiteral("quote.edt"), file(100, 52, [](QuoteRecordBuilder &r, int i) {
                     r.latin1(0, code(i).constData()).gb(8, name());
                 })}};
    for (int i = 0; i < Records; ++i)
        files.insert(QStringLiteral("stkdt/day/") + QString::fromLatin1(code(i)) + QStringLiteral(".day"),
                     QuoteRecordBuilder(40).u32(20, thousandths(i) - 10).bytes() + QuoteRecordBuilder(40).u32(20, thousandths(i)).bytes());
    const auto read = [](const Files &f) {
        // The reader asks for each code's day file through this lookup; a code with no file yields
        // std::nullopt.
        return EyeReaders::readEyeBz(f.value(QStringLiteral("quote.edt")), [&f](const QString &c) {
            const auto it = f.constFind(QStringLiteral("stkdt/day/") + c + QStringLiteral(".day"));
            return it == f.cend() ? std::nullopt : std::optional<QByteArray>(*it);
        });
    };
    return {QStringLiteral("慧眼标准版"), files, read};
}

// Sixteen Samples in all, each of which becomes four benchmarks in main.
QList<Sample> samples()
{
    using namespace SingleFileReaders;
    using namespace NumberCodeReaders;
    using namespace PairedFileReaders;
    // Turns a UTF-16 literal into a QString.
    const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
    const QString tdxNames = s(u"SH.tnf"), tdxQuotes = s(u"SH.Thq");
    const QString qlNames = s(u"data/shanghai/NameTbl.dat"), qlQuotes = s(u"data/shanghai/lonnow.dat");
    const QString s2kCodes = s(u"stock.dat"), s2kQuotes = s(u"dat/now.dat");
    return {
        singleFile(s(u"股易RichWay"), readRichWay, s(u"richway/data/m1/main.dat"),
                   file(0, 192, [](QuoteRecordBuilder &r, int i) {
                       // Five float fields hold the same price, followed by two doubles at 72 and
                       // 80.
                       r.latin1(2, code(i).constData()).gb(9, name()).f32(48, yuan(i)).f32(52, yuan(i)).f32(56, yuan(i));
                       r.f32(60, yuan(i)).f32(64, yuan(i)).f64(72, 1e6).f64(80, 1e7);
                   })),
        singleFile(s(u"核新天网"), readHxtw, s(u"DAT/SHNOW.DAT"), file(0, 94, [](QuoteRecordBuilder &r, int i) {
                       r.gb(1, name()).latin1(10, code(i).constData()).u32(32, thousandths(i));
                   })),
        dosQianLong(s(u"钱龙<DOS版>"), readDosQianLong, 116),
        dosQianLong(s(u"飞虎行情"), readOldDosQianLong, 98),
        floatLayout(s(u"分析家"), readFxj, s(u"DATA/SH/STKINFO.DAT"), 1956200, 176, 0, 10, 60, 84),
        floatLayout(s(u"联合证券"), readLhzq, s(u"env/SH.stk"), 0, 142, 2, 9, 21, 37),
        floatLayout(s(u"大智慧"), readDzh, s(u"DATA/SHASE/STKINFO.DTA"), 7, 215, 195, 204, 12, 28),
        floatLayout(s(u"证券之星"), readStockStar, s(u"data/list/shag.dat"), 24, 141, 4, 11, 20, 36),
        singleFile(s(u"天亿证券"), readTetrade, s(u"data/goods.dat"), file(40, 176, [](QuoteRecordBuilder &r, int i) {
                       // The code is written as a 32-bit number rather than as text, after a
                       // 40-byte header.
                       r.u32(4, 600000 + i).gb(8, name()).u32(36, thousandths(i));
                   })),
        singleFile(s(u"胜龙<DOS版>"), readSlonDos, s(u"data/LONHS.dat"), file(0, 512, [](QuoteRecordBuilder &r, int i) {
                       // Prices divided by ten go at 18 and 30, and the full price at 39.
                       r.u32(3, 600000 + i).gb(7, name()).u32(18, thousandths(i) / 10).u32(30, thousandths(i) / 10);
                       r.u32(39, thousandths(i));
                   })),
        singleFile(s(u"胜龙2000"), readSlon2000, s(u"data/stocknow.dat"), file(0, 552, [](QuoteRecordBuilder &r, int i) {
                       // Byte 0xF2 goes at offset 0; the loop puts the same price into all seven
                       // fields from 19 to 47.
                       r.u32(2, 600000 + i).u8(0, 0xF2).gb(6, name());
                       for (const qsizetype at : {19, 23, 31, 35, 39, 43, 47})
                           r.u32(at, thousandths(i));
                   })),
        singleFile(s(u"慧眼98"), [](QByteArrayView b) { return EyeReaders::readEye98(b, EyeReaders::Eye98File::List); },
                   s(u"Lstf.dat"), file(100, 60, [](QuoteRecordBuilder &r, int i) {
                       // Price in hundredths XORed with Mask at 28, and 1 XORed with Mask at 32.
                       r.latin1(2, code(i).constData()).gb(8, name()).u32(28, (thousandths(i) / 10) ^ Mask).u32(32, 1 ^ Mask);
                   })),
        eyeBz(),
        {s(u"通达信超强版"),
         {{tdxNames, file(50, 221, [](QuoteRecordBuilder &r, int i) { r.latin1(0, code(i).constData()).gb(16, name()); })},
          {tdxQuotes, file(0, 132, [](QuoteRecordBuilder &r, int i) { r.f32(2, yuan(i)).f32(18, yuan(i)); })}},
         paired(readTdx, tdxNames, tdxQuotes)},
        {s(u"钱龙<天天赢家>"),
         {{qlNames, file(0, 40, [](QuoteRecordBuilder &r, int i) { r.latin1(10, code(i).constData()).gb(22, name()); })},
          {qlQuotes, file(0, 112, [](QuoteRecordBuilder &r, int i) { r.u32(24, thousandths(i)); })}},
         paired(readQianLong, qlNames, qlQuotes)},
        {s(u"中天证券Stock2000"),
         {{s2kCodes, file(0, 28, [](QuoteRecordBuilder &r, int i) { r.latin1(1, code(i).constData()).gb(7, name()); })},
          {s2kQuotes, file(0, 74, [](QuoteRecordBuilder &r, int i) { r.u32(12, thousandths(i)); })}},
         paired(readStock2000, s2kCodes, s2kQuotes)},
    };
}

// A sample written below its own folder, as the quote program would leave it.
struct OnDisk
{
    // Declared before dir, so it is built first; dir removes the written files when OnDisk is
    // destroyed.
    Sample sample;
    QTemporaryDir dir;

    explicit OnDisk(Sample s) : sample(std::move(s))
    {
        // Each file is written at its relative path, creating folders as needed; a failed folder,
        // open or short write stops the program.
        for (auto it = sample.files.cbegin(); it != sample.files.cend(); ++it) {
            const QString path = dir.filePath(it.key());
            QFile out(path);
            if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly) || out.write(*it) != it->size())
                qFatal("cannot write %s", qPrintable(path));
        }
    }
};

// records/s is Records times the iteration count divided by the time; SetBytesProcessed makes the
// report show bytes per second over all of the sample's files.
void counters(benchmark::State &state, qsizetype bytes)
{
    state.counters["records/s"] = benchmark::Counter(Records, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
}

qsizetype totalBytes(const Files &files)
{
    // Sum of all file sizes; for the day-file sample that is 100 + 5000 * 52 + 5000 * 80 = 660100
    // bytes.
    return std::accumulate(files.cbegin(), files.cend(), qsizetype(0),
                           [](qsizetype n, const QByteArray &b) { return n + b.size(); });
}

void readInMemory(benchmark::State &state, const OnDisk *d)
{
    // The result goes to DoNotOptimize so the read cannot be skipped.
    for (auto _ : state)
        benchmark::DoNotOptimize(d->sample.read(d->sample.files));
    counters(state, totalBytes(d->sample.files));
}

void byteSum(benchmark::State &state, const OnDisk *d)
{
    // Touches every byte once, the least any reader must do.
    for (auto _ : state) {
        unsigned total = 0;
        for (const QByteArray &bytes : d->sample.files)
            for (const char c : bytes)
                total += std::uint8_t(c);
        benchmark::DoNotOptimize(total);
    }
    counters(state, totalBytes(d->sample.files));
}

void fetchFromDisk(benchmark::State &state, const OnDisk *d)
{
    // A fixed date keeps every pass the same, with the same arguments as the check in main.
    const QDate today(2026, 12, 13);
    for (auto _ : state)
        benchmark::DoNotOptimize(fetchQuotes(d->sample.program, d->dir.path(), QStringLiteral("0"), today));
    counters(state, totalBytes(d->sample.files));
}

void loadFiles(benchmark::State &state, const OnDisk *d)
{
    for (auto _ : state) {
        // Reads every file of the sample from disk into memory: the I/O of a fetch without the
        // parsing.
        for (auto it = d->sample.files.cbegin(); it != d->sample.files.cend(); ++it) {
            QFile in(d->dir.filePath(it.key()));
            if (!in.open(QIODevice::ReadOnly))
                state.SkipWithError("file vanished");
            benchmark::DoNotOptimize(in.readAll());
        }
    }
    counters(state, totalBytes(d->sample.files));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Owns every OnDisk until main returns; the registered benchmarks hold raw pointers into it.
    std::vector<std::unique_ptr<OnDisk>> all;
    // samples() returns a temporary list whose Samples are moved out one by one.
    for (Sample &s : samples()) {
        all.push_back(std::make_unique<OnDisk>(std::move(s)));
        const OnDisk *d = all.back().get();
        // Every record must come out, or the figures measure something else.
        const qsizetype rows = d->sample.read(d->sample.files).rows.size();
        const qsizetype fetched = fetchQuotes(d->sample.program, d->dir.path(), QStringLiteral("0"), QDate(2026, 12, 13)).result.rows.size();
        // A mismatch ends the program before this sample's benchmarks are registered and before
        // any benchmark runs.
        if (rows != Records || fetched != Records) {
            std::fprintf(stderr, "%s: %lld rows in memory, %lld from disk, not %d\n", qPrintable(d->sample.program),
                         static_cast<long long>(rows), static_cast<long long>(fetched), Records);
            return EXIT_FAILURE;
        }
        const std::string program = d->sample.program.toStdString();
        // Four benchmarks per program, all reported in microseconds.
        benchmark::RegisterBenchmark(("read/" + program).c_str(), readInMemory, d)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("sum/" + program).c_str(), byteSum, d)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("fetch/" + program).c_str(), fetchFromDisk, d)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("load/" + program).c_str(), loadFiles, d)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
