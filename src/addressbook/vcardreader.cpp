/*
 * Reads vCard bytes into a list of cards, each holding its properties in file order.
 * `logicalLines` first joins folded lines and quoted-printable soft breaks while keeping each
 * logical line's starting line number. `property` then splits each logical line into a name, its
 * lower-case types, and either decoded text or decoded binary. `parse` collects these between
 * BEGIN:VCARD and END. Escapes stay in the text until `components` or `value` removes them.
 */
#include "vcardreader.h"

#include "storage/gbtext.h"

#include <QStringDecoder>

namespace VCardReader {

namespace {

// A logical line and the number of the raw line it began on, counted from 1.
struct Line
{
    int number;
    QByteArray text;
};

// Only the part before the first ":" is searched, so a value that mentions the word does not
// count.
bool isQuotedPrintable(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Joins folded lines and the soft line breaks of quoted-printable values.
QList<Line> logicalLines(const QByteArray &bytes)
{
    // Blank raw lines are dropped, but they still advance `number`, so the numbers stay true to
    // the file.
    QList<Line> lines;
    int number = 0;
    bool softBreak = false;
    for (QByteArray raw : bytes.split('\n')) {
        ++number;
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A soft break joins the next raw line with no separator. For example,
        // "NOTE;ENCODING=QUOTED-PRINTABLE:ab=" followed by "cd" becomes
        // "NOTE;ENCODING=QUOTED-PRINTABLE:abcd". A joined line that again ends in "=" continues
        // onto the next one.
        if (softBreak && !lines.isEmpty()) {
            lines.last().text.chop(1); // the "=" of the soft break
            lines.last().text += raw;
        } else if (!lines.isEmpty() && (raw.startsWith(' ') || raw.startsWith('\t'))) {
            // Folding removes only the single leading space or tab of the continuation.
            lines.last().text += raw.mid(1);
        } else if (!raw.trimmed().isEmpty()) {
            lines << Line { number, raw };
        }
        // This is worked out after each raw line, so it applies only to the raw line that follows.
        softBreak = !lines.isEmpty() && isQuotedPrintable(lines.last().text) && lines.last().text.endsWith('=');
    }
    return lines;
}

QByteArray fromQuotedPrintable(const QByteArray &value)
{
    QByteArray decoded;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // "=41" becomes the byte 0x41. An "=" not followed by two hex digits, or too near the end,
        // is kept as it is.
        if (value[i] == '=' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                decoded += char(byte);
                i += 2;
                continue;
            }
        }
        decoded += value[i];
    }
    return decoded;
}

// Names beginning with "gb" go to GbText. Any other named non-UTF-8 set goes to a Qt decoder when
// Qt knows it. Everything else, including an unknown name, goes to `GbText::decodeFileText`.
QString decodeText(const QByteArray &bytes, const QString &charset)
{
    const QString name = charset.toLower();
    if (name.startsWith(u"gb"))
        return GbText::decode(bytes);
    if (!name.isEmpty() && name != u"utf-8") {
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid())
            return decoder(bytes);
    }
    return GbText::decodeFileText(bytes);
}

// Splits at `separator` outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char separator)
{
    // Always returns at least one part; empty text gives one empty part. The quote marks
    // themselves are kept in the parts.
    QList<QByteArray> parts { QByteArray() };
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted)
            parts << QByteArray();
        else
            parts.last() += c;
    }
    return parts;
}

// With no unquoted ":", the property comes back with an empty name, and `parse` skips it.
Property property(const QByteArray &line)
{
    // The value starts after the first ":" outside quotes.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    Property result;
    if (colon < 0)
        return result;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = head.first().trimmed();
    name = name.mid(name.lastIndexOf('.') + 1); // "item1.TEL" is a TEL
    result.name = QString::fromLatin1(name).toUpper();
    QString encoding, charset;
    for (const QByteArray &parameter : head.mid(1)) {
        const qsizetype equals = parameter.indexOf('=');
        // A parameter without "=" counts as a TYPE, so 2.1's "TEL;CELL:123" gives the types
        // {"cell"}.
        const QString key = equals < 0 ? QStringLiteral("TYPE") : QString::fromLatin1(parameter.left(equals)).trimmed().toUpper();
        QString value = QString::fromUtf8(equals < 0 ? parameter : parameter.mid(equals + 1)).trimmed();
        value.remove(u'"');
        if (key == u"TYPE") {
            for (const QString &type : value.split(u',', Qt::SkipEmptyParts))
                result.types.insert(type.trimmed().toLower());
        } else if (key == u"ENCODING") {
            encoding = value.toLower();
        } else if (key == u"CHARSET") {
            charset = value;
        }
    }
    // 2.1 names its encodings as bare words too.
    if (result.types.contains(QStringLiteral("quoted-printable")))
        encoding = QStringLiteral("quoted-printable");
    if (result.types.contains(QStringLiteral("base64")))
        encoding = QStringLiteral("base64");

    // Base64 from an ENCODING parameter is read after its spaces are removed. A "data:" URI is
    // decoded from just after ";base64,". In either case `text` stays empty.
    const QByteArray value = line.mid(colon + 1);
    if (encoding == u"b" || encoding == u"base64") {
        result.binary = QByteArray::fromBase64(value.simplified().replace(' ', ""));
    } else if (value.startsWith("data:") && value.contains(";base64,")) {
        result.binary = QByteArray::fromBase64(value.mid(value.indexOf(";base64,") + 8));
    } else {
        result.text = decodeText(encoding == u"quoted-printable" ? fromQuotedPrintable(value) : value, charset);
    }
    return result;
}

QString unescaped(QStringView text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "\n" and "\N" become a line break, and any other escaped character stands for itself
        // ("\," gives ","). A lone trailing backslash is kept.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            result += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

// Empty text yields one empty component.
QStringList Property::components() const
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u';') {
            parts << unescaped(QStringView(text).mid(start, i - start));
            start = i + 1;
        } else if (text[i] == u'\\') {
            // Skipping the escaped character means "a\;b;c" gives ["a;b", "c"].
            ++i; // an escaped character is never a separator
        }
    }
    return parts;
}

QString Property::value() const
{
    return unescaped(text);
}

QList<Card> parse(const QByteArray &bytes)
{
    QList<Card> cards;
    bool inCard = false;
    for (const Line &line : logicalLines(bytes)) {
        const Property read = property(line.text);
        // Each BEGIN:VCARD starts a new card, even if the previous one had no END.
        if (read.name == u"BEGIN" && read.text.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0) {
            cards << Card { line.number, {} };
            inCard = true;
        } else if (read.name == u"END") {
            inCard = false;
        } else if (inCard && !read.name.isEmpty()) {
            // Properties outside a card are dropped. `inCard` is only true after a card has been
            // appended, so `last()` always has a card to refer to.
            cards.last().properties << read;
        }
    }
    return cards;
}

} // namespace VCardReader
