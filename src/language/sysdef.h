#pragma once

#include <QString>

// Program-wide settings, one record each in the settings table of the
// program-wide archive; names are kept in lower case.

// The stored value, also when it is empty; `fallback` when there is none.
[[nodiscard]] QString GetSysDef(const QString &name, const QString &fallback = {});
// Stores the value and saves the table.
bool SetSysDef(const QString &name, const QString &value);
