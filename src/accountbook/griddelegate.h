#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>

// How the account book's grids edit and show their cells: a column with a list
// edits in an editable drop-down that opens at once, a masked column shows stars
// and edits without echo. Columns are named by the field they show.
class TGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setList(const QString &field, const QStringList &items);
    void setMasked(const QString &field);
    // The text a cell shows: stars for a masked value.
    [[nodiscard]] QString shownText(const QModelIndex &index) const;

    [[nodiscard]] QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    // A cell took a new value.
    void edited() const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    [[nodiscard]] static QString fieldOf(const QModelIndex &index);

    QHash<QString, QStringList> m_lists; // by lower-case field name
    QStringList m_masked;                // lower-case field names
};
