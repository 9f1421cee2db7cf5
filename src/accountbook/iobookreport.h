#pragma once

#include "accountbook/journal.h"
#include "report/listreport.h"

// The account book's period reports. Captions and titles are the texts of the
// current language file, so the report takes the layout of the interface.
namespace IoBookReport {

// The journal rows of the kind in the period, with the period's totals.
[[nodiscard]] ListReport::Spec journal(Journal::Kind kind, const ListRange &range, const Journal::Totals &totals);
// The deposits with their totals; the password is never printed.
[[nodiscard]] ListReport::Spec deposits(const Journal::Totals &totals);

} // namespace IoBookReport
