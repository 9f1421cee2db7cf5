#include "fieldgridtext.h"

#include "language/language.h"

namespace {

// An untitled column is contained in every text and names none of them.
bool titleWithin(const QString &title, QStringView key)
{
    return !title.isEmpty() && LangStr(key).contains(title);
}

} // namespace

QString fieldGridCellText(const QString &columnTitle, const QVariant &value, const QString &shown)
{
    if (titleWithin(columnTitle, u"ItemAlign"))
        return LangStr(value.toString() == u"L" ? u"ItemAlignLeft" : u"ItemAlignMiddle");
    if (titleWithin(columnTitle, u"ItemList"))
        return value.toBool() ? LangStr(u"YesStr") : QString();
    return shown;
}
