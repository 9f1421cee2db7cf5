/*
 * Tests the lunar month grid at two levels: the pure layout functions of CalendarLayout (cell
 * metrics, the choice of day layout, the lunar caption of a date), and the TCnCalendar widget,
 * which uses them to place days, name the headers, draw festivals in red, keep marked days and
 * react to mouse and keys. Row 0 of the grid is the header row, and week rows start at 1. QtTest
 * runs the slots in the order they are declared, so headersFollowTheLanguage, declared last, runs
 * after every case that expects the built-in Chinese names. initTestCase fixes the application
 * font, on which the cell widths and the pixel checks depend.
 */
#include "calendar/calendarlayout.h"
#include "calendar/tcncalendar.h"
#include "language/language.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

// The lunar month grid: its geometry and caption rules, what it draws, and how it is
// driven by mouse and keys.
class TestCnCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lunarMetrics_data();
    void lunarMetrics();
    void dayLayout_data();
    void dayLayout();
    void lunarCaption_data();
    void lunarCaption();

    void gridPlacesDaysFromTheWeekStart();
    void narrowHeaderDropsTheWeekWord();
    void festivalsAreDrawnInRed_data();
    void festivalsAreDrawnInRed();
    void marksCountOnlyInTheirMonth();
    void ownerDrawsAfterEveryCell();
    void simpleChangesNothing();
    void mouseAndKeysMoveTheDate();
    void screenshot();
    void headersFollowTheLanguage();

private:
    [[nodiscard]] static int redPixels(const QImage &image, const QRect &rect);
};

void TestCnCalendar::initTestCase()
{
    // Widths such as 38 and 39 pixels and the counts of red pixels are measured with this font.
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
}

void TestCnCalendar::lunarMetrics_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("dayRow");
    // 490 x 300: plain rows of 42 pixels; the header keeps 18 + 24 mod 6 and each
    // day row gains 4.
    QTest::newRow("wide") << QSize(490, 300) << 68 << 72 << 18 << 46;
    // A header of exactly 19 pixels changes the grid: day rows then match the header height.
    QTest::newRow("header of 19") << QSize(280, 139) << 38 << 42 << 19 << 19;
    // A header below 19 pixels leaves the plain grid alone.
    QTest::newRow("low") << QSize(280, 132) << 39 << 39 << 18 << 18;
}

void TestCnCalendar::lunarMetrics()
{
    QFETCH(QSize, size);
    QFETCH(int, column);
    QFETCH(int, lastColumn);
    QFETCH(int, header);
    QFETCH(int, dayRow);
    // The metrics depend only on width and height, so no widget is needed.
    const CalendarLayout::Metrics m = CalendarLayout::lunarMetrics(size.width(), size.height());
    // Columns 0 and 5 share one width; column 6 is checked on its own because it can differ.
    QCOMPARE(m.columnWidths[0], column);
    QCOMPARE(m.columnWidths[5], column);
    QCOMPARE(m.columnWidths[6], lastColumn);
    QCOMPARE(m.rowHeights[0], header);
    // Every day row, 1 up to Rows-1, gets the same height; only row 0 is the header.
    for (int row = 1; row < CalendarLayout::Rows; ++row)
        QCOMPARE(m.rowHeights[row], dayRow);
}

void TestCnCalendar::headersFollowTheLanguage()
{
    // Run last: the other cases expect the Chinese names a calendar has without a language file.
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    setCurLanguage(QStringLiteral("English"));
    QVERIFY(Language::load(CurLanguage()));
    TCnCalendar calendar;
    calendar.setFirstDayOfWeek(Qt::Monday);
    // At 287 pixels the cells are 39 wide and the header shows the full name; at 280 they are 38
    // and it shows the short form.
    calendar.resize(287, 200);
    QCOMPARE(calendar.headerText(0), QStringLiteral("Monday"));
    calendar.resize(280, 200);
    QCOMPARE(calendar.headerText(0), QStringLiteral("Mo"));
    setCurLanguage(QStringLiteral("中文(中国)"));
    QVERIFY(Language::load(CurLanguage()));
    // The test sends LanguageChange by hand after loading, so the widget rereads its day names
    // from the language now loaded.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&calendar, &change);
    // Still 280 pixels wide, so the Chinese header keeps only the day character.
    QCOMPARE(calendar.headerText(0), QStringLiteral("一"));
    calendar.resize(287, 200);
    QCOMPARE(calendar.headerText(0), QStringLiteral("星期一"));
}

