/*
 * Builds LIKE patterns by putting a backslash before each backslash, percent and underscore, so
 * "50%_off" becomes "50\%\_off" before any wildcards are added.
 */
#include "likepattern.h"

namespace LikePattern {

QString literal(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString containing(QStringView text)
{
    return u'%' + literal(text) + u'%';
}

QString startingWith(QStringView text)
{
    return literal(text) + u'%';
}

} // namespace LikePattern
