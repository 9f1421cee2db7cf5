#pragma once

#include "language/language.h"
#include "language/messages.h"
#include "mailaccounts/wizardinput.h"
#include "storage/tdm.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A user archive with the three mail tables open, the shipped language files,
// and message boxes that record what they would have shown.
struct MailAccountsFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    QStringList shown;
    QStringList asked;
    bool answer = true;

    explicit MailAccountsFixture(const QString &language = QStringLiteral("English"))
    {
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = openData();
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; },
            [this](const QString &, const QString &text) {
                asked << text;
                return answer;
            });
    }

    ~MailAccountsFixture() { setMessageHandlers({}, {}); }

    // A second data module on the same archive, as the next run would see it.
    [[nodiscard]] std::unique_ptr<Tdm> openData() const
    {
        auto module = std::make_unique<Tdm>(dir.path() + u'/');
        module->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        module->UserDB->setPassword(QStringLiteral("user secret"));
        module->MailAcnt->Open();
        module->MailHost->Open();
        module->Proxy->Open();
        return module;
    }

    // A complete, valid set of wizard boxes.
    static MailWizardInput validInput()
    {
        MailWizardInput input;
        input.displayName = QStringLiteral("Wang Fang");
        input.address = QStringLiteral("wang@example.com");
        input.pop3Host = QStringLiteral("pop.example.com");
        input.smtpHost = QStringLiteral("smtp.example.com");
        input.loginName = QStringLiteral("wang");
        input.password = QStringLiteral("pop secret");
        return input;
    }

    static MailWizardInput withProxy(MailWizardInput input)
    {
        input.useProxy = true;
        input.proxyHost = QStringLiteral("proxy.example.com");
        input.proxyPort = QStringLiteral("1080");
        input.proxyUser = QStringLiteral("pxuser");
        input.proxyPassword = QStringLiteral("proxy secret");
        return input;
    }
};
