#pragma once

#include "storage/fielddef.h"

#include <QStringList>

class TDataSet;

// The fields of the contact table as a field list describes them.
struct ContactFields
{
    QList<FieldDef> fields;
    QStringList skipped; // one line per row that gives no field, saying why
};

// One field per usable row of the list, walked from its first row to its last
// in its current order, named by the row's `Name`: a date, a string of `len`
// bytes, a memo or a boolean by the row's type word. A row gives no field when
// its type word names no kind, its name is not a plain identifier (letters,
// digits, "_"), an earlier row already named the field (letter case aside), or
// a string row has no positive length.
[[nodiscard]] ContactFields contactFieldsFromList(const TDataSet &list);
