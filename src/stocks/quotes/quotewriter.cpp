#include "quotewriter.h"

#include "storage/tgntbl.h"

namespace {

QVariant moneyValue(Money m) { return QVariant::fromValue(m); }

} // namespace

QuoteWriter::QuoteWriter(TGnTbl &stock, QStringList tradedCodes)
    : m_stock(stock), m_traded(std::move(tradedCodes))
{
}

bool QuoteWriter::priceIsNeedUpdate(QStringView code) const
{
    return m_traded.contains(code.trimmed().toString(), Qt::CaseInsensitive);
}

void QuoteWriter::addTradedCode(const QString &code)
{
    if (!priceIsNeedUpdate(code))
        m_traded.append(code.trimmed());
}

bool QuoteWriter::mayAddUnknownCodes(bool gatedByDate, const QString &lastStockAddDate, const QString &today)
{
    return !gatedByDate || lastStockAddDate < today;
}

int QuoteWriter::write(const QList<QuoteRow> &rows, bool mayAddUnknown, const std::function<void(int)> &progress)
{
    int written = 0;
    for (const QuoteRow &row : rows) {
        const QString code = row.code.trimmed();
        const bool traded = priceIsNeedUpdate(code);
        // Most records are of codes nobody trades: they need no look-up unless they may be added.
        if (!traded && !mayAddUnknown)
            continue;
        const bool located = m_stock.locate(QStringLiteral("code"), code)
            && m_stock.value(u"code").toString().trimmed() == code;
        if (!traded && located)
            continue;
        if (!writeRow(row, located))
            continue;
        ++written;
        if (progress)
            progress(written);
    }
    return written;
}

bool QuoteWriter::writeRow(const QuoteRow &row, bool located)
{
    const bool started = located ? m_stock.edit() : m_stock.append() && m_stock.setValue(u"code", row.code.trimmed());
    if (!started)
        return false;
    bool ok = m_stock.setValue(u"close", moneyValue(row.close));
    if (row.name)
        ok = ok && m_stock.setValue(u"name", *row.name);
    const std::pair<QStringView, std::optional<Money>> prices[] = {
        {u"Last", row.last}, {u"Open", row.open}, {u"High", row.high}, {u"Low", row.low}};
    for (const auto &[field, value] : prices)
        if (value)
            ok = ok && m_stock.setValue(field, moneyValue(*value));
    const std::pair<QStringView, std::optional<double>> amounts[] = {{u"EndQty", row.endQty}, {u"EndMny", row.endMny}};
    for (const auto &[field, value] : amounts) {
        const std::optional<Money> m = value ? Money::fromDouble(*value) : std::nullopt;
        if (m)
            ok = ok && m_stock.setValue(field, moneyValue(*m));
    }
    if (ok && m_stock.post())
        return true;
    m_stock.cancel();
    return false;
}
