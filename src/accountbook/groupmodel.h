#pragma once

#include "accountbook/grouping.h"

#include <QAbstractTableModel>

// The grouped rows as a table: group, count, sum and share. Column captions come
// from the language file by the names "grpname", "nn", "dsum" and "share".
class TGroupModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<Grouping::Row> &rows);
    [[nodiscard]] const QList<Grouping::Row> &rows() const { return m_rows; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    QList<Grouping::Row> m_rows;
    QStringList m_captions; // by column; the field name until the language gives one
};
