#pragma once

#include "addrfixture.h"

#include "addressbook/addrfldsetup.h"
#include "addressbook/contactfieldlist.h"

#include <QBuffer>
#include <QHash>
#include <QImage>

// A small picture of one colour, as PNG bytes.
inline QByteArray pngOf(Qt::GlobalColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A logged-in user whose contact table is built from the Chinese field list.
struct ContactsFixture : AddrFixture
{
    ContactsFixture()
    {
        if (!CreateAddrBookFromUAddrFld(*data))
            qFatal("The contact table cannot be built.");
    }

    [[nodiscard]] TGnTbl &contacts() const { return *data->AddrBook; }
    [[nodiscard]] ContactFieldList fieldList() const { return ContactFieldList(*data->UAddrFld); }

    // Appends and posts a contact with the given field values.
    void add(const QHash<QString, QVariant> &values) const
    {
        TGnTbl &table = contacts();
        QVERIFY(table.append());
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY2(table.setValue(it.key(), it.value()), qPrintable(it.key()));
        QVERIFY(table.post());
    }

    void addNamed(const QString &name, const QString &relation = {}, const QString &company = {}) const
    {
        add({ { QStringLiteral("name"), name }, { QStringLiteral("relate"), relation },
            { QStringLiteral("company"), company } });
    }

    // The names of the contacts the table shows, in its order.
    [[nodiscard]] QStringList shownNames() const { return rowTexts(data->AddrBook, { QStringLiteral("name") }); }
};
