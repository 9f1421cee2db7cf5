#pragma once

#include "dataset.h"
#include "sqlstmt.h"

#include "tgndb.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

// A table that lives as one entry of an archive and, while open, as one table of
// the in-memory SQLite database. Open reads the entry whole, Save writes it back
// whole, Close saves and drops the rows from memory. Between those, the usual
// record operations apply: a current record, a filter, an order, locate, and
// append / edit / post / cancel / remove. User-interface thread only.
class TGnTbl : public TDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)

public:
    // Turns text a person typed into the field's value, or says why not.
    using TextValidator = std::function<std::optional<QVariant>(const QString &text)>;

    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    // `name` is the table's component name and its SQL name; `db` the connection.
    TGnTbl(const QString &name, sqlite3 *db, QObject *parent = nullptr);
    ~TGnTbl() override;

    [[nodiscard]] QString name() const { return objectName(); }
    // The quoted SQL name, for statements that callers build.
    [[nodiscard]] QString sqlName() const;

    // Definitions; changed only while the table is closed.
    void setFields(const QList<FieldDef> &fields);
    void setIndexes(const QList<IndexDef> &indexes);
    [[nodiscard]] const QList<IndexDef> &indexes() const { return m_indexes; }
    // When set, a stored entry brings its own field list (the contact table).
    // Otherwise stored fields are matched to the declared ones by name, and
    // stored fields the declaration lacks are kept as extra columns.
    void setStoredStructureWins(bool wins) { m_storedStructureWins = wins; }

    [[nodiscard]] TGnDb *database() const { return m_database; }
    void setDatabase(TGnDb *database) { m_database = database; }
    [[nodiscard]] QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    // Creates the empty table from its definitions and reads its entry. An open
    // table stays as it is. A missing archive or entry gives an empty table; an
    // archive that cannot be read (wrong password, damage) leaves the table
    // closed, reports the error and returns false, so nothing is ever saved over it.
    bool Open();
    // Writes the whole table into its entry, posting a pending edit first.
    // On failure the content stays in memory, the error is reported, false returned.
    bool Save();
    // Saves an open table, then drops it from memory. When the save fails the
    // table stays open with its content and false is returned.
    bool Close();

    [[nodiscard]] bool isActive() const override { return m_active; }
    [[nodiscard]] const QList<FieldDef> &fields() const override { return m_fields; }
    [[nodiscard]] bool isEditable() const override { return true; }
    [[nodiscard]] State state() const override { return m_state; }

    // Order by a declared index, or by field names separated by ";".
    void setIndexName(const QString &indexName);
    void setIndexFieldNames(const QString &fieldNames);
    [[nodiscard]] QStringList orderFields() const { return m_order; }
    // An SQL condition over the table's fields with `?` for the bound values.
    // The condition is program text: values typed by a person are bound.
    void setFilter(const QString &condition, const QVariantList &binds = {});
    void setFiltered(bool filtered);
    [[nodiscard]] bool isFiltered() const { return m_filtered && !m_filter.isEmpty(); }
    // The condition a statement needs to see only the rows the user sees:
    // "(condition)" while the filter is on, "" otherwise; and its bound values.
    [[nodiscard]] QString filterCondition() const;
    [[nodiscard]] QVariantList filterBinds() const;

    [[nodiscard]] int recordCount() const override;
    [[nodiscard]] int recNo() const override;
    bool setRecNo(int row) override;
    [[nodiscard]] QVariant storedAt(int row, int column) const override;
    [[nodiscard]] QVariant storedValue(int column) const override;
    // Makes the first visible record whose field equals the value current.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    // Starts a new record (a pending edit is posted first).
    bool append();
    // Starts editing the current record; on an empty table, a new one.
    bool edit();
    // Sets a field of the record being edited; from browse state it starts an edit.
    // Text is cut to its size; a value that does not fit is refused.
    bool setValue(QStringView field, const QVariant &value);
    // As setValue, for text a person typed: runs the field's validator, which may
    // refuse the text; then inputRejected is emitted and the field keeps its value.
    bool setText(QStringView field, const QString &text);
    void setTextValidator(QStringView field, TextValidator validator, const QString &messageKey,
                          std::function<QString()> messageTail = {});
    // Stores the record being edited. A unique index may refuse it (DuplicateKey),
    // and the edit then stays pending.
    bool post();
    // Drops the record being edited.
    void cancel();
    // Deletes the current record.
    bool remove();
    // Posts an edit that changed something, drops one that did not.
    bool checkBrowseMode();
    [[nodiscard]] bool isModified() const { return m_modified; }

    // Tells the table that SQL changed its rows behind its back.
    void refresh();

signals:
    // A validator refused typed text; the language key and a tail to append.
    void inputRejected(const QString &messageKey, const QString &tail);

private:
    struct Validator
    {
        TextValidator convert;
        QString messageKey;
        std::function<QString()> messageTail;
    };

    bool createStorage(const QList<FieldDef> &fields);
    void dropStorage();
    bool load();
    bool loadRows(QIODevice *entry, QString *why);
    void reportArchiveError(const StoreError &error);
    qint64 autoIncSequence() const;
    int autoIncColumn() const;
    void ensureRowids() const;
    void invalidate();
    const QVariantList &fetchRow(qint64 rowid) const;
    QString orderClause() const;
    QString whereClause(const QString &extra = {}) const;
    void moveTo(int row);

    sqlite3 *m_db;
    QPointer<TGnDb> m_database;
    QString m_fileName;
    QList<FieldDef> m_declared;
    QList<FieldDef> m_fields;
    QList<IndexDef> m_indexes;
    bool m_storedStructureWins = false;
    bool m_active = false;
    State m_state = State::Inactive;

    QStringList m_order;
    QString m_filter;
    QVariantList m_filterBinds;
    bool m_filtered = false;

    // Positions of the visible rows, rebuilt lazily after a change.
    mutable std::vector<qint64> m_rowids;
    mutable bool m_rowidsValid = false;
    mutable int m_current = -1;
    mutable qint64 m_currentRowid = -1;
    mutable SqlStmt m_fetch;
    mutable qint64 m_cachedRowid = -1;
    mutable QVariantList m_cachedRow;

    QVariantList m_buffer;
    bool m_modified = false;
    QHash<QString, Validator> m_validators; // by lower-case field name
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TGnTbl::LocateOptions)
