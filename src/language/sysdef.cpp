/*
 * Reads and writes program-wide settings in dm's sysdef table, keyed by lower-cased name. Without
 * dm, or when the table won't open, reads give the fallback and writes give false.
 */
#include "sysdef.h"

#include "storage/tdm.h"

namespace {

TGnTbl *settingsTable()
{
    if (!dm || !dm->sysdef->Open())
        return nullptr;
    return dm->sysdef;
}

} // namespace

QString GetSysDef(const QString &name, const QString &fallback)
{
    TGnTbl *table = settingsTable();
    if (!table || !table->locate(QStringLiteral("FldName"), name.toLower()))
        return fallback;
    return table->text(u"FldSVal");
}

bool SetSysDef(const QString &name, const QString &value)
{
    TGnTbl *table = settingsTable();
    if (!table)
        return false;
    const QString key = name.toLower();
    if (table->locate(QStringLiteral("FldName"), key)) {
        table->edit();
    } else {
        table->append();
        table->setValue(u"FldName", key);
    }
    // The chain stops at the first step that fails. edit or append must come before setValue.
    return table->setValue(u"FldSVal", value) && table->post() && table->Save();
}
