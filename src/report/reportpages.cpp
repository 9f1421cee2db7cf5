#include "report/reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

namespace ReportPages {

void print(const QTextDocument &report, QPagedPaintDevice *device, const PageLabel &label)
{
    QPainter painter(device);
    if (!painter.isActive())
        return;
    // A copy is laid out in the device's own resolution, with margins of 2 cm on
    // every page; the number sits in the bottom margin. The report stays as it was.
    const std::unique_ptr<QTextDocument> document(report.clone());
    // The layout scales frame margins from the screen's resolution to the device's.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? screen->logicalDotsPerInchY() : 96;
    const qreal margin = 2 / 2.54 * screenDpi;
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(margin);
    document->rootFrame()->setFrameFormat(frame);
    document->documentLayout()->setPaintDevice(device);
    const QSizeF page(device->width(), device->height());
    document->setPageSize(page);
    const QFont font(document->defaultFont(), device);
    const int pages = document->pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device->newPage();
        painter.save();
        painter.translate(0, -index * page.height());
        document->drawContents(&painter, QRectF(QPointF(0, index * page.height()), page));
        painter.restore();
        painter.setFont(font);
        const qreal bottom = margin * device->logicalDpiY() / screenDpi;
        painter.drawText(QRectF(0, page.height() - bottom, page.width(), bottom), Qt::AlignCenter,
            label ? label(index + 1) : QString::number(index + 1));
    }
}

} // namespace ReportPages
