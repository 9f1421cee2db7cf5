/*
 * Keeps one mailbox's fetched message ids as an archive entry: a header line followed by one id
 * per line. load reads and checks the entry. add and keepOnly change the set in memory and note
 * whether it changed. save writes the whole set back only when needed.
 */
#include "uidlrecord.h"

#include "storage/tdm.h"

namespace {

const QByteArray Header = QByteArrayLiteral("Orlipane fetched UIDL 1");

QString entryName(int acntId)
{
    return QStringLiteral("MailUidl") + QString::number(acntId);
}

} // namespace

UidlRecord UidlRecord::load(Tdm &data, int acntId)
{
    UidlRecord record;
    record.m_acntId = acntId;
    QByteArray bytes;
    record.m_readError = data.UserDB->readEntry(entryName(acntId), &bytes);
    // A read error or an empty entry yields a record that does not exist; after a read error, save
    // writes nothing.
    if (record.m_readError.isError() || bytes.isEmpty())
        return record;
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.takeFirst() != Header) {
        record.m_readError = StoreError{StoreError::BadPacket, entryName(acntId), data.UserDB->archivePath(),
                                        QStringLiteral("not a record of fetched messages")};
        return record;
    }
    record.m_exists = true;
    for (const QByteArray &line : std::as_const(lines)) {
        if (!line.isEmpty())
            record.m_ids.insert(line);
    }
    return record;
}

StoreError UidlRecord::drop(Tdm &data, int acntId)
{
    return data.UserDB->removeEntry(entryName(acntId));
}

void UidlRecord::add(const QSet<QByteArray> &ids)
{
    const qsizetype before = m_ids.size();
    m_ids.unite(ids);
    m_changed = m_changed || m_ids.size() != before;
}

void UidlRecord::keepOnly(const QSet<QByteArray> &onServer)
{
    const qsizetype before = m_ids.size();
    m_ids.intersect(onServer);
    m_changed = m_changed || m_ids.size() != before;
}

StoreError UidlRecord::save(Tdm &data)
{
    // A record that never existed is written even when empty, so the mailbox counts as recorded
    // from then on.
    if (!isReadable() || (m_exists && !m_changed))
        return {};
    QByteArray bytes = Header + '\n';
    for (const QByteArray &id : std::as_const(m_ids))
        bytes += id + '\n';
    const StoreError error = data.UserDB->writeEntry(entryName(m_acntId), bytes);
    if (!error.isError()) {
        m_exists = true;
        m_changed = false;
    }
    return error;
}
