/*
 * Tests how GB2312 codes map to pinyin initials at three levels: HanziInitial on one lead/trail
 * byte pair, PinyinInitials on QString text and on raw GB bytes, and the rareInitialGroups table
 * that lists second-level characters by initial. groupLetters gives the order that both the
 * first-level runs and the rare groups must follow. The first-level test rebuilds its run
 * boundaries from text encoded by GbText, so its expectations do not come from the lookup's own
 * range table. A result of '?' means the code has no initial.
 */
#include "language/pinyin.h"
#include "storage/gbtext.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The 23 group letters in order; I, U and V do not appear.
constexpr QByteArrayView groupLetters = "ABCDEFGHJKLMNOPQRSTWXYZ";

// Wraps the single char that HanziInitial returns in a QByteArray so QCOMPARE can print it.
[[nodiscard]] QByteArray initialOf(int lead, int trail)
{
    return QByteArray(1, HanziInitial(uchar(lead), uchar(trail)));
}

} // namespace

class TestPinyin : public QObject
{
    Q_OBJECT

private slots:
    void hanziInitial_data();
    void hanziInitial();
    void firstLevelFollowsPinyinOrder();
    void matchInsideACharacterIsNoHit();
    void textInitials_data();
    void textInitials();
    void byteInitials_data();
    void byteInitials();
    void rareGroupsAreWellFormed();
    void everyRareCharacterFindsItsGroup();
};

void TestPinyin::hanziInitial_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<QByteArray>("initial");

    // Per these rows, 0xB0A1 through 0xB0C4 give A and 0xB0C5 starts B, so lead 0xB0 spans two
    // groups.
    QTest::newRow("first first-level character") << 0xB0 << 0xA1 << QByteArray("A");
    QTest::newRow("last of A") << 0xB0 << 0xC4 << QByteArray("A");
    QTest::newRow("first of B") << 0xB0 << 0xC5 << QByteArray("B");
    QTest::newRow("last first-level character") << 0xD7 << 0xF9 << QByteArray("Z");
    QTest::newRow("unassigned after the first level") << 0xD7 << 0xFA << QByteArray("?");
    QTest::newRow("just below the first level") << 0xB0 << 0xA0 << QByteArray("?");
    // Every code with lead 0xB1 lies in group B, so any trail byte gives B, even 0 for a lead byte
    // left at the end of text. The 0xB0 row spans A and B, so a lone 0xB0 gives '?'.
    QTest::newRow("range ignores the trail byte") << 0xB1 << 0x20 << QByteArray("B");
    QTest::newRow("lone lead byte in a range") << 0xB1 << 0x00 << QByteArray("B");
    QTest::newRow("lone lead byte below the ranges") << 0xB0 << 0x00 << QByteArray("?");
    // Symbol and letter rows below 0xB0 have no initial.
    QTest::newRow("full-width space") << 0xA1 << 0xA1 << QByteArray("?");
    QTest::newRow("ideographic full stop") << 0xA1 << 0xA3 << QByteArray("?");
    QTest::newRow("full-width letter A") << 0xA3 << 0xC1 << QByteArray("?");
    QTest::newRow("Greek alpha") << 0xA6 << 0xC1 << QByteArray("?");
    QTest::newRow("second level, group L") << 0xF6 << 0xE3 << QByteArray("L");
    // Its bytes also span two neighbours in group A, which must not count.
    QTest::newRow("second level, group B") << 0xE9 << 0xDE << QByteArray("B");
    // The second level runs from 0xD8A1 to 0xF7FE and is resolved through the rare groups rather
    // than by ranges.
    QTest::newRow("first second-level character") << 0xD8 << 0xA1 << QByteArray("C");
    QTest::newRow("last second-level character") << 0xF7 << 0xFE << QByteArray("Z");
    // A GBK code outside GB2312 gives '?'.
    QTest::newRow("GBK character outside GB2312") << 0x81 << 0x40 << QByteArray("?");
    QTest::newRow("after the second level") << 0xF8 << 0xA1 << QByteArray("?");
}

void TestPinyin::hanziInitial()
{
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(QByteArray, initial);
    QCOMPARE(initialOf(lead, trail), initial);
}

void TestPinyin::firstLevelFollowsPinyinOrder()
{
    // The first character of each initial's run, written as text so that the codes
    // come from the encoder rather than from a second copy of the range table.
    const QByteArray starts = GbText::encode(u"啊芭擦搭蛾发噶哈击喀垃妈拿哦啪期然撒塌挖昔压匝");
    // Each group letter has one character, and each character encodes to two bytes.
    QCOMPARE(starts.size(), 2 * groupLetters.size());
    QList<int> startCodes;
    for (qsizetype i = 0; i < starts.size(); i += 2)
        startCodes.append(uchar(starts[i]) * 256 + uchar(starts[i + 1]));

    int characters = 0;
    // Walks every first-level code row by row and stops at 0xD7F9; the rest of the 0xD7 row is
    // unassigned.
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int code = lead * 256 + trail;
            if (code > 0xD7F9)
                break;
            ++characters;
            // upper_bound finds the first run start above the code, and the element before it is
            // the run that holds the code. For example, 0xB0C4 falls before B's start at 0xB0C5,
            // so it maps to A.
            const auto run = std::upper_bound(startCodes.cbegin(), startCodes.cend(), code) - 1;
            const QByteArray expected(1, groupLetters[run - startCodes.cbegin()]);
            QVERIFY2(initialOf(lead, trail) == expected, qPrintable(QString::number(code, 16)));
        }
    }
    QCOMPARE(characters, 3755); // the first level of GB2312
}

