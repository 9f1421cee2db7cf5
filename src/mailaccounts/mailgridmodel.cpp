/*
 * Reshapes the cells of a table model for the accounts grids without changing its rows or columns.
 * data looks up a cell's field in lower case and checks it against the masked set first, then the
 * switch column, then the choice texts; every other cell passes through. flags takes editing and
 * checking away from every cell.
 */
#include "mailgridmodel.h"

#include "language/language.h"
#include "storage/datasetmodel.h"

namespace {

// The same for every password, so the grid does not even tell its length.
const QString Mask = QStringLiteral("●●●●●●");

} // namespace

TMailGridModel::TMailGridModel(TDataSetModel *source, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
}

void TMailGridModel::setMaskedFields(const QStringList &fields)
{
    // Lower-cased here and in fieldAt, so "Password" and "password" name the same field.
    m_masked.clear();
    for (const QString &field : fields)
        m_masked.insert(field.toLower());
}

void TMailGridModel::setChoiceTexts(const QString &field, const QStringList &texts)
{
    m_choices.insert(field.toLower(), texts);
    // Every cell is reported changed so views repaint with the new texts; an empty model has no
    // cell to name.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant TMailGridModel::data(const QModelIndex &index, int role) const
{
    const QString field = fieldAt(index);
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole;
    // The check reads the stored value, so an empty password stays an empty cell and any other
    // shows the same mask.
    if (text && m_masked.contains(field))
        return QIdentityProxyModel::data(index, Qt::EditRole).toString().isEmpty() ? QString() : Mask;
    if (isSwitchColumn(index.column())) {
        const bool on = QIdentityProxyModel::data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
        // Nothing for CheckStateRole keeps the view from drawing a check box; the state itself was
        // read from the source above.
        if (role == Qt::CheckStateRole)
            return {};
        if (role == Qt::DisplayRole)
            return on ? LangStr(u"YesStr") : QString();
    }
    if (role == Qt::DisplayRole && m_choices.contains(field)) {
        const QVariant stored = QIdentityProxyModel::data(index, Qt::EditRole);
        const QStringList &texts = m_choices[field];
        const int choice = stored.toInt();
        // Example: texts {"A","B","C"} with stored 1 show "B"; stored 5 or -1 show "A", and an
        // empty list shows an empty string.
        return choice >= 0 && choice < texts.size() ? texts[choice] : texts.value(0);
    }
    return QIdentityProxyModel::data(index, role);
}

Qt::ItemFlags TMailGridModel::flags(const QModelIndex &index) const
{
    // Rows change through the edit boxes, the wizard and the double click.
    return QIdentityProxyModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

QString TMailGridModel::fieldAt(const QModelIndex &index) const
{
    return index.isValid() ? m_source->fieldName(mapToSource(index).column()).toLower() : QString();
}

bool TMailGridModel::isSwitchColumn(int column) const
{
    const QString title = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The empty-title test is needed because every string contains the empty string.
    return !title.isEmpty() && LangStr(u"ValidStr").contains(title);
}
