#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The field types of the archived tables and how each is held in SQLite.
enum class FieldType {
    String,   // text of at most `size` GB18030 bytes
    Integer,  // 32-bit signed
    Word,     // 16-bit unsigned
    LargeInt, // 64-bit signed
    AutoInc,  // 32-bit, assigned by the table on insert, unique within the table
    Boolean,
    Date,     // TEXT "yyyy.MM.dd"
    DateTime, // TEXT "yyyy.MM.dd HH:mm:ss"
    Float,    // double
    Currency, // Money, stored as INTEGER ten-thousandths
    Memo,     // text without a size limit
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;       // bytes, for String only
    bool plain = false; // currency shown as a plain number rather than an amount

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

struct IndexDef
{
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;

    friend bool operator==(const IndexDef &, const IndexDef &) = default;
};

namespace Fields {

// Short constructors that keep the schema readable.
inline FieldDef text(const QString &name, int size = 20) { return {name, FieldType::String, size}; }
inline FieldDef integer(const QString &name) { return {name, FieldType::Integer, 0}; }
inline FieldDef word(const QString &name) { return {name, FieldType::Word, 0}; }
inline FieldDef largeInt(const QString &name) { return {name, FieldType::LargeInt, 0}; }
inline FieldDef autoInc(const QString &name) { return {name, FieldType::AutoInc, 0}; }
inline FieldDef boolean(const QString &name) { return {name, FieldType::Boolean, 0}; }
inline FieldDef date(const QString &name) { return {name, FieldType::Date, 0}; }
inline FieldDef dateTime(const QString &name) { return {name, FieldType::DateTime, 0}; }
inline FieldDef real(const QString &name) { return {name, FieldType::Float, 0}; }
inline FieldDef currency(const QString &name) { return {name, FieldType::Currency, 0, false}; }
inline FieldDef plainCurrency(const QString &name) { return {name, FieldType::Currency, 0, true}; }
inline FieldDef memo(const QString &name) { return {name, FieldType::Memo, 0}; }

// The stable name of a type in serialised tables ("string", "integer", ...).
[[nodiscard]] QString typeName(FieldType type);
[[nodiscard]] bool typeFromName(const QString &name, FieldType *type);
// Numbers and amounts, which line up on the right wherever they are shown.
[[nodiscard]] bool isNumeric(FieldType type);
// The SQLite column type that gives the stored form its affinity.
[[nodiscard]] QString sqlType(FieldType type);
// True for names that may be used as SQL identifiers: [A-Za-z_][A-Za-z0-9_]*.
[[nodiscard]] bool isValidName(QStringView name);
// The identifier in double quotes; the name must be valid.
[[nodiscard]] QString quoted(QStringView name);
// The quoted field names joined by commas, for a column list.
[[nodiscard]] QString columnList(const QList<FieldDef> &fields);
// "?,?,...": one placeholder per value.
[[nodiscard]] QString placeholders(qsizetype count);

// Converts a caller's value to the form stored in SQLite (null, qint64, double or
// QString): text cut to its size, money as ten-thousandths, dates as text.
// Gives an invalid QVariant when the value does not fit the type; null stays null.
[[nodiscard]] QVariant toStored(const FieldDef &field, const QVariant &value, bool *ok);
// Converts a stored value to the caller's type: QString, int, qint64, bool,
// QDate, QDateTime, double or Money. Null gives a null QVariant.
[[nodiscard]] QVariant fromStored(const FieldDef &field, const QVariant &stored);
// The stored value as a person reads it: dates "yyyy.MM.dd", money with four
// decimals (two and grouped when `forDisplay` and not plain), booleans "1"/"0".
[[nodiscard]] QString storedToText(const FieldDef &field, const QVariant &stored, bool forDisplay = false);

} // namespace Fields
