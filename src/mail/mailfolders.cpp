/*
 * Maps each mail folder to its caption and to a filter over the mail table's Deleted, Blocked,
 * OutMail and Finished flags. The filters split rows so that each falls into exactly one folder,
 * and select and prepareList apply them to a TGnTbl.
 */
#include "mailfolders.h"

#include "language/language.h"
#include "storage/tgntbl.h"

namespace MailFolders {

namespace {

// ifnull counts a NULL flag as 0, so rows that never had Deleted set are treated as not deleted.
const QString NotDeleted = QStringLiteral("(not ifnull(Deleted, 0))");

} // namespace

QString caption(MailFolder folder)
{
    switch (folder) {
    case MailFolder::Inbox:
        return LangStr(u"RecvBoxName");
    case MailFolder::Sent:
        return LangStr(u"SendBoxName");
    case MailFolder::Outbox:
        return LangStr(u"DraftBoxName");
    case MailFolder::RecycleBin:
        return LangStr(u"RecycleBoxName");
    case MailFolder::Quarantine:
        return LangStr(u"IsolateBoxName");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString filter(MailFolder folder)
{
    switch (folder) {
    case MailFolder::Inbox:
        return NotDeleted + QStringLiteral(" and (not ifnull(OutMail, 0))");
    case MailFolder::Sent:
        return NotDeleted + QStringLiteral(" and ifnull(OutMail, 0) and ifnull(Finished, 0)");
    case MailFolder::Outbox:
        return NotDeleted + QStringLiteral(" and ifnull(OutMail, 0) and (not ifnull(Finished, 0))");
    case MailFolder::RecycleBin:
        return QStringLiteral("ifnull(Deleted, 0) and (not ifnull(Blocked, 0))");
    case MailFolder::Quarantine:
        return QStringLiteral("ifnull(Deleted, 0) and ifnull(Blocked, 0)");
    }
    return {};
}

void select(TGnTbl *mailList, MailFolder folder)
{
    mailList->setFiltered(false);
    mailList->setFilter(filter(folder));
    mailList->setFiltered(true);
}

void prepareList(TGnTbl *mailList)
{
    mailList->setIndexFieldNames(QStringLiteral("RecvTime"));
    mailList->setFilter(NotDeleted);
    mailList->setFiltered(true);
}

} // namespace MailFolders
