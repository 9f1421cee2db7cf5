/*
 * Turns stored messages into searchable text on a worker thread. `run` collects the jobs' keys and
 * lets the MessageStore load each message; `textOf` converts it to text. Each (MailID, text) pair
 * joins a batch that is emitted together with progress counts. After `requestStop`, the load
 * callback returns false and loading stops.
 */
#include "mailtextindexer.h"

#include "bodytext.h"
#include "mailparts.h"

#include "storage/gbtext.h"

#include <QRegularExpression>

MailTextIndexer::MailTextIndexer(QList<Job> jobs, MessageStore store, QObject *parent)
    : QThread(parent)
    , m_jobs(std::move(jobs))
    , m_store(std::move(store))
{
}

QString MailTextIndexer::textOf(const QByteArray &stored, bool outgoing)
{
    // Composed bodies are stored as GB18030 text rather than as MIME, so they are only decoded.
    if (outgoing)
        return GbText::decode(stored);
    const MailParts parts = MailParts::fromRawMessage(stored);
    QString text = parts.parsed ? parts.body : DecodeBodyText(stored, QByteArrayView());
    // Text counts as HTML when the body's type says so or when "<html" appears within its first
    // 512 characters; any other text is returned as it is.
    if (!parts.mimeType.contains("html") && !text.left(512).contains(QStringLiteral("<html"), Qt::CaseInsensitive))
        return text;
    static const QRegularExpression hidden(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Scripts and styles are removed together with their contents before tags become spaces.
    // "&amp;" is replaced last, so "&amp;lt;" ends as "&lt;" and not as "<".
    text.remove(hidden);
    text.replace(tag, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

void MailTextIndexer::run()
{
    QList<MessageKey> keys;
    for (const Job &job : std::as_const(m_jobs))
        keys << job.key;
    QList<QPair<qint64, QString>> batch;
    const int total = int(m_jobs.size());
    int done = 0;
    // A message without stored text is indexed as empty, so it is not read again.
    m_store.loadAll(keys, [&](qsizetype i, const QByteArray &stored) {
        // `i` indexes `m_jobs` because `keys` was built from the jobs in the same order.
        batch.append({m_jobs[i].mailId, stored.isEmpty() ? QString() : textOf(stored, m_jobs[i].key.outgoing)});
        // With a total of 450, batches are emitted at 200, 400 and 450 done.
        if (++done == total || batch.size() >= Batch) {
            emit indexed(batch, done, total);
            batch.clear();
        }
        return !m_stop;
    });
}
