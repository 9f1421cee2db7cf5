/*
 * Draws a 32-pixel rounded, coloured tile as a list icon. The tile shows the caption's first
 * character in bold white, and the image number picks the tile's colour from a fixed set of eight.
 */
#include "reference/placebadge.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>
#include <iterator>

QIcon placeBadge(const QString &caption, int image)
{
    static const QColor Tiles[] = { QColor(0x2e, 0x7d, 0x32), QColor(0xc6, 0x28, 0x28),
        QColor(0x15, 0x65, 0xc0), QColor(0x6a, 0x1b, 0x9a), QColor(0xef, 0x6c, 0x00),
        QColor(0x00, 0x83, 0x8f), QColor(0x5d, 0x40, 0x37), QColor(0x45, 0x5a, 0x64) };
    constexpr int Side = 32;
    QPixmap tile(Side, Side);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is the image number's absolute value modulo 8. For example, 10 and -2 both pick
    // the third colour.
    painter.setBrush(Tiles[std::abs(image) % std::size(Tiles)]);
    painter.drawRoundedRect(QRectF(1, 1, Side - 2, Side - 2), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // An empty caption gives a plain tile with no letter.
    painter.drawText(tile.rect(), Qt::AlignCenter, caption.left(1));
    painter.end();
    return QIcon(tile);
}
