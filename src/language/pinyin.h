#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <span>

// Initial letters of the pinyin of Chinese text: contacts are indexed and searched
// by them, and user archive keys are derived from user names with them. Texts are
// GB2312/GB18030 bytes: a byte below 0x80 is one character, a byte of 0x80 or above
// starts a two-byte character.

// The initial of the two-byte character `lead` `trail`: 'A' to 'Z', or '?' when the
// character has no known initial (symbols, full-width letters, characters outside
// GB2312).
[[nodiscard]] char HanziInitial(uchar lead, uchar trail);

// The initials of `text`, blanks (0x20) removed first: ASCII bytes are kept, each
// two-byte character becomes its initial; a lead byte at the very end is taken with
// a zero trail byte.
[[nodiscard]] QByteArray PinyinInitials(QByteArrayView text);

// As above on `text` encoded to GB18030; a character that takes four bytes there
// (outside GBK) gives a single '?', so every character still gives one initial.
[[nodiscard]] QString PinyinInitials(QStringView text);

// The second-level GB2312 characters (0xD8A1 to 0xF7FE), which the encoding orders by
// radical rather than by pinyin, grouped by initial. HanziInitial searches the groups
// in this order.
struct RareInitialGroup
{
    char initial;
    // Two-byte characters one after another, no separators.
    QByteArrayView characters;
};

// Generated from Unihan by tools/pinyin/genpinyindata.py.
[[nodiscard]] std::span<const RareInitialGroup> rareInitialGroups();
