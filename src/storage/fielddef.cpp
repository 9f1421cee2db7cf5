/*
 * Converts values between the types of FieldDef fields and their stored SQL form. toStored()
 * checks an input value and narrows it to null, qint64, double or QString; fromStored() turns that
 * back into the field's own type, and storedToText() formats it. A small type table maps each
 * FieldType to its name and SQL column type, and helpers build quoted column lists and
 * placeholders for statements.
 */
#include "fielddef.h"

#include "dates.h"
#include "gbtext.h"
#include "money.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Fields {

namespace {

struct TypeInfo
{
    FieldType type;
    const char16_t *name;
    const char16_t *sql;
};

// Several types share INTEGER or TEXT, so the SQL type alone does not tell the field type;
// currency is an INTEGER holding Money's raw value.
constexpr TypeInfo typeTable[] = {
    {FieldType::String, u"string", u"TEXT"},     {FieldType::Integer, u"integer", u"INTEGER"},
    {FieldType::Word, u"word", u"INTEGER"},      {FieldType::LargeInt, u"largeint", u"INTEGER"},
    {FieldType::AutoInc, u"autoinc", u"INTEGER"}, {FieldType::Boolean, u"boolean", u"INTEGER"},
    {FieldType::Date, u"date", u"TEXT"},         {FieldType::DateTime, u"datetime", u"TEXT"},
    {FieldType::Float, u"float", u"REAL"},       {FieldType::Currency, u"currency", u"INTEGER"},
    {FieldType::Memo, u"memo", u"TEXT"},
};

const TypeInfo &info(FieldType type)
{
    for (const auto &entry : typeTable) {
        if (entry.type == type)
            return entry;
    }
    // A type missing from the table falls back to the first entry, string/TEXT.
    return typeTable[0];
}

std::optional<qint64> toInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 9.2e18 stays below qint64's limit of about 9.22e18, so llround cannot overflow.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return std::nullopt;
        // For example, 2.5 gives 3 and -2.5 gives -3.
        return std::llround(d); // half away from zero
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Whole-number text is read exactly first and as a double only otherwise, so
        // "12345678901234567" keeps all its digits while "1.5" becomes 2.
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return toInteger(d);
    }
    default:
        // Money goes through double, so its fraction is rounded like that of any double.
        if (value.userType() == qMetaTypeId<Money>())
            return toInteger(value.value<Money>().toDouble());
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
}

std::optional<Money> toMoney(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<Money>())
        return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble());
    case QMetaType::QString:
        return Money::fromString(value.toString());
    default: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // n is refused when n times Money::Scale would leave qint64's range.
        if (!ok || n > std::numeric_limits<qint64>::max() / Money::Scale
            || n < std::numeric_limits<qint64>::min() / Money::Scale)
            return std::nullopt;
        return Money::fromInt(n);
    }
    }
}

QVariant inRange(std::optional<qint64> n, qint64 low, qint64 high)
{
    // The result is null when no integer was found or it lies outside [low, high]; for example,
    // 70000 for a Word field.
    if (!n || *n < low || *n > high)
        return {};
    return QVariant(*n);
}

} // namespace

QString typeName(FieldType type)
{
    return QString::fromUtf16(info(type).name);
}

bool typeFromName(const QString &name, FieldType *type)
{
    for (const auto &entry : typeTable) {
        // Names match exactly, letter case included, so "String" is not found.
        if (name == QStringView(entry.name)) {
            *type = entry.type;
            return true;
        }
    }
    return false;
}

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

QString sqlType(FieldType type)
{
    return QString::fromUtf16(info(type).sql);
}

bool isValidName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // Only ASCII letters and underscore are allowed, plus digits after the first character:
        // "_a1" passes, but "1a" and "a-b" do not.
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return true;
}

QString quoted(QStringView name)
{
    return u'"' + name.toString() + u'"';
}

QString columnList(const QList<FieldDef> &fields)
{
    QStringList columns;
    for (const FieldDef &field : fields)
        columns << quoted(field.name);
    return columns.join(u',');
}

QString placeholders(qsizetype count)
{
    // A count of 3 gives "?,?,?".
    return QStringList(count, QStringLiteral("?")).join(u',');
}

