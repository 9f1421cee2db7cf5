/*
 * Turns Return and Enter in one window into Tab presses. It installs an application-wide event
 * filter, owned by the window, that swaps the key for a Tab sent to the same widget.
 */
#include "language/enterastab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class EnterAsTab : public QObject
{
public:
    explicit EnterAsTab(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Buttons keep Enter so that it still presses them, and every event other than a key press
        // passes through.
        if (event->type() != QEvent::KeyPress || qobject_cast<QAbstractButton *>(watched))
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Keys aimed at widgets outside the window pass on untouched.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m_window->isAncestorOf(qobject_cast<QWidget *>(watched)))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(watched, &tab);
        // Returning true swallows the original Enter.
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

void installEnterAsTab(QWidget *window)
{
    // The application sees the keys of every child, including a combo box's line edit.
    qApp->installEventFilter(new EnterAsTab(window));
}
