#pragma once

#include "calendar/lunarnames.h"
#include "calendar/taskwords.h"
#include "language/language.h"

#include <QString>

// The words of a shipped language file, with the Chinese weekday names, Monday first.
inline TaskWords shippedTaskWords(const QString &language)
{
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    setCurLanguage(language);
    Language::load(language);
    std::array<QString, 7> names;
    for (int day = 1; day <= 7; ++day)
        names.at(static_cast<std::size_t>(day - 1)) = LunarNames::weekdayName(day % 7);
    return TaskWords::fromLanguage(names);
}
