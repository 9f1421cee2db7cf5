/*
 * Stores, finds, loads and re-keys messages inside their containers. Each public call groups its
 * keys by container, opens one ContainerSession per container, reads the NameIndex record and,
 * when it must test existence, the container's entry names. place() then gives each message its
 * entry. Stores and moves gather the changed record and every new entry into a single writeAll, so
 * a container is rewritten whole. A recorded entry may exist before its content, so every reader
 * checks the candidate against the entry names.
 */
#include "messagestore.h"

#include "attachmentlist.h"
#include "containersession.h"
#include "nameindex.h"

#include <QHash>
#include <QMessageAuthenticationCode>
#include <QSet>

namespace {

// Companion entries beside a message's entry: the attachment list and what a composed message
// carries. Storing, moving and reading all add them to the same base name.
const QString AttachmentSuffix = QStringLiteral(".ath");
const QString CarriedSuffix = QStringLiteral(".out");

// Lets each caller pass a null error pointer.
void setError(StoreError *target, const StoreError &error)
{
    if (target)
        *target = error;
}

// The rule's name when it is free, else that name with "~2", "~3", ... before ".htm".
QString freeName(const QString &rule, const QSet<QString> &names, const NameIndex &index)
{
    // Names present in the container and names the record claims both count as taken, each
    // compared in lower case. chopped(4) relies on the rule's name ending in ".htm": a taken
    // "x.htm" becomes "x~2.htm", then "x~3.htm".
    QString name = rule;
    for (int n = 2; names.contains(name.toLower()) || index.isClaimed(name); ++n)
        name = rule.chopped(4) + u'~' + QString::number(n) + QStringLiteral(".htm");
    return name;
}

// Items grouped by container, in their order.
template<typename T, typename KeyOf>
QHash<QString, QList<qsizetype>> byContainer(const QList<T> &items, KeyOf keyOf)
{
    // Groups hold indices rather than copies, so results can be written back at each item's
    // position; QHash yields the containers in no fixed order.
    QHash<QString, QList<qsizetype>> groups;
    for (qsizetype i = 0; i < items.size(); ++i)
        groups[keyOf(items[i]).container()] << i;
    return groups;
}

} // namespace

struct MessageStore::Record
{
    StoreError error;
    NameIndex index;
    QSet<QString> names; // lower case
};

struct MessageStore::Found
{
    StoreError error;
    QString recorded;  // the entry the record gives the message, even while it has no content yet
    QString candidate; // the entry that holds the message if it is stored; "" when none can
};

MessageStore::MessageStore(const MessageContainers &containers)
    : m_containers(containers)
{
}

// A read failure or a record that cannot be parsed returns with its error and an empty index.
// withNames also lists the container's entries, which callers need to tell a recorded name from
// stored content.
MessageStore::Record MessageStore::readRecord(const ContainerSession &session, bool withNames)
{
    Record record;
    QByteArray bytes;
    if (record.error = session.read(NameIndex::entryName(), &bytes); record.error.isError())
        return record;
    const std::optional<NameIndex> index = NameIndex::parse(bytes);
    if (!index) {
        record.error = session.failure(StoreError::Damaged, NameIndex::entryName(),
                                       QStringLiteral("the record of entry names cannot be read"));
        return record;
    }
    record.index = *index;
    if (withNames)
        record.error = session.names(&record.names);
    return record;
}

QByteArray MessageStore::identityOf(const MessageKey &key, const QString &dataKey)
{
    // With a data key, the identity is HMAC-SHA256 of the key's own identity under that data key,
    // cut to 16 bytes and hex-encoded to 32 characters.
    if (dataKey.isEmpty())
        return key.identity();
    return QMessageAuthenticationCode::hash(key.identity(), dataKey.toUtf8(), QCryptographicHash::Sha256)
        .left(16)
        .toHex();
}

MessageStore::Found MessageStore::place(const NameIndex &index, const MessageKey &key, const QString &dataKey)
{
    Found found;
    found.recorded = index.entryFor(identityOf(key, dataKey));
    // A message stored before records were kept lies under the rule's name,
    // unless a record gives that name to another message. Such a message is
    // under the shared password: never one of a user with a data key.
    const bool unrecorded = found.recorded.isEmpty() && dataKey.isEmpty() && !index.isClaimed(key.ruleEntry());
    // recorded can name an entry whose content was never written. Callers test candidate against
    // the container's names before reading it.
    found.candidate = unrecorded ? key.ruleEntry() : found.recorded;
    return found;
}

MessageStore::Found MessageStore::find(const ContainerSession &session, const MessageKey &key) const
{
    const Record record = readRecord(session, false);
    // When the record cannot be read, everything but the error stays empty.
    Found found = record.error.isError() ? Found() : place(record.index, key, m_containers.dataKey());
    found.error = record.error;
    return found;
}

