#pragma once

#include "language/language.h"
#include "language/messages.h"
#include "storage/tdm.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A user's data module on a temporary folder, with the Chinese language file and
// message boxes that record their texts.
struct TaskFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    QStringList shown;

    TaskFixture()
    {
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(QStringLiteral("中文(中国)"));
        Language::load(CurLanguage());
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        data->Task->Open();
        data->NowTask->Open();
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; },
            [](const QString &, const QString &) { return true; });
    }

    ~TaskFixture() { setMessageHandlers({}, {}); }

    // A posted `Task` row with these field values; its TaskID.
    qint64 addTask(const QList<std::pair<QString, QVariant>> &values)
    {
        TGnTbl &task = *data->Task;
        task.append();
        for (const auto &[field, value] : values)
            task.setValue(field, value);
        task.post();
        return task.value(u"TaskID").toLongLong();
    }

    // An appointment on `day` from `begin` to `end` with a lead in minutes.
    qint64 addAppointment(QDate day, const QString &begin, const QString &end, int leadMinutes,
        const QString &desc, const QString &status = {})
    {
        return addTask({ { QStringLiteral("TaskType"), 1 }, { QStringLiteral("TaskDate"), day },
            { QStringLiteral("BegTime"), begin }, { QStringLiteral("EndTime"), end },
            { QStringLiteral("RmdNeed"), true }, { QStringLiteral("RmdTime"), leadMinutes },
            { QStringLiteral("RmdUnit"), LangStr(u"UnitMin") }, { QStringLiteral("TaskDesc"), desc },
            { QStringLiteral("Status"), status } });
    }
};
