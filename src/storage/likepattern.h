#pragma once

#include <QString>
#include <QStringView>

// Patterns for `LIKE ? ESCAPE '\'` that take the user's "%", "_" and "\" literally.
namespace LikePattern {

[[nodiscard]] QString literal(QStringView text);
// "%text%": the text anywhere.
[[nodiscard]] QString containing(QStringView text);
// "text%": the text at the start.
[[nodiscard]] QString startingWith(QStringView text);

} // namespace LikePattern
