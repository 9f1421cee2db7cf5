#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Tdm;

// Opening, seeding and closing the tables of the portfolio book.
namespace PortfolioTables {

// Opens the portfolio tables, keeps the fee schedule in effective-date order,
// gives a user without accounts one account named after the user (number 1),
// and a user with two or more accounts and no group the group "汇总". Returns
// the names of the account list, accounts first, then groups; nothing when a
// table could not be read, and then nothing is seeded. Bonus rows stored under
// another language's word are given "红股", so their cost never depends on the
// interface language.
[[nodiscard]] std::optional<QStringList> HandleStkAct(Tdm &data, const QString &userName);

// Saves the tables the stock window changes; false when one could not be saved.
bool saveOnClose(Tdm &data);

} // namespace PortfolioTables