StoreError MessageStore::store(const MessageKey &key, const QByteArray &content, const QStringList &attachments,
                               QString *entry, const QByteArray &carried) const
{
    // A one-item batch, so a single store follows the same rules as storeAll. The entry is handed
    // back only on success.
    const Stored stored = storeAll({Item{key, content, attachments, carried}}).first();
    if (entry && !stored.error.isError())
        *entry = stored.entry;
    return stored.error;
}

QList<MessageStore::Stored> MessageStore::storeAll(const QList<Item> &items) const
{
    // Results are sized to the items and filled by index, so they line up with the items whatever
    // order the containers come in.
    QList<Stored> results(items.size());
    const auto groups = byContainer(items, [](const Item &item) { return item.key; });
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QList<const Item *> members;
        for (const qsizetype i : group.value())
            members << &items[i];
        const QList<Stored> stored = storeInContainer(group.key(), members);
        for (qsizetype n = 0; n < stored.size(); ++n)
            results[group.value()[n]] = stored[n];
    }
    return results;
}

QList<MessageStore::Stored> MessageStore::storeInContainer(const QString &container,
                                                          const QList<const Item *> &items) const
{
    QList<Stored> results(items.size());
    const ContainerSession session(m_containers.containerFile(container), m_containers.passwords(container));
    const QString dataKey = m_containers.dataKey();
    // One session and one record read serve every item of the container; the record is updated in
    // memory as items are placed.
    Record record = readRecord(session, true);
    if (record.error.isError()) {
        for (Stored &result : results)
            result.error = record.error;
        return results;
    }
    ZipArchive::Entries writes;
    QHash<QString, QByteArray> written; // by lower-case name: what this batch puts there
    bool recordChanged = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item &item = *items[i];
        const Found found = place(record.index, item.key, dataKey);
        // Only a candidate the container actually holds is compared. A recorded name without
        // content falls through and is reused below.
        QString name = record.names.contains(found.candidate.toLower()) ? found.candidate : QString();
        bool sameContent = false;
        if (!name.isEmpty()) {
            QByteArray existing = written.value(name.toLower());
            // The container is rewritten only at the end, so content this batch already assigned
            // to a name is compared instead of the stored bytes. Two items with one key in the
            // same batch meet here.
            if (!written.contains(name.toLower())) {
                if (StoreError error = session.read(name, &existing); error.isError()) {
                    results[i].error = error;
                    continue;
                }
            }
            sameContent = existing == item.content;
            // A different content where the record places this message is refused. Without a
            // record, the entry belongs to another message that got the rule's name first, so this
            // one takes a free name.
            if (!sameContent && !found.recorded.isEmpty()) {
                results[i].error = session.failure(StoreError::DuplicateKey, name,
                                                   QStringLiteral("another content is stored for this message"));
                continue;
            }
            if (!sameContent)
                name.clear(); // another message, stored under the rule's name before records were kept
        }
        // A record without content was written just before an interrupted store.
        if (name.isEmpty())
            name = found.recorded.isEmpty() ? freeName(item.key.ruleEntry(), record.names, record.index) : found.recorded;
        // Even a message found unrecorded under the rule's name with the same content is recorded
        // now. Recording a name that an earlier identity held drops that identity.
        if (found.recorded.isEmpty()) {
            record.index.record(name, identityOf(item.key, dataKey));
            recordChanged = true;
        }
        // Unchanged content is not written again. The attachment list and carried entry are still
        // written whenever the item has them, and the name joins names so that later items'
        // freeName skips it.
        if (!sameContent) {
            writes << std::pair(name, item.content);
            written.insert(name.toLower(), item.content);
            record.names.insert(name.toLower());
        }
        if (!item.attachments.isEmpty())
            writes << std::pair(name + AttachmentSuffix, AttachmentList::encode(item.attachments));
        if (!item.carried.isEmpty())
            writes << std::pair(name + CarriedSuffix, item.carried);
        results[i].entry = name;
        results[i].wasThere = sameContent;
    }
    // The record and the contents go in one rewrite: a store cut short leaves
    // the container as it was.
    if (recordChanged)
        writes.prepend(std::pair(NameIndex::entryName(), record.index.serialized()));
    // When nothing changed, nothing is written. A failed write turns every item that had not
    // failed on its own into that error with no entry, since none of the batch reached the
    // container.
    if (const StoreError error = writes.isEmpty() ? StoreError() : session.writeAll(writes); error.isError()) {
        for (Stored &result : results) {
            if (!result.error.isError())
                result = Stored{error, {}, false};
        }
    }
    return results;
}

bool MessageStore::contains(const MessageKey &key, StoreError *error) const
{
    // A one-key call of containsAll; the error pointer passes straight through.
    return containsAll({key}, error).first();
}

