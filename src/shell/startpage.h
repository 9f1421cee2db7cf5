#pragma once

#include <QStringList>
#include <QTextBrowser>

// What the main window shows while no module window is open: the day and its lunar
// date, what the modules have to say about it, and the modules this version lacks.
class TStartPage : public QTextBrowser
{
    Q_OBJECT

public:
    struct Section
    {
        QString title;
        QStringList lines;
    };

    explicit TStartPage(QWidget *parent = nullptr);

    void showDay(const QString &day, const QString &lunar, const QList<Section> &sections);
};
