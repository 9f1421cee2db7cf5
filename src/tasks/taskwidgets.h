#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

// Small widgets the task windows share.
namespace TaskWidgets {

// A date box that can also be empty: its lowest date shows as blank.
[[nodiscard]] QDateEdit *optionalDateEdit(const char *name, QWidget *parent);
void setOptionalDate(QDateEdit *edit, QDate date);
[[nodiscard]] QDate optionalDate(const QDateEdit *edit);

} // namespace TaskWidgets
