#pragma once

#include "dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

// Shows a table or a query result in a view: one column per field, headed by
// the field name (windows give columns their captions), editable where the
// data set is. Follows the data set's changes and current record.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // headerData() of this role gives the field a column shows, so windows can
    // key column captions on field names.
    static constexpr int FieldNameRole = Qt::UserRole + 1;

    explicit TDataSetModel(TDataSet *dataSet, QObject *parent = nullptr);

    [[nodiscard]] TDataSet *dataSet() const { return m_dataSet; }
    // The field shown in a column, for views that key captions on field names.
    [[nodiscard]] QString fieldName(int column) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // A caption for a column; it stays with the field when the data set changes.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    void reset();

    QPointer<TDataSet> m_dataSet;
    QHash<QString, QString> m_captions; // by lower-case field name
    int m_rows = 0;
    int m_columns = 0;
};
