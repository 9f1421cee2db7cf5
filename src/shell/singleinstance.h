#pragma once

#include <QObject>

class QLocalServer;

// One running Orlipane per data folder: the first start listens on a local
// socket; a second start asks it to show its window and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` tells installations apart (the data folder).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);

    // True when this process is the first; false after telling the first to show itself.
    bool claim();

signals:
    void showRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
