/*
 * Field names come from the model's FieldNameRole header and are lower-cased, so registering a
 * field and looking it up ignore case. Masked fields show stars and edit in a password line;
 * fields with a list edit in an editable combo box; all other fields use the default editor.
 * setModelData compares the cell's value before and after writing and emits edited() only when it
 * changed.
 */
#include "accountbook/griddelegate.h"

#include "storage/datasetmodel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {

// The same six stars whatever the length of the value.
const QString Mask = QStringLiteral("******");

} // namespace

void TGridDelegate::setList(const QString &field, const QStringList &items)
{
    m_lists.insert(field.toLower(), items);
}

void TGridDelegate::setMasked(const QString &field)
{
    m_masked << field.toLower();
}

QString TGridDelegate::fieldOf(const QModelIndex &index)
{
    return index.model()->headerData(index.column(), Qt::Horizontal, TDataSetModel::FieldNameRole)
        .toString()
        .toLower();
}

QString TGridDelegate::shownText(const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // An empty value stays empty, so a blank cell still looks blank.
    return m_masked.contains(fieldOf(index)) && !text.isEmpty() ? Mask : text;
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}

QWidget *TGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const QString field = fieldOf(index);
    // Masking is checked first, so a field that is both masked and listed gets the password line.
    if (m_masked.contains(field)) {
        auto *edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    const auto list = m_lists.constFind(field);
    if (list == m_lists.constEnd())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text is not added to the list, but it is still written to the model through
    // currentText().
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(*list);
    // The list opens as soon as the cell is entered, without a click.
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible() && combo->count() > 0)
            combo->showPopup();
    });
    return combo;
}

void TGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setEditText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString before = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentText());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
    // Reading the cell again catches a value that the model changed or refused.
    if (index.data(Qt::EditRole).toString() != before)
        emit edited();
}
