/*
 * Runs a quote refresh. It guards against re-entry, asks the hooks for the chosen program, reads
 * through fetchQuotes against the last file time, writes the rows through QuoteWriter with a
 * running status count, then restarts the timer and rebuilds holdings. `m_shFiletime` carries the
 * last file time from one read to the next. `sourceChanged` overwrites it with the current time so
 * the next read differs. `m_lastStockAddDate` limits date-gated readers to adding unknown codes
 * once a day.
 */
#include "quoterefresher.h"

#include "language/language.h"
#include "quotefetch.h"
#include "quotefiletime.h"
#include "quotewriter.h"
#include "storage/tgntbl.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Pending events run this often while records are written: the window stays
// responsive without being redrawn for every record.
constexpr qint64 EventsEveryMs = 50;

} // namespace

QuoteRefresher::QuoteRefresher(TGnTbl &stock, QuoteWriter &writer, Hooks hooks, QObject *parent)
    : QObject(parent), m_stock(stock), m_writer(writer), m_hooks(std::move(hooks))
{
    // The timer is only configured here; it first starts at the end of a refresh.
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &QuoteRefresher::tick);
}

void QuoteRefresher::sourceChanged(const QDateTime &now)
{
    m_shFiletime = QuoteFileTime::formatted(now);
}

void QuoteRefresher::refresh(bool byTimer)
{
    // `processEvents` below can deliver a click or a tick that calls refresh again, so the flag is
    // set before any event is processed.
    if (m_refreshing || !m_hooks.mayRefresh())
        return;
    m_refreshing = true;
    m_stock.setIndexFieldNames(QStringLiteral("code"));
    QCoreApplication::processEvents();
    const Source source = m_hooks.source();
    bool counted = false;
    if (source.type.trimmed().isEmpty())
        m_hooks.status(LangStr(u"QuoteSourceNotSet"));
    else
        counted = readAndWrite(source, m_hooks.today().toString(QStringLiteral("yyyy.MM.dd")));
    // A timer refresh that wrote nothing leaves the current status, for example the missing-files
    // message, on screen.
    if (!byTimer || counted)
        m_hooks.status(QString());
    m_refreshing = false;
    m_timer.start();
    m_hooks.rebuildHoldings();
}

bool QuoteRefresher::readAndWrite(const Source &source, const QString &today)
{
    const QuoteFetch fetch = fetchQuotes(source.type, source.path, m_shFiletime, m_hooks.today());
    // The new time is kept even when the read is not used, so an unchanged file is not read again.
    if (!fetch.fileTime.isEmpty())
        m_shFiletime = fetch.fileTime;
    if (fetch.status == QuoteFetch::Status::Missing)
        m_hooks.status(LangStr(u"QuoteFilesMissing"));
    if (fetch.status != QuoteFetch::Status::Read)
        return false;
    const bool mayAdd = QuoteWriter::mayAddUnknownCodes(fetch.gatedByDate, m_lastStockAddDate, today);
    const QString prefix = LangStr(fetch.progressKey);
    QElapsedTimer sinceEvents;
    const int written = m_writer.write(fetch.result.rows, mayAdd, [&](int count) {
        m_hooks.status(prefix + QString::number(count));
        // On the first record the timer is not yet valid, so events run at once.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= EventsEveryMs) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
    });
    if (fetch.setsLastStockAddDate)
        m_lastStockAddDate = today;
    return written > 0;
}

void QuoteRefresher::tick()
{
    if (m_hooks.tablesBusy() || m_hooks.source().autoRefresh != u"1")
        return;
    // Stopping the timer keeps ticks from piling up while a long refresh runs. Starting it again
    // restarts the full interval.
    m_timer.stop();
    refresh(true);
    m_timer.start();
}
