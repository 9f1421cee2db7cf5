#include "pinyin.h"

#include "storage/gbtext.h"

#include <algorithm>
#include <array>

namespace {

struct InitialRange
{
    int firstCode;
    char initial;
};

// First-level GB2312 characters are ordered by pinyin, so each initial covers one run
// of codes; a run ends where the next begins. No syllable starts with I, U or V.
constexpr std::array<InitialRange, 23> firstLevelRanges { {
    { 0xB0A1, 'A' },
    { 0xB0C5, 'B' },
    { 0xB2C1, 'C' },
    { 0xB4EE, 'D' },
    { 0xB6EA, 'E' },
    { 0xB7A2, 'F' },
    { 0xB8C1, 'G' },
    { 0xB9FE, 'H' },
    { 0xBBF7, 'J' },
    { 0xBFA6, 'K' },
    { 0xC0AC, 'L' },
    { 0xC2E8, 'M' },
    { 0xC4C3, 'N' },
    { 0xC5B6, 'O' },
    { 0xC5BE, 'P' },
    { 0xC6DA, 'Q' },
    { 0xC8BB, 'R' },
    { 0xC8F6, 'S' },
    { 0xCBFA, 'T' },
    { 0xCDDA, 'W' },
    { 0xCEF4, 'X' },
    { 0xD1B9, 'Y' },
    { 0xD4D1, 'Z' },
} };
constexpr int lastFirstLevelCode = 0xD7F9;

constexpr char unknownInitial = '?';

[[nodiscard]] bool isLeadByte(uchar byte)
{
    return byte >= 0x80;
}

// GB18030 four-byte characters have a digit as their second byte.
[[nodiscard]] bool startsFourByteCharacter(QByteArrayView bytes, qsizetype at)
{
    if (at + 3 >= bytes.size())
        return false;
    const auto second = uchar(bytes[at + 1]);
    return second >= 0x30 && second <= 0x39;
}

QByteArray initials(QByteArrayView text, bool fourByteCharacters)
{
    QByteArray compact = text.toByteArray();
    compact.removeIf([](char c) { return c == ' '; });

    QByteArray result;
    result.reserve(compact.size());
    qsizetype i = 0;
    while (i < compact.size()) {
        const auto byte = uchar(compact[i]);
        if (!isLeadByte(byte)) {
            result.append(char(byte));
            ++i;
        } else if (fourByteCharacters && startsFourByteCharacter(compact, i)) {
            result.append(unknownInitial);
            i += 4;
        } else {
            const auto trail = i + 1 < compact.size() ? uchar(compact[i + 1]) : uchar(0);
            result.append(HanziInitial(byte, trail));
            i += 2;
        }
    }
    return result;
}

} // namespace

char HanziInitial(uchar lead, uchar trail)
{
    const int code = lead * 256 + trail;
    if (code >= firstLevelRanges.front().firstCode && code <= lastFirstLevelCode) {
        const auto next = std::upper_bound(firstLevelRanges.begin(), firstLevelRanges.end(), code,
            [](int c, const InitialRange &r) { return c < r.firstCode; });
        return std::prev(next)->initial;
    }
    // A match that starts inside a character (its trail byte and the next one's lead)
    // is no hit, and the search then moves on to the next group.
    const char character[2] = { char(lead), char(trail) };
    for (const RareInitialGroup &group : rareInitialGroups()) {
        const qsizetype at = group.characters.indexOf(QByteArrayView(character, 2));
        if (at >= 0 && at % 2 == 0)
            return group.initial;
    }
    return unknownInitial;
}

QByteArray PinyinInitials(QByteArrayView text)
{
    return initials(text, false);
}

QString PinyinInitials(QStringView text)
{
    return QString::fromLatin1(initials(GbText::encode(text), true));
}
