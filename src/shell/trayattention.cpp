/*
 * Drives the tray animation. ShowTrayAni records one kind's flag, rebuilds the frame list from all
 * three flags and restarts the timer, whose ticks cycle frameChanged through the list; stop and
 * clear return to frame 0, which is always "normal".
 */
#include "trayattention.h"

TrayAttention::TrayAttention(QObject *parent)
    : QObject(parent)
    , m_frames{QStringLiteral("normal")}
{
    m_timer.setInterval(FrameMs);
    connect(&m_timer, &QTimer::timeout, this, &TrayAttention::nextFrame);
}

bool TrayAttention::isOn(const QString &kind) const
{
    if (kind == u"task")
        return m_task;
    if (kind == u"mail")
        return m_mail;
    return kind == u"stock" && m_stock;
}

bool TrayAttention::ShowTrayAni(const QString &kind, bool on)
{
    if (kind == u"task")
        m_task = on;
    else if (kind == u"mail")
        m_mail = on;
    else if (kind == u"stock")
        m_stock = on;
    stop();
    m_frames = {QStringLiteral("normal")};
    if (m_task)
        m_frames << QStringLiteral("task");
    if (m_mail)
        m_frames << QStringLiteral("mail1") << QStringLiteral("mail2") << QStringLiteral("mail3");
    if (m_stock)
        m_frames << QStringLiteral("stock");
    // With only "normal" left no kind is on; an unknown kind sets no flag yet still restarts any
    // running animation from frame 0.
    if (m_frames.size() < 2)
        return false;
    m_timer.start();
    return true;
}

void TrayAttention::clear()
{
    m_task = m_mail = m_stock = false;
    m_frames = {QStringLiteral("normal")};
    stop();
}

void TrayAttention::stop()
{
    m_timer.stop();
    m_current = 0;
    emit frameChanged(m_frames.first());
}

void TrayAttention::nextFrame()
{
    // Wraps round: with normal, task and three mail frames (5 in all), index 4 goes back to 0.
    m_current = (m_current + 1) % int(m_frames.size());
    emit frameChanged(m_frames[m_current]);
}
