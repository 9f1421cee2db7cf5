#pragma once

#include <QStringList>

class LanguageFile;
class QWidget;

// Gives a window the texts of the current language file (loading the language of
// the "language" setting first when no file is loaded). The window's section is
// its objectName: "C" is its title; for each named component, "name.C" its
// caption, "name.H" its hint, "name.c" the label of an edit box (the QLabel
// whose buddy it is), "name.items[i]" item i of a combo box or radio group,
// "name.lines[i]" line i of a text box, and "field.c" the title of a grid
// column showing that field. Components named "out..." keep their texts; only
// items and lines that exist change; a missing or empty key changes nothing.
void LocalizeForm(QWidget *window);
// A component whose caption holds data of the program (a path, a name) rather
// than a text for people carries this property set to true: it keeps its text.
inline constexpr char HoldsDataProperty[] = "holdsData";
void applyLanguageFile(QWidget *window, const LanguageFile &file);

// Every window that exists, hidden ones and MDI children included, in the current language.
void localizeAllWindows();

// Texts a window shows in the wrong script for the language file it was built
// under: under a file whose window section is free of Chinese, any Chinese in its
// title, menus, buttons, labels, group titles, tabs or list items; under a Chinese
// file, a caption the file gives in Chinese that the window shows without any.
// Components that hold data of the program are left out. Empty when all is well.
[[nodiscard]] QStringList wrongScriptTexts(QWidget *window, const LanguageFile &file);

// The keys a window needs that the file lacks: its "C" and the "name.C" of each
// named component that shows a caption. Empty when the window is fully covered.
[[nodiscard]] QStringList missingLanguageKeys(QWidget *window, const LanguageFile &file);
