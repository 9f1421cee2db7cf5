#pragma once

#include <QString>

#include <functional>

class QIcon;
class QMenu;
class Tdm;

// One item per language file other than "Default.ini", captioned with the file
// name less ".ini" and hinted with the whole name, the current language marked; the Chinese one ("中国" in
// its name) and the English one get their icons. Choosing an item calls `choose` with its caption.
void BuildLanguagesMenu(QMenu *menu, const QIcon &chinaIcon, const QIcon &englishIcon,
                        const std::function<void(const QString &)> &choose);

// Applies the current language to the data, to Qt's own texts and to every window that exists.
void applyLanguage(Tdm &data);

// Makes `name` the language of the interface, keeps it in the "language"
// setting and applies it.
void selectLanguage(Tdm &data, const QString &name);
