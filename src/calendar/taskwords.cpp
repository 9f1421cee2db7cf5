/*
 * Builds the word sets that rule texts are written and read with, taken either from the current
 * language through Language or from a LanguageFile. Both sources go through a Lookup function, so
 * wordsFrom and weekdayNamesFrom serve either one. RuleWords::installed puts the current language
 * first and adds the other installed files. Its queries test a status or unit against every
 * language in that list.
 */
#include "calendar/taskwords.h"

#include "calendar/lunarnames.h"
#include "language/language.h"

#include <QDir>
#include <functional>

namespace {

using Lookup = std::function<QString(QStringView section, QStringView key)>;

// The main window's list starts with Sunday; rules name Monday first.
std::array<QString, 7> weekdayNamesFrom(const Lookup &text)
{
    std::array<QString, 7> names;
    for (int day = 1; day <= 7; ++day) {
        // Sunday (day 7) reads items[0] and Monday reads items[1]. A missing entry falls back to
        // LunarNames::weekdayName, which uses the same Sunday-based index.
        const QString name = text(u"MainForm", QStringLiteral("cbWeekNames.items[%1]").arg(day % 7));
        names.at(static_cast<std::size_t>(day - 1)) = name.isEmpty() ? LunarNames::weekdayName(day % 7) : name;
    }
    return names;
}

TaskWords wordsFrom(const Lookup &text, const std::array<QString, 7> &weekdayNames)
{
    const auto misc = [&text](QStringView key) { return Language::withLineBreaks(text(u"Misc", key)); };
    // The braced values follow the field order of TaskWords. The {} stands for abbrDays, which the
    // loop below fills.
    TaskWords words { misc(u"Every"), misc(u"AfterTaskEnd"), misc(u"Restart"), misc(u"UnitDay"),
        misc(u"UnitWeek"), misc(u"UnitMon"), misc(u"UnitYear"), misc(u"ThatMonThe"), misc(u"MonThe"),
        misc(u"Finished"), misc(u"HaveFinished"), misc(u"UnitMin"), misc(u"UnitHour"), misc(u"weekstr"), {},
        weekdayNames };
    for (int day = 1; day <= 7; ++day)
        words.abbrDays.at(static_cast<std::size_t>(day - 1)) = misc(QStringLiteral("AbbrDay%1").arg(day));
    return words;
}

Lookup currentFile()
{
    return [](QStringView section, QStringView key) {
        // The current language file is loaded at the first lookup that finds none loaded.
        if (!Language::isLoaded())
            Language::load(CurLanguage());
        return Language::text(section, key);
    };
}

} // namespace

TaskWords TaskWords::fromLanguage(const std::array<QString, 7> &weekdayNames)
{
    return wordsFrom(currentFile(), weekdayNames);
}

TaskWords TaskWords::fromFile(const LanguageFile &file)
{
    const Lookup text = [&file](QStringView section, QStringView key) { return file.value(section, key); };
    // The weekday names come from the same file, not from the main window.
    return wordsFrom(text, weekdayNamesFrom(text));
}

std::array<QString, 7> TaskWords::mainWindowWeekdayNames()
{
    return weekdayNamesFrom(currentFile());
}

TaskWords TaskWords::current()
{
    return fromLanguage(mainWindowWeekdayNames());
}

RuleWords RuleWords::installed()
{
    RuleWords words(TaskWords::current());
    const QDir folder(Language::folder());
    for (const QString &name : ListLanguageFiles()) {
        LanguageFile file;
        // Skips the current language, which is already first in the list, and any file that fails
        // to load.
        if (folder.filePath(name) == Language::current().path() || !file.load(folder.filePath(name)))
            continue;
        TaskWords other = TaskWords::fromFile(file);
        // A file without the Every word is left out.
        if (!other.every.isEmpty())
            words.languages << std::move(other);
    }
    return words;
}

bool RuleWords::isFinished(const QString &status) const
{
    // An empty finished word is skipped, so an empty status does not match a language that lacks
    // the word.
    return std::any_of(languages.cbegin(), languages.cend(),
        [&status](const TaskWords &words) { return !words.finished.isEmpty() && status == words.finished; });
}

bool RuleWords::isDone(const QString &status) const
{
    return std::any_of(languages.cbegin(), languages.cend(), [&status](const TaskWords &words) {
        return !words.haveFinished.isEmpty() && status == words.haveFinished;
    });
}

QStringList RuleWords::minuteWords() const
{
    QStringList words;
    for (const TaskWords &language : languages)
        words << language.unitMin;
    return words;
}

QStringList RuleWords::hourWords() const
{
    QStringList words;
    for (const TaskWords &language : languages)
        words << language.unitHour;
    return words;
}

QString RuleWords::currentUnit(const QString &rmdUnit) const
{
    // Minute words are checked before hour words. An hour word stored by another language comes
    // back as the current unitHour, and an empty unit stays empty.
    if (!rmdUnit.isEmpty() && minuteWords().contains(rmdUnit))
        return current().unitMin;
    if (!rmdUnit.isEmpty() && hourWords().contains(rmdUnit))
        return current().unitHour;
    return rmdUnit;
}