QList<bool> MessageStore::containsAll(const QList<MessageKey> &keys, StoreError *error) const
{
    QList<bool> results(keys.size(), false);
    // The error starts cleared and keeps only the first container's failure; later failures are
    // dropped.
    setError(error, {});
    const auto groups = byContainer(keys, [](const MessageKey &key) { return key; });
    const QString dataKey = m_containers.dataKey();
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const ContainerSession session(m_containers.containerFile(group.key()), m_containers.passwords(group.key()));
        const Record record = readRecord(session, true);
        if (record.error.isError()) {
            if (error && !error->isError())
                *error = record.error;
            continue;
        }
        for (const qsizetype i : group.value()) {
            const QString candidate = place(record.index, keys[i], dataKey).candidate;
            // A recorded entry without content counts as not stored.
            results[i] = !candidate.isEmpty() && record.names.contains(candidate.toLower());
        }
    }
    return results;
}

void MessageStore::loadAll(const QList<MessageKey> &keys,
                           const std::function<bool(qsizetype, const QByteArray &)> &take, int run) const
{
    // Only the base entry is read; value(0) gives empty bytes to a message that was not found.
    loadEntries(keys, {QString()}, [&take](qsizetype i, const QList<QByteArray> &entries) { return take(i, entries.value(0)); },
                run);
}

void MessageStore::loadAllComposed(
    const QList<MessageKey> &keys,
    const std::function<bool(qsizetype, const std::optional<QByteArray> &, const QByteArray &)> &take, int run) const
{
    loadEntries(keys, {QString(), CarriedSuffix},
                [&take](qsizetype i, const QList<QByteArray> &entries) {
                    // An empty list means the message was not found and is passed as no value. A
                    // found body gets its carried bytes from value(1).
                    return take(i, entries.isEmpty() ? std::optional<QByteArray>() : entries[0], entries.value(1));
                },
                run);
}

void MessageStore::loadEntries(const QList<MessageKey> &keys, const QStringList &suffixes,
                               const std::function<bool(qsizetype, const QList<QByteArray> &)> &take, int run) const
{
    const auto groups = byContainer(keys, [](const MessageKey &key) { return key; });
    const QString dataKey = m_containers.dataKey();
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QList<qsizetype> &members = group.value();
        // Each run opens its own session and rereads the record, so the lock is let go between
        // runs: 250 messages with run 100 open the container three times, for 100, 100 and 50. run
        // must be at least 1 for start to advance.
        for (qsizetype start = 0; start < members.size(); start += run) {
            const ZipArchive::Passwords passwords = m_containers.passwords(group.key());
            const ContainerSession session(m_containers.containerFile(group.key()), passwords);
            const Record record = readRecord(session, true);
            const qsizetype end = std::min(members.size(), start + run);
            QStringList names;
            QList<qsizetype> firstName; // of each message of the run; -1 when it is not stored
            for (qsizetype n = start; n < end; ++n) {
                // When the record cannot be read, every message of the run is passed on as not
                // stored.
                const QString candidate = record.error.isError() ? QString() : place(record.index, keys[members[n]], dataKey).candidate;
                const bool stored = !candidate.isEmpty() && record.names.contains(candidate.toLower());
                // The offset into names also indexes contents: with two suffixes, the third stored
                // message starts at 4.
                firstName << (stored ? names.size() : -1);
                if (stored) {
                    for (const QString &suffix : std::as_const(suffixes))
                        names << candidate + suffix;
                }
            }
            // The run in one opening of the container; entry by entry when one of them fails, so
            // that a damaged entry costs only its own message.
            QList<QByteArray> contents;
            if (session.readAll(names, passwords.entries, &contents).isError()) {
                contents.clear();
                // Each failed read still adds one element, so the offsets stay aligned. Its error
                // is dropped, and the message gets whatever the read left, possibly empty bytes.
                for (const QString &name : std::as_const(names))
                    (void)session.read(name, &contents.emplaceBack());
            }
            for (qsizetype n = start; n < end; ++n) {
                const qsizetype first = firstName[n - start];
                // take returning false ends the whole load, the remaining containers included.
                if (!take(members[n], first < 0 ? QList<QByteArray>() : contents.mid(first, suffixes.size())))
                    return;
            }
        }
    }
}

StoreError MessageStore::readEntryOf(const MessageKey &key, const QString &suffix, QByteArray *content,
                                     QString *entry) const
{
    // content is cleared first, so a message that is missing or fails to read leaves empty bytes.
    // A message that is not found is no error, and entry is then left unchanged.
    content->clear();
    const ContainerSession session(m_containers.containerFile(key.container()), m_containers.passwords(key.container()));
    const Found found = find(session, key);
    if (found.error.isError() || found.candidate.isEmpty())
        return found.error;
    *entry = found.candidate;
    return session.read(found.candidate + suffix, content);
}

