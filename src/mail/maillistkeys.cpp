/*
 * Reads the keys of the messages an archive's message list names, using a private in-memory SQLite
 * connection rather than the data module's. A list table is bound to the archive entry the schema
 * names, and each of its rows becomes one MessageKey.
 */
#include "maillistkeys.h"

#include "storage/schema.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <sqlite3.h>

#include <memory>

namespace MailListKeys {

namespace {

// Closes the private connection when `read` returns, on every return path.
struct ConnectionCloser
{
    void operator()(sqlite3 *handle) const { sqlite3_close_v2(handle); }
};

} // namespace

StoreError read(const QString &databaseFile, const QString &password, QList<MessageKey> *keys)
{
    keys->clear();
    sqlite3 *raw = nullptr;
    sqlite3_open(":memory:", &raw);
    const std::unique_ptr<sqlite3, ConnectionCloser> handle(raw);
    TGnDb archive;
    archive.setDatabaseFile(databaseFile);
    archive.setPassword(password);
    const Schema::TableSpec *spec = Schema::find(u"MailList");
    TGnTbl list(spec->name, handle.get());
    list.setFields(spec->fields);
    list.setDatabase(&archive);
    list.setFileName(spec->entry);
    if (!list.Open())
        return list.lastError();
    for (bool more = list.first(); more; more = list.next())
        keys->append(MessageKey::fromRow(list));
    return {};
}

} // namespace MailListKeys
