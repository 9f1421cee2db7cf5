/*
 * Builds parameterised filter conditions for the postal-code table and applies them. fromQuery
 * turns the non-empty search boxes into SQL conditions joined by "and". The of* helpers make fixed
 * single-field conditions. applyTo installs a condition with its binds on a table and moves to the
 * first row.
 */
#include "reference/placefilter.h"

#include "storage/likepattern.h"
#include "storage/tgntbl.h"

void TableFilter::applyTo(TGnTbl &table) const
{
    table.setFilter(condition, binds);
    // Filtering is switched on only for a non-empty condition, so an empty filter shows every row.
    table.setFiltered(!isEmpty());
    // The table moves to its first record after every filter change.
    table.first();
}

namespace PlaceFilter {

// Empty or blank boxes add nothing, so all-blank input gives an empty, non-filtering condition.
// For example, an alias of "bj" with area code "010" gives "upper(CityAlias) = upper(?) and TelZip
// = ?" with the binds "bj" and "010".
TableFilter fromQuery(const PlaceQuery &query)
{
    QStringList parts;
    QVariantList binds;
    if (const QString alias = query.alias.trimmed(); !alias.isEmpty()) {
        parts << QStringLiteral("upper(CityAlias) = upper(?)");
        binds << alias;
    }
    if (const QString name = query.name.trimmed(); !name.isEmpty()) {
        parts << QStringLiteral("city LIKE ? ESCAPE '\\'");
        binds << LikePattern::containing(name);
    }
    // The codes that share the first four digits: 100080 gives 100000 to 100099.
    if (const QString code = query.postZip.trimmed(); !code.isEmpty()) {
        parts << QStringLiteral("PostZip LIKE ? ESCAPE '\\'");
        // A code shorter than four characters is used whole as the prefix.
        binds << LikePattern::startingWith(code.left(4));
    }
    if (const QString code = query.telZip.trimmed(); !code.isEmpty()) {
        parts << QStringLiteral("TelZip = ?");
        binds << code;
    }
    return { parts.join(QStringLiteral(" and ")), binds };
}

TableFilter ofRegion(const QString &region)
{
    return { QStringLiteral("Area = ?"), { region } };
}

TableFilter ofProvince(const QString &province)
{
    return { QStringLiteral("Province = ?"), { province } };
}

TableFilter ofZone(const QString &province, const QString &zone)
{
    return { QStringLiteral("Province = ? and Zone = ?"), { province, zone } };
}

} // namespace PlaceFilter
