/*
 * Binds edit controls to fields of a TGnTbl. Each bind() registers a loader that fills the control
 * from the current record, and connects the control's edit signal to a store that sets the value
 * and posts it. load() runs every loader when the table's current record or data changes, with
 * m_loading set, so the change signals the controls fire while being filled are not stored back. A
 * failed set or post is cancelled, and stored() is emitted only after a successful post.
 */
#include "fieldbinder.h"

#include "storage/tgntbl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

TFieldBinder::TFieldBinder(TGnTbl *table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    connect(table, &TDataSet::currentChanged, this, &TFieldBinder::load);
    connect(table, &TDataSet::dataChanged, this, &TFieldBinder::load);
}

void TFieldBinder::bind(QLineEdit *edit, const QString &field)
{
    // The box takes no more than the field holds, so nothing typed is cut off unseen.
    const int column = m_table->fieldIndex(field);
    // A size of 0 or less leaves the box at its default length.
    if (column >= 0 && m_table->fields()[column].size > 0)
        edit->setMaxLength(m_table->fields()[column].size);
    addLoader([this, edit, field] { edit->setText(m_table->text(field)); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
        // Leaving the box without a change stores nothing, so moving the focus alone posts
        // nothing.
        if (edit->text() == m_table->text(field))
            return;
        if (!m_table->setText(field, edit->text()) || !m_table->post())
            m_table->cancel();
        else
            emit stored(field);
        // Reloading shows the value as the table now holds it, after a store or a cancel.
        load();
    });
}

void TFieldBinder::bind(QSpinBox *box, const QString &field)
{
    addLoader([this, box, field] { box->setValue(m_table->value(field).toInt()); });
    connect(box, &QSpinBox::valueChanged, this, [this, field](int value) { store(field, value); });
}

void TFieldBinder::bind(QCheckBox *box, const QString &field)
{
    addLoader([this, box, field] { box->setChecked(m_table->value(field).toBool()); });
    connect(box, &QCheckBox::toggled, this, [this, field](bool checked) { store(field, checked); });
}

void TFieldBinder::bindText(QComboBox *box, const QString &field)
{
    addLoader([this, box, field] { box->setEditText(m_table->text(field)); });
    const auto storeText = [this, box, field] {
        if (box->currentText() != m_table->text(field))
            store(field, box->currentText());
    };
    // Both choosing an item and finishing typed text store the value; storeText skips text that
    // has not changed.
    connect(box, &QComboBox::activated, this, storeText);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, storeText);
}

namespace {

// Calls `leave` when the watched control loses the focus.
class FocusOutWatcher : public QObject
{
public:
    // The watcher is parented to the control, so it is deleted with it.
    FocusOutWatcher(QObject *watched, std::function<void()> leave)
        : QObject(watched)
        , m_leave(std::move(leave))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_leave();
        // The event is not consumed, so the control still handles its own focus loss.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_leave;
};

} // namespace

void TFieldBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    addLoader([this, edit, field] { edit->setPlainText(m_table->text(field)); });
    new FocusOutWatcher(edit, [this, edit, field] {
        if (edit->toPlainText() != m_table->text(field))
            store(field, edit->toPlainText());
    });
}

TGnTbl *TFieldBinder::table() const
{
    return m_table.data();
}

void TFieldBinder::addLoader(std::function<void()> show)
{
    m_loaders.push_back(std::move(show));
    // The new control is filled at once from the current record, and every control already bound
    // is refilled too.
    load();
}

void TFieldBinder::store(const QString &field, const QVariant &value)
{
    // Changes fired while loading are the binder's own writes, not edits, and a deleted table
    // stores nothing.
    if (m_loading || !m_table)
        return;
    if (!m_table->setValue(field, value) || !m_table->post())
        m_table->cancel();
    else
        emit stored(field);
}

void TFieldBinder::load()
{
    // The guard also stops a loader whose control emits a change from starting load() again.
    if (m_loading || !m_table)
        return;
    m_loading = true;
    for (const auto &show : m_loaders)
        show();
    m_loading = false;
}
