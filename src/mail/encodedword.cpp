/*
 * Scans a header value for '=?charset?X?text?=' words and checks whether a word's text is strictly
 * well formed. The scan records positions and views into the value, and hasCleanText applies the B
 * or Q test to one found word.
 */
#include "encodedword.h"

namespace {

bool isBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isUpperHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isCleanBase64(QByteArrayView text)
{
    if (text.size() % 4 != 0)
        return false;
    qsizetype letters = text.size();
    // Strips at most two trailing '=', so 'QQ==' leaves two letters to check, and an '=' anywhere
    // else fails.
    while (letters > 0 && text.size() - letters < 2 && text[letters - 1] == '=')
        --letters;
    for (qsizetype i = 0; i < letters; ++i) {
        if (!isBase64Letter(text[i]))
            return false;
    }
    return true;
}

bool isCleanQ(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c <= ' ' || c > '~')
            return false;
        if (c == '=') {
            // Each '=' needs two upper-case hex digits after it, which the loop then skips.
            if (i + 2 >= text.size() || !isUpperHexDigit(text[i + 1]) || !isUpperHexDigit(text[i + 2]))
                return false;
            i += 2;
        }
    }
    return true;
}

bool isCharsetByte(char c)
{
    return c > ' ' && c <= '~' && c != '?';
}

} // namespace

bool EncodedWord::hasCleanText() const
{
    return encoding == 'B' ? isCleanBase64(text) : isCleanQ(text);
}

QList<EncodedWord> findEncodedWords(QByteArrayView value)
{
    QList<EncodedWord> words;
    qsizetype from = 0;
    for (qsizetype start = value.indexOf("=?", from); start >= 0; start = value.indexOf("=?", from)) {
        from = start + 2;
        qsizetype i = start + 2;
        while (i < value.size() && isCharsetByte(value[i]))
            ++i;
        const qsizetype charsetEnd = i;
        // A word needs a non-empty charset followed by '?X?'; otherwise scanning resumes just
        // after this '=?'.
        if (charsetEnd == start + 2 || i + 2 >= value.size() || value[i] != '?' || value[i + 2] != '?')
            continue;
        // Clearing bit 0x20 upper-cases the letter, so 'b' and 'q' are accepted.
        const char encoding = static_cast<char>(value[i + 1] & ~0x20);
        if (encoding != 'B' && encoding != 'Q')
            continue;
        const qsizetype textStart = i + 3;
        const qsizetype textEnd = value.indexOf('?', textStart);
        if (textEnd < 0 || textEnd + 1 >= value.size() || value[textEnd + 1] != '=')
            continue;
        words.append({start, textEnd + 2, value.sliced(start + 2, charsetEnd - start - 2), encoding,
                      value.sliced(textStart, textEnd - textStart)});
        // After a match the search resumes past its '?=', so words never overlap.
        from = textEnd + 2;
    }
    return words;
}
