#pragma once

#include "messagecontainers.h"
#include "messagekey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

    // Stores the message, and the attachment list when there is one. Storing a
    // message that is already there with the same content changes nothing; a
    // different content for a key already stored is refused (DuplicateKey), so
    // no message ever replaces another. `entry` receives the entry name used.
    [[nodiscard]] StoreError store(const MessageKey &key, const QByteArray &content,
                                   const QStringList &attachments = {}, QString *entry = nullptr) const;
    // Whether the message is stored: the fetch's test before downloading.
    [[nodiscard]] bool contains(const MessageKey &key, StoreError *error = nullptr) const;
    // The stored content; true when it holds something.
    [[nodiscard]] bool load(const MessageKey &key, QByteArray *content, StoreError *error = nullptr) const;
    // Writes the stored content to "tmp/" + its entry name; true when it holds
    // something and the file was written.
    [[nodiscard]] bool extract(const MessageKey &key, QString *workingFile, StoreError *error = nullptr) const;
    // The attachment paths stored with a composed message; none when there are none.
    [[nodiscard]] QStringList attachmentList(const MessageKey &key, StoreError *error = nullptr) const;

private:
    struct Found;
    // Where the session's container holds the message, if it holds it.
    [[nodiscard]] Found find(const ContainerSession &session, const MessageKey &key) const;
    [[nodiscard]] StoreError readEntryOf(const MessageKey &key, const QString &suffix, QByteArray *content,
                                         QString *entry) const;

    MessageContainers m_containers;
};
