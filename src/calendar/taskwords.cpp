#include "calendar/taskwords.h"

#include "calendar/lunarnames.h"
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

std::array<QString, 7> TaskWords::mainWindowWeekdayNames()
{
    // The main window's list starts with Sunday; rules name Monday first.
    std::array<QString, 7> names;
    for (int day = 1; day <= 7; ++day) {
        const QString name = Language::text(u"MainForm", QStringLiteral("cbWeekNames.items[%1]").arg(day % 7));
        names.at(static_cast<std::size_t>(day - 1)) = name.isEmpty() ? LunarNames::weekdayName(day % 7) : name;
    }
    return names;
}

TaskWords TaskWords::current()
{
    return fromLanguage(mainWindowWeekdayNames());
}
