#pragma once

#include <QStringList>

class ContactFieldList;
class TDataSet;

// The read-only overview of the current contact: "caption:" and value of every
// field that has one, in the field list's order, twelve in the left column and
// the rest in the right one, which scrolls when it holds more than twelve.
struct ContactOverview
{
    static constexpr int ColumnLines = 12;

    QStringList leftTitles, leftValues, rightTitles, rightValues;
    [[nodiscard]] bool rightScrolls() const { return rightTitles.size() > ColumnLines; }

    // `hiddenTitle` is the caption of a row never shown (the initials); the
    // picture's entry name is never shown either.
    [[nodiscard]] static ContactOverview of(
        const TDataSet &contacts, const ContactFieldList &fields, const QString &hiddenTitle);
};
