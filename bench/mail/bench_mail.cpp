// Mail throughput: decoding the subjects and sender names of 10,000 messages,
// and storing then loading 10,000 messages of 20 KB in monthly containers next
// to zlib deflate level 1 of the same bytes.
//
//   bench_mail [benchmark flags]

#include "mail/headerdecode.h"
#include "mail/messagecontainers.h"
#include "mail/messagestore.h"

#include "storage/archivelock.h"
#include "storage/gbtext.h"

#include "mailwords.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <random>
#include <vector>

namespace {

// Each message gives two header values, subject and sender name, so 20,000 values are decoded per
// pass.
constexpr int Messages = 10000;
constexpr int MessageBytes = 20 * 1024;
// Send months are drawn from 0 to 59 past the first month.
constexpr int Months = 60; // five years of mail

// The full stop ends the drawn words as a Chinese sentence.
QString sentence(std::mt19937 &rng, int words)
{
    return mailWords(rng, words) + QStringLiteral("。");
}

// ------------------------------------------------------------ header decoding

enum class HeaderForms { Mixed, Fixed, Rfc2047 };

// A subject or display name in one of the forms Chinese mail carries.
QByteArray headerValue(std::mt19937 &rng, int form)
{
    // Word count depends on the form: form 0 gives 3 words, form 5 gives 4, since 5 % 4 = 1.
    const QString text = sentence(rng, 3 + form % 4);
    const QByteArray gb = GbText::encode(text);
    // Mixed passes the running index, so it cycles through all eight cases.
    switch (form % 8) {
    case 0:
        return "=?gb2312?B?" + gb.toBase64() + "?=";
    case 1: {
        QByteArray words;
        // Cuts the GB bytes into 8-byte chunks, each its own Q encoded-word, joined by spaces: 20
        // bytes give words of 8, 8 and 4 bytes. A cut can fall inside a two-byte character.
        // Percent encoding with '=' writes =XX escapes.
        for (qsizetype i = 0; i < gb.size(); i += 8)
            words += (i ? " " : "") + QByteArray("=?GBK?Q?") + gb.mid(i, 8).toPercentEncoding("", "", '=') + "?=";
        return words;
    }
    case 2:
        return "=?utf-8?B?" + text.toUtf8().toBase64() + "?=";
    case 3:
        return "Re: =?gb2312?B?" + gb.toBase64() + "?=";
    case 4:
        return "=?utf-8?q?" + text.toUtf8().toPercentEncoding("", "", '=') + "?=";
    case 5:
        // Two encoded-words folded over a CRLF and a space; an odd length splits 15 bytes as 7 and
        // 8.
        return "=?gb2312?B?" + gb.left(gb.size() / 2).toBase64() + "?=\r\n =?gb2312?B?" + gb.mid(gb.size() / 2).toBase64()
               + "?=";
    case 6:
        return gb; // raw 8-bit
    default:
        // Form 7, plain ASCII with nothing to decode.
        return QByteArrayLiteral("Weekly status report");
    }
}

std::vector<QByteArray> headerValues(HeaderForms forms)
{
    // Fixed cycles forms 0 to 2, the Rfc2047 set forms 3 to 7.
    static const int fixedForms[] = {0, 1, 2};
    static const int otherForms[] = {3, 4, 5, 6, 7};
    // A fixed seed gives the same values on every run.
    std::mt19937 rng(7);
    std::vector<QByteArray> values;
    values.reserve(2 * Messages);
    for (int i = 0; i < 2 * Messages; ++i) {
        const int form = forms == HeaderForms::Fixed     ? fixedForms[i % 3]
                         : forms == HeaderForms::Rfc2047 ? otherForms[i % 5]
                                                         : i;
        values.push_back(headerValue(rng, form));
    }
    return values;
}

// Subject and sender name of every message.
void BM_DecodeHeaders(benchmark::State &state, HeaderForms forms)
{
    // Built before the loop, so generating the values is not timed.
    const std::vector<QByteArray> values = headerValues(forms);
    for (auto _ : state) {
        for (const QByteArray &value : values)
            benchmark::DoNotOptimize(DecodeMailHeader(value));
    }
    // Items count messages, though each has two values decoded.
    state.SetItemsProcessed(state.iterations() * Messages);
    state.counters["messages/s"] = benchmark::Counter(double(state.iterations()) * Messages, benchmark::Counter::kIsRate);
}

// ------------------------------------------------------------ store and load

struct Message
{
    MessageKey key;
    // Exactly MessageBytes long, as built below.
    QByteArray raw;
};

// Raw messages of 20 KB: a header block and a GB2312 body, base64-encoded in
// every other message as Chinese mail programs send it.
std::vector<Message> messages()
{
    // Fixed seed, so every run stores the same messages.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> month(0, Months - 1);
    // At most 27 days past the month's first midnight, so the send time stays in its month, which
    // has at least 28 days.
    std::uniform_int_distribution<int> secondOfMonth(0, 27 * 86400);
    std::vector<Message> list;
    list.reserve(Messages);
    for (int i = 0; i < Messages; ++i) {
        const QDateTime sendTime = QDateTime(QDate(2001, 1, 1).addMonths(month(rng)), QTime(0, 0)).addSecs(secondOfMonth(rng));
        const QString title = GbText::truncated(sentence(rng, 4), 40);
        // Odd messages declare base64 transfer encoding, even ones 8bit.
        QByteArray raw = "Received: from mx.example.cn by pop.example.cn; " + sendTime.toString(Qt::RFC2822Date).toUtf8()
                         + "\r\nFrom: =?gb2312?B?" + GbText::encode(sentence(rng, 1)).toBase64()
                         + "?= <sender" + QByteArray::number(i % 97) + "@example.cn>\r\nSubject: =?gb2312?B?"
                         + GbText::encode(title).toBase64() + "?=\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; "
                         "charset=gb2312\r\nContent-Transfer-Encoding: "
                         + (i % 2 ? "base64\r\n\r\n" : "8bit\r\n\r\n");
        QByteArray body;
        // Sentences are added until the body reaches 20 KB; base64 then enlarges odd bodies by
        // about a third.
        while (body.size() < MessageBytes)
            body += GbText::encode(sentence(rng, 12)) + "\r\n";
        body = i % 2 ? body.toBase64() : body;
        // Appends 76-byte lines until the message reaches 20 KB, then cuts it to exactly
        // MessageBytes.
        for (qsizetype at = 0; raw.size() < MessageBytes; at += 76)
            raw += body.mid(at, 76) + "\r\n";
        raw.truncate(MessageBytes);
        list.push_back({MessageKey::fetched(sendTime, title, raw.size(), QStringLiteral("sender@example.cn")), raw});
    }
    return list;
}

// Sums file sizes through every subfolder.
qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    for (QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        total += QFileInfo(it.next()).size();
    return total;
}

double seconds(std::chrono::steady_clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

void BM_StoreThenLoad(benchmark::State &state)
{
    // Built once, outside the timing.
    const std::vector<Message> list = messages();
    for (auto _ : state) {
        // A fresh folder per iteration, so the store starts empty; the lock file is set into it
        // before the store is made.
        QTemporaryDir dir;
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        const MessageStore store(MessageContainers(dir.path() + u'/', QStringLiteral("bench secret")));

        const auto start = std::chrono::steady_clock::now();
        for (const Message &message : list) {
            if (store.store(message.key, message.raw).isError())
                state.SkipWithError("store failed");
        }
        const auto stored = std::chrono::steady_clock::now();
        QByteArray content;
        for (const Message &message : list) {
            // Each loaded message must equal what was stored, byte for byte.
            if (!store.load(message.key, &content) || content != message.raw)
                state.SkipWithError("load failed");
        }
        const auto loaded = std::chrono::steady_clock::now();
        qint64 deflated = 0;
        // Every message is exactly MessageBytes, so one buffer of that bound holds any compressed
        // result.
        std::vector<Bytef> out(compressBound(MessageBytes));
        for (const Message &message : list) {
            // Reset per message, because compress2 overwrites it with the compressed length.
            uLongf size = uLongf(out.size());
            compress2(out.data(), &size, reinterpret_cast<const Bytef *>(message.raw.constData()),
                      uLong(message.raw.size()), 1);
            deflated += qint64(size);
        }
        const auto compressed = std::chrono::steady_clock::now();

        const double storeSeconds = seconds(stored - start);
        const double deflateSeconds = seconds(compressed - loaded);
        // Manual time counts storing and loading only; the deflate run is timed just for the
        // ratios.
        state.SetIterationTime(storeSeconds + seconds(loaded - stored));
        state.counters["store msg/s"] = Messages / storeSeconds;
        state.counters["load msg/s"] = Messages / seconds(loaded - stored);
        state.counters["deflate1 msg/s"] = Messages / deflateSeconds;
        // Above 1 means storing is slower than deflating the same bytes.
        state.counters["store time / deflate1"] = storeSeconds / deflateSeconds;
        // Bytes on disk under msg over deflated bytes: 80 MB stored against 40 MB deflated gives
        // 2.0.
        state.counters["store bytes / deflate1"] = double(folderBytes(dir.filePath(QStringLiteral("msg")))) / deflated;
        // 10,000 times 20,480 bytes, 204.8 MB.
        state.counters["raw MB"] = double(Messages) * MessageBytes / 1e6;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_DecodeHeaders, mixed, HeaderForms::Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeHeaders, fixed_forms, HeaderForms::Fixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeHeaders, rfc2047, HeaderForms::Rfc2047)->Unit(benchmark::kMillisecond);
// One iteration is enough; its phases are timed by hand.
BENCHMARK(BM_StoreThenLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
