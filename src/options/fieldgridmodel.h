#pragma once

#include <QIdentityProxyModel>

// How the options window shows the user's contact field list: read-only, the
// alignment and list columns as words of the current language, the number
// centred.
class TFieldGridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
};
