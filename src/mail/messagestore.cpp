#include "messagestore.h"

#include "attachmentlist.h"
#include "containersession.h"
#include "nameindex.h"

#include <QSet>

namespace {

const QString AttachmentSuffix = QStringLiteral(".ath");

void setError(StoreError *target, const StoreError &error)
{
    if (target)
        *target = error;
}

// The rule's name when it is free, else that name with "~2", "~3", ... before ".htm".
QString freeName(const QString &rule, const QSet<QString> &names, const NameIndex &index)
{
    QString name = rule;
    for (int n = 2; names.contains(name.toLower()) || index.isClaimed(name); ++n)
        name = rule.chopped(4) + u'~' + QString::number(n) + QStringLiteral(".htm");
    return name;
}

} // namespace

struct MessageStore::Found
{
    StoreError error;
    NameIndex index;
    QString recorded;  // the entry the record gives the message, even while it has no content yet
    QString candidate; // the entry that holds the message if it is stored; "" when none can
};

MessageStore::MessageStore(const MessageContainers &containers)
    : m_containers(containers)
{
}

MessageStore::Found MessageStore::find(const ContainerSession &session, const MessageKey &key) const
{
    Found found;
    QByteArray bytes;
    if (found.error = session.read(NameIndex::entryName(), &bytes); found.error.isError())
        return found;
    const std::optional<NameIndex> index = NameIndex::parse(bytes);
    if (!index) {
        found.error = session.failure(StoreError::Damaged, NameIndex::entryName(),
                                      QStringLiteral("the record of entry names cannot be read"));
        return found;
    }
    found.index = *index;
    found.recorded = found.index.entryFor(key.identity());
    // A message stored before records were kept lies under the rule's name,
    // unless a record gives that name to another message.
    found.candidate = found.recorded.isEmpty() && !found.index.isClaimed(key.ruleEntry()) ? key.ruleEntry()
                                                                                          : found.recorded;
    return found;
}

StoreError MessageStore::store(const MessageKey &key, const QByteArray &content, const QStringList &attachments,
                               QString *entry) const
{
    const ContainerSession session(m_containers.containerFile(key.container()), m_containers.password());
    Found found = find(session, key);
    QSet<QString> names;
    if (!found.error.isError())
        found.error = session.names(&names);
    if (found.error.isError())
        return found.error;
    QString name = names.contains(found.candidate.toLower()) ? found.candidate : QString();
    bool sameContent = false;
    if (!name.isEmpty()) {
        QByteArray existing;
        if (StoreError error = session.read(name, &existing); error.isError())
            return error;
        sameContent = existing == content;
        if (!sameContent && !found.recorded.isEmpty())
            return session.failure(StoreError::DuplicateKey, name,
                                   QStringLiteral("another content is stored for this message"));
        if (!sameContent)
            name.clear(); // another message, stored under the rule's name before records were kept
    }
    // A record without content was written just before an interrupted store.
    if (name.isEmpty())
        name = found.recorded.isEmpty() ? freeName(key.ruleEntry(), names, found.index) : found.recorded;
    // The record goes first: a store cut short leaves a reserved name, never an
    // entry that nothing leads to.
    if (found.recorded.isEmpty()) {
        found.index.record(name, key.identity());
        if (StoreError error = session.write(NameIndex::entryName(), found.index.serialized()); error.isError())
            return error;
    }
    if (!sameContent) {
        if (StoreError error = session.write(name, content); error.isError())
            return error;
    }
    if (!attachments.isEmpty()) {
        if (StoreError error = session.write(name + AttachmentSuffix, AttachmentList::encode(attachments));
            error.isError())
            return error;
    }
    if (entry)
        *entry = name;
    return {};
}

bool MessageStore::contains(const MessageKey &key, StoreError *error) const
{
    const ContainerSession session(m_containers.containerFile(key.container()), m_containers.password());
    const Found found = find(session, key);
    QSet<QString> names;
    const StoreError result = found.error.isError() ? found.error : session.names(&names);
    setError(error, result);
    return !result.isError() && !found.candidate.isEmpty() && names.contains(found.candidate.toLower());
}

StoreError MessageStore::readEntryOf(const MessageKey &key, const QString &suffix, QByteArray *content,
                                     QString *entry) const
{
    content->clear();
    const ContainerSession session(m_containers.containerFile(key.container()), m_containers.password());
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
    return !result.isError() && !content->isEmpty();
}

bool MessageStore::extract(const MessageKey &key, QString *workingFile, StoreError *error) const
{
    QByteArray content;
    QString entry;
    StoreError result = readEntryOf(key, {}, &content, &entry);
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
    return result.isError() ? QStringList() : AttachmentList::decode(content);
}
