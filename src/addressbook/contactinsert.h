#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class ContactFieldList;
class Tdm;

// Why an import took nothing: the line of the file (from 1) where the refused
// value stands, the field and the value; or, without a line, the reason.
struct ContactImportError
{
    int line = 0;
    QString field; // name of the contact field
    QString value;
    QString detail;

    // What the person is told, in the current language, the field named by its caption.
    [[nodiscard]] QString message(const ContactFieldList &fields) const;
};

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
