#pragma once

#include "calendar/nowtaskfilter.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class QTimer;
class Tdm;
class TonePlayer;

// What the reminder pass needs of the main window; tests put in their own.
struct ReminderHost
{
    std::function<QDateTime()> now;
    // A module window is being opened, or the task editor is open: no pass now.
    std::function<bool()> busy;
    // The hourly chime is switched on.
    std::function<bool()> hourAlarm;
    // Whose tasks these are: a new login starts with a first pass again.
    std::function<QString()> userName;
    std::function<void(bool running)> passRunning;
    std::function<void(bool on)> trayAttention;
    // The tray icon's hint; empty when nothing is listed.
    std::function<void(const QString &hint)> trayHint;
    // The reminder window: show it (made when needed), or close it.
    std::function<void()> showPrompt;
    std::function<void()> closePrompt;
};

// An entry of today for the start page.
struct AgendaEntry
{
    QString begTime; // appointments only
    QString desc;
    QTime remindAt; // when a reminder still to come today starts; invalid when none
};

// The timer's pass: refills `NowTask` with today's entries (first pass) or the
// appointments due now (later passes), lists them in `TaskWatch`, raises the tray
// and the reminder window, sounds the hourly chime, and sets the next interval.
class ReminderEngine : public QObject
{
    Q_OBJECT

public:
    ReminderEngine(Tdm &data, QTimer &timer, TonePlayer &tones, ReminderHost host, QObject *parent = nullptr);

    // One pass; the timer's handler.
    void pass();
    // Every listed entry is not reminded again for `seconds` from now.
    void snooze(qint64 seconds);
    // The `TaskID`s the last pass listed, in the reminder window's order.
    [[nodiscard]] QList<qint64> listedIds() const;
    // What occurs today, in order of time, with the reminders still to come.
    [[nodiscard]] QList<AgendaEntry> todayEntries(const QDateTime &now);

private:
    // A row the pass's query selects for today.
    struct Candidate
    {
        qint64 id;
        PassRow row;
        QString desc;
    };
    [[nodiscard]] QList<Candidate> candidates(const QDateTime &now) const;
    bool fillNowTask(PassMode mode, const QDateTime &now);
    [[nodiscard]] QList<qint64> keptIds(PassMode mode, const QDateTime &now) const;
    void announce(PassMode mode, bool regular, bool due);

    Tdm &m_data;
    QTimer &m_timer;
    TonePlayer &m_tones;
    ReminderHost m_host;
    QString m_user;
    bool m_firstPassDone = false;
};
