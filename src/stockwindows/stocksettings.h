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
    // Names unknown to the book are refused.
    bool setValue(const QString &name, const QString &text);
    // A switch: on only when its text is exactly "1"; stored as "1" or "0".
    [[nodiscard]] bool isOn(const QString &name) const { return value(name) == u"1"; }
    bool setOn(const QString &name, bool on) { return setValue(name, on ? QStringLiteral("1") : QStringLiteral("0")); }

    bool operator==(const StockSettings &other) const = default;

    // What steers fees and costs.
    [[nodiscard]] PortfolioSettings portfolio() const;

private:
    QHash<QString, QString> m_values;
};
