#pragma once

class QPushButton;
class QWidget;

// A push button named for the language file, which gives its caption. Enter in a
// dialog presses the dialog's default button, never this one because it has focus.
[[nodiscard]] QPushButton *namedButton(const char *name, QWidget *parent);
