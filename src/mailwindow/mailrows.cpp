/*
 * Each change is one SQL statement run on the Tdm's MailQry against the message list's table, with
 * MailID bound as a value. Every function returns the ExecSql result, except emptyFolder. deleteIn
 * and emptyFolder choose between setting Deleted and removing rows, depending on whether the
 * folder is the recycle bin or quarantine.
 */
#include "mailrows.h"

#include "storage/tdm.h"

namespace MailRows {

namespace {

bool run(Tdm &data, const QString &statement, qint64 mailId)
{
    // %1 becomes the list's table name; the id is always bound, never put into the text.
    return data.ExecSql(data.MailQry, statement.arg(data.MailList->sqlName()), {mailId});
}

bool isBin(MailFolder folder)
{
    return folder == MailFolder::RecycleBin || folder == MailFolder::Quarantine;
}

} // namespace

bool markRead(Tdm &data, qint64 mailId)
{
    return run(data, QStringLiteral("UPDATE %1 SET read = 1 WHERE MailID = ?"), mailId);
}

bool moveToRecycleBin(Tdm &data, qint64 mailId)
{
    return run(data, QStringLiteral("UPDATE %1 SET Deleted = 1, Blocked = 0 WHERE MailID = ?"), mailId);
}

bool restore(Tdm &data, qint64 mailId)
{
    return run(data, QStringLiteral("UPDATE %1 SET Deleted = 0, Blocked = 0 WHERE MailID = ?"), mailId);
}

bool remove(Tdm &data, qint64 mailId)
{
    return run(data, QStringLiteral("DELETE FROM %1 WHERE MailID = ?"), mailId);
}

bool deleteIn(Tdm &data, MailFolder folder, qint64 mailId)
{
    return isBin(folder) ? remove(data, mailId) : moveToRecycleBin(data, mailId);
}

int emptyFolder(Tdm &data, MailFolder folder)
{
    // The folder's own condition, never the list's filter of the moment.
    const QString statement = isBin(folder) ? QStringLiteral("DELETE FROM %1 WHERE %2")
                                            : QStringLiteral("UPDATE %1 SET Deleted = 1 WHERE %2");
    TGnQuery *query = data.MailQry;
    // %2 is MailFolders::filter for the folder, so only that folder's rows are touched.
    if (!data.ExecSql(query, statement.arg(data.MailList->sqlName(), MailFolders::filter(folder))))
        return -1;
    // The count is read before Save(); a failed save still makes the call return -1.
    const int emptied = query->rowsAffected();
    return data.MailList->Save() ? emptied : -1;
}

} // namespace MailRows
