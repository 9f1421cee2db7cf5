#pragma once

#include <QWidget>

#include <functional>

class QPropertyAnimation;
class QPushButton;
class QTableView;
class QTimer;
class ReminderEngine;
class Tdm;

// What the reminder window needs of the main window.
struct PromptHost
{
    // Asks for the password when the main window is locked; true when it is not
    // (or no longer) locked, so the task editor may open.
    std::function<bool()> unlock;
    // A module window is being opened.
    std::function<bool()> busy;
    // The window has closed: the tray stops calling for the tasks.
    std::function<void()> closed;
};

// The always-on-top reminder window: lists what the last reminder pass found,
// snoozes every listed entry, or opens one in the task editor. Fades in and out.
class TPromptFrm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FadeInMs = 600;
    static constexpr int FadeOutMs = 400;

    TPromptFrm(Tdm &data, ReminderEngine &engine, PromptHost host);

    // Centred on the screen, or over `main`'s work area when it is shown.
    void place(const QWidget *main);
    // Shows the window fading in; the detail button is there when something is listed.
    void showFaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void snooze(qint64 seconds);
    void openDetail();
    void keepVisible();
    void showListedColumns();

    Tdm &m_data;
    ReminderEngine &m_engine;
    PromptHost m_host;
    QTableView *m_grid;
    QPushButton *m_in5;
    QPushButton *m_detail;
    QTimer *m_keepVisible;
    QPropertyAnimation *m_fade;
    bool m_fadedOut = false;
};
