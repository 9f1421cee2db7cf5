/*
 * Manages notebooks in NoteGrp and the notes' GrpNo ties, through the Tdm tables and direct SQL.
 * open comes first: it makes every note row visible, opens both tables, seeds an empty list with
 * three notebooks, and converts notes that only know a position. list and noteCount count notes by
 * GrpNo in SQL over the stored rows, whatever the NoteBook filter.
 */
#include "notebook/notegroups.h"

#include "language/language.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

QString NoteGroup::caption() const
{
    // For example, "Private" with 4 notes gives "Private(4)".
    return name + u'(' + QString::number(count) + u')';
}

NoteGroups::NoteGroups(Tdm &data)
    : m_data(data)
{
}

bool NoteGroups::open()
{
    m_data.NoteBook->setFiltered(false);
    if (!m_data.NoteGrp->Open() || !m_data.NoteBook->Open())
        return false;
    if (m_data.NoteGrp->isEmpty())
        addDefaults();
    return adoptPositions();
}

void NoteGroups::addDefaults()
{
    // The names are language keys, so the default notebooks are named in the user's language. They
    // are saved once, after all three are added.
    const QStringView names[] = { u"BusinessNote", u"PrivateNote", u"MemoNote" };
    for (QStringView key : names)
        add(LangStr(key));
    m_data.NoteGrp->Save();
}

bool NoteGroups::adoptPositions()
{
    SqlStmt pending(m_data.handle(), QStringLiteral("SELECT count(*) FROM NoteBook WHERE GrpNo IS NULL"));
    // There is nothing to adopt when no note lacks a GrpNo.
    if (!pending.next() || pending.intValue(0) == 0)
        return true;
    // A position past the end of the list falls to the first notebook, where the note can be seen.
    SqlStmt update(m_data.handle(),
        QStringLiteral(
            "UPDATE NoteBook SET GrpNo = coalesce((SELECT g.GrpNo FROM NoteGrp g WHERE "
            "(SELECT count(*) FROM NoteGrp h WHERE h.GrpNo < g.GrpNo) = coalesce(NoteBook.\"Group\", 0)), "
            "(SELECT min(GrpNo) FROM NoteGrp)) WHERE GrpNo IS NULL"));
    // Example of the statement above: with notebooks numbered 2, 5 and 9, Group 1 becomes 5, since
    // one number lies below 5. A null Group counts as 0 and becomes 2. Group 3 matches none and
    // falls to the lowest number, 2.
    if (!update.exec())
        return false;
    // The rows were changed by SQL, so the table is refreshed before it is saved.
    m_data.NoteBook->refresh();
    return m_data.NoteBook->Save();
}

QList<NoteGroup> NoteGroups::list() const
{
    QList<NoteGroup> groups;
    SqlStmt select(m_data.handle(),
        QStringLiteral("SELECT g.GrpNo, g.GrpName, (SELECT count(*) FROM NoteBook n WHERE n.GrpNo = g.GrpNo) "
                       "FROM NoteGrp g ORDER BY g.GrpNo"));
    while (select.next())
        groups << NoteGroup { int(select.intValue(0)), select.value(1).toString(), int(select.intValue(2)) };
    return groups;
}

int NoteGroups::noteCount(int grpNo) const
{
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT count(*) FROM NoteBook WHERE GrpNo = ?"));
    select.bind(1, grpNo);
    return select.next() ? int(select.intValue(0)) : 0;
}

int NoteGroups::add(const QString &name)
{
    // One above the highest number, or 1 for an empty table. For example, notebooks 1, 2 and 7
    // give 8; removing the top notebook lets its number be used again.
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT coalesce(max(GrpNo), 0) + 1 FROM NoteGrp"));
    const int grpNo = select.next() ? int(select.intValue(0)) : 1;
    TGnTbl &groups = *m_data.NoteGrp;
    groups.append();
    groups.setValue(u"GrpNo", grpNo);
    groups.setValue(u"GrpName", name);
    // add posts the row but does not save it; addDefaults saves once after all three.
    groups.post();
    return grpNo;
}

bool NoteGroups::remove(int grpNo)
{
    // Refused when the notebook holds notes or when no row has that number.
    if (noteCount(grpNo) > 0 || !m_data.NoteGrp->locate(QStringLiteral("GrpNo"), grpNo))
        return false;
    return m_data.NoteGrp->remove() && m_data.NoteGrp->Save();
}
