/*
 * Keeps the stock window's settings as texts by name, with one fixed table of known names and
 * defaults that load, save, value and setValue all consult. load reads each known name from
 * section 000 of an INI file, and a name missing there gets its default. save writes every known
 * name back. value falls back to the default, setValue refuses names outside the table, and
 * portfolio passes three of the texts to PortfolioSettings.
 */
#include "stocksettings.h"

#include <QSettings>

namespace {

const QString Section = QStringLiteral("000");

// Name and default; a switch's "off" is its own name.
const QList<std::pair<QString, QString>> &defaults()
{
    // A switch is on only as "1", so a default equal to the setting's own name means off. For
    // example, cbMinFee starts off while btnIfAuto starts on.
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("DataSourceType"), QString()},      {QStringLiteral("DataSourcePath"), QString()},
        {QStringLiteral("btnIfAuto"), QStringLiteral("1")}, {QStringLiteral("cbCalcBy100"), QStringLiteral("cbCalcBy100")},
        {QStringLiteral("cbMinFee"), QStringLiteral("cbMinFee")}, {QStringLiteral("AvgCost"), QStringLiteral("AvgCost")},
        {QStringLiteral("chkUseInteli"), QStringLiteral("1")},
        {QStringLiteral("chkFocusPrompt"), QStringLiteral("chkFocusPrompt")},
        {QStringLiteral("chkStockPrompt"), QStringLiteral("chkStockPrompt")},
        {QStringLiteral("CanReStart"), QStringLiteral("CanReStart")}, {QStringLiteral("ReStartSpan"), QStringLiteral("2")},
        {QStringLiteral("PromptBackData"), QStringLiteral("PromptBackData")},
        {QStringLiteral("BackSpan"), QStringLiteral("7")},  {QStringLiteral("TextPath"), QStringLiteral("TextPath")},
        {QStringLiteral("DataPath"), QStringLiteral("DataPath")}, {QStringLiteral("OldJeNum"), QStringLiteral("0.000")},
        {QStringLiteral("IniNeedChg"), QStringLiteral("IniNeedChg")}, {QStringLiteral("LastBackDate"), QString()},
    };
    return list;
}

} // namespace

StockSettings StockSettings::load(const QString &iniPath)
{
    StockSettings settings;
    QSettings file(iniPath, QSettings::IniFormat);
    file.beginGroup(Section);
    for (const auto &[name, fallback] : defaults())
        settings.m_values.insert(name, file.value(name, fallback).toString());
    return settings;
}

void StockSettings::save(const QString &iniPath) const
{
    QSettings file(iniPath, QSettings::IniFormat);
    file.beginGroup(Section);
    // Every known name is written, unchanged defaults included. Names outside the table cannot be
    // in m_values, because setValue refuses them.
    for (const auto &[name, fallback] : defaults())
        file.setValue(name, value(name));
}

QString StockSettings::value(const QString &name) const
{
    if (const auto found = m_values.constFind(name); found != m_values.constEnd())
        return *found;
    for (const auto &[known, fallback] : defaults()) {
        if (known == name)
            return fallback;
    }
    // A name outside the table yields an empty text.
    return {};
}

bool StockSettings::setValue(const QString &name, const QString &text)
{
    for (const auto &[known, fallback] : defaults()) {
        if (known == name) {
            // insert replaces any earlier text for the name.
            m_values.insert(name, text);
            return true;
        }
    }
    return false;
}

PortfolioSettings StockSettings::portfolio() const
{
    return PortfolioSettings::fromTexts(value(QStringLiteral("cbCalcBy100")), value(QStringLiteral("cbMinFee")),
                                        value(QStringLiteral("AvgCost")));
}
