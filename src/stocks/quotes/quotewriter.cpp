#include "quotewriter.h"

#include "quotetablewrites.h"

#include "storage/tdm.h"
#include "storage/tgntbl.h"

namespace {

// Codes as read are mostly trimmed and in upper case already: then no copy is made.
QString tradedKey(const QString &code)
{
    return code.trimmed().toUpper();
}

} // namespace

QuoteWriter::QuoteWriter(Tdm &data, const QStringList &tradedCodes) : m_data(data)
{
    for (const QString &code : tradedCodes)
        m_traded.insert(tradedKey(code));
}

bool QuoteWriter::priceIsNeedUpdate(QStringView code) const
{
    return isTraded(code.toString());
}

bool QuoteWriter::isTraded(const QString &code) const
{
    return m_traded.contains(tradedKey(code));
}

void QuoteWriter::addTradedCode(const QString &code)
{
    m_traded.insert(tradedKey(code));
}

bool QuoteWriter::mayAddUnknownCodes(bool gatedByDate, const QString &lastStockAddDate, const QString &today)
{
    return !gatedByDate || lastStockAddDate < today;
}

int QuoteWriter::write(const QList<QuoteRow> &rows, bool mayAddUnknown, const std::function<void(int)> &progress)
{
    if (!m_data.Stock->isActive() || !m_data.Stock->checkBrowseMode())
        return 0;
    QuoteTableWrites table(m_data, rows.size());
    int written = 0;
    for (const QuoteRow &row : rows) {
        const QString code = row.code.trimmed();
        const bool traded = isTraded(code);
        // Most records are of codes nobody trades: they need no look-up unless they may be added.
        if (!traded && (!mayAddUnknown || table.holds(code)))
            continue;
        if (!table.write(code, row))
            continue;
        ++written;
        if (progress)
            progress(written);
    }
    return written;
}
