#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>

class TDataSetModel;

// How the accounts window's grids show their table: read-only, passwords as a
// mask, the switch column (its title is part of the text of `ValidStr`) as the
// text of `YesStr` or nothing, and choice columns by their choice texts.
class TMailGridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    TMailGridModel(TDataSetModel *source, QObject *parent);

    // Fields whose content is never shown.
    void setMaskedFields(const QStringList &fields);
    // A field holding the index of a choice, shown by the choice's text.
    void setChoiceTexts(const QString &field, const QStringList &texts);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    [[nodiscard]] QString fieldAt(const QModelIndex &index) const;
    [[nodiscard]] bool isSwitchColumn(int column) const;

    TDataSetModel *m_source;
    QSet<QString> m_masked; // lower-case field names
    QHash<QString, QStringList> m_choices; // by lower-case field name
};
