#pragma once

#include "report/listreport.h"

// The printed address book: relation, name, sex, home telephone, mobile,
// e-mail and office telephone of every listed contact, in the layout of a language.
namespace ContactReport {

enum class Language { Chinese, English };

[[nodiscard]] ListReport::Spec layout(Language language);

} // namespace ContactReport
