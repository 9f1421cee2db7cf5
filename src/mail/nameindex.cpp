/*
 * Keeps two hashes: identity by lower-case entry name, and entry by identity. record() ensures an
 * entry keeps at most one identity. parse() and serialized() carry the record as a header line
 * followed by one "entry TAB identity" line per message.
 */
#include "nameindex.h"

#include <QList>

namespace {

const QByteArray Header = QByteArrayLiteral("Orlipane message names 1");

} // namespace

std::optional<NameIndex> NameIndex::parse(const QByteArray &bytes)
{
    NameIndex index;
    if (bytes.isEmpty())
        return index;
    const QList<QByteArray> lines = bytes.split('\n');
    // Any first line other than the header rejects the whole record.
    if (lines.first() != Header)
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Blank lines are skipped, including the one the final newline leaves after split.
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 2 || fields[0].isEmpty() || fields[1].isEmpty())
            return std::nullopt;
        // Lines go through record(), so a later line for the same entry replaces an earlier one.
        index.record(QString::fromUtf8(fields[0]), fields[1]);
    }
    return index;
}

QByteArray NameIndex::serialized() const
{
    QByteArray out = Header + '\n';
    // Lines come out in QHash order, which is not fixed, so one record can serialize to
    // differently ordered bytes.
    for (auto it = m_entryOf.cbegin(); it != m_entryOf.cend(); ++it)
        out += it.value().toUtf8() + '\t' + it.key() + '\n';
    return out;
}

QString NameIndex::entryFor(const QByteArray &identity) const
{
    return m_entryOf.value(identity);
}

bool NameIndex::isClaimed(const QString &entry) const
{
    // Comparison is in lower case, so "X.htm" and "x.htm" are one name.
    return m_identityOf.contains(entry.toLower());
}

void NameIndex::record(const QString &entry, const QByteArray &identity)
{
    // An entry holds one message: the identity it was recorded under before goes.
    if (const auto earlier = m_identityOf.constFind(entry.toLower()); earlier != m_identityOf.cend() && *earlier != identity)
        m_entryOf.remove(*earlier);
    m_identityOf.insert(entry.toLower(), identity);
    m_entryOf.insert(identity, entry);
}
