#pragma once

#include <QLabel>

// An entry of the Today page: a line of text that opens its task when clicked.
class TaskLabel : public QLabel
{
    Q_OBJECT

public:
    TaskLabel(qint64 taskId, const QString &text, QWidget *parent);

    [[nodiscard]] qint64 taskId() const { return m_taskId; }

signals:
    void clicked(qint64 taskId);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint64 m_taskId;
};
