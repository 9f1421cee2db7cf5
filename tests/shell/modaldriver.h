#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window once it shows; stops watching when it goes out of scope.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QWidget *)> act)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                m_timer.stop();
                m_acted = true;
                act(modal);
            }
        });
        m_timer.start();
    }
    [[nodiscard]] bool acted() const { return m_acted; }

private:
    QTimer m_timer;
    bool m_acted = false;
};
