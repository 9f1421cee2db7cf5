#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TGnTbl;

// An item of the region, province or sub-area list: its caption and the
// number of its image.
struct PlaceItem
{
    QString caption;
    int image = 0;

    friend bool operator==(const PlaceItem &, const PlaceItem &) = default;
};

namespace PlaceLists {

// The seven regions as the tables store them, in the order the window lists them.
[[nodiscard]] QStringList regions();
// The rows of the province table whose region is `region` (every row when it is
// empty), in table order, captioned with the trimmed name.
[[nodiscard]] QList<PlaceItem> provinces(const TGnTbl &province, const QString &region = {});
// The sub-areas of the postal-code table's visible rows, each once, in row
// order, imaged by their position; rows without one add nothing.
[[nodiscard]] QList<PlaceItem> zones(const TGnTbl &zipCode);

} // namespace PlaceLists