bool MessageStore::load(const MessageKey &key, QByteArray *content, StoreError *error) const
{
    QString entry;
    const StoreError result = readEntryOf(key, {}, content, &entry);
    setError(error, result);
    // An empty stored entry counts as not loaded, with no error.
    return !result.isError() && !content->isEmpty();
}

bool MessageStore::extract(const MessageKey &key, QString *workingFile, StoreError *error) const
{
    QByteArray content;
    QString entry;
    StoreError result = readEntryOf(key, {}, &content, &entry);
    // Nothing is written for a message that is missing or empty; workingFile is then left as it
    // was.
    if (!result.isError() && !content.isEmpty()) {
        result = m_containers.saveWorkingFile(key.container(), entry, content);
        *workingFile = m_containers.workingFile(key.container(), entry);
    }
    setError(error, result);
    return !result.isError() && !content.isEmpty();
}

QStringList MessageStore::attachmentList(const MessageKey &key, StoreError *error) const
{
    QByteArray content;
    QString entry;
    const StoreError result = readEntryOf(key, AttachmentSuffix, &content, &entry);
    setError(error, result);
    // On success with no list stored, decode receives the empty bytes readEntryOf left.
    return result.isError() ? QStringList() : AttachmentList::decode(content);
}

QByteArray MessageStore::carried(const MessageKey &key, StoreError *error) const
{
    QByteArray content;
    QString entry;
    const StoreError result = readEntryOf(key, CarriedSuffix, &content, &entry);
    setError(error, result);
    return result.isError() ? QByteArray() : content;
}

StoreError MessageStore::moveFrom(const QString &fromKey, const QList<MessageKey> &keys,
                                  const QSet<QByteArray> &listedByOthers) const
{
    const auto groups = byContainer(keys, [](const MessageKey &key) { return key; });
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QList<MessageKey> members;
        for (const qsizetype i : group.value())
            members << keys[i];
        // The move stops at the first failing container. Containers already handled stay moved,
        // and a rerun skips their messages.
        if (StoreError error = moveInContainer(group.key(), fromKey, members, listedByOthers); error.isError())
            return error;
    }
    return {};
}

StoreError MessageStore::moveInContainer(const QString &container, const QString &fromKey,
                                         const QList<MessageKey> &keys, const QSet<QByteArray> &listedByOthers) const
{
    const ZipArchive::Passwords passwords = m_containers.passwords(container);
    const ContainerSession session(m_containers.containerFile(container), passwords);
    const QString toKey = m_containers.dataKey();
    // An empty fromKey means the entries were written under the archive's own password, so that
    // password reads them.
    const QString fromPassword = fromKey.isEmpty() ? passwords.archive : fromKey;
    Record record = readRecord(session, true);
    if (record.error.isError())
        return record.error;
    QStringList sources;
    QStringList targets;
    for (const MessageKey &key : keys) {
        const QByteArray identity = identityOf(key, toKey);
        const QString there = record.index.entryFor(identity);
        // A message already recorded under the new identity with its content present is done. This
        // is what lets a rerun after an interruption skip it.
        if (!there.isEmpty() && record.names.contains(there.toLower()))
            continue; // moved already, or listed twice
        // The source is found as under fromKey, including a message lying unrecorded under the
        // rule's name when fromKey is empty.
        const QString from = place(record.index, key, fromKey).candidate;
        if (from.isEmpty() || !record.names.contains(from.toLower()))
            continue; // not stored
        const bool keepShared = fromKey.isEmpty() && listedByOthers.contains(key.identity());
        // For a kept shared copy, the user's copy goes under a fresh free name and the old entry
        // stays. Otherwise the entries are rewritten under the same name, and recording the new
        // identity there replaces the old one's record.
        const QString name = keepShared ? freeName(key.ruleEntry(), record.names, record.index) : from;
        for (const QString &suffix : {QString(), AttachmentSuffix, CarriedSuffix}) {
            if (record.names.contains((from + suffix).toLower())) {
                sources << from + suffix;
                targets << name + suffix;
            }
        }
        record.index.record(name, identity);
        // Adding the name lets the next message's freeName see it as taken.
        record.names.insert(name.toLower());
    }
    if (sources.isEmpty())
        return {};
    QList<QByteArray> contents;
    // Every source is read with the old password in one pass, and contents line up with targets by
    // index.
    if (StoreError error = session.readAll(sources, fromPassword, &contents); error.isError())
        return error;
    // The updated record leads the single write, and each target gets its source's bytes.
    ZipArchive::Entries writes{std::pair(NameIndex::entryName(), record.index.serialized())};
    for (qsizetype i = 0; i < targets.size(); ++i)
        writes << std::pair(targets[i], contents[i]);
    return session.writeAll(writes);
}
