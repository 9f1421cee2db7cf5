/*
 * Reads tab-separated trade text into TradeEntry rows and replaces an account's trades with them.
 * parse skips four header lines and any blank line, and stops at the first line that does not
 * read, reporting its number and text. replaceTrades saves pending table edits, deletes the
 * account's rows by SQL, reloads the table, appends each row and saves again, stopping at the
 * first failure.
 */
#include "tradeimport.h"

#include "stocks/stockkinds.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QRegularExpression>

#include <optional>

namespace {

// These leading lines are skipped without being read.
constexpr int HeaderLines = 4;

// A number of the line; an empty field is 0.
std::optional<Money> number(const QStringList &fields, int index)
{
    // A field past the end of the line also reads as 0, since value() gives an empty string for a
    // missing index.
    const QString text = fields.value(index).trimmed();
    return text.isEmpty() ? Money() : Money::fromString(text);
}

std::optional<qint64> count(const QStringList &fields, int index)
{
    const std::optional<Money> value = number(fields, index);
    // Counts must be whole: "100" gives 100, while "100.5" leaves a remainder against Money::Scale
    // and rejects the line.
    if (!value || value->raw() % Money::Scale != 0)
        return std::nullopt;
    return value->raw() / Money::Scale;
}

std::optional<TradeEntry> parseLine(QString line, int actNo)
{
    // Thousands separators and percent signs are removed from the whole line before splitting,
    // including from codes and names.
    line.remove(u',').remove(u'%');
    const QStringList fields = line.split(u'\t');
    TradeEntry entry;
    entry.actNo = actNo;
    entry.stdName = StockKinds::DefaultStd.toString();
    entry.tranType = fields.value(0).trimmed();
    entry.date = Dates::dateFromText(fields.value(1).trimmed());
    entry.code = fields.value(2).trimmed();
    entry.name = fields.value(3).trimmed();
    const auto price = number(fields, 4);
    const auto dVol = count(fields, 5);
    const auto cVol = count(fields, 6);
    const auto fee = number(fields, 7);
    const auto amount = number(fields, 8);
    const auto avgPrice = number(fields, 9);
    const auto feeRate = number(fields, 10);
    const auto profit = number(fields, 11);
    // The profit rate is the rest of the line; it is never stored, but must read.
    const auto rate = number(QStringList{fields.mid(12).join(u'\t')}, 0);
    if (entry.tranType.isEmpty() || !entry.date.isValid() || !price || !dVol || !cVol || !fee || !amount || !avgPrice
        || !feeRate || !profit || !rate)
        return std::nullopt;
    entry.price = *price;
    entry.dVol = *dVol;
    entry.cVol = *cVol;
    entry.fee = *fee;
    (entry.dVol < 1 ? entry.dNum : entry.cNum) = *amount;
    entry.avgPrice = *avgPrice;
    entry.baseFeeRate = *feeRate;
    entry.ioSum = *profit;
    return entry;
}

} // namespace

namespace TradeImport {

Parsed parse(const QString &text, int actNo)
{
    Parsed parsed;
    // Each of the three line endings splits lines, so mixed endings still work.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = HeaderLines; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const std::optional<TradeEntry> entry = parseLine(lines[i], actNo);
        if (!entry) {
            // The reported number is 1-based and counts the header lines, so it matches the line
            // in the text.
            parsed.badLine = i + 1;
            parsed.badText = lines[i];
            return parsed;
        }
        // The rows read before a bad line stay in parsed.rows even when badLine is set.
        parsed.rows << *entry;
    }
    return parsed;
}

bool replaceTrades(Tdm &data, int actNo, const QList<TradeEntry> &rows)
{
    TGnTbl &trans = *data.StkTrans;
    // Pending edits are written first, so the SQL delete and the refresh that follows lose nothing
    // unsaved.
    if (!trans.Save())
        return false;
    SqlStmt remove(data.handle(), QStringLiteral("DELETE FROM %1 WHERE ActNo = ?").arg(trans.sqlName()));
    remove.bindAll({actNo});
    if (!remove.exec())
        return false;
    trans.refresh();
    for (const TradeEntry &row : rows) {
        // A failed append returns false at once, without the final Save.
        if (!EntryWriter::appendTrade(trans, row))
            return false;
    }
    return trans.Save();
}

} // namespace TradeImport
