#pragma once

class QPainter;
class QRect;

// What the week and month cells share in drawing their entries.

// How many lines of `lineHeight` fit into `height`; never negative.
[[nodiscard]] int linesFitting(int height, int lineHeight);
// The small red circle that says a day has more entries than it shows.
void drawMoreMark(QPainter &painter, const QRect &cell);
