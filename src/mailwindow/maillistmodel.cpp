/*
 * Wraps a TDataSetModel row for row and column for column, and rewrites only the display, check
 * state, font and alignment roles; every other role passes to the source. A column is mapped to
 * its field name through the source's FieldNameRole header. Display text is built from the data
 * set's stored value at that row and column, passed through displayText.
 */
#include "maillistmodel.h"

#include "storage/datasetmodel.h"

#include <QFont>

TMailListModel::TMailListModel(TDataSetModel *source, QObject *parent)
    : QIdentityProxyModel(parent)
{
    setSourceModel(source);
}

const QStringList &TMailListModel::shownFields()
{
    // A function-local static, so the list is built once and every caller gets the same object.
    static const QStringList fields{QStringLiteral("Priority"), QStringLiteral("Sender"), QStringLiteral("reply"),
                                    QStringLiteral("Title"),    QStringLiteral("HaveAttach"), QStringLiteral("SendTime"),
                                    QStringLiteral("MailSize"), QStringLiteral("RecvTime")};
    return fields;
}

QString TMailListModel::sizeText(qint64 size)
{
    QString digits = QString::number(std::abs(size));
    // Only the digits of the absolute value are grouped, so commas count digits alone. For 1234567
    // the size is 7, so commas go in at 4 and then at 1, giving "1,234,567"; the sign and a
    // trailing blank are added below.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return (size < 0 ? QStringLiteral("-") : QString()) + digits + u' ';
}

QString TMailListModel::displayText(const QString &field, const QVariant &stored)
{
    // Any non-empty value other than "0" shows as a dot, so "1" and "2" both become ".".
    if (field.compare(u"Priority", Qt::CaseInsensitive) == 0 || field.compare(u"HaveAttach", Qt::CaseInsensitive) == 0) {
        const QString value = stored.toString();
        return value.isEmpty() || value == u"0" ? QString() : QStringLiteral(".");
    }
    if (field.compare(u"reply", Qt::CaseInsensitive) == 0)
        return stored.toLongLong() != 0 ? QStringLiteral(">>") : QString();
    if (field.compare(u"MailSize", Qt::CaseInsensitive) == 0)
        return stored.isNull() ? QString() : sizeText(stored.toLongLong());
    return stored.toString();
}

QString TMailListModel::fieldOf(int column) const
{
    return sourceModel()->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString();
}

bool TMailListModel::isUnread(int row) const
{
    const auto *source = static_cast<TDataSetModel *>(sourceModel());
    // When the data set has no read field, no row is bold. The field is looked up on each call.
    const int read = source->dataSet()->fieldIndex(u"read");
    return read >= 0 && source->dataSet()->storedAt(row, read).toLongLong() == 0;
}

QVariant TMailListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString field = fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const auto *source = static_cast<TDataSetModel *>(sourceModel());
        // Formats the stored value rather than the source's display text, so all formatting of the
        // list happens here.
        return displayText(field, source->dataSet()->storedAt(index.row(), index.column()));
    }
    // Returning nothing here, together with the flags below, keeps check boxes out of the list.
    case Qt::CheckStateRole:
        return {};
    case Qt::FontRole: {
        if (!isUnread(index.row()))
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole:
        if (field == u"Priority" || field == u"reply" || field == u"HaveAttach" || field == u"RecvTime")
            return int(Qt::AlignCenter);
        if (field == u"SendTime" || field == u"MailSize")
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

Qt::ItemFlags TMailListModel::flags(const QModelIndex &index) const
{
    // Clearing these two flags keeps the list read-only and free of check boxes, whatever the
    // source model allows.
    return QIdentityProxyModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}
