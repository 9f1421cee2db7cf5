#pragma once

#include <QString>

// Chinese words in the help's full-text search. Qt's search index takes a run of
// letters as one word, and Chinese is written without blanks, so a word inside a
// sentence could never be found. The help pages therefore get an invisible
// separator on both sides of every Han character inside a word when they are
// built, and a search looks for such a word as a phrase of its parts.
namespace HanText {

// The separator: a zero-width space, which the index takes for a break between words.
inline constexpr char16_t Separator = u'\u200B';

// The page with a separator wherever a Han character meets another letter or
// digit in its text ("U盘" -> "U|盘", "备份" -> "备|份"); markup is left as it is.
[[nodiscard]] QString separateCharacters(QStringView html);

// What to ask the search engine for the words a person typed: a word with Han
// characters becomes a phrase of its parts as the pages are split ("备份" ->
// "\"备 份\"", "U盘" -> "\"U 盘\""); other words stay as typed. When Han text is
// typed, typed quotation marks are dropped, since the phrases are made here.
[[nodiscard]] QString searchInput(QStringView typed);

} // namespace HanText
