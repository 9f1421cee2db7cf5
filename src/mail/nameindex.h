#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The record each message container keeps of which entry holds which message
// (by MessageKey::identity). The naming rule alone can give two messages one
// name; the record lets the second take another name and still be found.
// Entries without a record (stored before records were kept) are found under
// the rule's name as long as no record claims that name.
class NameIndex
{
public:
    // The container entry that holds the record.
    static QString entryName() { return QStringLiteral("names.idx"); }

    // The record from its stored bytes (empty bytes: no record yet); nothing when
    // the bytes are not a record this program can read.
    [[nodiscard]] static std::optional<NameIndex> parse(const QByteArray &bytes);
    [[nodiscard]] QByteArray serialized() const;

    // The entry recorded for the identity, "" when there is none.
    [[nodiscard]] QString entryFor(const QByteArray &identity) const;
    [[nodiscard]] bool isClaimed(const QString &entry) const;
    // Records the entry as holding the message, in place of what it held.
    void record(const QString &entry, const QByteArray &identity);

private:
    QHash<QString, QByteArray> m_identityOf; // by lower-case entry name
    QHash<QByteArray, QString> m_entryOf;
};
