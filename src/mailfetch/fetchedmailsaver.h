#pragma once

#include "fetchedmessage.h"

#include "mail/messagestore.h"

#include <QList>

class Tdm;

// Lists stored messages in the message list. A message becomes a row only once
// its text is stored, and a message that has a row already gets no second one.
// User-interface thread only.
class FetchedMailSaver
{
public:
    FetchedMailSaver(Tdm &data, MessageStore store);

    struct Outcome
    {
        int added = 0;
        QList<qsizetype> listed; // have a row, and the list is saved
        QList<qsizetype> failed; // could not be stored or given a row
        StoreError saveError;    // the list could not be saved: its new rows are not listed
    };

    // Adds the rows of messages a store has put into the containers (`stored`
    // as MessageStore::storeAll gave it) and saves the list once.
    [[nodiscard]] Outcome list(const QList<FetchedMessage> &messages, const QList<MessageStore::Stored> &stored);
    // Stores the messages, then lists them.
    [[nodiscard]] Outcome save(const QList<FetchedMessage> &messages);

private:
    [[nodiscard]] bool hasRow(const FetchedMessage &message) const;
    [[nodiscard]] bool addRow(const FetchedMessage &message);

    Tdm &m_data;
    MessageStore m_store;
};
