#pragma once

#include <QStringList>

class Tdm;

// The codes that occur in any trade row: the quote refresh always updates them.
[[nodiscard]] QStringList tradedCodes(const Tdm &data);
