#pragma once

#include "fielddef.h"
#include "storeerror.h"

#include <QObject>
#include <QVariant>

// A list of records with a current one: the common face of archived tables and
// query results, for the windows and for the item model.
class TDataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    using QObject::QObject;

    [[nodiscard]] virtual bool isActive() const = 0;
    [[nodiscard]] virtual const QList<FieldDef> &fields() const = 0;
    [[nodiscard]] virtual bool isEditable() const { return false; }
    [[nodiscard]] virtual State state() const { return isActive() ? State::Browse : State::Inactive; }

    // Field position by name, letter case ignored; -1 when there is none.
    [[nodiscard]] int fieldIndex(QStringView name) const;

    [[nodiscard]] virtual int recordCount() const = 0;
    [[nodiscard]] bool isEmpty() const { return recordCount() == 0; }
    // The current record's position from 0; -1 when there is none.
    [[nodiscard]] virtual int recNo() const = 0;
    virtual bool setRecNo(int row) = 0;
    // Navigation: each returns whether a record is current afterwards. next() past
    // the last record and prior() before the first leave it and set eof()/bof().
    bool first();
    bool last();
    bool next();
    bool prior();
    [[nodiscard]] bool eof() const { return m_eof || isEmpty(); }
    [[nodiscard]] bool bof() const { return m_bof || isEmpty(); }

    // The stored form (null, qint64, double or QString) of a field of any record.
    [[nodiscard]] virtual QVariant storedAt(int row, int column) const = 0;
    // The current record's stored value, including an edit in progress.
    [[nodiscard]] virtual QVariant storedValue(int column) const;
    // The current record's value in the field's own type (QString, int, qint64,
    // bool, QDate, QDateTime, double, Money); null when empty.
    [[nodiscard]] QVariant value(QStringView field) const;
    // The current record's value as text ("yyyy.MM.dd", money with four decimals).
    [[nodiscard]] QString text(QStringView field) const;

    [[nodiscard]] const StoreError &lastError() const { return m_lastError; }

signals:
    // Records were added, removed, changed, or the filter or order changed.
    void dataChanged();
    // Another record became current.
    void currentChanged();
    void stateChanged();

protected:
    bool setError(StoreError::Kind kind, const QString &detail = {});
    void clearError() { m_lastError = {}; }
    void resetEnds() { m_eof = m_bof = false; }

private:
    StoreError m_lastError;
    bool m_eof = false;
    bool m_bof = false;
};
