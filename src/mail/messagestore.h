#pragma once

#include "messagecontainers.h"
#include "messagekey.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ContainerSession;
class NameIndex;

// Stored mail by message: a fetched message's raw text or a composed message's
// body, and a composed message's attachment list, each found again from the
// values of its message list row. A message takes the naming rule's entry name
// while that name is free; a different message that the rule gives the same
// name takes the name followed by "~2", "~3", ..., and the container records
// which entry holds which message (NameIndex). Safe on any thread.
class MessageStore
{
public:
    explicit MessageStore(const MessageContainers &containers);

    [[nodiscard]] const MessageContainers &containers() const { return m_containers; }

    // Stores the message, the attachment list when there is one, and for a
    // composed message what it carries besides its body (`carried`: copies of
    // its attachments, what a reply refers to) when there is something. Storing a
    // message that is already there with the same content changes nothing; a
    // different content for a key already stored is refused (DuplicateKey), so
    // no message ever replaces another. `entry` receives the entry name used.
    [[nodiscard]] StoreError store(const MessageKey &key, const QByteArray &content,
                                   const QStringList &attachments = {}, QString *entry = nullptr,
                                   const QByteArray &carried = {}) const;
    // Several messages as store() does each, every container rewritten once.
    struct Item
    {
        MessageKey key;
        QByteArray content;
        QStringList attachments;
        QByteArray carried = {};
    };
    struct Stored
    {
        StoreError error;
        QString entry;
        bool wasThere = false; // the same content was stored already
    };
    [[nodiscard]] QList<Stored> storeAll(const QList<Item> &items) const;
    // Whether the message is stored: the fetch's test before downloading.
    [[nodiscard]] bool contains(const MessageKey &key, StoreError *error = nullptr) const;
    // contains() for several messages, every container read once; on an error
    // (the first is given) the messages of that container count as not stored.
    [[nodiscard]] QList<bool> containsAll(const QList<MessageKey> &keys, StoreError *error = nullptr) const;
    // Reads several messages, a container opened once for every run of up to
    // `run` of its messages (the archive lock is held that long). `take` gets
    // each message's position in `keys` and its content (empty when it is not
    // stored) and returns false to stop.
    void loadAll(const QList<MessageKey> &keys, const std::function<bool(qsizetype, const QByteArray &)> &take,
                 int run = 100) const;
    // loadAll for composed messages: `take` gets each body (nothing when the
    // message cannot be found) with what it carries besides it (empty when nothing).
    void loadAllComposed(
        const QList<MessageKey> &keys,
        const std::function<bool(qsizetype, const std::optional<QByteArray> &, const QByteArray &)> &take,
        int run = 100) const;
    // The stored content; true when it holds something.
    [[nodiscard]] bool load(const MessageKey &key, QByteArray *content, StoreError *error = nullptr) const;
    // Writes the stored content to "tmp/" + its entry name; true when it holds
    // something and the file was written.
    [[nodiscard]] bool extract(const MessageKey &key, QString *workingFile, StoreError *error = nullptr) const;
    // The attachment paths stored with a composed message; none when there are none.
    [[nodiscard]] QStringList attachmentList(const MessageKey &key, StoreError *error = nullptr) const;
    // What a composed message carries besides its body, as stored; empty when nothing.
    [[nodiscard]] QByteArray carried(const MessageKey &key, StoreError *error = nullptr) const;

    // Puts the user's stored messages, now under `fromKey` (empty: the shared
    // password), under the store's key. A container at a time, each in one
    // write: an interruption leaves every container wholly before or after the
    // move, and running it again finishes it. A message that another user lists
    // too (`listedByOthers` holds identities under no key) keeps its shared
    // copy for him and the user gets a copy of his own; any other message is
    // encrypted anew where it lies.
    [[nodiscard]] StoreError moveFrom(const QString &fromKey, const QList<MessageKey> &keys,
                                      const QSet<QByteArray> &listedByOthers = {}) const;

    // What the record of entry names knows a message by: for a user with a data
    // key, a digest under that key, so that no one else can tell his entries
    // or which messages he holds.
    [[nodiscard]] static QByteArray identityOf(const MessageKey &key, const QString &dataKey);

private:
    struct Found;
    struct Record;
    // The container's record of entry names, and its entry names when asked for.
    [[nodiscard]] static Record readRecord(const ContainerSession &session, bool withNames);
    // Where the record puts the message.
    [[nodiscard]] static Found place(const NameIndex &index, const MessageKey &key, const QString &dataKey);
    [[nodiscard]] Found find(const ContainerSession &session, const MessageKey &key) const;
    // storeAll for the items of one container.
    [[nodiscard]] QList<Stored> storeInContainer(const QString &container, const QList<const Item *> &items) const;
    // moveFrom for the messages of one container.
    [[nodiscard]] StoreError moveInContainer(const QString &container, const QString &fromKey,
                                             const QList<MessageKey> &keys,
                                             const QSet<QByteArray> &listedByOthers) const;
    // The entries of every message, its name followed by each of `suffixes`;
    // none for a message that cannot be found.
    void loadEntries(const QList<MessageKey> &keys, const QStringList &suffixes,
                     const std::function<bool(qsizetype, const QList<QByteArray> &)> &take, int run) const;
    [[nodiscard]] StoreError readEntryOf(const MessageKey &key, const QString &suffix, QByteArray *content,
                                         QString *entry) const;

    MessageContainers m_containers;
};
