/*
 * Sets up a fresh user data module in a temporary folder for the account book tests. The
 * constructor loads a shipped language, points the application folder at the temporary one,
 * creates the `Tdm`, gives the user database a file and password, writes the categories of
 * `IoItem`, and only then opens `Prof` and `FixSave`. `add` appends one journal row from a
 * `NewEntry`. The folder, and everything written in it, is removed along with the fixture.
 */
#pragma once

#include "language/language.h"
#include "shell/session.h"
#include "storage/money.h"
#include "storage/tdm.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A journal row; empty fields stay empty.
struct NewEntry
{
    // The default kind is the expense word; `add` treats only the income word as income.
    QString kind = QStringLiteral("支出");
    QDate date{};
    QString sub{};
    QString amount{};
    QString account{};
    QString maker{};
    QString who{};
    QString remark{};
};

// A user's data module with `Prof` and `FixSave` open and the categories of
// `IoItem` saved in the user's archive, in the language of a shipped file.
struct IoBookFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    // The language has to be loaded before `writeCategories`, because `LangStr` gives the names of
    // the top categories.
    explicit IoBookFixture(const QString &language = QStringLiteral("中文(中国)"))
    {
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        setAppDir(dir.path() + u'/'); // window state stays inside the test's folder
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        writeCategories();
        data->Prof->Open();
        data->FixSave->Open();
    }

    void add(const NewEntry &entry) const
    {
        TGnTbl &prof = *data->Prof;
        prof.append();
        prof.setValue(u"RawIn", entry.kind);
        prof.setValue(u"profdate", entry.date);
        const bool income = entry.kind == QStringLiteral("收入");
        // Income rows take the amount in `cnum` and every other kind in `dnum`. The result of
        // `Money::fromString` is used without a check, so every entry is given an amount.
        prof.setValue(income ? u"cnum" : u"dnum", QVariant::fromValue(*Money::fromString(entry.amount)));
        const std::pair<const char16_t *, QString> texts[] = {{u"sub", entry.sub}, {u"resub", entry.account},
                                                              {u"maker", entry.maker}, {u"Who", entry.who},
                                                              {u"profcs", entry.remark}};
        // Empty texts are skipped, so those fields are never written.
        for (const auto &[field, text] : texts) {
            if (!text.isEmpty())
                prof.setValue(field, text);
        }
        // `QVERIFY` here returns only from `add`; the calling test goes on after a failed post.
        QVERIFY(prof.post());
    }

private:
    // Income and expense subjects under the language's category names, cash and one card.
    void writeCategories() const
    {
        TGnTbl &items = *data->IoItem;
        // `IoItem` is opened and closed here, so the tests find it closed at the start.
        QVERIFY(items.Open());
        const auto item = [&items](int id, int parent, const QString &name) {
            items.append();
            items.setValue(u"ID", id);
            items.setValue(u"PId", parent);
            items.setValue(u"subname", name);
            QVERIFY(items.post());
        };
        // Rows with parent 0 are top categories: income (1) with two subjects, expense (4) with
        // two, cash (7) with no children, and card (8) with one card.
        item(1, 0, LangStr(u"income"));
        item(2, 1, QStringLiteral("工资"));
        item(3, 1, QStringLiteral("奖金"));
        item(4, 0, LangStr(u"expense"));
        item(5, 4, QStringLiteral("餐饮"));
        item(6, 4, QStringLiteral("交通"));
        item(7, 0, LangStr(u"CashStr"));
        item(8, 0, LangStr(u"CardStr"));
        item(9, 8, QStringLiteral("工商银行卡"));
        QVERIFY(items.Close());
    }
};
