/*
 * Saves and restores chosen properties of a window's widgets in an ini file through QSettings.
 * FormState filters the events of its window: the first Show calls restore(), which writes each
 * stored value into its component, and every Close calls store(), which reads the values back.
 * Each entry "name.Property" is split at its last dot. The name finds either the window itself or
 * a child with that object name, and read() and write() map the property to the widget types that
 * understand it. A property that an object's type does not support reads as invalid and is not
 * stored.
 */
#include "formstate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace {

// Returns null for anything other than a table or a tree view, so ColWidths skips such objects.
QHeaderView *columnHeader(QObject *object)
{
    if (auto *table = qobject_cast<QTableView *>(object))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(object))
        return tree->header();
    return nullptr;
}

// These are the radio buttons directly inside a group box, in child order; a button's position is
// the number that ItemIndex and SelectedItem keep. Any other object gives an empty list.
QList<QRadioButton *> radios(QObject *object)
{
    auto *box = qobject_cast<QGroupBox *>(object);
    return box ? box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly) : QList<QRadioButton *>();
}

// A size along the splitter the widget sits in, or its fixed size elsewhere.
void setExtent(QWidget *widget, Qt::Orientation orientation, int extent)
{
    // Inside a splitter of the same direction, the widget gets `extent` and the other panes share
    // the rest equally. For example, sizes 100, 200 and 300 (total 600) with an extent of 150 give
    // 150 to the widget and (600 - 150) / 2 = 225 to each of the other two.
    if (auto *splitter = qobject_cast<QSplitter *>(widget->parentWidget());
        splitter && splitter->orientation() == orientation) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(widget);
        int total = 0;
        for (int size : sizes)
            total += size;
        // The splitter is left alone when the widget is not in it, when it has a single pane, or
        // when it is not laid out yet (its sizes sum to zero).
        if (index < 0 || sizes.size() < 2 || total <= 0)
            return;
        const int others = sizes.size() - 1;
        // The clamp at zero covers an extent larger than the whole splitter.
        for (int &size : sizes)
            size = std::max(0, (total - extent) / others);
        sizes[index] = extent;
        splitter->setSizes(sizes);
    } else if (orientation == Qt::Vertical) {
        widget->resize(widget->width(), extent);
    } else {
        widget->resize(extent, widget->height());
    }
}

// Returns the property as a QVariant that QSettings can keep. An invalid QVariant means the
// object's type has no such property, and store() then skips the entry.
QVariant read(QObject *object, const QString &property)
{
    if (property == u"Caption") {
        if (auto *label = qobject_cast<QLabel *>(object))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return button->text();
        if (auto *action = qobject_cast<QAction *>(object))
            return action->text();
    } else if (property == u"Checked") {
        if (auto *action = qobject_cast<QAction *>(object))
            return action->isChecked();
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return button->isChecked();
    } else if (property == u"Text") {
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            return edit->text();
        if (auto *combo = qobject_cast<QComboBox *>(object))
            return combo->currentText();
    } else if (property == u"ColWidths") {
        if (QHeaderView *header = columnHeader(object)) {
            QStringList widths;
            for (int i = 0; i < header->count(); ++i)
                widths << QString::number(header->sectionSize(i));
            return widths;
        }
    } else if (property == u"Width" || property == u"Height") {
        // Width and Height read the widget's current size, which inside a splitter is its share of
        // the splitter.
        if (auto *widget = qobject_cast<QWidget *>(object))
            return property == u"Width" ? widget->width() : widget->height();
    } else if (property == u"Items") {
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            return items;
        }
    } else if (property == u"ItemIndex" || property == u"SelectedItem") {
        if (auto *combo = qobject_cast<QComboBox *>(object))
            return combo->currentIndex();
        // For an item view, only the current row is kept; it is -1 when no item is current.
        if (auto *view = qobject_cast<QAbstractItemView *>(object))
            return view->currentIndex().row();
        // For a group box, the result is the index of the checked radio button; when none is
        // checked the result is invalid and nothing is stored.
        const QList<QRadioButton *> buttons = radios(object);
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked())
                return i;
        }
    }
    return {};
}

