#pragma once

#include "addrfixture.h"

#include "addressbook/addrfldsetup.h"
#include "addressbook/contactfieldlist.h"
#include "addressbook/photostore.h"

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

    // Adds a contact with a red picture and a value in every other field, each
    // holding `special` and fitting the narrowest field, then one named "Ann Lee".
    // The texts the full contact's fields show.
    [[nodiscard]] QHash<QString, QString> addFullContact(const QString &special, const PhotoStore &photos) const
    {
        QHash<QString, QVariant> values;
        QHash<QString, QString> texts;
        for (const FieldDef &field : contacts().fields()) {
            const bool date = field.type == FieldType::Date;
            if (field.name != u"photo")
                values.insert(field.name, date ? QVariant(QDate(1990, 2, 28)) : QVariant(field.name.left(2) + special));
        }
        values.insert("name", "张'三");
        values.insert("ShortName", "Z'S"); // the initials of the name, as the card keeps them
        add(values);
        QString error;
        if (!contacts().locate("name", "张'三") || !photos.replace(contacts(), pngOf(Qt::red), &error))
            qFatal("The full contact has no picture: %s", qPrintable(error));
        addNamed("Ann Lee");
        for (auto it = values.begin(); it != values.end(); ++it)
            texts.insert(it.key(),
                it.value().typeId() == QMetaType::QDate ? it.value().toDate().toString("yyyy.MM.dd") : it.value().toString());
        return texts;
    }

    // The contacts added back after the two of addFullContact are the same, the
    // picture in an entry of its own.
    void verifyCopies(const QHash<QString, QString> &texts, const PhotoStore &photos) const
    {
        TGnTbl &table = contacts();
        QCOMPARE(table.recordCount(), 4);
        QVERIFY(table.setRecNo(0));
        const QString photo = table.text(u"photo");
        QVERIFY(table.setRecNo(2));
        for (const FieldDef &field : table.fields()) {
            if (field.name != u"photo")
                QCOMPARE(table.text(field.name), texts.value(field.name));
        }
        QVERIFY(!table.text(u"photo").isEmpty());
        QVERIFY(table.text(u"photo") != photo);
        QCOMPARE(photos.image(table.text(u"photo")), photos.image(photo));
        QVERIFY(table.setRecNo(3));
        QCOMPARE(table.text(u"name"), "Ann Lee");
        QCOMPARE(table.text(u"ShortName"), "ANNLEE");
    }

    // The names of the contacts the table shows, in its order.
    [[nodiscard]] QStringList shownNames() const { return rowTexts(data->AddrBook, { QStringLiteral("name") }); }
};
