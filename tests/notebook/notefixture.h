#pragma once

#include "language/language.h"
#include "notebook/notearchives.h"
#include "notebook/notegroups.h"
#include "notebook/noterows.h"
#include "storage/tdm.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <memory>

// A user's data module and note archives in a fresh data folder, in the
// language of a shipped file.
struct NoteFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    explicit NoteFixture(const QString &language = QStringLiteral("中文(中国)"))
    {
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/alice.gdb")));
        data->UserDB->setPassword(QStringLiteral("x"));
    }

    [[nodiscard]] NoteArchives archives() const
    {
        return NoteArchives(
            MessageContainers(data->appDir(), QStringLiteral("container")), QStringLiteral("alice"));
    }

    // Closes every table (saving it) and opens the data module afresh over the same files.
    void reopen()
    {
        data.reset();
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/alice.gdb")));
        data->UserDB->setPassword(QStringLiteral("x"));
    }

    // A saved note, as an earlier session left it; its Id.
    qint64 addNote(int grpNo, QDate day, const QString &title, const QString &text = {}) const
    {
        NoteGroups groups(*data);
        if (!groups.open())
            return 0;
        NoteRows rows(*data, archives());
        const qint64 id = rows.add(grpNo, day);
        rows.show(grpNo, std::nullopt);
        const QString body = text.isEmpty() ? title + QStringLiteral(" 的内容") : text;
        return rows.save(id, title, day, QTextDocumentFragment::fromPlainText(body).toHtml()) ? id : 0;
    }

    // The titles of the listed notes.
    [[nodiscard]] QStringList listedTitles() const
    {
        QStringList titles;
        const TGnTbl &notes = *data->NoteBook;
        for (int row = 0; row < notes.recordCount(); ++row)
            titles << notes.storedAt(row, notes.fieldIndex(u"Title")).toString();
        return titles;
    }

    // A note row written as an older version left it: a notebook position and a body.
    qint64 addOldRow(const QVariant &group, const QString &body, const QString &title = {}) const
    {
        TGnTbl &notes = *data->NoteBook;
        notes.Open();
        notes.append();
        notes.setValue(u"Group", group);
        notes.setValue(u"workdate", QDate(2024, 5, 1));
        notes.setValue(u"Title", title);
        notes.setValue(u"body", body);
        notes.post();
        const qint64 id = notes.value(u"Id").toLongLong();
        notes.Save();
        return id;
    }
};