// Works as the counterpart of read(): it applies a stored value when the object's type supports
// the property and ignores it otherwise.
void write(QObject *object, const QString &property, const QVariant &value)
{
    if (property == u"Caption") {
        if (auto *label = qobject_cast<QLabel *>(object))
            label->setText(value.toString());
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            button->setText(value.toString());
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setText(value.toString());
    } else if (property == u"Checked") {
        if (auto *action = qobject_cast<QAction *>(object))
            action->setChecked(value.toBool());
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            button->setChecked(value.toBool());
    } else if (property == u"Text") {
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            edit->setText(value.toString());
        else if (auto *combo = qobject_cast<QComboBox *>(object))
            combo->setCurrentText(value.toString());
    } else if (property == u"ColWidths") {
        if (QHeaderView *header = columnHeader(object)) {
            const QStringList widths = value.toStringList();
            // Stored widths beyond the header's columns are dropped, and columns beyond the stored
            // list keep their present size.
            for (int i = 0; i < widths.size() && i < header->count(); ++i)
                header->resizeSection(i, widths[i].toInt());
        }
    } else if (property == u"Width" || property == u"Height") {
        // A zero or negative size, or a value that does not convert to a number (toInt gives 0),
        // leaves the widget as it is.
        if (auto *widget = qobject_cast<QWidget *>(object); widget && value.toInt() > 0)
            setExtent(widget, property == u"Width" ? Qt::Horizontal : Qt::Vertical, value.toInt());
    } else if (property == u"Items") {
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            // The text shown before the items are replaced is set again afterwards, so the choice
            // survives the new list where it can.
            const QString current = combo->currentText();
            combo->clear();
            combo->addItems(value.toStringList());
            combo->setCurrentText(current);
        }
    } else if (property == u"ItemIndex" || property == u"SelectedItem") {
        const int index = value.toInt();
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            if (index < combo->count())
                combo->setCurrentIndex(index);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(object)) {
            // Selects the row in column 0; a view without a model is skipped.
            if (view->model() && index >= 0 && index < view->model()->rowCount())
                view->setCurrentIndex(view->model()->index(index, 0));
        } else if (const QList<QRadioButton *> buttons = radios(object); index >= 0 && index < buttons.size()) {
            buttons[index]->setChecked(true);
        }
    }
}

} // namespace

// As a child of the window, the object is deleted together with the window. The filter watches
// from now on, so a window that is already showing is restored only at its next Show.
FormState::FormState(QWidget *window, const QString &iniPath, const QString &section, const QStringList &properties)
    : QObject(window)
    , m_window(window)
    , m_iniPath(iniPath)
    , m_section(section)
    , m_properties(properties)
{
    window->installEventFilter(this);
}

// Each entry names a component of the window (or the window itself) and a property.
static QObject *component(QWidget *window, const QString &name)
{
    // A name equal to the window's own object name means the window; otherwise the result is the
    // first child of that name at any depth, or null.
    return name == window->objectName() ? window : window->findChild<QObject *>(name);
}

void FormState::restore()
{
    QSettings settings(m_iniPath, QSettings::IniFormat);
    settings.beginGroup(m_section);
    for (const QString &entry : std::as_const(m_properties)) {
        // Splitting at the last dot keeps a name that contains dots whole. Without a dot,
        // lastIndexOf gives -1, so both left(-1) and mid(0) give the whole entry.
        const qsizetype dot = entry.lastIndexOf(u'.');
        QObject *object = component(m_window, entry.left(dot));
        // The whole entry is the key, and components whose key is absent from the file keep their
        // state as built.
        if (object && settings.contains(entry))
            write(object, entry.mid(dot + 1), settings.value(entry));
    }
    // The flag is set even when nothing was found, so that hiding and showing the window later
    // does not restore it again.
    m_restored = true;
}

void FormState::store() const
{
    QSettings settings(m_iniPath, QSettings::IniFormat);
    settings.beginGroup(m_section);
    for (const QString &entry : m_properties) {
        const qsizetype dot = entry.lastIndexOf(u'.');
        QObject *object = component(m_window, entry.left(dot));
        const QVariant value = object ? read(object, entry.mid(dot + 1)) : QVariant();
        if (value.isValid())
            settings.setValue(entry, value);
    }
}

bool FormState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // Values are stored at every Close, while restoring happens only once.
        if (event->type() == QEvent::Show && !m_restored)
            restore();
        else if (event->type() == QEvent::Close)
            store();
    }
    // Events pass on unchanged, because the filter only observes.
    return QObject::eventFilter(watched, event);
}