void TestCnCalendar::dayLayout_data()
{
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("layout");
    // A 40-pixel cell puts the day number and the lunar text side by side, even at a row height of
    // 10. Below that width the row height decides: 24 leaves only the number, and 25 stacks the
    // two.
    QTest::newRow("wide") << 40 << 10 << int(CalendarLayout::DayLayout::SideBySide);
    QTest::newRow("narrow and low") << 39 << 24 << int(CalendarLayout::DayLayout::NumberOnly);
    QTest::newRow("narrow and high") << 39 << 25 << int(CalendarLayout::DayLayout::Stacked);
}

void TestCnCalendar::dayLayout()
{
    QFETCH(int, cellWidth);
    QFETCH(int, rowHeight);
    QFETCH(int, layout);
    QCOMPARE(int(CalendarLayout::dayLayout(cellWidth, rowHeight)), layout);
}

void TestCnCalendar::lunarCaption_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("ordinary day") << QDate(2024, 6, 7) << QStringLiteral("初二") << false;
    // On the first day of a lunar month the caption shows the month name in place of the day.
    QTest::newRow("first of a month") << QDate(2024, 6, 6) << QStringLiteral("五月") << false;
    QTest::newRow("first of a leap month") << QDate(2023, 3, 22) << QStringLiteral("闰二") << false;
    QTest::newRow("festival") << QDate(2024, 6, 10) << QStringLiteral("端午") << true;
    QTest::newRow("solar term") << QDate(2024, 4, 4) << QStringLiteral("清明") << true;
    // The Spring Festival falls on the first day of the first month; the festival name wins over
    // the month name, and it is highlighted.
    QTest::newRow("new year is a festival") << QDate(2024, 2, 10) << QStringLiteral("春节") << true;
}

void TestCnCalendar::lunarCaption()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(bool, highlighted);
    const CalendarLayout::LunarCaption caption = CalendarLayout::lunarCaption(date);
    QCOMPARE(caption.text, text);
    QCOMPARE(caption.highlighted, highlighted);
}

void TestCnCalendar::gridPlacesDaysFromTheWeekStart()
{
    TCnCalendar calendar;
    calendar.resize(490, 300);
    calendar.setDate(QDate(2024, 6, 10)); // June 2024 starts on a Saturday
    // With Sunday first, Saturday 1 June sits in column 6 of the first week row; the cells before
    // it, and the header row, give 0.
    QCOMPARE(calendar.dayAt(6, 1), 1);
    QCOMPARE(calendar.dayAt(5, 1), 0);
    QCOMPARE(calendar.dayAt(0, 0), 0);
    QCOMPARE(calendar.headerText(0), QStringLiteral("星期日"));
    calendar.setFirstDayOfWeek(Qt::Monday);
    // With Monday first, Saturday moves to column 5. Row 1 holds the 1st and 2nd, row 2 the 3rd to
    // the 9th, and so on, so row 5 starts with the 24th.
    QCOMPARE(calendar.dayAt(5, 1), 1);
    QCOMPARE(calendar.dayAt(0, 5), 24);
    QCOMPARE(calendar.dayAt(0, 2), 3);
    QCOMPARE(calendar.dateAt(0, 2), QDate(2024, 6, 3));
    QCOMPARE(calendar.headerText(0), QStringLiteral("星期一"));
    // Five blanks and thirty days end in the last column of the fifth week.
    QCOMPARE(calendar.dayAt(6, 5), 30);
    // Row 6 lies past the end of the month and is empty.
    QCOMPARE(calendar.dayAt(0, 6), 0);
    const QStringList english { QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
        QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat") };
    // Both lists are Sunday first; with Monday as the first column, column 6 takes Sun.
    calendar.setDayNames(english, english);
    QCOMPARE(calendar.headerText(6), QStringLiteral("Sun"));
}

void TestCnCalendar::narrowHeaderDropsTheWeekWord()
{
    TCnCalendar calendar;
    calendar.setFirstDayOfWeek(Qt::Monday);
    calendar.resize(280, 200);
    // 280 pixels give 38-pixel cells, which are too narrow for the week word, so only the day
    // character is left; at 39 the full name returns.
    QCOMPARE(calendar.cellWidth(), 38);
    QCOMPARE(calendar.headerText(0), QStringLiteral("一"));
    calendar.resize(287, 200);
    QCOMPARE(calendar.cellWidth(), 39);
    QCOMPARE(calendar.headerText(0), QStringLiteral("星期一"));
}

int TestCnCalendar::redPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    // QRect's right and bottom are inclusive, hence the <= bounds. A pixel counts when red is high
    // and green and blue are low, so black, grey and white never count.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    }
    return count;
}

