/*
 * A label that carries a task number and emits it when the left button is released inside the
 * label's rectangle.
 */
#include "taskwindow/tasklabel.h"

#include <QMouseEvent>

TaskLabel::TaskLabel(qint64 taskId, const QString &text, QWidget *parent)
    : QLabel(text, parent)
    , m_taskId(taskId)
{
    setCursor(Qt::PointingHandCursor);
}

void TaskLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label before release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_taskId);
}
