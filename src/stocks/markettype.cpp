/*
 * Maps a six-character security code to the market name the fee schedule uses, first by its first
 * character and then by its two-character prefix.
 */
#include "markettype.h"

QString marketType(QStringView code)
{
    code = code.trimmed();
    if (code.size() != 6)
        return {};
    // Later tests refine earlier ones: 00, 10, 18 and 20 are Shenzhen prefixes
    // inside the Shanghai bond range.
    QString type;
    const QChar first = code[0];
    if (first == u'6')
        type = QStringLiteral("上海Ａ股");
    else if (first == u'9')
        type = QStringLiteral("上海Ｂ股");
    else if (first == u'5')
        type = QStringLiteral("上海基金");
    else if (first == u'0' || first == u'1' || first == u'2')
        type = QStringLiteral("上海债券");
    // Example: 000001 is first set to 上海债券 by its leading 0, then to 深圳Ａ股 by prefix 00.
    const QStringView prefix = code.first(2);
    if (prefix == u"00")
        type = QStringLiteral("深圳Ａ股");
    else if (prefix == u"20")
        type = QStringLiteral("深圳Ｂ股");
    else if (prefix == u"18")
        type = QStringLiteral("深圳基金");
    else if (prefix == u"10")
        type = QStringLiteral("深圳债券");
    return type;
}
