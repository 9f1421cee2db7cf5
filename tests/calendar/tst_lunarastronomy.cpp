/*
 * Checks the generator's astronomy, and CstInstant's conversion from a universal-time Julian day
 * to China Standard Time, against fixed values. The tolerances are fractions of a day or a degree.
 * For example, 1.0 / 86400 is one second and 1.0 / 3600 is one arc second. The CST rows place
 * instants just around 2000-01-02 00:00 in China Standard Time to test rounding to minutes and the
 * date change.
 */
#include "astronomy.h"
#include "cstinstant.h"

#include <QTest>

// The generator's astronomy against the worked examples of Meeus, "Astronomical
// Algorithms", and against instants published in almanacs.
class TestLunarAstronomy : public QObject
{
    Q_OBJECT

private slots:
    void newMoonOfWorkedExample();
    void apparentSolarLongitudeOfWorkedExample();
    void deltaT_data();
    void deltaT();
    void chinaStandardTime_data();
    void chinaStandardTime();
};

void TestLunarAstronomy::newMoonOfWorkedExample()
{
    // 1977 February 18, 3h37m42s dynamical time.
    QVERIFY(qAbs(Astronomy::newMoon(-283) - 2443192.65118) < 1.0 / 86400);
}

void TestLunarAstronomy::apparentSolarLongitudeOfWorkedExample()
{
    // 1992 October 13.0 TD: 199 degrees 54' 21.8", within an arc second.
    QVERIFY(qAbs(Astronomy::apparentSolarLongitude(2448908.5) - 199.906061) < 1.0 / 3600);
}

void TestLunarAstronomy::deltaT_data()
{
    QTest::addColumn<double>("year");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("tolerance");
    // Observed values; the polynomials stay within a second or two of them.
    QTest::newRow("1900") << 1900.0 << -2.7 << 1.0;
    QTest::newRow("1950") << 1950.0 << 29.1 << 1.0;
    QTest::newRow("1990") << 1990.0 << 56.9 << 1.0;
    QTest::newRow("2000") << 2000.0 << 63.8 << 1.0;
    // Extrapolated: the polynomial is continuous where its pieces meet.
    QTest::newRow("2050 from below") << 2049.999 << 93.0 << 0.1;
    QTest::newRow("2050 from above") << 2050.0 << 93.0 << 0.1;
}

void TestLunarAstronomy::deltaT()
{
    QFETCH(double, year);
    QFETCH(double, seconds);
    QFETCH(double, tolerance);
    QVERIFY2(qAbs(Astronomy::deltaT(year) - seconds) < tolerance,
        qPrintable(QString::number(Astronomy::deltaT(year))));
}

void TestLunarAstronomy::chinaStandardTime_data()
{
    QTest::addColumn<double>("jd");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<QDate>("meanTimeDate");
    // 2451545.0 is noon UT, and 8 hours later gives 20:00 CST. The minutes are counted to the
    // nearest midnight, which here is 4 hours ahead, giving 240.
    QTest::newRow("J2000 noon UT") << 2451545.0 << QStringLiteral("2000-01-01 20:00:00") << 240.0
                                   << QDate(2000, 1, 1);
    // 2451545.5 is 2000-01-02 00:00 UT. Subtracting 8 hours gives 16:00 UT, which is exactly
    // midnight CST.
    QTest::newRow("16:00 UT is next midnight")
        << 2451545.5 - 8.0 / 24 << QStringLiteral("2000-01-02 00:00:00") << 0.0 << QDate(2000, 1, 1);
    QTest::newRow("five minutes past") << 2451545.5 - 8.0 / 24 + 5.0 / 1440
                                       << QStringLiteral("2000-01-02 00:05:00") << 5.0 << QDate(2000, 1, 1);
    QTest::newRow("two minutes to") << 2451545.5 - 8.0 / 24 - 2.0 / 1440
                                    << QStringLiteral("2000-01-01 23:58:00") << 2.0 << QDate(2000, 1, 1);
}

void TestLunarAstronomy::chinaStandardTime()
{
    QFETCH(double, jd);
    QFETCH(QString, text);
    QFETCH(double, minutes);
    QFETCH(QDate, meanTimeDate);
    const CstInstant at = CstInstant::fromUniversal(jd);
    QCOMPARE(at.text(), text);
    QCOMPARE(at.minutesFromMidnight(), minutes);
    // Every row gives 2000-01-01 here, even those already on 2000-01-02 in CST.
    QCOMPARE(at.dateOnClockBehind(860), meanTimeDate);
}

QTEST_APPLESS_MAIN(TestLunarAstronomy)
#include "tst_lunarastronomy.moc"
