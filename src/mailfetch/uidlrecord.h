#pragma once

#include "storage/storeerror.h"

#include <QByteArray>
#include <QSet>

class Tdm;

// The unique ids (UIDL) of one mailbox's messages that are in the message list,
// kept as an entry of the user's archive. A check downloads only the messages
// whose id it does not hold, whatever their dates say in the local time zone.
// An id is added only once the message's row is saved, so a message that did
// not make it into the list is fetched again. User-interface thread only.
class UidlRecord
{
public:
    // The record of the mailbox; none yet is an empty record that does not exist.
    [[nodiscard]] static UidlRecord load(Tdm &data, int acntId);
    // Removes the record of a mailbox being deleted: a mailbox given the same
    // number later must not take the deleted one's messages for its own.
    [[nodiscard]] static StoreError drop(Tdm &data, int acntId);

    // False when the archive could not be read: the record is then neither used nor written.
    [[nodiscard]] bool isReadable() const { return !m_readError.isError(); }
    [[nodiscard]] const StoreError &readError() const { return m_readError; }
    // Whether the mailbox has a record: a mailbox without one was fetched by dates alone.
    [[nodiscard]] bool exists() const { return m_exists; }
    [[nodiscard]] const QSet<QByteArray> &ids() const { return m_ids; }

    void add(const QSet<QByteArray> &ids);
    // Forgets the ids of messages the server no longer has.
    void keepOnly(const QSet<QByteArray> &onServer);
    // Writes the record when it changed or did not exist.
    [[nodiscard]] StoreError save(Tdm &data);

private:
    int m_acntId = 0;
    StoreError m_readError;
    bool m_exists = false;
    bool m_changed = false;
    QSet<QByteArray> m_ids;
};
