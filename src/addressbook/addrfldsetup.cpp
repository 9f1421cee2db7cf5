#include "addrfldsetup.h"

#include "contactfields.h"

#include "language/language.h"
#include "storage/tdm.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcContacts, "orlipane.addressbook")

// The names and types are the contact table's structure: a person never types over them.
void protectStructure(TGnTbl &list)
{
    const auto refuse = [](const QString &) -> std::optional<QVariant> { return std::nullopt; };
    list.setTextValidator(u"Name", refuse, QStringLiteral("FieldIsReadOnly"));
    list.setTextValidator(u"type", refuse, QStringLiteral("FieldIsReadOnly"));
}

} // namespace

bool SetAddrFld(Tdm &data)
{
    // Until a user has logged in the user archive points nowhere.
    if (!QDir::isAbsolutePath(data.UserDB->databaseFile())) {
        qCWarning(lcContacts) << "No user archive is selected for the contact field list.";
        return false;
    }
    // Selecting the entries and seeding an empty list is what a language switch does too.
    Language::applyToData(data);
    if (!data.AddrFld->Open() || !data.UAddrFld->Open()) {
        qCWarning(lcContacts) << "The contact field lists cannot be opened.";
        return false;
    }
    data.UAddrFld->setIndexFieldNames(QStringLiteral("FldNo"));
    protectStructure(*data.UAddrFld);
    return true;
}

bool CreateAddrBookFromUAddrFld(Tdm &data)
{
    if (data.AddrBook->isActive()) {
        qCWarning(lcContacts) << "The contact table is still open and is not rebuilt.";
        return false;
    }
    if (!SetAddrFld(data))
        return false;
    const ContactFields built = contactFieldsFromList(*data.UAddrFld);
    for (const QString &why : built.skipped)
        qCWarning(lcContacts).noquote() << why;
    data.setAddrBookFields(built.fields);
    if (!data.AddrBook->Open()) {
        qCWarning(lcContacts).noquote()
            << "The contact table cannot be opened:" << data.AddrBook->lastError().describe();
        return false;
    }
    return true;
}