QVariant toStored(const FieldDef &field, const QVariant &value, bool *ok)
{
    *ok = true;
    // Null or invalid input is stored as NULL and counts as success.
    if (value.isNull() || !value.isValid())
        return QVariant();
    QVariant stored;
    switch (field.type) {
    case FieldType::String:
        // GbText::truncated cuts strings to the field size instead of refusing them, so ok stays
        // true.
        return GbText::truncated(value.toString(), field.size);
    case FieldType::Memo:
        return value.toString();
    case FieldType::Integer:
    case FieldType::AutoInc:
        // Integer and AutoInc must fit in 32 bits, so 3000000000 gives an invalid value and ok
        // false.
        stored = inRange(toInteger(value), std::numeric_limits<qint32>::min(),
                         std::numeric_limits<qint32>::max());
        break;
    case FieldType::Word:
        stored = inRange(toInteger(value), 0, 65535);
        break;
    case FieldType::LargeInt:
        stored = inRange(toInteger(value), std::numeric_limits<qint64>::min(),
                         std::numeric_limits<qint64>::max());
        break;
    case FieldType::Boolean:
        // Text is read as a word: "1"/"true" or "0"/"false"/blank, in any letter case, so "yes"
        // fails; other types go through QVariant::toBool.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == u"1" || text == u"true")
                stored = qint64(1);
            else if (text == u"0" || text == u"false" || text.isEmpty())
                stored = qint64(0);
        } else {
            stored = qint64(value.toBool() ? 1 : 0);
        }
        break;
    case FieldType::Date: {
        QDate date;
        // A blank string is NULL rather than a failure, but any other text that is no date fails.
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        else
            date = Dates::dateFromText(value.toString());
        if (date.isValid())
            stored = Dates::toText(date);
        break;
    }
    case FieldType::DateTime: {
        QDateTime moment;
        if (value.typeId() == QMetaType::QDateTime)
            moment = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            moment = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        else
            moment = Dates::dateTimeFromText(value.toString());
        if (moment.isValid())
            stored = Dates::toText(moment);
        break;
    }
    case FieldType::Float: {
        bool converted = false;
        const double d = value.userType() == qMetaTypeId<Money>()
                             ? value.value<Money>().toDouble()
                             : value.toDouble(&converted);
        if ((converted || value.userType() == qMetaTypeId<Money>()) && std::isfinite(d))
            stored = d;
        break;
    }
    case FieldType::Currency:
        // Currency is stored as Money's raw qint64.
        if (const auto money = toMoney(value))
            stored = qint64(money->raw());
        break;
    }
    *ok = stored.isValid();
    return stored;
}

QVariant fromStored(const FieldDef &field, const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return QVariant();
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Word:
        // Word values up to 65535 fit in an int.
        return stored.toInt();
    case FieldType::LargeInt:
        return stored.toLongLong();
    case FieldType::Boolean:
        return stored.toLongLong() != 0;
    case FieldType::Date:
        return Dates::dateFromText(stored.toString());
    case FieldType::DateTime:
        return Dates::dateTimeFromText(stored.toString());
    case FieldType::Float:
        return stored.toDouble();
    case FieldType::Currency:
        return QVariant::fromValue(Money::fromRaw(stored.toLongLong()));
    }
    return stored;
}

QString storedToText(const FieldDef &field, const QVariant &stored, bool forDisplay)
{
    if (stored.isNull() || !stored.isValid())
        return QString();
    switch (field.type) {
    case FieldType::Boolean:
        // Any nonzero stored number gives "1", and zero gives "0".
        return stored.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Float:
        // The shortest form that reads back as the same double: 0.1 gives "0.1", not
        // 0.1000000000000000055.
        return QString::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency: {
        const Money money = Money::fromRaw(stored.toLongLong());
        // Edit text is toString with four decimals; display text uses toGroupedString with two,
        // unless the field is plain.
        if (!forDisplay)
            return money.toString(4, true);
        return field.plain ? money.toString(4, true) : money.toGroupedString(2);
    }
    default:
        return stored.toString();
    }
}

} // namespace Fields
