/*
 * Builds the row of five month-navigation buttons, each wired to one shared callback with its own
 * month offset.
 */
#include "calendar/pagebuttons.h"

#include "language/namedbutton.h"

#include <QBoxLayout>
#include <QPushButton>

void addMonthButtons(QBoxLayout *row, QWidget *parent, const MonthButtonNames &names,
    const std::function<void(int months)> &move)
{
    const struct
    {
        const char *name;
        int months;
    } buttons[] = { { names.previousYear, -12 }, { names.previousMonth, -1 }, { names.current, 0 },
        { names.nextMonth, 1 }, { names.nextYear, 12 } };
    for (const auto &button : buttons) {
        QPushButton *widget = namedButton(button.name, parent);
        const int months = button.months;
        // The lambda holds its own copy of `move`, and `parent` as the context object ends the
        // connection when `parent` is destroyed.
        QObject::connect(widget, &QPushButton::clicked, parent, [move, months] { move(months); });
        row->addWidget(widget);
    }
}
