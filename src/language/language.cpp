/*
 * Keeps the interface language: its name, the folder of language files and the loaded LanguageFile
 * all live in one function-local State that is created on first use. LangStr loads the file for
 * the current name lazily and reads section "Misc", while load() falls back to English.ini.
 * applyToData points the data module's language-dependent tables at the current language and seeds
 * a user's contact field table from the defaults.
 */
#include "language.h"

#include "storage/tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

struct State
{
    QString curLanguage = QStringLiteral("English");
    QString folder;
    LanguageFile file;
};

State &state()
{
    // The State is created on the first call, so its defaults hold before anything is set.
    static State current;
    return current;
}

const QString LineBreakMarker = QStringLiteral("*|*");
const QString EnglishFile = QStringLiteral("English.ini");

} // namespace

QString CurLanguage()
{
    return state().curLanguage;
}

void setCurLanguage(const QString &name)
{
    state().curLanguage = name;
}

QString LangStr(QStringView key)
{
    if (!Language::isLoaded())
        Language::load(CurLanguage());
    return Language::withLineBreaks(Language::text(u"Misc", key));
}

QStringList ListLanguageFiles()
{
    return QDir(Language::folder())
        .entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable, QDir::Unsorted);
}

QString WindowsLanguageName(const QLocale &locale)
{
    // Only a Chinese locale looks at the files. The first file whose name passes isChinese wins,
    // in the unsorted order in which the folder lists them.
    if (locale.language() == QLocale::Chinese) {
        for (const QString &file : ListLanguageFiles()) {
            if (Language::isChinese(file))
                return QFileInfo(file).completeBaseName();
        }
    }
    return QStringLiteral("English");
}

namespace Language {

QString folder()
{
    if (!state().folder.isEmpty())
        return state().folder;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/language");
    // The folder beside the program wins over the installed share folder; the share path is
    // returned without checking that it exists.
    if (QFileInfo(beside).isDir())
        return beside;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orlipane/language");
}

void setFolder(const QString &folder)
{
    state().folder = folder;
}

bool load(const QString &name)
{
    const QDir dir(folder());
    const QString wanted = dir.filePath(name + QStringLiteral(".ini"));
    if (state().file.load(wanted))
        return true;
    // LanguageFile::load clears its content first, so if the wanted file fails and English.ini
    // fails too, nothing is loaded.
    return state().file.load(dir.filePath(EnglishFile));
}

bool isLoaded()
{
    return state().file.isLoaded();
}

const LanguageFile &current()
{
    return state().file;
}

QString text(QStringView section, QStringView key)
{
    return state().file.value(section, key);
}

bool isChinese(const QString &languageName)
{
    return languageName.contains(u"中文");
}

QString withLineBreaks(const QString &value)
{
    if (!value.contains(LineBreakMarker))
        return value;
    QStringList pieces = value.split(LineBreakMarker);
    const QString last = pieces.takeLast();
    // The last piece always follows a line break. For example, "*|*a*|*b" splits into "", "a" and
    // "b"; "b" is taken as the last piece, the empty first piece is removed, and the result is
    // "a\nb".
    while (!pieces.isEmpty() && pieces.first().isEmpty())
        pieces.removeFirst(); // empty pieces at the start give no line of their own
    return pieces.join(u'\n') + u'\n' + last;
}

void applyToData(Tdm &data)
{
    data.AddrFld->Close();
    load(CurLanguage());
    data.UAddrFld->Close();
    data.AddrFld->Close();
    data.IoItem->Close();
    const bool chinese = isChinese();
    // A Chinese language uses the plain table names and any other language uses the "en" names;
    // SubInfo shares the file name of IoItem.
    data.AddrFld->setFileName(chinese ? QStringLiteral("AddrFld") : QStringLiteral("AddrFlden"));
    data.UAddrFld->setFileName(chinese ? QStringLiteral("uAddrFld") : QStringLiteral("uAddrFlden"));
    data.IoItem->setFileName(chinese ? QStringLiteral("SubInfo") : QStringLiteral("SubInfoEn"));
    data.SubInfo->setFileName(data.IoItem->fileName());

    // Until a user has logged in the user archive points nowhere: nothing to copy into.
    if (!QDir::isAbsolutePath(data.UserDB->databaseFile()))
        return;
    // Nothing is copied when either table fails to open or when the user's table already has rows.
    if (!data.AddrFld->Open() || !data.UAddrFld->Open())
        return;
    if (!data.UAddrFld->isEmpty())
        return;
    data.UAddrFld->Close();
    // The copy is made by pointing AddrFld at the user's entry and database and saving it; both
    // are then set back so that AddrFld reads the defaults again.
    const QString defaultsEntry = data.AddrFld->fileName();
    data.AddrFld->setFileName(data.UAddrFld->fileName());
    data.AddrFld->setDatabase(data.UserDB);
    data.AddrFld->Save();
    data.AddrFld->setFileName(defaultsEntry);
    data.AddrFld->setDatabase(data.db);
    data.UAddrFld->Open();
}

} // namespace Language
