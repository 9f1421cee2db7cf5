#pragma once

#include "contactlinks.h"

#include <QList>

#include <functional>

class TMainForm;
class Tdm;

// Makes the address book the main window's module for contacts, with the
// main window's tone player behind its beep. `writeTo` opens the built-in
// compose window for contacts; without it mail goes out through "mailto:".
void installAddressBook(TMainForm &main, Tdm &data,
                        std::function<void(const QList<ContactLinks::Recipient> &to)> writeTo = {});
