/*
 * Extends StockFixture with a StockBook over the same data and loads a language from the source
 * tree. It replaces the message boxes with handlers that store each shown text in infos and answer
 * every question with answer. The destructor sets the handlers back to empty.
 */
#pragma once

#include "../stocks/stockfixture.h"

#include "stocks/stockbook.h"

#include "language/language.h"
#include "language/messages.h"

#include <QApplication>
#include <QWidget>

// The portfolio tables of one account, "tester", with the usual fee table, the
// language files of the source tree, and message boxes that only record.
struct StockWindowsFixture : StockFixture
{
    // Initialised after the base class, so *data already exists when the book is built.
    StockBook book{*data};
    QStringList infos;
    bool answer = true;

    explicit StockWindowsFixture(const QString &language = QStringLiteral("中文(中国)"))
    {
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        setMessageHandlers([this](const QString &, const QString &text) { infos << text; },
                           [this](const QString &, const QString &text) {
                               infos << text;
                               return answer;
                           });
        defaultFees();
    }
    // The handlers capture this, so they must be cleared before the fixture is destroyed.
    ~StockWindowsFixture() { setMessageHandlers({}, {}); }

    void select(const QString &name = QStringLiteral("tester"))
    {
        book.selectItem(name, QDateTime::currentDateTime());
    }

    template <typename T = QWidget>
    static T *child(const QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        // A wrong object name is logged before the caller gets the null pointer, so the failing
        // name shows in the output.
        if (!found)
            qWarning("no %s", name);
        return found;
    }
};
