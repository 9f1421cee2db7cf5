#pragma once

#include <QString>

// Login passwords are kept as salted, deliberately slow hashes of the
// lower-cased password (passwords are case-insensitive). An empty password is
// kept as the empty text: it means "no password".
namespace PasswordHash {

[[nodiscard]] QString make(const QString &password);
// Whether `typed` is the password kept as `stored`. An empty `stored` accepts anything.
[[nodiscard]] bool matches(const QString &typed, const QString &stored);

} // namespace PasswordHash
