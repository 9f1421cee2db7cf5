/*
 * Tests the value helpers the storage layer relies on, each through a data table or direct checks.
 * These are byte counting and truncation in the GB encoding, day numbers counted from 1899-12-30,
 * conversion of input values into the stored form of each FieldType, and the rule for valid field
 * names. Stored forms are text for dates, qint64 raw units for currency, and qint64 for integers
 * and booleans.
 */
#include "storage/dates.h"
#include "storage/fielddef.h"
#include "storage/gbtext.h"
#include "storage/money.h"

#include <QTest>

class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void gbTruncation_data();
    void gbTruncation();
    void dayNumbers();
    void storedForms_data();
    void storedForms();
    void identifiers_data();
    void identifiers();
};

void TestValues::gbTruncation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("bytes");
    // The bytes column is the encoded length of the whole text, while expected is the text cut to
    // limit bytes without splitting a character.
    QTest::newRow("ascii fits") << "abc" << 3 << "abc" << 3;
    QTest::newRow("ascii cut") << "abcdef" << 4 << "abcd" << 6;
    QTest::newRow("chinese two bytes each") << u"中文字"_qs << 4 << u"中文"_qs << 6;
    // "a中文" is 5 bytes. With a limit of 4, "a中" (3 bytes) fits, but adding 文 would make 5.
    QTest::newRow("never half a character") << u"a中文"_qs << 4 << u"a中"_qs << 5;
    // 😀 takes four bytes, so "a😀b" is 6. With limit 4, "a" plus 😀 would need 5, leaving only "a";
    // limit 5 keeps both.
    QTest::newRow("four-byte character kept whole") << u"a😀b"_qs << 4 << u"a"_qs << 6;
    QTest::newRow("four-byte character fits") << u"a😀b"_qs << 5 << u"a😀"_qs << 6;
    // ก is counted as four bytes (5 with the "1"), so with limit 3 not even the first character
    // fits and the result is empty.
    QTest::newRow("thai letter outside GBK") << u"ก1"_qs << 3 << u""_qs << 5;
}

void TestValues::gbTruncation()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QFETCH(int, bytes);
    QCOMPARE(GbText::byteLength(text), bytes);
    QCOMPARE(GbText::truncated(text, limit), expected);
    // Every row also checks that byteLength agrees with the size encode actually produces.
    QCOMPARE(GbText::byteLength(text), int(GbText::encode(text).size()));
}

void TestValues::dayNumbers()
{
    // Day 0 is 1899-12-30, so 2000-01-01 is day 36526. dateFromDayNumber drops the .75 fraction.
    QCOMPARE(Dates::dayNumber(QDate(1899, 12, 30)), 0);
    QCOMPARE(Dates::dayNumber(QDate(2000, 1, 1)), 36526);
    QCOMPARE(Dates::dateFromDayNumber(36526.75), QDate(2000, 1, 1));
    // A fraction that lands a hair below a whole second is rounded, not truncated.
    const double almostNoon = 36526.5 - 1e-9;
    QCOMPARE(Dates::dateTimeFromDayNumber(almostNoon), QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
    // 0.00000001 of a day is 0.864 ms, so 36526.99999999 rounds to midnight of the next day.
    QCOMPARE(Dates::dateTimeFromDayNumber(36526.99999999), QDateTime(QDate(2000, 1, 2), QTime(0, 0)));
    // February 30 is not a date, so parsing yields a null QDate rather than a corrected one.
    QCOMPARE(Dates::dateFromText(u"2026.2.30"), QDate());
    QCOMPARE(Dates::dateTimeFromText(u"2026.12.13 08:05:09"), QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
}

void TestValues::storedForms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("stored");
    // FieldType is carried through the table as an int and cast back in storedForms.
    const auto t = [](FieldType type) { return int(type); };
    // A String field of size 4 keeps only 中文, because 字 would bring the text to 6 bytes.
    QTest::newRow("text cut to size") << t(FieldType::String) << 4 << QVariant(u"中文字"_qs) << true << QVariant(u"中文"_qs);
    // Currency is stored as its raw count, 125000 for 12.5, whether the input is text, a double or
    // a Money.
    QTest::newRow("currency from text") << t(FieldType::Currency) << 0 << QVariant(u"12.5"_qs) << true << QVariant(qint64(125000));
    QTest::newRow("currency from double") << t(FieldType::Currency) << 0 << QVariant(12.5) << true << QVariant(qint64(125000));
    QTest::newRow("currency from money") << t(FieldType::Currency) << 0 << QVariant::fromValue(Money::fromRaw(7)) << true << QVariant(qint64(7));
    QTest::newRow("currency from garbage") << t(FieldType::Currency) << 0 << QVariant(u"abc"_qs) << false << QVariant();
    // Dates are stored as text with a four-digit year and two-digit month and day; "2026-1-2" is
    // normalised to the same form.
    QTest::newRow("date") << t(FieldType::Date) << 0 << QVariant(QDate(2026, 1, 2)) << true << QVariant(u"2026.01.02"_qs);
    QTest::newRow("date from text") << t(FieldType::Date) << 0 << QVariant(u"2026-1-2"_qs) << true << QVariant(u"2026.01.02"_qs);
    // Empty text counts as a successful conversion to null, while month 13 fails.
    QTest::newRow("empty date is null") << t(FieldType::Date) << 0 << QVariant(u""_qs) << true << QVariant();
    QTest::newRow("bad date") << t(FieldType::Date) << 0 << QVariant(u"2026.13.01"_qs) << false << QVariant();
    QTest::newRow("date-time") << t(FieldType::DateTime) << 0 << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
                               << true << QVariant(u"2026.01.02 03:04:05"_qs);
    // 70000 is refused for a Word field, whose largest value round-tripped in the table tests is
    // 65535.
    QTest::newRow("word range") << t(FieldType::Word) << 0 << QVariant(70000) << false << QVariant();
    // Text "12.5" for an Integer field rounds half away from zero to 13.
    QTest::newRow("integer rounds half away") << t(FieldType::Integer) << 0 << QVariant(u"12.5"_qs) << true << QVariant(qint64(13));
    // 2^40 (1,099,511,627,776) is outside the 32-bit range the Integer field accepts.
    QTest::newRow("integer overflow") << t(FieldType::Integer) << 0 << QVariant(qint64(1) << 40) << false << QVariant();
    QTest::newRow("boolean text") << t(FieldType::Boolean) << 0 << QVariant(u"1"_qs) << true << QVariant(qint64(1));
    QTest::newRow("float NaN refused") << t(FieldType::Float) << 0 << QVariant(qQNaN()) << false << QVariant();
}

void TestValues::storedForms()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QVariant, input);
    QFETCH(bool, ok);
    QFETCH(QVariant, stored);
    const FieldDef field{u"f"_qs, FieldType(type), size};
    bool converted = false;
    // toStored reports success through the bool pointer, and the result is only compared when
    // success was expected.
    const QVariant result = Fields::toStored(field, input, &converted);
    QCOMPARE(converted, ok);
    if (ok)
        QCOMPARE(result, stored);
}

void TestValues::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "FullName" << true;
    QTest::newRow("underscore") << "_x1" << true;
    // The rows accept ASCII letters, digits and underscores that do not start with a digit. They
    // refuse a quote, a blank, Chinese letters and the empty name.
    QTest::newRow("leading digit") << "1x" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("chinese") << u"姓名"_qs << false;
    QTest::newRow("empty") << "" << false;
}

void TestValues::identifiers()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(Fields::isValidName(name), valid);
}

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
