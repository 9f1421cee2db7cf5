#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// The tray icon's call for attention: each kind ("task", "mail", "stock") adds
// its frames to the icon's animation, which shows a frame every 500 ms.
class TrayAttention : public QObject
{
    Q_OBJECT

public:
    static constexpr int FrameMs = 500;

    explicit TrayAttention(QObject *parent = nullptr);

    // Turns one kind's call on or off; true when the animation (re)started,
    // which is when the attention tones are due.
    bool ShowTrayAni(const QString &kind, bool on);
    // Clears every kind's call and stops.
    void clear();
    void stop();

    // The frames in order: the normal icon ("normal"), then "task", "mail1",
    // "mail2", "mail3", "stock" as the kinds are on.
    [[nodiscard]] const QStringList &frames() const { return m_frames; }
    [[nodiscard]] bool isAnimating() const { return m_timer.isActive(); }
    [[nodiscard]] bool isOn(const QString &kind) const;

signals:
    // The frame to show now.
    void frameChanged(const QString &frame);

private:
    void nextFrame();

    bool m_task = false;
    bool m_mail = false;
    bool m_stock = false;
    QStringList m_frames;
    int m_current = 0;
    QTimer m_timer;
};
