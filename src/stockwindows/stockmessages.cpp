/*
 * Fetches a StockMsg language text and passes it through Language::withLineBreaks before returning
 * it.
 */
#include "stockmessages.h"

#include "language/language.h"

QString stockMsg(QStringView key)
{
    return Language::withLineBreaks(Language::text(u"StockMsg", key));
}
