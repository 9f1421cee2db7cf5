/*
 * Builds TDataSet's navigation and value access on the recNo, setRecNo and storedAt calls that
 * subclasses supply. The eof and bof flags are set only when next() or prior() runs off an end,
 * and first() and last() clear them.
 */
#include "dataset.h"

int TDataSet::fieldIndex(QStringView name) const
{
    const auto &list = fields();
    for (int i = 0; i < list.size(); ++i) {
        if (name.compare(list[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TDataSet::first()
{
    resetEnds();
    return setRecNo(0);
}

bool TDataSet::last()
{
    resetEnds();
    return setRecNo(recordCount() - 1);
}

bool TDataSet::next()
{
    m_bof = false;
    // The cursor stays on the last record and the flag reports the end: next() on row 4 of 5 sets
    // eof and returns false.
    if (recNo() + 1 >= recordCount()) {
        m_eof = true;
        return false;
    }
    return setRecNo(recNo() + 1);
}

bool TDataSet::prior()
{
    m_eof = false;
    if (recNo() <= 0) {
        m_bof = true;
        return false;
    }
    return setRecNo(recNo() - 1);
}

QVariant TDataSet::storedValue(int column) const
{
    const int row = recNo();
    // Without a current record (-1), the result is a null value and storedAt is never asked.
    return row < 0 ? QVariant() : storedAt(row, column);
}

QVariant TDataSet::value(QStringView field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        return {};
    return Fields::fromStored(fields()[column], storedValue(column));
}

QString TDataSet::text(QStringView field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        return {};
    return Fields::storedToText(fields()[column], storedValue(column));
}

bool TDataSet::setError(StoreError::Kind kind, const QString &detail)
{
    // Returns false so that a failing method can return setError(...) as its own result.
    m_lastError = StoreError{kind, objectName(), {}, detail};
    return false;
}
