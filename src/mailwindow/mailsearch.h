#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Tdm;

// The criteria of the mail search window. Empty texts and invalid dates are
// criteria that are not set.
struct MailSearch
{
    QString title;   // part of the subject
    QString address; // part of `Sender`: the sender of received, the recipient of sent mail
    QDate begin;     // sent on or after this day
    QDate end;       // sent on or before this day, the whole day included
    QString words;   // words in the message text (blank-separated, all of them)

    [[nodiscard]] bool isEmpty() const;
    // The numbers of the matching messages in every folder, deleted ones included;
    // the text is looked up in the body-text index. User-interface thread only.
    [[nodiscard]] QList<qint64> find(Tdm &data) const;
};
