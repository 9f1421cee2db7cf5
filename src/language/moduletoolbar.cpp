#include "language/moduletoolbar.h"

#include <QBoxLayout>
#include <QMainWindow>
#include <QMdiSubWindow>

ModuleToolBar::ModuleToolBar(QWidget *window, const QString &name)
    : m_window(window)
    , m_bar(new QToolBar(window))
{
    m_bar->setObjectName(name);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

ModuleToolBar::~ModuleToolBar()
{
    // In the host the bar is the host's child; it must not outlive the window.
    delete m_bar.data();
}

void ModuleToolBar::place(QMainWindow *host, QBoxLayout *layout)
{
    if (host)
        host->addToolBar(Qt::TopToolBarArea, m_bar);
    else
        layout->insertWidget(0, m_bar);
}

QAction *ModuleToolBar::addNamed(const char *name, const QString &text)
{
    auto *action = new QAction(text, m_window);
    action->setObjectName(QString::fromLatin1(name));
    m_bar->addAction(action);
    return action;
}

void closeModuleWindow(QWidget *window)
{
    // An MDI child closes through its frame.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    else
        window->close();
}
