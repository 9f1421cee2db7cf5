#pragma once

#include <QIdentityProxyModel>

class TDataSetModel;

// The message list as the mail window draws it: unread mail in bold, the
// priority and attachment columns as a dot, the reply column as ">>", sizes
// with thousands separators, times as stored. Flags show no check boxes.
class TMailListModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // The fields the list shows, in the order it shows them.
    [[nodiscard]] static const QStringList &shownFields();

    explicit TMailListModel(TDataSetModel *source, QObject *parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The display text of a stored value of a field.
    [[nodiscard]] static QString displayText(const QString &field, const QVariant &stored);
    // A size as "1,234,567 ".
    [[nodiscard]] static QString sizeText(qint64 size);

private:
    [[nodiscard]] QString fieldOf(int column) const;
    [[nodiscard]] bool isUnread(int row) const;
};
