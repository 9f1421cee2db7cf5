#pragma once

#include <QString>
#include <QVariantList>

// A condition over the contact table with `?` for its bound values, as the
// table's filter takes it. An empty condition filters nothing.
struct ContactFilter
{
    QString condition;
    QVariantList binds;

    [[nodiscard]] bool isEmpty() const { return condition.isEmpty(); }
};

class TGnTbl;

// Puts the filter on the table and switches it on; an empty one switches it off.
void applyFilter(TGnTbl &contacts, const ContactFilter &filter);
