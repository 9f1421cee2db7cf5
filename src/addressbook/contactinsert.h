#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class Tdm;

// Values for some fields of one new contact: field positions in the contact
// table and the stored values.
struct ContactValues
{
    QList<int> columns;
    QVariantList values;

    void set(int column, const QVariant &stored);
    [[nodiscard]] bool has(int column) const { return columns.contains(column); }
};

namespace ContactInsert {

// Appends every contact or none. A contact whose name is given gets the
// initials of it unless they are given too. False with the reason in `error`.
[[nodiscard]] bool appendAll(Tdm &data, QList<ContactValues> rows, QString *error);

} // namespace ContactInsert
