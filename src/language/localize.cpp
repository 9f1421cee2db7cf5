/*
 * Applies a language file's texts to a window and reports how well a file covers it. collect
 * gathers a window's own named components, and applyLanguageFile looks up each one's keys in the
 * section named after the window, then hands each value to the setter that fits the component's
 * type. LocalizeForm first loads the language from the setting if none is loaded, and
 * localizeAllWindows does this for every top-level window and MDI child. missingLanguageKeys and
 * wrongScriptTexts check a window against a file using the same caption rules, without changing
 * anything.
 */
#include "localize.h"

#include "language.h"
#include "languagefile.h"
#include "storage/datasetmodel.h"
#include "sysdef.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The named components of a window in creation order, without those of windows
// inside it (dialogs, MDI children): they have sections of their own. Guarded,
// since replacing a text can delete a widget's inner objects.
void collect(QObject *parent, QList<QPointer<QObject>> *out)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Popup menus count as windows in Qt, but their titles and actions belong to this form, so
        // they are kept. An MDI sub-window is not a window to Qt, so it has to be skipped by its
        // type.
        if (widget && ((widget->isWindow() && !qobject_cast<QMenu *>(widget)) || qobject_cast<QMdiSubWindow *>(widget)))
            continue;
        // Objects that Qt names itself start with "qt_" and have no keys.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_"))
            out->append(child);
        // The parts Qt builds inside its own widgets (a tab bar's scroll buttons,
        // a combo box's list) are not ours to name.
        if (!qobject_cast<QTabBar *>(child) && !qobject_cast<QComboBox *>(child)
            && !qobject_cast<QAbstractSpinBox *>(child) && !qobject_cast<QHeaderView *>(child))
            collect(child, out);
    }
}

// The list holds QPointers. If a caption change deletes an object listed later, its pointer turns
// null and isLocalized skips it.
QList<QPointer<QObject>> components(QWidget *window)
{
    QList<QPointer<QObject>> list;
    collect(window, &list);
    return list;
}

// How a component shows a caption, or nothing when it has none.
std::function<void(const QString &)> captionSetter(QObject *object)
{
    // The tests run from the narrowest type to the widest, so the plain QWidget test at the end
    // only catches tab pages. A tab widget keeps its pages in an inner QStackedWidget, which makes
    // a page's grandparent the QTabWidget. The setter looks the page's index up again when it
    // runs. An empty function tells callers that the component shows no caption.
    if (auto *menu = qobject_cast<QMenu *>(object))
        return [menu](const QString &text) { menu->setTitle(text); };
    if (auto *action = qobject_cast<QAction *>(object))
        return [action](const QString &text) { action->setText(text); };
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return [button](const QString &text) { button->setText(text); };
    if (auto *label = qobject_cast<QLabel *>(object))
        return [label](const QString &text) { label->setText(text); };
    if (auto *box = qobject_cast<QGroupBox *>(object))
        return [box](const QString &text) { box->setTitle(text); };
    if (auto *dock = qobject_cast<QDockWidget *>(object))
        return [dock](const QString &text) { dock->setWindowTitle(text); };
    if (auto *page = qobject_cast<QWidget *>(object)) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0)
            return [tabs, page](const QString &text) { tabs->setTabText(tabs->indexOf(page), text); };
    }
    return {};
}

void setHint(QObject *object, const QString &hint)
{
    if (auto *action = qobject_cast<QAction *>(object)) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        widget->setToolTip(hint);
        widget->setStatusTip(hint);
    }
}

QString itemKey(const QString &name, int index)
{
    // For example, the name "cbKind" with index 2 gives "cbKind.items[2]".
    return name + QStringLiteral(".items[%1]").arg(index);
}

