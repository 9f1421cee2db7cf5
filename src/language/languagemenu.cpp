#include "languagemenu.h"

#include "language.h"
#include "localize.h"
#include "sysdef.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

void BuildLanguagesMenu(QMenu *menu, const QIcon &chinaIcon, const QIcon &englishIcon,
                        const std::function<void(const QString &)> &choose)
{
    for (const QString &file : ListLanguageFiles()) {
        if (file.compare(u"Default.ini", Qt::CaseInsensitive) == 0)
            continue;
        const QString caption = file.chopped(4);
        QAction *item = menu->addAction(caption);
        item->setToolTip(file);
        item->setStatusTip(file);
        if (caption.contains(u"中国"))
            item->setIcon(chinaIcon);
        else if (caption.contains(u"English"))
            item->setIcon(englishIcon);
        QObject::connect(item, &QAction::triggered, menu, [choose, caption] { choose(caption); });
    }
}

void applyLanguage(Tdm &data)
{
    Language::applyToData(data);
    localizeAllWindows();
}

void selectLanguage(Tdm &data, const QString &name)
{
    setCurLanguage(name);
    SetSysDef(QStringLiteral("language"), name);
    applyLanguage(data);
}
