#pragma once

#include <QString>
#include <array>

// The language words a rule text is written and read with. A rule written under one
// language is read correctly only with the same words, so both sides take them from here.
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
    QString weekstr; // "weekstr": seven two-byte weekday abbreviations, Monday first
    std::array<QString, 7> abbrDays; // "AbbrDay1".."AbbrDay7", Monday first
    std::array<QString, 7> weekdayNames; // the main window's weekday names, Monday first

    // The words of the current language file.
    [[nodiscard]] static TaskWords fromLanguage(const std::array<QString, 7> &weekdayNames);
    // The main window's weekday names in the current language, Monday first; the
    // Chinese names where the language file has none.
    [[nodiscard]] static std::array<QString, 7> mainWindowWeekdayNames();
    // The words of the current language file with the main window's weekday names.
    [[nodiscard]] static TaskWords current();
};
