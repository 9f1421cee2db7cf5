#pragma once

#include <QAction>
#include <QPointer>
#include <QToolBar>

class QBoxLayout;
class QMainWindow;

// The tool bar of a module window. With a host it sits in the host's tool bar
// area, right of the main tool bar, while the window lives; without one it
// heads the window's layout. It goes when the window goes.
class ModuleToolBar
{
public:
    // `name` is the bar's object name; start it with "out" so that it keeps no caption.
    ModuleToolBar(QWidget *window, const QString &name);
    ~ModuleToolBar();
    ModuleToolBar(const ModuleToolBar &) = delete;
    ModuleToolBar &operator=(const ModuleToolBar &) = delete;

    [[nodiscard]] QToolBar *bar() const { return m_bar; }
    void place(QMainWindow *host, QBoxLayout *layout);

    // A command named for the language file, owned by the window, that calls
    // `slot` on `receiver` (or a function while `receiver` lives).
    template <typename Receiver, typename Slot>
    QAction *add(const char *name, const QString &text, Receiver *receiver, Slot slot)
    {
        QAction *action = addNamed(name, text);
        QObject::connect(action, &QAction::triggered, receiver, slot);
        return action;
    }
    QAction *addNamed(const char *name, const QString &text);

private:
    QWidget *m_window;
    QPointer<QToolBar> m_bar;
};

// Closes a module window as its frame's close button would.
void closeModuleWindow(QWidget *window);
