#pragma once

#include <QString>
#include <QVariantList>

class TGnTbl;

// The four filter boxes of the postal-code window.
struct PlaceQuery
{
    QString alias; // pinyin initials of the place, whole
    QString name; // a part of the place's name
    QString postZip; // a postal code: its first four digits choose the hundred codes
    QString telZip; // an area code, whole
};

// A condition over the postal-code table with its bound values; an empty
// condition filters nothing.
struct TableFilter
{
    QString condition;
    QVariantList binds;

    [[nodiscard]] bool isEmpty() const { return condition.isEmpty(); }
    void applyTo(TGnTbl &table) const;
};

namespace PlaceFilter {

// The boxes that are not empty, joined by "and". Typed text is bound, never
// part of the SQL; "%", "_" and "\" in a name match themselves, and initials
// match without letter case.
[[nodiscard]] TableFilter fromQuery(const PlaceQuery &query);
// The places of a region, of a province, of a sub-area of a province.
[[nodiscard]] TableFilter ofRegion(const QString &region);
[[nodiscard]] TableFilter ofProvince(const QString &province);
[[nodiscard]] TableFilter ofZone(const QString &province, const QString &zone);

} // namespace PlaceFilter
