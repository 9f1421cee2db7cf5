// Queuing and sending 500 messages of 20 KB to aiosmtpd on loopback: the
// outbox (stored bodies and rows), the workers and SMTP over libcurl, next to
// the curl command line sending the same messages over one connection.
//
//   nice -n 19 bench_mailsend [benchmark flags]

#include "../../tests/mailsend/sendfixture.h"
#include "testpeers.h"

#include "mailsend/outgoingmail.h"
#include "storage/gbtext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace {

// Sent messages are checked against this count on the server.
constexpr int Messages = 500;
constexpr int BodyBytes = 20 * 1024;
const QString Box = QStringLiteral("wang@example.com");

// Set in main before any benchmark runs.
TestPeers::SmtpServer *server = nullptr;
// The last iteration's times, used for the counters and the ratios printed at the end.
double queueSeconds = 0;
double sendSeconds = 0;
double curlSeconds = 0;

// A body of 20 KB in the list's measure, half Chinese.
QString body(int number)
{
    // The number is padded to four digits so each line has the same length.
    const QString line = QStringLiteral("第%1封邮件，这是一行中文正文。 plain text follows here.\n").arg(number, 4, 10, QChar(u'0'));
    const int lineBytes = GbText::byteLength(line);
    QString text;
    // Adds lines while the total stays within 20 KB: with 60-byte lines that is 341 lines, 20,460
    // bytes.
    for (int bytes = lineBytes; bytes <= BodyBytes; bytes += lineBytes)
        text += line;
    return text;
}

void BM_QueueAndSend(benchmark::State &state)
{
    // Built before the loop, so generating bodies is not timed.
    QStringList bodies;
    for (int number = 1; number <= Messages; ++number)
        bodies << body(number);
    for (auto _ : state) {
        SendFixture f;
        f.addServer(QStringLiteral("example.com"), server->port(), 0, false);
        f.addMailbox(1, Box, QStringLiteral("wang"), QStringLiteral("pw"));
        // The server keeps every message it has received, so only the growth is compared.
        const int before = int(server->received().size());
        QElapsedTimer clock;
        clock.start();
        for (int number = 1; number <= Messages; ++number) {
            // Each queue call is expected to return 1.
            if (f.queue(Box, QStringLiteral("li@example.org"), QStringLiteral("周报 %1").arg(number), bodies[number - 1]) != 1)
                state.SkipWithError("a message was not queued");
        }
        // Split point between queuing and sending.
        const qint64 queued = clock.nsecsElapsed();
        const QStringList failures = f.send();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        queueSeconds = double(queued) / 1e9;
        // Sending time is what remains after queuing.
        sendSeconds = seconds - queueSeconds;
        if (!failures.isEmpty() || server->received().size() != before + Messages)
            state.SkipWithError("not every message was sent");
    }
    state.counters["msg/s"] = Messages / (queueSeconds + sendSeconds);
    state.counters["send msg/s"] = Messages / sendSeconds;
}

// Writes each built message to its own file and names all of them in one curl config, so one curl
// process sends all 500 messages.
void BM_CurlCommandLine(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray config;
    for (int number = 1; number <= Messages; ++number) {
        // Built by the same OutgoingMail as the outbox, so both send the same bytes.
        const OutgoingMail mail{Box, {}, QStringLiteral("li@example.org"), QStringLiteral("周报 %1").arg(number),
                                body(number), QDateTime::currentDateTime(), {}, {}, {}};
        const QString path = dir.filePath(QStringLiteral("%1.eml").arg(number));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(mail.build()) < 0)
            state.SkipWithError("the messages could not be written");
        // Each message adds a url and upload-file pair to the config.
        config += "url = \"smtp://127.0.0.1:" + QByteArray::number(server->port()) + "/\"\nupload-file = \""
                  + path.toUtf8() + "\"\n";
    }
    const QString configFile = dir.filePath(QStringLiteral("curl.config"));
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) < 0)
        state.SkipWithError("the curl configuration could not be written");
    // Closed so the whole config is on disk before curl reads it.
    file.close();
    for (auto _ : state) {
        const int before = int(server->received().size());
        QProcess curl;
        curl.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--mail-from"), Box,
                                            QStringLiteral("--mail-rcpt"), QStringLiteral("li@example.org"),
                                            QStringLiteral("-K"), configFile});
        // Waits without a time limit; a nonzero exit code counts as failure.
        const bool done = curl.waitForFinished(-1) && curl.exitCode() == 0;
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        curlSeconds = seconds;
        if (!done || server->received().size() != before + Messages)
            state.SkipWithError("curl did not send every message");
    }
    state.counters["msg/s"] = Messages / curlSeconds;
}

} // namespace

// Runs in registration order, so curl runs first; both use three hand-timed iterations.
BENCHMARK(BM_CurlCommandLine)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAndSend)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TestPeers::SmtpServer smtp;
    if (!smtp.start()) {
        std::fprintf(stderr, "aiosmtpd did not start:\n%s\n", qPrintable(smtp.output()));
        return 1;
    }
    server = &smtp;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ratios are printed only when both benchmarks ran: 2.0 s to queue and send against 1.0 s for
    // curl prints 2.00.
    if (queueSeconds + sendSeconds > 0 && curlSeconds > 0)
        std::printf("queue and send / curl command line: %.2f (sending alone: %.2f)\n",
                    (queueSeconds + sendSeconds) / curlSeconds, sendSeconds / curlSeconds);
    return 0;
}
