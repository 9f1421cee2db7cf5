#include "calendar/taskwords.h"

#include "language/language.h"

TaskWords TaskWords::fromLanguage(const std::array<QString, 7> &weekdayNames)
{
    TaskWords words { LangStr(u"Every"), LangStr(u"AfterTaskEnd"), LangStr(u"Restart"), LangStr(u"UnitDay"),
        LangStr(u"UnitWeek"), LangStr(u"UnitMon"), LangStr(u"UnitYear"), LangStr(u"ThatMonThe"),
        LangStr(u"MonThe"), LangStr(u"Finished"), LangStr(u"weekstr"), {}, weekdayNames };
    for (int day = 1; day <= 7; ++day)
        words.abbrDays[day - 1] = LangStr(QStringLiteral("AbbrDay%1").arg(day));
    return words;
}

TaskWords TaskWords::current()
{
    // The main window's list starts with Sunday; rules name Monday first.
    std::array<QString, 7> names;
    for (int day = 1; day <= 7; ++day)
        names.at(static_cast<std::size_t>(day - 1))
            = Language::text(u"MainForm", QStringLiteral("cbWeekNames.items[%1]").arg(day % 7));
    return fromLanguage(names);
}
