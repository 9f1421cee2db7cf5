#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QuoteWriter;
class TGnTbl;

// The refresh of the quote table from the chosen quote program, by the user or every
// 30 seconds, followed by the holdings rebuild. One refresh at a time.
class QuoteRefresher : public QObject
{
    Q_OBJECT
public:
    struct Source
    {
        QString type;       // the chosen program's name
        QString path;       // its folder
        QString autoRefresh; // "1": refresh every 30 seconds
    };
    // What the stock window supplies.
    struct Hooks
    {
        std::function<Source()> source;
        std::function<bool()> mayRefresh;  // an account or group selected, no entry open or edited
        std::function<bool()> tablesBusy;  // a portfolio table is being edited, or modify mode is on
        std::function<void(const QString &)> status;
        std::function<void()> rebuildHoldings;
        std::function<QDate()> today;
    };
    static constexpr int IntervalMs = 30000;

    QuoteRefresher(TGnTbl &stock, QuoteWriter &writer, Hooks hooks, QObject *parent = nullptr);

    // One refresh; `byTimer` keeps a missing-files message on screen.
    void refresh(bool byTimer = false);
    // The periodic refresh.
    void tick();
    // Another program was chosen: the next refresh reads again.
    void sourceChanged(const QDateTime &now);

    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] bool isTimerActive() const { return m_timer.isActive(); }
    [[nodiscard]] QString shFiletime() const { return m_shFiletime; }
    [[nodiscard]] QString lastStockAddDate() const { return m_lastStockAddDate; }

private:
    // Reads and writes; returns whether a record was counted.
    bool readAndWrite(const Source &source, const QString &today);

    TGnTbl &m_stock;
    QuoteWriter &m_writer;
    Hooks m_hooks;
    QTimer m_timer;
    bool m_refreshing = false;
    QString m_shFiletime = QStringLiteral("0");
    QString m_lastStockAddDate = QStringLiteral("2000.01.01");
};
