#pragma once

#include "fetchedmessage.h"

#include "mail/messagestore.h"

#include <QList>

class Tdm;

// Puts downloaded messages into the store and the message list. A message
// becomes a row only once its text is stored, and a message the store already
// holds gets no second row. User-interface thread only.
class FetchedMailSaver
{
public:
    FetchedMailSaver(Tdm &data, MessageStore store);

    struct Outcome
    {
        int added = 0;
        QList<FetchedMessage> failed; // could not be stored; no row was made
    };

    // Stores the messages, adds their rows and saves the list once.
    [[nodiscard]] Outcome save(const QList<FetchedMessage> &messages);

private:
    [[nodiscard]] bool addRow(const FetchedMessage &message);

    Tdm &m_data;
    MessageStore m_store;
};
