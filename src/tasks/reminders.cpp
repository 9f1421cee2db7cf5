/*
 * Attaches task reminders to a main window. installReminders() creates a TaskReminders parented to
 * the form, then registers two tray commands and two start-page sections whose lambdas call into
 * it. TaskReminders runs a ReminderEngine driven by the form's task timer and creates a prompt
 * window when one is first needed. ReminderHost and PromptHost are sets of callbacks through which
 * the engine and the prompt query and drive the main form.
 */
#include "tasks/reminders.h"

#include "calendar/reminderengine.h"
#include "language/language.h"
#include "language/localize.h"
#include "shell/mainform.h"
#include "shell/session.h"
#include "shell/toneplayer.h"
#include "storage/tdm.h"
#include "tasks/tpromptfrm.h"
#include "tasks/ttaskitemfrm.h"

#include <QAction>
#include <QPointer>

namespace {

// The engine and the reminder window of one main window.
class TaskReminders : public QObject
{
public:
    TaskReminders(TMainForm &main, Tdm &data)
        : QObject(&main)
        , m_main(main)
        , m_data(data)
        , m_engine(data, *main.TaskTimer, tonePlayer(), host(), this)
    {
    }

    // The prompt is made without a QObject parent, so it is deleted here; the QPointer is null if
    // it was already destroyed, and deleting null does nothing.
    ~TaskReminders() override { delete m_prompt; }

    // Today's entries for the start page, "09:00 Team standup" for appointments.
    QStringList todayLines()
    {
        QStringList lines;
        for (const AgendaEntry &entry : m_engine.todayEntries(QDateTime::currentDateTime()))
            lines << line(entry);
        return lines;
    }

    // The reminders still to come today, with the time each starts.
    QStringList reminderLines()
    {
        QStringList lines;
        for (const AgendaEntry &entry : m_engine.todayEntries(QDateTime::currentDateTime())) {
            // Only entries with a valid reminder time are listed.
            if (entry.remindAt.isValid())
                lines << LangStr(u"StartRemindAt").arg(entry.remindAt.toString(u"HH:mm"), line(entry));
        }
        return lines;
    }

    void showPrompt()
    {
        // The prompt is created once and reused; if something else deletes it, the QPointer resets
        // and a new one is made on the next call.
        if (!m_prompt) {
            m_prompt = new TPromptFrm(m_data, m_engine, promptHost());
            LocalizeForm(m_prompt);
            // The prompt is placed against the main form unless the form is hidden in the tray.
            m_prompt->place(m_main.isHiddenToTray() ? nullptr : &m_main);
        }
        m_prompt->showFaded();
    }

private:
    static QString line(const AgendaEntry &entry)
    {
        const QString desc = entry.desc.simplified(); // one line, however it was written
        // An entry without a start time shows only its description.
        return entry.begTime.isEmpty() ? desc : entry.begTime + u' ' + desc;
    }

    ReminderHost host()
    {
        TMainForm &main = m_main;
        return ReminderHost {
            [] { return QDateTime::currentDateTime(); },
            [&main] { return main.isBusy() || TTaskItemFrm::isOpen(); },
            [&main] { return main.findChild<QAction *>(QStringLiteral("mnHourAlarm"))->isChecked(); },
            [] { return CurUserName(); },
            [&main](bool running) { main.setReminderPassRunning(running); },
            [&main](bool on) { main.ShowTrayAni(QStringLiteral("task"), on); },
            [&main](const QString &hint) { main.setTrayHint(hint); },
            [this] { showPrompt(); },
            [this] {
                // The prompt is closed only if one was ever created.
                if (m_prompt)
                    m_prompt->close();
            },
        };
    }

    PromptHost promptHost()
    {
        TMainForm &main = m_main;
        return PromptHost {
            [&main] {
                // The editor shows the user's data: only past the password.
                if (main.isLocked())
                    main.toggleFromTray();
                return !main.isLocked();
            },
            [&main] { return main.isBusy(); },
            [&main] { main.ShowTrayAni(QStringLiteral("task"), false); },
        };
    }

    TMainForm &m_main;
    Tdm &m_data;
    ReminderEngine m_engine;
    QPointer<TPromptFrm> m_prompt;
};

} // namespace

void installReminders(TMainForm &main, Tdm &data)
{
    // The object's lifetime follows the main form as its parent; the lambdas below keep only a raw
    // pointer to it.
    auto *reminders = new TaskReminders(main, data);
    main.setTrayCommand(QStringLiteral("pmAddCalc"),
        [&main, &data] { TTaskItemFrm::addTask(data, QDate::currentDate(), &main); });
    main.setTrayCommand(QStringLiteral("pmPrompt"), [reminders] { reminders->showPrompt(); });
    main.addStartSection(QStringLiteral("StartToday"), [reminders] { return reminders->todayLines(); });
    main.addStartSection(
        QStringLiteral("StartReminders"), [reminders] { return reminders->reminderLines(); });
}
