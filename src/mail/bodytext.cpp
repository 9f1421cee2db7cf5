/*
 * Routes a body to a decoder by its declared character set, with GbText taking the GB family,
 * unlabelled text and any name Qt cannot convert.
 */
#include "bodytext.h"

#include "bytedecoders.h"
#include "gmimesupport.h"

#include "storage/gbtext.h"

#include <QStringDecoder>

QString DecodeBodyText(QByteArrayView content, QByteArrayView charset)
{
    // charsetName has already mapped GB2312 and GBK to GB18030, and lowering makes every test
    // below ignore letter case.
    const QByteArray name = GMimeSupport::charsetName(charset).toLower();
    if (name == "utf-7")
        return QString::fromUtf8(Utf7ToUtf8(content));
    if (name == "utf-8")
        return QString::fromUtf8(content);
    if (name == "hz-gb-2312")
        return GbText::decode(DecodeHzText(content));
    if (name.isEmpty() || name == "gb18030" || name == "us-ascii")
        return GbText::decode(content);
    QStringDecoder decoder(name.constData());
    return decoder.isValid() ? QString(decoder(content)) : GbText::decode(content);
}
