/*
 * Operations the contact card applies to the contact table: copying or appending contacts with
 * order and filter cleared, keeping pinyin initials in `ShortName`, counting contacts of one name
 * in SQL, and refusing text too long in GB18030 bytes.
 */
#include "contactcard.h"

#include "language/pinyin.h"
#include "storage/gbtext.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace ContactCard {

namespace {

// The fields a copy leaves empty; they are matched regardless of letter case.
constexpr const char16_t *PersonalFields[] = { u"name", u"ShortName", u"photo", u"HomeTel", u"Mobil", u"Email",
    u"sex" };

bool isPersonal(const QString &field)
{
    for (const char16_t *personal : PersonalFields) {
        if (field.compare(QStringView(personal), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void showAll(TGnTbl &contacts)
{
    contacts.setIndexFieldNames(QString());
    contacts.setFiltered(false);
}

} // namespace

// All values are read before showAll, since clearing order and filter may change which row is
// current.
bool copyAsNew(TGnTbl &contacts)
{
    // Refuses when the table cannot return to browsing or has no current row.
    if (!contacts.checkBrowseMode() || contacts.recNo() < 0)
        return false;
    QVariantList values;
    for (int column = 0; column < contacts.fields().size(); ++column)
        values << Fields::fromStored(contacts.fields()[column], contacts.storedValue(column));
    showAll(contacts);
    if (!contacts.append())
        return false;
    for (int column = 0; column < contacts.fields().size(); ++column) {
        const QString &field = contacts.fields()[column].name;
        // Null values and personal fields are skipped; a refused value cancels the appended row so
        // no half copy stays.
        if (!isPersonal(field) && !values[column].isNull() && !contacts.setValue(field, values[column])) {
            contacts.cancel();
            return false;
        }
    }
    return contacts.post();
}

bool appendNew(TGnTbl &contacts)
{
    if (!contacts.checkBrowseMode())
        return false;
    showAll(contacts);
    return contacts.append();
}

QString initialsOf(const QString &name)
{
    return PinyinInitials(name.trimmed()).toUpper();
}

// Counts by SQL over the whole table, not the filtered view; 0 for an empty name or a table
// without `name`.
int sameNameCount(const Tdm &data, const QString &name)
{
    if (name.isEmpty() || data.AddrBook->fieldIndex(u"name") < 0)
        return 0;
    SqlStmt count(data.handle(),
        QStringLiteral("SELECT count(*) FROM %1 WHERE lower(name) = lower(?)").arg(data.AddrBook->sqlName()));
    count.bind(1, name);
    return count.next() ? int(count.intValue(0)) : 0;
}

bool refreshShortNames(Tdm &data)
{
    TGnTbl &contacts = *data.AddrBook;
    if (!contacts.isActive() || contacts.fieldIndex(u"name") < 0 || contacts.fieldIndex(u"ShortName") < 0)
        return false;
    contacts.checkBrowseMode();
    // Initials are cut to the field's size: with size 4, a name giving "ZSWLZB" stores "ZSWL";
    // empty initials become NULL.
    const int size = contacts.fields()[contacts.fieldIndex(u"ShortName")].size;
    SqlStmt rows(data.handle(), QStringLiteral("SELECT rowid, name, ShortName FROM %1").arg(contacts.sqlName()));
    SqlStmt update(data.handle(), QStringLiteral("UPDATE %1 SET ShortName = ? WHERE rowid = ?").arg(contacts.sqlName()));
    QList<QVariantList> changes; // collected first: the rows are not changed under a running select
    while (rows.next()) {
        const QString initials = initialsOf(rows.value(1).toString()).left(size);
        if (initials != rows.value(2).toString())
            changes.append({ initials.isEmpty() ? QVariant() : QVariant(initials), rows.intValue(0) });
    }
    bool changed = false;
    for (const QVariantList &change : std::as_const(changes)) {
        update.reset();
        update.bindAll(change);
        // exec comes first so that every update runs even after an earlier one has succeeded.
        changed = update.exec() || changed;
    }
    if (changed)
        contacts.refresh();
    return changed;
}

void refuseOverlongText(TGnTbl &contacts, const std::function<QString(const QString &field)> &caption)
{
    for (const FieldDef &field : contacts.fields()) {
        if (field.type != FieldType::String)
            continue;
        const int size = field.size;
        const QString name = field.name;
        // Size and name are copied into the lambdas because `field` refers to an element of the
        // table's field list.
        contacts.setTextValidator(
            name,
            [size](const QString &text) -> std::optional<QVariant> {
                // Returning no value refuses the text; otherwise the text is stored unchanged.
                return GbText::byteLength(text) > size ? std::nullopt : std::optional<QVariant>(text);
            },
            QStringLiteral("AddrFieldTooLong"), [caption, name] { return caption(name); });
    }
}

// Unlike refreshShortNames the initials are not cut to the field size; the row is posted only when
// they differ and were accepted.
void setShortName(TGnTbl &contacts)
{
    if (contacts.fieldIndex(u"ShortName") < 0 || contacts.recNo() < 0)
        return;
    const QString initials = initialsOf(contacts.text(u"name"));
    if (initials != contacts.text(u"ShortName") && contacts.setValue(u"ShortName", initials))
        contacts.post();
}

} // namespace ContactCard
