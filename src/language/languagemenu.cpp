/*
 * Fills a menu with one checkable item per language file and switches the program's language when
 * an item is chosen. selectLanguage records the name, keeps it as a system default and calls
 * applyLanguage. applyLanguage reloads the data tables, the Qt translations and the window texts,
 * then sends each top-level window a LanguageChange event.
 */
#include "languagemenu.h"

#include "language.h"
#include "localize.h"
#include "qttranslations.h"
#include "sysdef.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

void BuildLanguagesMenu(QMenu *menu, const QIcon &chinaIcon, const QIcon &englishIcon,
                        const std::function<void(const QString &)> &choose)
{
    // One language is current: its item carries the mark.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &file : ListLanguageFiles()) {
        // Default.ini is left out of the menu.
        if (file.compare(u"Default.ini", Qt::CaseInsensitive) == 0)
            continue;
        // Dropping the four characters of ".ini" leaves the language name that CurLanguage() is
        // compared with.
        const QString caption = file.chopped(4);
        QAction *item = menu->addAction(caption);
        item->setCheckable(true);
        item->setProperty(HoldsDataProperty, true); // a file's name, the same in every language
        item->setChecked(caption == CurLanguage());
        group->addAction(item);
        item->setToolTip(file);
        item->setStatusTip(file);
        if (caption.contains(u"中国"))
            item->setIcon(chinaIcon);
        else if (caption.contains(u"English"))
            item->setIcon(englishIcon);
        // The lambda holds copies of the caption and the callback, so it stays valid after this
        // function returns.
        QObject::connect(item, &QAction::triggered, menu, [choose, caption] { choose(caption); });
    }
}

void applyLanguage(Tdm &data)
{
    Language::applyToData(data);
    useQtTranslations(CurLanguage());
    localizeAllWindows();
    // Windows that draw texts of the language themselves redraw them.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void selectLanguage(Tdm &data, const QString &name)
{
    setCurLanguage(name);
    SetSysDef(QStringLiteral("language"), name);
    applyLanguage(data);
}
