#pragma once

#include <QList>
#include <QString>

class TDataSet;

// One row of the user's contact field list as the address book reads it.
struct ContactFieldRow
{
    int number = 0;
    QString name;  // field of the contact table
    QString title; // caption shown to the user
    bool centred = false;
    bool sort = false; // may filter (grouping bar, initials)
    bool list = false; // shown as a list column, may lead the order
};

// The rows of a contact field list in the order of their numbers.
class ContactFieldList
{
public:
    ContactFieldList() = default;
    explicit ContactFieldList(const TDataSet &list);

    [[nodiscard]] const QList<ContactFieldRow> &rows() const { return m_rows; }
    [[nodiscard]] QList<ContactFieldRow> listColumns() const;
    [[nodiscard]] QStringList titles() const;
    // The caption of a field (letter case of the name aside); the name itself when no row has one.
    [[nodiscard]] QString titleOf(const QString &field) const;
    // The field of the first row with that caption; "" when none.
    [[nodiscard]] QString fieldOfTitle(const QString &title) const;
    // As fieldOfTitle, among the rows that may filter, or lead the order.
    [[nodiscard]] QString sortFieldOfTitle(const QString &title) const;
    [[nodiscard]] QString listFieldOfTitle(const QString &title) const;

private:
    QList<ContactFieldRow> m_rows;
};
