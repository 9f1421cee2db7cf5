#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TGnTbl;

// Edit controls bound to a table: they show its current record, and what the
// user changes in one of them is stored in the record and posted at once.
class TFieldBinder : public QObject
{
    Q_OBJECT

public:
    TFieldBinder(TGnTbl *table, QObject *parent);

    void bind(QLineEdit *edit, const QString &field);
    void bind(QSpinBox *box, const QString &field);
    void bind(QCheckBox *box, const QString &field);
    // The text of an editable combo box, typed or chosen.
    void bindText(QComboBox *box, const QString &field);
    // Multi-line text, stored when the box loses the focus.
    void bind(QPlainTextEdit *edit, const QString &field);
    // A control shown by the caller: `show` runs whenever the record changes.
    void addLoader(std::function<void()> show);

    // Stores one value in the current record and posts it.
    void store(const QString &field, const QVariant &value);
    // Shows the current record in every control.
    void load();
    // True while the controls are being filled from the record, when their
    // change signals are no edits.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] TGnTbl *table() const;

signals:
    // A value typed into a control was stored in the record.
    void stored(const QString &field);

private:
    QPointer<TGnTbl> m_table;
    std::vector<std::function<void()>> m_loaders;
    bool m_loading = false;
};