// The buttons of a radio group: a button group, or a group box of radio buttons.
QList<QAbstractButton *> radioItems(QObject *object)
{
    // A QButtonGroup is not a widget, so its buttons come from the group itself. A group box
    // contributes only its direct radio-button children.
    if (auto *group = qobject_cast<QButtonGroup *>(object))
        return group->buttons();
    QList<QAbstractButton *> buttons;
    if (auto *box = qobject_cast<QGroupBox *>(object)) {
        for (QRadioButton *radio : box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            buttons << radio;
    }
    return buttons;
}

void localizeItems(QObject *object, const QString &section, const QString &name, const LanguageFile &file)
{
    // An empty value leaves the item unchanged, whereas localizeLines writes empty values.
    const auto replace = [&](int index, const std::function<void(const QString &)> &set) {
        const QString text = file.value(section, itemKey(name, index));
        if (!text.isEmpty())
            set(text);
    };
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        for (int i = 0; i < combo->count(); ++i)
            replace(i, [combo, i](const QString &text) { combo->setItemText(i, text); });
    }
    const QList<QAbstractButton *> radios = radioItems(object);
    for (int i = 0; i < radios.size(); ++i)
        replace(i, [button = radios[i]](const QString &text) { button->setText(text); });
}

void localizeLines(QObject *object, const QString &section, const QString &name, const LanguageFile &file)
{
    auto *plain = qobject_cast<QPlainTextEdit *>(object);
    auto *rich = qobject_cast<QTextEdit *>(object);
    if (!plain && !rich)
        return;
    // Rich text is read through its plain text, so line i is the i-th line of that plain text.
    QStringList lines = (plain ? plain->toPlainText() : rich->toPlainText()).split(u'\n');
    bool changed = false;
    // Only line indexes the text already has are looked up. For the text "a\nb", an empty
    // "lines[1]" gives "a\n", and a "lines[2]" key is ignored.
    for (int i = 0; i < lines.size(); ++i) {
        const QString key = name + QStringLiteral(".lines[%1]").arg(i);
        if (file.contains(section, key)) { // present with an empty value too
            lines[i] = file.value(section, key);
            changed = true;
        }
    }
    if (changed && plain)
        plain->setPlainText(lines.join(u'\n'));
    else if (changed)
        rich->setPlainText(lines.join(u'\n'));
}

void localizeEditLabel(QWidget *window, QObject *object, const QString &section, const QString &name,
                       const LanguageFile &file)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // The lowercase "c" key is the text of the box's label, separate from the uppercase "C"
    // caption.
    const QString text = file.value(section, name + QStringLiteral(".c"));
    if (!widget || text.isEmpty())
        return;
    // Every QLabel under the window is searched, and each label whose buddy is this widget gets
    // the text.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() == widget)
            label->setText(text);
    }
}

void localizeColumns(QObject *object, const QString &section, const LanguageFile &file)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        // The key is the field the column shows, read from the model's FieldNameRole header, not
        // from the view's name. Two grids in one window that show the same field therefore get the
        // same title. Columns with no field name keep their title.
        const QString field = model->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString();
        const QString title = field.isEmpty() ? QString() : file.value(section, field + QStringLiteral(".c"));
        if (!title.isEmpty())
            model->setHeaderData(column, Qt::Horizontal, title, Qt::DisplayRole);
    }
}

bool isLocalized(const QObject *object)
{
    // A null pointer here means a component was deleted earlier in the same pass.
    return object && !object->objectName().startsWith(u"out") && !object->property(HoldsDataProperty).toBool();
}

} // namespace

void LocalizeForm(QWidget *window)
{
    if (!Language::isLoaded()) {
        // The current language is the fallback, so without a "language" setting the language
        // already chosen is the one loaded.
        setCurLanguage(GetSysDef(QStringLiteral("language"), CurLanguage()));
        Language::load(CurLanguage());
    }
    applyLanguageFile(window, Language::current());
}

void applyLanguageFile(QWidget *window, const LanguageFile &file)
{
    const QString section = window->objectName();
    if (const QString title = file.value(section, u"C"); !title.isEmpty())
        window->setWindowTitle(title);
    // For each component, the caption, hint, lines, edit label, items and column titles are
    // applied in that order, each only when its key gives a value.
    for (const QPointer<QObject> &object : components(window)) {
        if (!isLocalized(object))
            continue;
        const QString name = object->objectName();
        const QString caption = file.value(section, name + QStringLiteral(".C"));
        if (!caption.isEmpty()) {
            // A "name.C" key is ignored for components that have no caption setter.
            if (const auto set = captionSetter(object))
                set(Language::withLineBreaks(caption));
        }
        if (const QString hint = file.value(section, name + QStringLiteral(".H")); !hint.isEmpty())
            setHint(object, hint);
        localizeLines(object, section, name, file);
        localizeEditLabel(window, object, section, name, file);
        localizeItems(object, section, name, file);
        localizeColumns(object, section, file);
    }
}

