#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Gives a new component the object name the language file keys on.
template <typename Widget> Widget *withName(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A push button named for the language file, which gives its caption. Enter in a
// dialog presses the dialog's default button, never this one because it has focus.
[[nodiscard]] QPushButton *namedButton(const char *name, QWidget *parent);
