/*
 * Drives the mail checks from the main window's timer. Each timeout starts a check unless the
 * window is busy; the start of a check stops the timer, and its end restarts it at the regular
 * interval. A notifier on the timer's active state puts any outside start back to the short first
 * interval.
 */
#include "mailtimerhook.h"

#include "mailfetcher.h"

#include <QTimer>

MailTimerHook::MailTimerHook(QTimer *timer, MailFetcher *fetcher, std::function<bool()> busy,
                             std::function<bool()> closing, QObject *parent)
    : QObject(parent)
    , m_timer(timer)
    , m_fetcher(fetcher)
    , m_busy(std::move(busy))
    , m_closing(std::move(closing))
{
    m_timer->setInterval(FirstCheckMs);
    connect(m_timer, &QTimer::timeout, this, &MailTimerHook::tick);
    connect(m_fetcher, &MailFetcher::checkStarted, m_timer, &QTimer::stop);
    connect(m_fetcher, &MailFetcher::checkFinished, this, &MailTimerHook::checkFinished);
    // Whoever starts the timer (login, the end of a user switch) gets the
    // first check after three seconds, whatever interval they started it with.
    m_activeNotifier = m_timer->bindableActive().addNotifier([this] { activeChanged(); });
}

void MailTimerHook::activeChanged()
{
    // m_resuming marks the hook's own restart after a check, which must keep the three-minute
    // interval.
    if (m_timer->isActive() && !m_resuming && m_timer->interval() != FirstCheckMs)
        m_timer->setInterval(FirstCheckMs);
}

void MailTimerHook::tick()
{
    if (m_busy && m_busy())
        return;
    m_timer->setInterval(CheckIntervalMs);
    m_fetcher->checkMail();
}

void MailTimerHook::checkFinished()
{
    if (m_closing && m_closing())
        return;
    m_resuming = true;
    m_timer->start(CheckIntervalMs);
    m_resuming = false;
}