void TestCnCalendar::festivalsAreDrawnInRed_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("side by side") << QSize(490, 300);
    // 266 x 260 gives narrow, high cells, which selects the stacked day layout.
    QTest::newRow("stacked") << QSize(266, 260);
}

void TestCnCalendar::festivalsAreDrawnInRed()
{
    QFETCH(QSize, size);
    TCnCalendar calendar;
    calendar.resize(size);
    calendar.setDate(QDate(2024, 6, 1));
    calendar.setShowCnDate(true);
    // 10 June 2024 (Monday) is the Dragon Boat Festival; 11 June an ordinary day.
    const QRect festival = calendar.cellRect(1, 3);
    const QRect ordinary = calendar.cellRect(2, 3);
    QCOMPARE(calendar.dayAt(1, 3), 10);
    QImage image = calendar.grab().toImage();
    // Requires more than 10 red pixels rather than an exact count, since the number of pixels in a
    // glyph depends on how it is rendered.
    QVERIFY(redPixels(image, festival) > 10);
    QCOMPARE(redPixels(image, ordinary), 0);

    calendar.setShowCnDate(false);
    image = calendar.grab().toImage();
    // With lunar text off, the festival cell holds no red at all; only the lunar caption was red.
    QCOMPARE(redPixels(image, festival), 0);

    // Outside the tables there is no lunar text, even when asked for.
    calendar.setShowCnDate(true);
    calendar.setDate(QDate(2101, 6, 1));
    image = calendar.grab().toImage();
    QCOMPARE(redPixels(image, calendar.rect()), 0);
}

void TestCnCalendar::marksCountOnlyInTheirMonth()
{
    TCnCalendar calendar;
    calendar.setDate(QDate(2024, 6, 1));
    calendar.setMarkYear(2024);
    calendar.setMarkMonth(6);
    calendar.setMarkDay(10, true);
    // markDay reads the stored flag of a day number; isMarked also requires the shown month to be
    // the mark year and month.
    QVERIFY(calendar.markDay(10));
    QVERIFY(calendar.isMarked(10));
    QVERIFY(!calendar.isMarked(11));
    // Showing July hides day 10 even though its flag stays set; setting the mark month to 7 makes
    // the same flag count again.
    calendar.setDate(QDate(2024, 7, 1));
    QVERIFY(!calendar.isMarked(10));
    calendar.setMarkMonth(7);
    QVERIFY(calendar.isMarked(10));
    calendar.clearMarkDays();
    QVERIFY(!calendar.isMarked(10));
    // Day 32 is out of range, so the request leaves no flag.
    calendar.setMarkDay(32, true);
    QVERIFY(!calendar.markDay(32));
}

void TestCnCalendar::ownerDrawsAfterEveryCell()
{
    TCnCalendar calendar;
    calendar.resize(490, 300);
    calendar.setDate(QDate(2024, 6, 15));
    QList<QPair<QPoint, QRect>> cells;
    TCalendarGrid::CellStates selectedState;
    connect(&calendar, &TCnCalendar::cnDrawCell,
        [&](int column, int row, QPainter *painter, const QRect &rect, TCalendarGrid::CellStates state) {
            QVERIFY(painter);
            cells.append({ QPoint(column, row), rect });
            if (calendar.dayAt(column, row) == 15)
                selectedState = state;
        });
    (void)calendar.grab();
    // The signal fires for every cell, header row included, and each rect it passes equals
    // cellRect for that cell.
    QCOMPARE(cells.size(), CalendarLayout::Columns * CalendarLayout::Rows);
    for (const auto &[cell, rect] : cells)
        QCOMPARE(rect, calendar.cellRect(cell.x(), cell.y()));
    QVERIFY(selectedState & TCalendarGrid::Selected);
}

