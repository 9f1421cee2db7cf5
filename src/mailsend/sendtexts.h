#pragma once

#include <QString>

// The texts of composing and sending that the language file keeps in its
// section "SendMsg" ("*|*" a line break). User-interface thread only.
[[nodiscard]] QString SendText(QStringView key);
