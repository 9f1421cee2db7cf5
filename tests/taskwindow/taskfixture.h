/*
 * Sets up a throwaway user database in a temporary folder with the Task table open, and adds Task
 * rows from plain value structs for the calendar tests to share. The constructor must load the
 * language before it builds the data module. It then points the user database at dat/user inside
 * the temporary folder and opens the Task table, which add relies on. words() turns the loaded
 * language's weekday names into the rule words that the page helpers take.
 */
#pragma once

#include "calendar/lunarnames.h"
#include "calendar/taskwords.h"
#include "language/language.h"
#include "storage/tdm.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A new row of the Task table; unset fields stay empty.
struct NewTask
{
    // Only type 1 rows get begTime written, together with a fixed end of 23:59; for other types
    // add leaves both times unset.
    int type = 1;
    QDate date {};
    QString desc {};
    QString begTime = QStringLiteral("08:30");
    QString cycUnit {};
    QString cycNums {};
    QDate rngEndDate {};
    QString status {};
};

// A user's data module with the Task table open, in the language of a shipped file.
struct TaskFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    explicit TaskFixture(const QString &language = QStringLiteral("中文(中国)"))
    {
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        // The dat folder has to exist before the database file inside it is named and opened.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        data->Task->Open();
    }

    // Appends one row, posts it and returns the TaskID the table holds after the post. CycNeed
    // follows from whether cycUnit is empty, so an empty unit makes a one-off row and leaves
    // CycUnit, CycNums and CycType unset.
    qint64 add(const NewTask &task) const
    {
        TGnTbl &table = *data->Task;
        table.append();
        table.setValue(u"TaskType", task.type);
        table.setValue(u"TaskDate", task.date);
        table.setValue(u"TaskDesc", task.desc);
        if (task.type == 1) {
            table.setValue(u"BegTime", task.begTime);
            table.setValue(u"EndTime", QStringLiteral("23:59"));
        }
        table.setValue(u"CycNeed", !task.cycUnit.isEmpty());
        if (!task.cycUnit.isEmpty()) {
            table.setValue(u"CycUnit", task.cycUnit);
            table.setValue(u"CycNums", task.cycNums);
            table.setValue(u"CycType", 1);
        }
        if (task.rngEndDate.isValid())
            table.setValue(u"RngEndDate", task.rngEndDate);
        if (!task.status.isEmpty())
            table.setValue(u"Status", task.status);
        table.post();
        return table.value(u"TaskID").toLongLong();
    }

    // The rule words of the current language, with its weekday names.
    static TaskWords words()
    {
        std::array<QString, 7> names;
        // Slots 0 to 5 get weekdayName(1) to weekdayName(6), and slot 6 gets weekdayName(0),
        // because 7 % 7 is 0.
        for (int day = 1; day <= 7; ++day)
            names.at(static_cast<std::size_t>(day - 1)) = LunarNames::weekdayName(day % 7);
        return TaskWords::fromLanguage(names);
    }
};
