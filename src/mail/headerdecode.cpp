#include "headerdecode.h"

#include "encodedword.h"
#include "headerbranches.h"
#include "rfc2047.h"

#include "storage/gbtext.h"

#include <QList>

namespace {

// The branch a single word that makes up the whole value was made for, 0 if none.
unsigned branchForWord(const EncodedWord &word)
{
    const QByteArray charset = word.charset.toByteArray().toLower();
    if (word.encoding == 'Q') {
        if (charset == "gb2312")
            return HeaderBranch::Gb2312Q;
        return charset == "gbk" ? HeaderBranch::GbkQ : 0;
    }
    if (charset == "gb2312")
        return HeaderBranch::Gb2312B;
    if (charset == "utf-8")
        return HeaderBranch::Utf8;
    if (charset == "utf-7")
        return HeaderBranch::Utf7;
    return charset == "hz-gb-2312" ? HeaderBranch::Hz : 0;
}

// GBK Q words, written exactly so, joined by blanks only: the one form in which
// the branches join several words.
bool isGbkRun(QByteArrayView value, const QList<EncodedWord> &words)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (value.sliced(words[i].begin, 8) != "=?GBK?Q?")
            return false;
        if (i > 0) {
            const QByteArrayView gap = value.sliced(words[i - 1].end, words[i].begin - words[i - 1].end);
            if (gap.isEmpty() || gap.count(' ') != gap.size())
                return false;
        }
    }
    return true;
}

// The branch that decodes the value as it was made to: the value is its one
// word (or a run of GBK words), the word's text is clean, and no other branch's
// marker occurs in it. 0 when the value is in none of those forms.
unsigned intendedBranch(QByteArrayView value)
{
    const QList<EncodedWord> words = findEncodedWords(value);
    if (words.isEmpty() || words.first().begin != 0 || words.last().end != value.size())
        return 0;
    for (const EncodedWord &word : words) {
        if (!word.hasCleanText())
            return 0;
    }
    const unsigned branch = words.size() == 1 ? branchForWord(words.first())
                                              : (isGbkRun(value, words) ? HeaderBranch::GbkQ : 0);
    return branch != 0 && HeaderBranch::markersIn(value) == branch ? branch : 0;
}

} // namespace

QString DecodeMailHeader(QByteArrayView value)
{
    const QByteArrayView trimmed = value.trimmed();
    if (intendedBranch(trimmed) != 0)
        return GbText::decode(DecodeMailHeaderBytes(trimmed));
    return decodeEncodedWords(value);
}
