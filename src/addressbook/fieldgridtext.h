#pragma once

#include <QString>
#include <QVariant>

// How the options window's grid of the user's contact field list shows its
// alignment and list columns, which it recognises by their titles: a column
// whose title is contained in the text of "ItemAlign" shows "L" as the text of
// "ItemAlignLeft" and any other value as "ItemAlignMiddle"; one whose title is
// contained in the text of "ItemList" shows true as the text of "YesStr" and
// false as nothing. Any other column shows `shown`, the cell's usual text.
[[nodiscard]] QString fieldGridCellText(
    const QString &columnTitle, const QVariant &value, const QString &shown);
