#pragma once

#include "contactfilter.h"

#include <QStringList>

class Tdm;

// Relations (`relate`) and sub-groups (`group`) of the contacts, and the
// filters of the grouping bar. Every query reads all contacts, whatever the
// table's filter.
namespace ContactGroups {

// The trimmed relations, the one with the most contacts first; contacts
// without a relation give "".
[[nodiscard]] QStringList relationsByCount(const Tdm &data);

// The contacts whose trimmed `field` begins with `value`; with `value` ""
// those whose field is empty. Leading blanks of stored values are ignored.
[[nodiscard]] ContactFilter prefixFilter(const QString &field, const QString &value);

// The sorted distinct non-empty sub-groups of the contacts of a relation.
[[nodiscard]] QStringList subGroups(const Tdm &data, const QString &relation);
// The contacts of a relation's sub-group.
[[nodiscard]] ContactFilter subGroupFilter(const QString &relation, const QString &group);

// The sorted distinct non-empty values of a field; none when the table lacks it.
[[nodiscard]] QStringList distinctValues(const Tdm &data, const QString &field);

} // namespace ContactGroups
