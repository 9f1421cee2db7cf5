/*
 * Makes date boxes that can hold no date. Their lowest date, 1 January 1900, stands for empty: it
 * is what gets set for an invalid date and it reads back as an invalid one.
 */
#include "tasks/taskwidgets.h"

#include "storage/dates.h"

#include <QDateEdit>

namespace TaskWidgets {

namespace {
const QDate NoDate(1900, 1, 1);
}

QDateEdit *optionalDateEdit(const char *name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(Dates::DateFormat.toString());
    edit->setCalendarPopup(true);
    edit->setMinimumDate(NoDate);
    // Qt shows the special value text while the box holds its minimum date, so NoDate appears as a
    // blank.
    edit->setSpecialValueText(QStringLiteral(" "));
    return edit;
}

void setOptionalDate(QDateEdit *edit, QDate date)
{
    edit->setDate(date.isValid() ? date : NoDate);
}

QDate optionalDate(const QDateEdit *edit)
{
    return edit->date() == NoDate ? QDate() : edit->date();
}

} // namespace TaskWidgets