void localizeAllWindows()
{
    // topLevelWidgets includes hidden windows. collect skips MDI children, so each child's content
    // widget is localized as a window of its own, with its own objectName as its section.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        LocalizeForm(window);
        for (QMdiSubWindow *child : window->findChildren<QMdiSubWindow *>()) {
            if (child->widget())
                LocalizeForm(child->widget());
        }
    }
}

QStringList missingLanguageKeys(QWidget *window, const LanguageFile &file)
{
    const QString section = window->objectName();
    QStringList missing;
    // The title counts as present when its key exists, even with an empty value, while a caption
    // counts only when it is non-empty. For example, a "frmMain" section that lacks "btnOk.C"
    // reports "frmMain/btnOk.C".
    if (!file.contains(section, u"C"))
        missing << section + QStringLiteral("/C");
    for (const QPointer<QObject> &object : components(window)) {
        // Only components that can take a caption are required; components named "out..." and
        // those holding data are exempt.
        if (!isLocalized(object) || !captionSetter(object))
            continue;
        const QString key = object->objectName() + QStringLiteral(".C");
        if (file.value(section, key).isEmpty())
            missing << section + u'/' + key;
    }
    return missing;
}

namespace {

bool hasHan(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

// What a component shows as its caption, or nothing when it has none.
std::optional<QString> captionOf(QObject *object)
{
    // Type tests run in the same order as in captionSetter. Returning nullopt distinguishes a
    // component with no caption from one whose caption is empty.
    if (auto *menu = qobject_cast<QMenu *>(object))
        return menu->title();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *box = qobject_cast<QGroupBox *>(object))
        return box->title();
    if (auto *page = qobject_cast<QWidget *>(object)) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0)
            return tabs->tabText(tabs->indexOf(page));
    }
    return std::nullopt;
}

// Every text a window shows in captions and lists, named or not, with where it is.
QList<std::pair<QString, QString>> shownTexts(QWidget *window)
{
    QList<std::pair<QString, QString>> texts { { QStringLiteral("C"), window->windowTitle() } };
    QList<QObject *> objects;
    // Unlike components, this takes every descendant, unnamed ones included, so a text shown
    // without any key is still caught; an unnamed object reports an empty name.
    for (QObject *object : window->findChildren<QObject *>()) {
        auto *widget = qobject_cast<QWidget *>(object);
        // Windows inside it are checked on their own; data of the program is no caption.
        if (object->property(HoldsDataProperty).toBool()
            || (widget && widget != window && widget->isWindow() && !qobject_cast<QMenu *>(widget)))
            continue;
        if (const auto caption = captionOf(object))
            texts.append({ object->objectName(), *caption });
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.append({ itemKey(object->objectName(), i), combo->itemText(i) });
        }
    }
    return texts;
}

} // namespace

QStringList wrongScriptTexts(QWidget *window, const LanguageFile &file)
{
    const QString section = window->objectName();
    bool chineseFile = false;
    // The file counts as Chinese when any single value in the window's section contains a Han
    // character.
    for (const QString &key : file.keys(section))
        chineseFile = chineseFile || hasHan(file.value(section, key));
    QStringList wrong;
    for (const auto &[where, text] : shownTexts(window)) {
        // The title is looked up under "C", and every other entry under its reported name plus
        // ".C".
        const QString key = where == u"C" ? where : where + QStringLiteral(".C");
        // Under a Chinese file, an entry is wrong only when the file gives it in Chinese but the
        // window shows no Chinese, as happens when the file was never applied. Under any other
        // file, any Han character is wrong. Each entry reads "section/name: text".
        const bool misplaced = chineseFile ? hasHan(file.value(section, key)) && !hasHan(text) : hasHan(text);
        if (misplaced)
            wrong << section + u'/' + where + QStringLiteral(": ") + text;
    }
    return wrong;
}
