#pragma once

#include "addressbook/contactlinks.h"
#include "mailwindow/mailcomposer.h"

#include <QList>

#include <functional>

class TMainForm;
class Tdm;

// What composing and sending give the other modules: the mail window's
// Write, Reply, Forward and Send, and the address book's "write to these contacts".
struct MailSendHooks
{
    MailComposer composer;
    std::function<void(const QList<ContactLinks::Recipient> &to)> writeTo;
};

// Gives the main window its mail sending (status texts, the tray's new-mail
// command with the notebook's current note, no switch of user while mail is
// sent) and returns the hooks for the mail window and the address book.
// The mail check must be installed first.
MailSendHooks installMailSend(TMainForm &main, Tdm &data);
