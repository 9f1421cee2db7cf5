#pragma once

#include <QLabel>

// A label named for the language file whose mnemonic moves the focus to `box`.
inline QLabel *labelFor(QWidget *box, const char *name, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(name), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(box);
    return label;
}
