#pragma once

#include <QValidator>

// Refuses typing that would make a text longer than its field holds, counted
// in GB18030 bytes as the tables count it, so nothing is cut off when it is saved.
class TByteLimit : public QValidator
{
    Q_OBJECT

public:
    TByteLimit(int maxBytes, QObject *parent);

    State validate(QString &input, int &position) const override;

private:
    int m_maxBytes;
};
