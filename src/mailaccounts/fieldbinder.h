#pragma once

#include "mailfetch/mailserver.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TGnTbl;
class TServerPortBox;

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
    void bind(
        TServerPortBox *box, MailProtocol protocol, const QString &portField, const QString &securityField);
    // A control shown by the caller: `show` runs whenever the record changes.
    void addLoader(std::function<void()> show);

    // Stores one value in the current record and posts it.
    void store(const QString &field, const QVariant &value);
    // Shows the current record in every control.
    void load();

private:
    QPointer<TGnTbl> m_table;
    std::vector<std::function<void()>> m_loaders;
    bool m_loading = false;
};
