#include "hantext.h"

#include <QChar>
#include <QStringList>

namespace {

// What Qt's search index makes of a character: part of a word (Han or other), or a break.
enum class Kind { Break, Han, Letter };

Kind kindOf(char32_t codePoint)
{
    if (QChar::script(codePoint) == QChar::Script_Han)
        return Kind::Han;
    return QChar::isLetterOrNumber(codePoint) ? Kind::Letter : Kind::Break;
}

// Inside a word, every Han character stands alone.
bool splitsHere(Kind before, Kind after)
{
    return before != Kind::Break && after != Kind::Break && (before == Kind::Han || after == Kind::Han);
}

// Calls `onCodePoint` for each code point of `text` with the code point and
// its UTF-16 text (one or two units).
template<typename F>
void forEachCodePoint(QStringView text, F onCodePoint)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView unit = text.mid(i, length);
        onCodePoint(length == 2 ? QChar::surrogateToUcs4(unit[0], unit[1]) : char32_t(unit[0].unicode()), unit);
        i += length;
    }
}

} // namespace

namespace HanText {

QString separateCharacters(QStringView html)
{
    QString out;
    out.reserve(html.size() * 2);
    bool inTag = false;
    // Tags are not text: the characters on either side of one meet in the text.
    Kind previous = Kind::Break;
    forEachCodePoint(html, [&](char32_t codePoint, QStringView unit) {
        if (codePoint == u'<')
            inTag = true;
        if (!inTag) {
            const Kind kind = kindOf(codePoint);
            if (splitsHere(previous, kind))
                out += Separator;
            previous = kind;
        }
        out += unit;
        if (codePoint == u'>')
            inTag = false;
    });
    return out;
}

QString searchInput(QStringView typed)
{
    bool hasHan = false;
    forEachCodePoint(typed, [&](char32_t codePoint, QStringView) { hasHan = hasHan || kindOf(codePoint) == Kind::Han; });
    if (!hasHan)
        return typed.toString();

    QString out;
    QStringList parts; // of the word being read, split as in the pages
    bool wordHasHan = false;
    const auto endWord = [&] {
        if (wordHasHan)
            out += u'"' + parts.join(u' ') + u'"';
        else
            out += parts.join(QString());
        parts.clear();
        wordHasHan = false;
    };
    Kind previous = Kind::Break;
    forEachCodePoint(typed, [&](char32_t codePoint, QStringView unit) {
        const Kind kind = kindOf(codePoint);
        if (kind == Kind::Break) {
            endWord();
            if (codePoint != u'"')
                out += unit;
        } else {
            if (parts.isEmpty() || splitsHere(previous, kind))
                parts << QString();
            parts.last() += unit;
            wordHasHan = wordHasHan || kind == Kind::Han;
        }
        previous = kind;
    });
    endWord();
    return out.simplified();
}

} // namespace HanText
