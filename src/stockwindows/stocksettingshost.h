#pragma once

#include "stocksettings.h"

#include <QString>

// What the options window asks of the open stock window: its settings, which it takes
// back at once, and the search for an installed quote program.
class StockSettingsHost
{
public:
    virtual ~StockSettingsHost() = default;

    [[nodiscard]] virtual StockSettings stockSettings() const = 0;
    // Kept, stored, and applied to the holdings shown.
    virtual void setStockSettings(const StockSettings &settings) = 0;
    // "program name@folder" of the installation written last, "@" when none.
    [[nodiscard]] virtual QString findQuoteSource() const = 0;
    // Another program was chosen: the next refresh reads its files whatever their time.
    virtual void quoteSourceChanged() = 0;
};
