#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class LanguageFile;

// The language words a rule text is written and read with. A rule is written with the
// words of the current language and read back with those of the language that wrote it.
struct TaskWords
{
    QString every; // "Every"
    QString afterTaskEnd; // "AfterTaskEnd"
    QString restart; // "Restart"
    QString unitDay; // "UnitDay"
    QString unitWeek; // "UnitWeek"
    QString unitMon; // "UnitMon"
    QString unitYear; // "UnitYear"
    QString thatMonThe; // "ThatMonThe"
    QString monThe; // "MonThe"
    QString finished; // "Finished": the status that lets a restart rule run
    QString haveFinished; // "HaveFinished": the status of a finished entry, never reminded
    QString unitMin; // "UnitMin": a lead time in minutes
    QString unitHour; // "UnitHour": a lead time in hours
    QString weekstr; // "weekstr": seven two-byte weekday abbreviations, Monday first
    std::array<QString, 7> abbrDays; // "AbbrDay1".."AbbrDay7", Monday first
    std::array<QString, 7> weekdayNames; // the main window's weekday names, Monday first

    // The words of the current language file.
    [[nodiscard]] static TaskWords fromLanguage(const std::array<QString, 7> &weekdayNames);
    // The words of a language file, with the main window's weekday names it gives.
    [[nodiscard]] static TaskWords fromFile(const LanguageFile &file);
    // The main window's weekday names in the current language, Monday first; the
    // Chinese names where the language file has none.
    [[nodiscard]] static std::array<QString, 7> mainWindowWeekdayNames();
    // The words of the current language file with the main window's weekday names.
    [[nodiscard]] static TaskWords current();
};

// The words of every language a stored rule may have been written in, the current
// language first: a rule keeps its meaning when the interface changes language.
struct RuleWords
{
    QList<TaskWords> languages;

    // One language only.
    RuleWords(TaskWords words) // NOLINT(google-explicit-constructor): a single language is a set of one
        : languages { std::move(words) }
    {
    }
    // The current language, then every other language file installed.
    [[nodiscard]] static RuleWords installed();
    [[nodiscard]] const TaskWords &current() const { return languages.first(); }
    // Whether `status` is the finished status in any of the languages.
    [[nodiscard]] bool isFinished(const QString &status) const;
    // Whether `status` marks a finished entry ("HaveFinished") in any of the languages.
    [[nodiscard]] bool isDone(const QString &status) const;
    // A lead time unit in the current language, whichever language stored it; other
    // units are kept as they are.
    [[nodiscard]] QString currentUnit(const QString &rmdUnit) const;
    // The minute and hour words of every language.
    [[nodiscard]] QStringList minuteWords() const;
    [[nodiscard]] QStringList hourWords() const;
};
