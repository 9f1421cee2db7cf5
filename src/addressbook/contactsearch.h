#pragma once

#include "contactfilter.h"

class Tdm;

// The two searches of the address book. Typed text is bound, never part of the
// SQL, and "%", "_" and "\" in it match themselves.
namespace ContactSearch {


// The pattern of the free-text search: blanks dropped, "%" before the text, after
// every letter or Chinese character and at the end; a run of digits stays whole,
// so "li 13" gives "%l%i%13%".
[[nodiscard]] QString freeTextPattern(QStringView text);

// Both searches look at all contacts, whatever the table's filter, and give
// the contacts found as a filter on their rows; empty when nobody matches or
// the text is blank.

// The contacts whose name, company, department, nickname, e-mail, telephones,
// streets, provinces or cities match the free-text pattern; only the fields the
// table has take part.
[[nodiscard]] ContactFilter freeText(const Tdm &data, QStringView text);

// The contacts whose initials (`ShortName`, which the address book keeps with
// the name, see ContactCard::initialsOf) begin with `text`, letter case and
// blanks aside.
[[nodiscard]] ContactFilter pinyin(const Tdm &data, QStringView text);

} // namespace ContactSearch
