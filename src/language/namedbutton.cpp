/*
 * Makes a push button named for the language file, captioned with its own name until translated.
 */
#include "language/namedbutton.h"

#include <QPushButton>

QPushButton *namedButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(button->objectName()); // until the language file is applied
    button->setAutoDefault(false);
    return button;
}
