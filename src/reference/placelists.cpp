/*
 * Builds the captions and image numbers for the place lists. The region names are fixed. Provinces
 * are read from every stored row of the province table, and sub-areas are collected from the
 * postal-code table. Both read rows through storedAt by row number, so the table's current record
 * is never moved.
 */
#include "reference/placelists.h"

#include "storage/tgntbl.h"

namespace PlaceLists {

QStringList regions()
{
    return { QStringLiteral("华北"), QStringLiteral("华中"), QStringLiteral("华东"), QStringLiteral("华南"),
        QStringLiteral("东北"), QStringLiteral("西北"), QStringLiteral("西南") };
}

QList<PlaceItem> provinces(const TGnTbl &province, const QString &region)
{
    const int area = province.fieldIndex(u"Area");
    const int name = province.fieldIndex(u"Province");
    const int image = province.fieldIndex(u"IconIndex");
    QList<PlaceItem> items;
    for (int row = 0; row < province.recordCount(); ++row) {
        // Stored region names are trimmed before the comparison, while the `region` argument is
        // compared as given.
        if (region.isEmpty() || province.storedAt(row, area).toString().trimmed() == region)
            items.append(
                { province.storedAt(row, name).toString().trimmed(), province.storedAt(row, image).toInt() });
    }
    return items;
}

QList<PlaceItem> zones(const TGnTbl &zipCode)
{
    const int zone = zipCode.fieldIndex(u"Zone");
    QStringList seen;
    QList<PlaceItem> items;
    for (int row = 0; row < zipCode.recordCount(); ++row) {
        const QString caption = zipCode.storedAt(row, zone).toString().trimmed();
        // Blank sub-areas are skipped, and each caption is listed once, at its first row.
        if (caption.isEmpty() || seen.contains(caption))
            continue;
        seen << caption;
        // The image is the item's position among the items listed so far. Rows A, B, A, C give A
        // 0, B 1 and C 2.
        items.append({ caption, int(items.size()) });
    }
    return items;
}

} // namespace PlaceLists
