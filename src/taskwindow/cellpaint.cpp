/*
 * Two drawing helpers shared by the week and month cells.
 */
#include "taskwindow/cellpaint.h"

#include <QPainter>
#include <algorithm>

int linesFitting(int height, int lineHeight)
{
    // A 50-pixel height with 17-pixel lines gives 2; a zero line height gives 0.
    return lineHeight > 0 ? std::max(0, height / lineHeight) : 0;
}

void drawMoreMark(QPainter &painter, const QRect &cell)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRect(cell.right() - 8, cell.bottom() - 8, 6, 6));
    painter.restore();
}
