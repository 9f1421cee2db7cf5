#pragma once

#include <functional>

#include <QtGlobal>

// The mail window's way into composing and sending: one function for the four
// commands that need it. Without one, those commands stay disabled.
enum class ComposeAction { Send, Write, Reply, Forward };
// `mailId` is the current message for Reply and Forward, 0 otherwise.
using MailComposer = std::function<void(ComposeAction action, qint64 mailId)>;
