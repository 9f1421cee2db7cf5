#pragma once

#include "accountbook/journal.h"

#include <QList>
#include <QString>

class Tdm;

// The period's rows of one kind summed by a chosen field.
namespace Grouping {

// In the order of the grouping list: the date, its month, its year, subject,
// account, maker, person.
enum class Field { Date, Month, Year, Subject, Account, Maker, Person };
inline constexpr int FieldCount = 7;
// A list position outside the list means the subject.
[[nodiscard]] Field fieldAt(int index);

struct Row
{
    QString name;
    qint64 count = 0;
    Money sum;
    // Per cent of the period's sum with two decimals; "" when that sum is 0.
    QString share;

    friend bool operator==(const Row &, const Row &) = default;
};

// The groups in the order of their names; months and years are numbers
// ("5", "2003") read from the "yyyy.mm.dd" text of the date.
[[nodiscard]] QList<Row> rows(const Tdm &data, Journal::Kind kind, const ListRange &range, Field field);

} // namespace Grouping
