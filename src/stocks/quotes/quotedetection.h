#pragma once

#include <QString>
#include <QStringList>

// Finding an installed quote program on this machine's roots.
namespace QuoteDetection {

// The roots searched, in order: the Wine prefix's drive links c: to z: that lead to a
// folder, then the roots the user configured.
[[nodiscard]] QStringList roots(const QString &winePrefix, const QStringList &configured);
// The Wine prefix in use: $WINEPREFIX, else ~/.wine.
[[nodiscard]] QString defaultWinePrefix();
// "program name@folder" of the installation whose probe file was written last (ties
// keep the first found in root, program and folder order), or "@" when none is found.
[[nodiscard]] QString findStockDataDir(const QStringList &roots);
// The same over the roots of the Wine prefix in use.
[[nodiscard]] QString findOnThisMachine();
// Where each program, in table order, is installed by default: its folder on the Wine
// prefix's drive C.
[[nodiscard]] QStringList defaultFolders(const QString &winePrefix);

} // namespace QuoteDetection
