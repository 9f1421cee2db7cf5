#include "fieldlistorder.h"

#include "storage/tgntbl.h"

#include <algorithm>
#include <limits>

namespace {

const QString Number = QStringLiteral("FldNo");

bool setNumber(TGnTbl &list, int row, qint64 number)
{
    if (list.setRecNo(row) && list.setValue(Number, number) && list.post())
        return true;
    list.cancel();
    return false;
}

// `step` is -1 for up, +1 for down.
bool moveField(TGnTbl &list, int step)
{
    if (!list.isActive() || !list.checkBrowseMode() || list.recNo() < 0)
        return false;
    const int row = list.recNo();
    const int neighbour = row + step;
    const int number = list.value(Number).toInt();
    const bool atEnd = step < 0 ? number < 2 : number >= list.recordCount();
    if (atEnd || neighbour < 0 || neighbour >= list.recordCount())
        return false;
    // The neighbour takes this row's number first. The two rows then tie and
    // share the two positions in either order; this row is the one that the
    // post did not leave current.
    if (!setNumber(list, neighbour, number))
        return false;
    const int self = row + neighbour - list.recNo();
    return setNumber(list, self, qint64(number) + step);
}

} // namespace

bool moveFieldUp(TGnTbl &list)
{
    return moveField(list, -1);
}

bool moveFieldDown(TGnTbl &list)
{
    return moveField(list, +1);
}

bool renumberFields(TGnTbl &list)
{
    if (!list.isActive() || !list.checkBrowseMode())
        return false;
    const int count = list.recordCount();
    const int column = list.fieldIndex(Number);
    qint64 highest = 0;
    for (int row = 0; row < count; ++row)
        highest = std::max(highest, list.storedAt(row, column).toLongLong());
    // First every number is lifted above the old ones and above n, walking from
    // the end, so that the order never changes while the second pass numbers 1..n.
    const qint64 top = std::max({qint64(10000), highest + count, qint64(2) * count});
    if (top > std::numeric_limits<qint32>::max())
        return false;
    const int current = list.recNo();
    for (int row = count - 1; row >= 0; --row) {
        if (!setNumber(list, row, top - (count - 1 - row)))
            return false;
    }
    for (int row = 0; row < count; ++row) {
        if (!setNumber(list, row, row + 1))
            return false;
    }
    list.setRecNo(current);
    return list.Save();
}