void TestCnCalendar::simpleChangesNothing()
{
    TCnCalendar calendar;
    calendar.resize(300, 220);
    calendar.setDate(QDate(2024, 2, 10));
    calendar.setShowCnDate(true);
    const QImage plain = calendar.grab().toImage();
    // With lunar text shown on the Spring Festival, simple mode is expected to leave the picture
    // unchanged pixel for pixel.
    calendar.setSimple(true);
    QVERIFY(calendar.isSimple());
    QCOMPARE(calendar.grab().toImage(), plain);
}

void TestCnCalendar::mouseAndKeysMoveTheDate()
{
    TCnCalendar calendar;
    calendar.setFirstDayOfWeek(Qt::Monday);
    calendar.resize(490, 300);
    calendar.setDate(QDate(2024, 6, 15));
    calendar.show();
    // Mouse and key events need a shown, exposed window to reach the widget.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QSignalSpy changed(&calendar, &TCalendarGrid::dateChanged);
    QSignalSpy month(&calendar, &TCalendarGrid::monthChanged);
    QSignalSpy doubleClicked(&calendar, &TCalendarGrid::dayDoubleClicked);

    // With Monday first, cell (1, 3) is the Tuesday of the third week, 11 June; the click moves
    // the date and emits dateChanged once.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(1, 3).center());
    QCOMPARE(calendar.date(), QDate(2024, 6, 11));
    QCOMPARE(changed.size(), 1);
    // Column 0 of row 1 is the Monday before Saturday 1 June, an empty cell, so the click leaves
    // the date alone.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(0, 1).center()); // empty cell
    QCOMPARE(calendar.date(), QDate(2024, 6, 11));

    // Right and Left move by one day, Down and Up by seven; none of these leave June, so
    // monthChanged stays silent.
    QTest::keyClick(&calendar, Qt::Key_Right);
    QCOMPARE(calendar.date(), QDate(2024, 6, 12));
    QTest::keyClick(&calendar, Qt::Key_Down);
    QCOMPARE(calendar.date(), QDate(2024, 6, 19));
    QTest::keyClick(&calendar, Qt::Key_Up);
    QTest::keyClick(&calendar, Qt::Key_Left);
    QCOMPARE(calendar.date(), QDate(2024, 6, 11));
    QCOMPARE(month.size(), 0);
    // PageDown keeps the day and moves to the next month, emitting monthChanged once with the year
    // and the month.
    QTest::keyClick(&calendar, Qt::Key_PageDown);
    QCOMPARE(calendar.date(), QDate(2024, 7, 11));
    QCOMPARE(month.size(), 1);
    QCOMPARE(month.first(), QVariantList({ 2024, 7 }));
    QTest::keyClick(&calendar, Qt::Key_PageUp);
    QCOMPARE(calendar.date(), QDate(2024, 6, 11));

    // Cell (0, 2) is Monday 3 June, and dayDoubleClicked carries that date as its first argument.
    QTest::mouseDClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(0, 2).center());
    QCOMPARE(doubleClicked.size(), 1);
    QCOMPARE(doubleClicked.first().first().toDate(), QDate(2024, 6, 3));
}

void TestCnCalendar::screenshot()
{
    // A picture for people to look at: June 2024 with the Dragon Boat Festival, a
    // solar term and two marked days.
    TCnCalendar calendar;
    calendar.setFirstDayOfWeek(Qt::Monday);
    calendar.resize(490, 300);
    calendar.setDate(QDate(2024, 6, 10));
    calendar.setShowCnDate(true);
    calendar.setMarkYear(2024);
    calendar.setMarkMonth(6);
    calendar.setMarkDay(3, true);
    calendar.setMarkDay(18, true);
    // The image is saved to the working directory; the case checks only that saving succeeded.
    QVERIFY(calendar.grab().save(QStringLiteral("cncalendar-2024-06.png")));
}

// QTEST_MAIN creates the QApplication that the widget cases need.
QTEST_MAIN(TestCnCalendar)
#include "tst_cncalendar.moc"
