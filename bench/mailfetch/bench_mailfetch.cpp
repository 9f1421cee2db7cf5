// Fetching 1,000 messages of 20 KB from dovecot on loopback: the whole mail
// check (UIDL, TOP, LIST, RETR, storing, the message list) next to the curl
// command line retrieving the same messages over one connection plus the AES
// key derivations that storing 1,000 entries cannot avoid (timed alone); and
// the longest pause of the window thread's event loop during the check, with
// the longest the thread itself ran between two turns of that loop (the pause
// without what a busy machine adds). Needs root (dovecot serves the mailbox of
// another user).
//
//   nice -n 19 bench_mailfetch [benchmark flags]

#include "../../tests/mailfetch/fetchfixture.h"
#include "testpeers.h"

#include "mailfetch/fetchedheader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr int Messages = 1000;
constexpr int MessageBytes = 20 * 1024;

TestPeers::Dovecot *dovecot = nullptr;
double fetchSeconds = 0;
double curlSeconds = 0;
double derivationSeconds = 0;
qint64 longestPauseMs = -1;
qint64 longestBusyMs = -1;

QByteArray message(int number)
{
    // One month of mail, a message every few minutes: all in one container.
    const QDateTime sent = QDateTime(QDate(2004, 3, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(number) * 157);
    QByteArray raw = "From: =?gb2312?B?1cXI/Q==?= <sender" + QByteArray::number(number % 37)
                     + "@example.com>\r\nTo: testuser@example.com\r\nSubject: =?gb2312?B?xOO6ww==?= "
                     + QByteArray::number(number) + "\r\nDate: " + sent.toString(Qt::RFC2822Date).toLatin1()
                     + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=gb2312\r\n\r\n";
    const QByteArray line = QByteArray::number(number).rightJustified(8, '0') + QByteArray(68, 'm') + "\r\n";
    while (raw.size() + line.size() <= MessageBytes)
        raw += line;
    return raw + QByteArray(MessageBytes - raw.size() - 2, 'e') + "\r\n";
}

// The processor time the calling thread has used, in milliseconds.
qint64 threadBusyMs()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// A 10 ms timer of the window thread that notes how late it comes, and how
// long the thread ran between two of its turns. On a busy machine the first
// also counts the time the thread waited for a processor; the second is what
// the program itself held the event loop up for.
class PauseMeter
{
public:
    static constexpr int TickMs = 10;

    PauseMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const qint64 busy = threadBusyMs();
            m_longest = std::max(m_longest, now - m_last - TickMs);
            m_longestBusy = std::max(m_longestBusy, busy - m_busy);
            m_last = now;
            m_busy = busy;
        });
        m_busy = threadBusyMs();
        m_clock.start();
        m_timer.start();
    }
    [[nodiscard]] qint64 longestMs() const { return m_longest; }
    [[nodiscard]] qint64 longestBusyMs() const { return m_longestBusy; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_busy = 0;
    qint64 m_longest = 0;
    qint64 m_longestBusy = 0;
};

void BM_MailCheck(benchmark::State &state)
{
    for (auto _ : state) {
        FetchFixture f;
        f.addServer(QStringLiteral("example.com"), dovecot->port());
        f.addMailbox(1, QStringLiteral("example.com"), QStringLiteral("testuser"), QStringLiteral("testpass"));
        QElapsedTimer clock;
        clock.start();
        const PauseMeter pauses;
        const bool finished = f.check();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        fetchSeconds = seconds;
        longestPauseMs = std::max(longestPauseMs, pauses.longestMs());
        longestBusyMs = std::max(longestBusyMs, pauses.longestBusyMs());
        f.data->MailList->setFiltered(false);
        if (!finished || f.data->MailList->recordCount() != Messages || !f.problems().isEmpty())
            state.SkipWithError("the check did not store every message");
    }
    state.counters["msg/s"] = Messages / fetchSeconds;
    state.counters["longest_pause_ms"] = double(longestPauseMs);
    state.counters["longest_busy_ms"] = double(longestBusyMs);
}

// What storing 1,000 AES-256 entries costs whatever the writer: one key
// derivation each (PBKDF2-HMAC-SHA1, 1,000 rounds, 66 bytes from a 16-byte salt).
void BM_KeyDerivations(benchmark::State &state)
{
    const QByteArray password = "container password";
    for (auto _ : state) {
        unsigned char salt[16];
        unsigned char key[66];
        QElapsedTimer clock;
        clock.start();
        for (int entry = 0; entry < Messages; ++entry) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(salt), sizeof salt / sizeof(quint32));
            if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()), salt, sizeof salt, 1000,
                                       sizeof key, key) != 1)
                state.SkipWithError("PBKDF2 failed");
        }
        derivationSeconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(derivationSeconds);
    }
}

// The storing part of the check alone: the same messages, in the batches the check stores them in.
void BM_StoreOnly(benchmark::State &state)
{
    QList<MessageStore::Item> items;
    for (int number = 1; number <= Messages; ++number) {
        const QByteArray raw = message(number);
        const FetchedHeader header = FetchedHeader::parse(raw.left(raw.indexOf("\r\n\r\n") + 4));
        items << MessageStore::Item{MessageKey::fetched(header.sendTime, header.title, raw.size(), header.sender), raw, {}};
    }
    for (auto _ : state) {
        FetchFixture f;
        const MessageStore store = f.store();
        QElapsedTimer clock;
        clock.start();
        for (qsizetype first = 0; first < items.size(); first += FetchedMailStorer::BatchSize) {
            for (const MessageStore::Stored &stored : store.storeAll(items.mid(first, FetchedMailStorer::BatchSize))) {
                if (stored.error.isError())
                    state.SkipWithError("a message was not stored");
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["msg/s"] = benchmark::Counter(Messages, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CurlCommandLine(benchmark::State &state)
{
    const QString url = QStringLiteral("pop3://127.0.0.1:%1/[1-%2]").arg(dovecot->port()).arg(Messages);
    for (auto _ : state) {
        QProcess curl;
        curl.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-u"), QStringLiteral("testuser:testpass"), url});
        const bool done = curl.waitForFinished(-1) && curl.exitCode() == 0;
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        curlSeconds = seconds;
        if (!done)
            state.SkipWithError("curl failed");
    }
    state.counters["msg/s"] = Messages / curlSeconds;
}

} // namespace

BENCHMARK(BM_CurlCommandLine)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDerivations)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailCheck)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreOnly)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!TestPeers::isRoot()) {
        std::fprintf(stderr, "bench_mailfetch needs root to run dovecot\n");
        return 1;
    }
    Language::setFolder(QStringLiteral(PROJECT_SOURCE_DIR "/data/language"));
    Language::load(QStringLiteral("English"));
    TestPeers::Dovecot server;
    for (int number = 1; number <= Messages; ++number)
        server.addMessage(message(number));
    if (!server.start()) {
        std::fprintf(stderr, "dovecot did not start:\n%s\n", qPrintable(server.log()));
        return 1;
    }
    dovecot = &server;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fetchSeconds > 0 && curlSeconds > 0) {
        std::printf("mail check / curl command line: %.2f\n", fetchSeconds / curlSeconds);
        std::printf("mail check / (curl command line + key derivations): %.2f\n",
                    fetchSeconds / (curlSeconds + derivationSeconds));
        std::printf("longest pause of the window thread during a check: %lld ms\n",
                    static_cast<long long>(longestPauseMs));
        std::printf("longest the window thread ran between two turns of its event loop: %lld ms\n",
                    static_cast<long long>(longestBusyMs));
    }
    return 0;
}
