#pragma once

#include <QStringList>

class Tdm;

// The drop-down lists of the journal grids, read once when the window opens:
// subjects and accounts from the user's categories (`IoItem`), earlier makers,
// persons and remarks from `Prof`.
struct PickLists
{
    // The most remarks offered, the most frequent first.
    static constexpr int MaxRemarks = 19;

    QStringList incomeSubjects;
    QStringList expenseSubjects;
    QStringList accounts;
    QStringList makers;
    QStringList persons;
    QStringList remarks;

    // Opens `IoItem` for the reading and closes it again unless it was open
    // before. The category names are
    // found by the language texts "income", "expense", "CashStr" and "CardStr".
    [[nodiscard]] static PickLists read(Tdm &data);
};