void TestPinyin::matchInsideACharacterIsNoHit()
{
    // A trail byte followed by the next lead byte spells a code below or above every
    // range; only a hit on a character boundary may count, so these give '?'.
    int checked = 0;
    for (const RareInitialGroup &group : rareInitialGroups()) {
        const QByteArrayView bytes = group.characters;
        // Starting at index 1 pairs the trail byte of one character with the lead byte of the
        // next, which is the straddling pair that must not match.
        for (qsizetype i = 1; i + 1 < bytes.size(); i += 2) {
            const auto lead = uchar(bytes[i]);
            // When that lead byte is 0xB0 to 0xF7, the straddling pair can be a real code, so it
            // cannot be required to give '?'.
            if (lead >= 0xB0 && lead <= 0xF7)
                continue; // a first-level code or a real second-level character
            ++checked;
            QVERIFY2(initialOf(lead, uchar(bytes[i + 1])) == "?",
                qPrintable(u"%1 in group %2"_s.arg(i).arg(QChar::fromLatin1(group.initial))));
        }
    }
    // Makes sure at least one straddling pair was tested, so the loop cannot pass with nothing
    // checked.
    QVERIFY(checked > 0);
}

void TestPinyin::textInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");

    QTest::newRow("two-character name") << u"张三"_s << u"ZS"_s;
    QTest::newRow("three-character name") << u"毛泽东"_s << u"MZD"_s;
    QTest::newRow("compound surname") << u"欧阳修"_s << u"OYX"_s;
    // Blanks are dropped, so spaces between characters leave no trace.
    QTest::newRow("blanks inside a name") << u"李 小 龙"_s << u"LXL"_s;
    QTest::newRow("Chinese then digits") << u"北京12"_s << u"BJ12"_s;
    QTest::newRow("mixed text") << u"Qt 6 王五"_s << u"Qt6WW"_s;
    QTest::newRow("ASCII keeps all but blanks") << u"Tel: 010-1234 5678!"_s << u"Tel:010-12345678!"_s;
    // Only blanks are removed; a tab is kept like any other ASCII character.
    QTest::newRow("tab is no blank") << u"a\tb"_s << u"a\tb"_s;
    QTest::newRow("full-width letter") << u"Ａ"_s << u"?"_s;
    // A full-width character without an initial gives one '?'.
    QTest::newRow("full-width punctuation") << u"你好。"_s << u"NH?"_s;
    QTest::newRow("second level, group L") << u"鲢鱼"_s << u"LY"_s;
    // A character outside GBK gives a single '?', even though it takes two UTF-16 units.
    QTest::newRow("outside GBK, one per character") << u"a😀b"_s << u"a?b"_s;
    // A text made only of blanks gives an empty result, the same as empty input.
    QTest::newRow("only blanks") << u"   "_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestPinyin::textInitials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(PinyinInitials(text), initials);
}

void TestPinyin::byteInitials_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("initials");

    QTest::newRow("two-character name") << QByteArray("\xD5\xC5\xC8\xFD") << QByteArray("ZS");
    // The blank is removed before bytes are paired, so D5 and C5 form one character and give a
    // single Z.
    QTest::newRow("blanks go before pairing") << QByteArray("\xD5 \xC5") << QByteArray("Z");
    // A last lead byte in the 0xB1 row still gives B, by the row rule in hanziInitial_data.
    QTest::newRow("last lead byte in a range") << QByteArray("\xD5\xC5\xB1") << QByteArray("ZB");
    QTest::newRow("last lead byte below the ranges") << QByteArray("a\xB0") << QByteArray("a?");
    // The four bytes are read as two two-byte codes, and neither has an initial.
    QTest::newRow("four-byte character as two pairs") << QByteArray("\x81\x30\x81\x30") << QByteArray("??");
    QTest::newRow("ASCII") << QByteArray("a b, 1 2") << QByteArray("ab,12");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestPinyin::byteInitials()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, initials);
    QCOMPARE(PinyinInitials(QByteArrayView(text)), initials);
}

// The rare table needs one group per letter in groupLetters order. Each group must be non-empty
// and of even length, and every code must be a second-level code that occurs only once across all
// groups.
void TestPinyin::rareGroupsAreWellFormed()
{
    const auto groups = rareInitialGroups();
    QCOMPARE(qsizetype(groups.size()), groupLetters.size());
    QSet<int> seen;
    for (qsizetype g = 0; g < groupLetters.size(); ++g) {
        const RareInitialGroup &group = groups[g];
        QCOMPARE(group.initial, groupLetters[g]);
        const QByteArrayView bytes = group.characters;
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes.size() % 2, 0);
        for (qsizetype i = 0; i < bytes.size(); i += 2) {
            const auto lead = uchar(bytes[i]);
            const auto trail = uchar(bytes[i + 1]);
            QVERIFY(lead >= 0xD8 && lead <= 0xF7);
            QVERIFY(trail >= 0xA1 && trail <= 0xFE);
            const int code = lead * 256 + trail;
            // A code listed in two groups would make its initial ambiguous.
            QVERIFY2(!seen.contains(code), qPrintable(QString::number(code, 16)));
            seen.insert(code);
        }
    }
}

// Every code in a group must resolve back to that group's own letter through HanziInitial.
void TestPinyin::everyRareCharacterFindsItsGroup()
{
    for (const RareInitialGroup &group : rareInitialGroups()) {
        const QByteArray expected(1, group.initial);
        for (qsizetype i = 0; i < group.characters.size(); i += 2) {
            const auto lead = uchar(group.characters[i]);
            const auto trail = uchar(group.characters[i + 1]);
            QVERIFY2(initialOf(lead, trail) == expected, qPrintable(QString::number(lead * 256 + trail, 16)));
        }
    }
}

QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
