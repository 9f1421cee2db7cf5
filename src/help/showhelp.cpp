#include "showhelp.h"

#include "helplocation.h"
#include "thelpfrm.h"

#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>

#include <memory>

namespace {

// An engine on the collection with its data set up; null when it cannot be opened.
std::unique_ptr<QHelpEngine> openEngine(const QString &collection)
{
    if (collection.isEmpty())
        return {};
    auto engine = std::make_unique<QHelpEngine>(collection);
    if (!engine->setupData() || engine->registeredDocumentations().isEmpty())
        return {};
    return engine;
}

// The help window of the current language, made when there is none;
// null when the collection cannot be opened (the user is told).
THelpFrm *helpWindow()
{
    const QString installed = Help::collectionFile();
    const QString collection = QFileInfo(installed).isFile() ? Help::usableCollection(installed) : QString();
    for (THelpFrm *window : openHelpWindows()) {
        if (!collection.isEmpty() && window->collectionFile() == collection)
            return window;
    }
    closeAllHelpWindows(); // they show another language
    std::unique_ptr<QHelpEngine> engine = openEngine(collection);
    if (!engine) {
        ShowInfo(LangStr(u"HelpFileMissing") + QDir::toNativeSeparators(installed));
        return nullptr;
    }
    auto *window = new THelpFrm(engine.release());
    LocalizeForm(window);
    return window;
}

// Does `show` in the help window and brings the window to the front.
template<typename Show>
void present(Show show)
{
    if (THelpFrm *window = helpWindow()) {
        show(*window);
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
    }
}

} // namespace

void ShowHelpTopic(const QString &keyword)
{
    present([&keyword](THelpFrm &window) { window.showTopic(keyword); });
}

void showHelpContents()
{
    closeAllHelpWindows();
    present([](THelpFrm &window) { window.showContents(); });
}

void showHelpIndex()
{
    present([](THelpFrm &window) { window.showIndex(); });
}

void showHelpSearch()
{
    present([](THelpFrm &window) { window.showSearch(); });
}

QList<THelpFrm *> openHelpWindows()
{
    QList<THelpFrm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<THelpFrm *>(widget);
        if (window && window->isVisible())
            windows << window;
    }
    return windows;
}

void closeAllHelpWindows()
{
    for (THelpFrm *window : openHelpWindows())
        window->close();
}
