#pragma once

#include "quoterow.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Tdm;

// Writes quote rows into the quote table: traded codes are always updated, codes the
// table does not hold are added when allowed, other known codes are left alone.
class QuoteWriter
{
public:
    // `tradedCodes`: the codes that occur in any trade row.
    QuoteWriter(Tdm &data, const QStringList &tradedCodes);

    // Whether the trimmed code is traded (compared ignoring case).
    [[nodiscard]] bool priceIsNeedUpdate(QStringView code) const;
    // A buy introduced a new code.
    void addTradedCode(const QString &code);

    // Readers gated by date may add unknown codes only when the last read that was
    // allowed to add is earlier than today (both "yyyy.mm.dd" texts).
    [[nodiscard]] static bool mayAddUnknownCodes(bool gatedByDate, const QString &lastStockAddDate,
                                                 const QString &today);

    // Writes the rows that pass; `progress` hears the count after each written row.
    // Returns how many were written.
    int write(const QList<QuoteRow> &rows, bool mayAddUnknown, const std::function<void(int)> &progress = {});

private:
    [[nodiscard]] bool isTraded(const QString &code) const;

    Tdm &m_data;
    QSet<QString> m_traded; // trimmed, upper case
};
