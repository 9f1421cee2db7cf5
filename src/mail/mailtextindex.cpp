/*
 * Keeps the message text index in an in-memory database attached as "mailtext" to the data
 * module's connection. `open` reads the stored bytes from the user's archive entry, deserializes
 * them into that database and creates the tables when they are missing. It also records the owning
 * archive in Owner, so that a later `open` for the same archive does nothing. `add`, `prune`,
 * `find` and `missing` run SQL against the attached schema, and `save` serializes the whole schema
 * back into the entry. Changes reach the archive only through `save`.
 */
#include "mailtextindex.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <sqlite3.h>

#include <cstring>

namespace {

const QString Schema = QStringLiteral("mailtext");

// `sqlExec` gives an error text, and an empty text means the statement succeeded.
bool exec(sqlite3 *db, const QString &sql)
{
    return sqlExec(db, sql).isEmpty();
}

} // namespace

MailTextIndex::MailTextIndex(Tdm &data)
    : m_data(data)
{
}

bool MailTextIndex::isAttached() const
{
    SqlStmt list(m_data.handle(), QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"));
    list.bind(1, Schema);
    return list.next();
}

QString MailTextIndex::loadedArchive() const
{
    // Owner holds the row that `open` wrote; with no row the result is an empty string.
    SqlStmt owner(m_data.handle(), QStringLiteral("SELECT archive FROM mailtext.Owner"));
    return owner.next() ? owner.value(0).toString() : QString();
}

bool MailTextIndex::open()
{
    const QString archive = m_data.UserDB->archivePath();
    // Reopening for the same archive keeps the attached index, including additions not yet saved.
    if (isAttached() && loadedArchive() == archive)
        return true;
    QByteArray stored;
    if (m_data.UserDB->readEntry(entryName(), &stored).isError())
        return false;
    if (!attach(stored))
        return false;
    sqlite3 *db = m_data.handle();
    // The IF NOT EXISTS clauses keep tables that came from the stored bytes. Owner is then
    // rewritten to hold only the current archive, so that the check at the top matches next time.
    return exec(db, QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS mailtext.MailText "
                                   "USING fts5(body, tokenize = 'trigram')"))
           && exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS mailtext.Owner (archive TEXT)"))
           && exec(db, QStringLiteral("DELETE FROM mailtext.Owner"))
           && [&] {
                  SqlStmt owner(db, QStringLiteral("INSERT INTO mailtext.Owner (archive) VALUES (?)"));
                  owner.bind(1, archive);
                  return owner.exec();
              }();
}

bool MailTextIndex::attach(const QByteArray &stored)
{
    sqlite3 *db = m_data.handle();
    // Another user's attached index is detached first, together with any changes to it that were
    // not saved.
    if (isAttached() && !exec(db, QStringLiteral("DETACH DATABASE mailtext")))
        return false;
    if (!exec(db, QStringLiteral("ATTACH DATABASE ':memory:' AS mailtext")))
        return false;
    // Empty stored bytes leave the freshly attached database empty, and `open` then creates its
    // tables.
    if (stored.isEmpty())
        return true;
    // SQLite takes over the copy and frees it with the database.
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(stored.size())));
    if (!copy)
        return false;
    std::memcpy(copy, stored.constData(), size_t(stored.size()));
    return sqlite3_deserialize(db, "mailtext", copy, stored.size(), stored.size(),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
           == SQLITE_OK;
}

bool MailTextIndex::add(qint64 mailId, const QString &text)
{
    // Deleting before inserting makes `add` a replacement, since the FTS5 rowid is the message's
    // MailID.
    SqlStmt remove(m_data.handle(), QStringLiteral("DELETE FROM mailtext.MailText WHERE rowid = ?"));
    remove.bind(1, mailId);
    SqlStmt insert(m_data.handle(), QStringLiteral("INSERT INTO mailtext.MailText (rowid, body) VALUES (?, ?)"));
    insert.bind(1, mailId);
    insert.bind(2, text);
    return remove.exec() && insert.exec();
}

int MailTextIndex::prune()
{
    // This deletes index rows whose rowid is not a MailID of the message list table.
    // `sqlite3_changes` then counts the rows this statement removed.
    if (!exec(m_data.handle(), QStringLiteral("DELETE FROM mailtext.MailText WHERE rowid NOT IN "
                                              "(SELECT MailID FROM %1)")
                                   .arg(m_data.MailList->sqlName())))
        return -1;
    return sqlite3_changes(m_data.handle());
}

bool MailTextIndex::save()
{
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns a copy of its own, which is freed once it has been copied into
    // the QByteArray.
    unsigned char *bytes = sqlite3_serialize(m_data.handle(), "mailtext", &size, 0);
    if (!bytes)
        return false;
    const QByteArray stored(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return !m_data.UserDB->writeEntry(entryName(), stored).isError();
}

QList<qint64> MailTextIndex::find(const QString &words) const
{
    QStringList phrases;
    QStringList conditions;
    QVariantList binds;
    // For the input "ab 中文邮件", "ab" becomes an instr condition and "中文邮件" becomes the phrase
    // "\"中文邮件\"". The query is then "MailText MATCH ? AND instr(lower(body), lower(?)) > 0" with
    // the binds in that order. Doubling a word's quotes keeps it one FTS5 string.
    for (const QString &word : words.split(u' ', Qt::SkipEmptyParts)) {
        // The trigram index serves words of three characters and more; shorter
        // ones are looked for in the text itself.
        if (word.size() >= 3) {
            phrases << u'"' + QString(word).replace(u'"', QStringLiteral("\"\"")) + u'"';
        } else {
            conditions << QStringLiteral("instr(lower(body), lower(?)) > 0");
            binds << word;
        }
    }
    if (!phrases.isEmpty()) {
        conditions.prepend(QStringLiteral("MailText MATCH ?"));
        // The MATCH bind is prepended together with its condition, so the binds stay in the same
        // order as the placeholders.
        binds.prepend(phrases.join(u' '));
    }
    // Input made only of blanks returns no messages, without running a query.
    if (conditions.isEmpty())
        return {};
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT rowid FROM mailtext.MailText WHERE %1 ORDER BY rowid")
                                        .arg(conditions.join(QStringLiteral(" AND "))));
    select.bindAll(binds);
    QList<qint64> ids;
    while (select.next())
        ids << select.intValue(0);
    return ids;
}

QList<qint64> MailTextIndex::missing() const
{
    // The MailIDs of list rows that have no index row, in ascending order.
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT MailID FROM %1 WHERE MailID NOT IN "
                                                   "(SELECT rowid FROM mailtext.MailText) ORDER BY MailID")
                                        .arg(m_data.MailList->sqlName()));
    QList<qint64> ids;
    while (select.next())
        ids << select.intValue(0);
    return ids;
}
