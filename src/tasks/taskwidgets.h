#pragma once

#include <QDate>

class QDateEdit;
class QPushButton;
class QWidget;

// Small widgets the task windows share.
namespace TaskWidgets {

// A date box that can also be empty: its lowest date shows as blank.
[[nodiscard]] QDateEdit *optionalDateEdit(const char *name, QWidget *parent);
void setOptionalDate(QDateEdit *edit, QDate date);
[[nodiscard]] QDate optionalDate(const QDateEdit *edit);

// A push button named for the language file that Enter does not press.
[[nodiscard]] QPushButton *namedButton(const char *name, QWidget *parent);

} // namespace TaskWidgets
