#pragma once

#include "stocks/portfoliosettings.h"

#include <QHash>
#include <QString>

// The portfolio book's settings as the stock window keeps them: texts under
// their names in section "000" of the window-state file, each with its default.
class StockSettings
{
public:
    // Reads the stored texts; a setting never stored has its default.
    [[nodiscard]] static StockSettings load(const QString &iniPath);
    void save(const QString &iniPath) const;

    [[nodiscard]] QString value(const QString &name) const;

    // What steers fees and costs.
    [[nodiscard]] PortfolioSettings portfolio() const;

private:
    QHash<QString, QString> m_values;
};
