#pragma once

#include <QString>

#include <functional>

class Tdm;

// Message boxes captioned with the program's name in the current language.
// Tests replace the boxes with handlers that record what would be shown.

// An information box with an OK button.
void ShowInfo(const QString &text);
// A question box; true when OK is chosen.
[[nodiscard]] bool AskOkCancel(const QString &text);

using InfoHandler = std::function<void(const QString &caption, const QString &text)>;
using AskHandler = std::function<bool(const QString &caption, const QString &text)>;
// Empty handlers bring the real boxes back.
void setMessageHandlers(InfoHandler info, AskHandler ask);

// Shows store failures and refused input to the user in the current language.
void installDataMessages(Tdm *data);
