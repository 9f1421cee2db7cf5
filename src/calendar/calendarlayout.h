#pragma once

#include <QDate>
#include <QString>
#include <array>

// Geometry and captions of the month grid, kept apart from the widgets so they are
// checked without a screen.
namespace CalendarLayout {

inline constexpr int Columns = 7;
inline constexpr int Rows = 7; // the weekday header and six weeks
inline constexpr int GridLine = 1;

struct Metrics
{
    std::array<int, Columns> columnWidths {};
    std::array<int, Rows> rowHeights {};
};

// Equal columns and rows filling a control of the given size, with one-pixel lines
// between cells.
[[nodiscard]] Metrics plainMetrics(int width, int height);
// The lunar grid's shape: a header at least 19 pixels high gives its extra height
// to the day rows, and the columns are fixed at (width - 8) / 7, the last one taking
// the rest less 10.
[[nodiscard]] Metrics lunarMetrics(int width, int height);

enum class DayLayout {
    SideBySide, // lunar text top left, day number top right
    NumberOnly, // rows too low for two lines
    Stacked, // day number above, lunar text below
};
[[nodiscard]] DayLayout dayLayout(int cellWidth, int rowHeight);

// The lunar text a day cell shows: the day name, the month name on a month's first
// day, or a solar term or festival, which is drawn highlighted.
struct LunarCaption
{
    QString text;
    bool highlighted = false;
};
[[nodiscard]] LunarCaption lunarCaption(QDate date);

} // namespace CalendarLayout
