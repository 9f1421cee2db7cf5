/*
 * Fetches a SendMsg text with its line breaks restored.
 */
#include "sendtexts.h"

#include "language/language.h"

QString SendText(QStringView key)
{
    return Language::withLineBreaks(Language::text(u"SendMsg", key));
}
