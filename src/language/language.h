#pragma once

#include "languagefile.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class Tdm;

// The current language of the interface and its texts. User-interface thread only.

// The name of the current language: its file name without ".ini" ("English").
[[nodiscard]] QString CurLanguage();
void setCurLanguage(const QString &name);

// The text of a key of section "Misc" in the current language file, loading the
// file of CurLanguage() first when none is loaded. "*|*" marks a line break.
// A missing key or file gives "".
[[nodiscard]] QString LangStr(QStringView key);

// The names, with extension, of the language files in the language folder.
[[nodiscard]] QStringList ListLanguageFiles();
// The language the system is set to: the Chinese file's name for a Chinese
// locale, "English" for any other.
[[nodiscard]] QString WindowsLanguageName(const QLocale &locale = QLocale::system());

namespace Language {

// Where the language files are: set explicitly, else "language" beside the
// program, else the installed share folder.
[[nodiscard]] QString folder();
void setFolder(const QString &folder);

// Makes `name` + ".ini" the current file, or "English.ini" when that does not
// exist; false when neither can be read (every text is then empty).
bool load(const QString &name);
[[nodiscard]] bool isLoaded();
[[nodiscard]] const LanguageFile &current();
// A section's value in the current file ("" when absent).
[[nodiscard]] QString text(QStringView section, QStringView key);

// The system's test for a Chinese interface: the language name contains "中文".
[[nodiscard]] bool isChinese(const QString &languageName = CurLanguage());

// Applies "*|*" line breaks as LangStr does.
[[nodiscard]] QString withLineBreaks(const QString &value);

// What a language switch does to the data: the language-dependent tables take
// the current language's entries, and a user who has no contact field list yet
// receives a copy of the default one. Loads the current language file first.
void applyToData(Tdm &data);

} // namespace Language
