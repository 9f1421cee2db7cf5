/*
 * Copies every row of OldMailList into MailList with a single insert-select and checks the result
 * by record counts before emptying the old list. The highest MailID is read first, so a copy that
 * fails the check can be removed by deleting every row above it. MailID is not among the copied
 * columns, so the moved rows take new ids.
 */
#include "mailmigration.h"

#include "storage/tdm.h"

int migrateOldMailList(Tdm &data)
{
    TGnTbl *current = data.MailList;
    TGnTbl *old = data.OldMailList;
    if (!current->Open() || !old->Open())
        return 0;
    // Unfiltered, so recordCount counts every row and the check below compares whole tables.
    current->setFiltered(false);
    const int before = current->recordCount();
    const int moving = old->recordCount();
    int moved = 0;
    if (moving > 0) {
        data.OpenSql(data.MailQry, QStringLiteral("select coalesce(max(MailID), 0) from MailList"));
        // coalesce turns an empty MailList into 0, so a rollback then deletes every row with a
        // positive id.
        const qint64 lastId = data.MailQry->storedAt(0, 0).toLongLong();
        const QString columns = QStringLiteral("AcntID,Sender,Title,MailSize,SendTime,RecvTime,DeleTime,Priority,"
                                               "HaveAttach,Deleted,read,reply,OutMail,Finished,Blocked");
        data.ExecSql(data.MailQry, QStringLiteral("insert into MailList (%1) select %1 from OldMailList").arg(columns));
        // Success needs exactly before plus moving rows (10 and 4 give 14) and a MailList that
        // saves.
        if (current->recordCount() == before + moving && current->Save()) {
            data.ExecSql(data.MailQry, QStringLiteral("delete from OldMailList"));
            old->Save();
            moved = moving;
        } else {
            // Take back what arrived, so the next start does not copy it twice.
            data.ExecSql(data.MailQry, QStringLiteral("delete from MailList where MailID > ?"), {lastId});
        }
    }
    // Only the old list is closed here; MailList stays open.
    old->Close();
    return moved;
}
