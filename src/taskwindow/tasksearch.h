#pragma once

#include "taskwindow/taskqueries.h"

#include <QTime>

// The criteria of the search window. Empty texts, type 0 and invalid dates and
// times are criteria that are not set.
struct TaskSearch
{
    // How a text criterion matches: every word, any word, or the whole text.
    enum class Match { AllWords, AnyWord, Equal };

    QString desc;
    Match descMatch = Match::AllWords;
    QString contacts;
    Match contactsMatch = Match::AllWords;
    QString status;
    int type = 0;
    QDate begDate; // TaskDate on or after
    QDate endDate; // RngEndDate on or before
    QTime begTime; // BegTime at or after
    QTime endTime; // EndTime at or before

    [[nodiscard]] bool isEmpty() const;
    // The condition over `Task`, with `?` for the values it appends to `binds`;
    // words are the space-separated parts of a text.
    [[nodiscard]] QString condition(QVariantList *binds) const;
    // The matching rows in date order.
    [[nodiscard]] TaskStatement statement() const;
};
