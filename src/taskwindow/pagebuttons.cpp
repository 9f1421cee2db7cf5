/*
 * Builds the five month-step buttons of a page row and connects each to the caller's move function
 * with its own step. namedButton gives each button an object name so it can be found by name.
 */
#include "taskwindow/pagebuttons.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton *namedButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void addMonthButtons(QBoxLayout *row, QWidget *parent, const MonthButtonNames &names,
    const std::function<void(int months)> &move)
{
    const struct
    {
        const char *name;
        const char *text;
        int months;
    } buttons[] = { { names.previousYear, "<<", -12 }, { names.previousMonth, "<", -1 },
        { names.current, "*", 0 }, { names.nextMonth, ">", 1 }, { names.nextYear, ">>", 12 } };
    for (const auto &button : buttons) {
        QPushButton *widget = namedButton(button.name, QString::fromLatin1(button.text), parent);
        const int months = button.months;
        // months is copied into each lambda, so every click passes its own step of -12, -1, 0, 1
        // or 12. What 0 means is up to move.
        QObject::connect(widget, &QPushButton::clicked, parent, [move, months] { move(months); });
        row->addWidget(widget);
    }
}
