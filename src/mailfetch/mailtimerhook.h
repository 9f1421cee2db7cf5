#pragma once

#include <QObject>
#include <QProperty>

#include <functional>

class MailFetcher;
class QTimer;

// Runs the mail check from the main window's mail timer: the first check three
// seconds after the timer is started (after login), then every three minutes.
// The timer stays off while a check runs, whoever started it, and comes back
// when it ends, unless the application is closing. A tick while a module window is being opened does nothing.
class MailTimerHook : public QObject
{
    Q_OBJECT

public:
    static constexpr int FirstCheckMs = 3000;
    static constexpr int CheckIntervalMs = 180000;

    MailTimerHook(QTimer *timer, MailFetcher *fetcher, std::function<bool()> busy, std::function<bool()> closing,
                  QObject *parent = nullptr);

private:
    void tick();
    void checkFinished();
    void activeChanged();

    QTimer *m_timer;
    MailFetcher *m_fetcher;
    std::function<bool()> m_busy;
    std::function<bool()> m_closing;
    QPropertyNotifier m_activeNotifier;
    bool m_resuming = false;
};
