#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// The criteria of the note search; unset ones do not count.
struct NoteSearch
{
    QString title; // a part of the title
    std::optional<int> grpNo; // the notebook
    QDate begin; // dated on or after
    QDate end; // dated on or before

    // A search needs a title text or a date; the notebook alone only narrows.
    [[nodiscard]] bool isEmpty() const;
    // The condition over `NoteBook`, with `?` for the values it appends to `binds`.
    [[nodiscard]] QString condition(QVariantList *binds) const;
};
