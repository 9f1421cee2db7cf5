/*
 * Builds and runs the address book window over the shared contact table AddrBook: a relation list,
 * a search row, the contact grid and a card below it that can be hidden. The table is the state
 * they all share: the grid model, card binder, photo label, group choices and record count follow
 * its currentChanged and dataChanged signals. Commands first call checkBrowseMode() or save(), so
 * edits on the card are posted before filtering, exporting, importing or closing. m_fields
 * supplies the column captions and the title-to-field mapping, and it is read again when the
 * language changes.
 */
#include "taddrbookfrm.h"

#include "contactcard.h"
#include "contactcsv.h"
#include "contactgroups.h"
#include "contactreport.h"
#include "contactsearch.h"
#include "photostore.h"
#include "taddrcard.h"
#include "taddrimpfrm.h"
#include "vcard.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/askfilename.h"
#include "storage/datasetmodel.h"
#include "storage/fieldbinder.h"
#include "storage/gridlink.h"
#include "report/listreport.h"
#include "report/reportpdf.h"
#include "report/reportprint.h"
#include "storage/tdm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Used only for grid columns that the field list marks as centred.
class CentredDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, because the base fills the option from the model's alignment
        // and would otherwise override this.
        option->displayAlignment = Qt::AlignCenter;
    }
};

// Replaces a choice box's entries after its presets, keeping the typed text.
void refill(QComboBox *box, int presets, const QStringList &values)
{
    // The typed text is saved first because removing items can change the edit text, and it is
    // restored at the end.
    const QString text = box->currentText();
    // The index stays at presets because later items shift down; for example, with 7 presets and
    // 10 items, index 7 is removed three times.
    while (box->count() > presets)
        box->removeItem(presets);
    for (const QString &value : values) {
        // Values that equal a preset or an entry already added are skipped, so the box never lists
        // the same text twice.
        if (box->findText(value) < 0)
            box->addItem(value);
    }
    box->setEditText(text);
}

// fillChoices keeps this many leading entries of the relation box and adds the table's values
// after them.
constexpr int RelationPresets = 7;

ListReport::Spec reportLayout()
{
    // The language is checked on every call, so a report built after a language switch uses the
    // new layout.
    return ContactReport::layout(
        Language::isChinese() ? ContactReport::Language::Chinese : ContactReport::Language::English);
}

} // namespace

TAddrBookFrm::TAddrBookFrm(Tdm &data, QMainWindow *host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_photos(std::make_unique<PhotoStore>(data))
    , m_toolBar(new QToolBar(this))
{
    setObjectName(QStringLiteral("AddrBookFrm"));
    m_toolBar->setObjectName(QStringLiteral("outAddrToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The filter is cleared before the table opens, so the window starts by showing every contact.
    m_data.AddrBook->setFiltered(false);
    m_data.AddrBook->Open();
    // The field list must be read before buildList and buildDetail, which take their columns and
    // captions from m_fields.
    readFieldList();
    ContactCard::refreshShortNames(m_data);
    // The lambda looks up the caption through m_fields when it is called, so captions read after a
    // language change are used.
    ContactCard::refuseOverlongText(*m_data.AddrBook, [this](const QString &field) { return m_fields.titleOf(field); });

    buildActions();
    m_groups = new QListWidget(this);
    m_groups->setObjectName(QStringLiteral("AddrGrp"));
    m_groups->setContextMenuPolicy(Qt::CustomContextMenu);
    buildList();
    m_listSplit = new QSplitter(Qt::Vertical, this);
    m_listSplit->setObjectName(QStringLiteral("outListSplit"));
    m_listSplit->addWidget(m_list);
    m_listSplit->addWidget(buildDetail());
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildSearchRow());
    rightLayout->addWidget(m_listSplit, 1);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("outGroupSplit"));
    split->addWidget(m_groups);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({ 160, 1100 });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // With a host, the tool bar belongs to the main window's area, which is why the destructor
    // deletes it explicitly.
    if (host)
        host->addToolBar(Qt::TopToolBarArea, m_toolBar); // right of the main tool bar
    else
        layout->addWidget(m_toolBar);
    layout->addWidget(split, 1);

    // These connections need m_card, so they can only be made after buildDetail has run.
    connect(m_card->binder(), &TFieldBinder::stored, this, &TAddrBookFrm::markModified);
    connect(m_card->nameBox(), &QLineEdit::editingFinished, this, &TAddrBookFrm::nameLeft);
    connect(m_card->nameBox(), &QLineEdit::textChanged, this, &TAddrBookFrm::showPhoto);
    connect(m_card, &TAddrCard::photoRequested, this, &TAddrBookFrm::choosePhoto);
    connect(m_data.AddrBook, &TDataSet::currentChanged, this, &TAddrBookFrm::showPhoto);
    // The group box lists the subgroups of the current contact's relation, so it is refilled
    // whenever the current row moves.
    connect(m_data.AddrBook, &TDataSet::currentChanged, this, [this] {
        refill(m_card->groupBox(), 0, ContactGroups::subGroups(m_data, m_data.AddrBook->text(u"relate")));
    });
    connect(m_data.AddrBook, &TDataSet::dataChanged, this, [this] { showCount(false); });
    connect(m_groups, &QListWidget::currentRowChanged, this, &TAddrBookFrm::selectGroup);
    connect(m_groups, &QListWidget::customContextMenuRequested, this, &TAddrBookFrm::groupMenu);

    // The initial fill runs after all connections exist, so the first selection already drives the
    // grid, card and photo.
    fillGroups();
    fillChoices();
    showCount(true);
    showDetail(false);
    showPhoto();
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), objectName(),
        { QStringLiteral("AddrList.ColWidths"), QStringLiteral("AddrGrp.Width"), QStringLiteral("detail.Height"),
            QStringLiteral("btnDetail.Checked") });
}

TAddrBookFrm::~TAddrBookFrm()
{
    // The tool bar lives in the main window; it goes with this window.
    delete m_toolBar.data();
}

void TAddrBookFrm::readFieldList()
{
    // The table is left as it was found: if it was closed, it is opened only to read the list. If
    // opening fails, m_fields keeps its previous contents.
    const bool listOpen = m_data.UAddrFld->isActive();
    if (listOpen || m_data.UAddrFld->Open())
        m_fields = ContactFieldList(*m_data.UAddrFld);
    if (!listOpen)
        m_data.UAddrFld->Close();
}

void TAddrBookFrm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Title changes can arrive before buildDetail has created m_card, so those are ignored.
    if (event->type() != QEvent::WindowTitleChange || !m_card)
        return;
    // Each language has its own field list, with captions in that language.
    readFieldList();
    captionColumns();
    m_card->setFieldList(m_fields);
    fillGroups();
    showCount(false);
}

void TAddrBookFrm::setServices(AddrBookServices services)
{
    m_services = std::move(services);
}

QAction *TAddrBookFrm::toolAction(const char *name, void (TAddrBookFrm::*slot)())
{
    // The name serves as both text and object name, and findChild later looks the action up by
    // that object name.
    auto *action = new QAction(QString::fromLatin1(name), this);
    action->setObjectName(QString::fromLatin1(name));
    // A null slot means the caller connects the action itself, as is done for btnDetail's toggled
    // signal.
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    m_toolBar->addAction(action);
    return action;
}

void TAddrBookFrm::buildActions()
{
    toolAction("btnReturn", &TAddrBookFrm::closeWindow);
    m_save = toolAction("btnSave", &TAddrBookFrm::save);
    m_save->setEnabled(false);
    m_detail = toolAction("btnDetail", nullptr);
    m_detail->setCheckable(true);
    connect(m_detail, &QAction::toggled, this, &TAddrBookFrm::showDetail);
    m_toolBar->addSeparator();
    toolAction("btnNew", &TAddrBookFrm::newContact);
    m_delete = toolAction("btnDel", &TAddrBookFrm::deleteContact);
    // Passing m_delete as the context ties this connection to the action's lifetime. The lambda
    // runs on every data change, so deletion is enabled only while rows exist.
    const auto enableDelete = [this] { m_delete->setEnabled(!m_data.AddrBook->isEmpty()); };
    connect(m_data.AddrBook, &TDataSet::dataChanged, m_delete, enableDelete);
    enableDelete();
    m_toolBar->addSeparator();
    toolAction("btnImp", &TAddrBookFrm::importFile);
    toolAction("btnExp", &TAddrBookFrm::exportFile);
    toolAction("btnImpVcf", &TAddrBookFrm::importVCard);
    toolAction("btnExpVcf", &TAddrBookFrm::exportVCard);
    toolAction("btnExpPdf", &TAddrBookFrm::exportPdf);
    toolAction("btnPreview", &TAddrBookFrm::preview);
    toolAction("btnPrint", &TAddrBookFrm::print);
    m_toolBar->addSeparator();
    toolAction("btnHelp", nullptr)->setShortcut(QKeySequence::HelpContents);
    connect(findChild<QAction *>(QStringLiteral("btnHelp")), &QAction::triggered, this,
        [] { ShowHelpTopic(QStringLiteral("AddressBook")); });

    // The list's menu: mail and dialling.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("AddrMenu"));
    // These names are the object names that listMenu looks up to enable or disable each entry.
    const std::pair<const char *, std::function<void()>> entries[] = {
        { "mnSendMail", [this] { mailCurrent(); } },
        { "N2", [this] { mailSelected(); } },
        { "N1", [this] { mailAll(); } },
        { "mnDialToUnit", [this] { dial(QStringLiteral("OTel")); } },
        { "mnDialToHome", [this] { dial(QStringLiteral("HomeTel")); } },
    };
    for (const auto &[name, run] : entries) {
        QAction *action = menu->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, run);
    }
}

QWidget *TAddrBookFrm::buildDetail()
{
    auto *detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("detail"));
    m_card = new TAddrCard(m_data.AddrBook, m_fields, detail);
    auto *layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card, 1);
    auto *buttons = new QHBoxLayout;
    const std::pair<const char *, std::function<void()>> commands[] = {
        { "btnAddCard", [this] {
             save(); // the card's own add keeps what was typed before
             newContact();
         } },
        { "btnDelCard", [this] { deleteContact(); } },
        { "btnLastCard", [this] { m_data.AddrBook->prior(); } },
        { "btnNextCard", [this] { m_data.AddrBook->next(); } },
        { "btnCopyAdd", [this] { copyAsNew(); } },
    };
    for (const auto &[name, run] : commands) {
        QPushButton *button = namedButton(name, detail);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, run);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return detail;
}

QWidget *TAddrBookFrm::buildSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each box gets a label named "lbl" plus the box's name, set as its buddy so the label's
    // shortcut focuses the box.
    const auto searchBox = [this, row, layout](const char *name, void (TAddrBookFrm::*run)()) {
        auto *box = new QLineEdit(row);
        box->setObjectName(QString::fromLatin1(name));
        auto *label = new QLabel(row);
        label->setObjectName(QStringLiteral("lbl") + box->objectName());
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box, 1);
        connect(box, &QLineEdit::returnPressed, this, run);
        return box;
    };
    m_seekPy = searchBox("SeekPy", &TAddrBookFrm::pinyinSearch);
    m_intlSeek = searchBox("IntlSeek", &TAddrBookFrm::freeTextSearch);
    QPushButton *seek = namedButton("btnSeek", row);
    QPushButton *clear = namedButton("btnClear", row);
    connect(seek, &QPushButton::clicked, this, [this] {
        // The pinyin box takes precedence, and if both boxes are blank the button does nothing.
        if (!m_seekPy->text().trimmed().isEmpty())
            pinyinSearch();
        else if (!m_intlSeek->text().trimmed().isEmpty())
            freeTextSearch();
    });
    connect(clear, &QPushButton::clicked, this, &TAddrBookFrm::clearSearch);
    layout->addWidget(seek);
    layout->addWidget(clear);
    m_count = new QLabel(row);
    m_count->setObjectName(QStringLiteral("AddrNum"));
    m_count->setProperty(HoldsDataProperty, true);
    layout->addWidget(m_count);
    return row;
}

void TAddrBookFrm::buildList()
{
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("AddrList"));
    m_model = new TDataSetModel(m_data.AddrBook, m_list);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->verticalHeader()->hide();
    QHeaderView *header = m_list->horizontalHeader();
    // Every column is hidden first. Then only the field list's columns are shown, each moved to
    // the next visual slot: with list columns name and OTel, name goes to slot 0 and OTel to slot
    // 1. Fields missing from the table are skipped and do not use up a slot.
    for (int column = 0; column < m_model->columnCount(); ++column)
        header->hideSection(column);
    int position = 0;
    for (const ContactFieldRow &row : m_fields.listColumns()) {
        const int column = m_data.AddrBook->fieldIndex(row.name);
        if (column < 0)
            continue;
        header->showSection(column);
        header->moveSection(header->visualIndex(column), position++);
        if (row.centred)
            m_list->setItemDelegateForColumn(column, new CentredDelegate(m_list));
    }
    captionColumns();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionsClickable(true);
    // The clicked column's caption goes to sortBy, which maps the title back to a field through
    // m_fields.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        sortBy(m_model->headerData(column, Qt::Horizontal).toString());
    });
    new TGridLink(m_list, m_data.AddrBook);
    connect(m_list, &QWidget::customContextMenuRequested, this, &TAddrBookFrm::listMenu);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { m_detail->setChecked(true); });
}

void TAddrBookFrm::captionColumns()
{
    for (const ContactFieldRow &row : m_fields.listColumns()) {
        if (const int column = m_data.AddrBook->fieldIndex(row.name); column >= 0)
            m_model->setHeaderData(column, Qt::Horizontal, row.title);
    }
}

void TAddrBookFrm::fillGroups()
{
    // The chosen relation stays chosen; its filter is already in force.
    const int current = m_groups->currentRow();
    // Row 0 is "All". Other selections are kept as text because the items are about to be rebuilt.
    const QString chosen = current > 0 ? m_groups->item(current)->text() : QString();
    // Blocking signals stops the clear and refill from calling selectGroup and filtering again.
    const QSignalBlocker blocker(m_groups);
    m_groups->clear();
    m_groups->addItem(LangStr(u"All"));
    for (const QString &relation : ContactGroups::relationsByCount(m_data)) {
        const QString caption = relation.isEmpty() ? LangStr(u"EmptyFld") : relation;
        // A caption that is already listed, such as a relation spelled like the empty-field
        // caption, appears only once.
        if (m_groups->findItems(caption, Qt::MatchExactly).isEmpty())
            m_groups->addItem(caption);
    }
    const QList<QListWidgetItem *> found = m_groups->findItems(chosen, Qt::MatchExactly);
    // If the chosen relation no longer exists, no row is made current; a selected "All" stays
    // selected.
    if (current == 0 || !found.isEmpty())
        m_groups->setCurrentItem(current == 0 ? m_groups->item(0) : found.first());
}

void TAddrBookFrm::fillChoices()
{
    refill(m_card->relationBox(), RelationPresets, ContactGroups::distinctValues(m_data, QStringLiteral("relate")));
    refill(m_card->dutyBox(), 0, ContactGroups::distinctValues(m_data, QStringLiteral("duty")));
}

void TAddrBookFrm::selectGroup(int row)
{
    // m_selecting stops re-entry, because setCurrentRow below emits currentRowChanged, which is
    // connected back to this method.
    if (m_selecting || row < 0 || row >= m_groups->count())
        return;
    m_selecting = true;
    setUpdatesEnabled(false);
    m_groups->setCurrentRow(row);
    // Pending card edits are posted before the filter changes which rows are visible.
    m_data.AddrBook->checkBrowseMode();
    const QString relationTitle = LangStr(u"Relation");
    if (row == 0) {
        m_data.AddrBook->setFiltered(false);
        sortBy(relationTitle);
    } else {
        // The grouping field is whichever field sorts under the "Relation" title, or relate by
        // default; "name" is swapped for ShortName.
        QString field = m_fields.sortFieldOfTitle(relationTitle);
        if (field.isEmpty())
            field = QStringLiteral("relate");
        if (field.compare(u"name", Qt::CaseInsensitive) == 0)
            field = QStringLiteral("ShortName");
        const QString caption = m_groups->item(row)->text();
        // The empty-field caption maps back to an empty value, so that group shows contacts whose
        // relation field is empty.
        const QString value = caption == LangStr(u"EmptyFld") ? QString() : caption;
        // If the field is not in the table, the current filter is left unchanged.
        if (m_data.AddrBook->fieldIndex(field) >= 0)
            applyFilter(*m_data.AddrBook, ContactGroups::prefixFilter(field, value));
    }
    ContactCard::refreshShortNames(m_data);
    showCount(false);
    setUpdatesEnabled(true);
    m_list->setFocus();
    m_selecting = false;
}

void TAddrBookFrm::showCount(bool spaced)
{
    // Only the constructor's call passes spaced, which puts two spaces before the number.
    m_count->setText(LangStr(u"CurNameCardNum") + (spaced ? QStringLiteral("  ") : QString())
        + QString::number(m_data.AddrBook->recordCount()));
}

void TAddrBookFrm::pinyinSearch()
{
    applyFilter(*m_data.AddrBook, ContactSearch::pinyin(m_data, m_seekPy->text()));
    // After filtering, the current record moves to the first match.
    m_data.AddrBook->first();
    showDetail(true);
    m_seekPy->selectAll();
    m_seekPy->setFocus();
}

void TAddrBookFrm::freeTextSearch()
{
    const ContactFilter filter = ContactSearch::freeText(m_data, m_intlSeek->text());
    // An empty filter keeps the current filter, and the optional beep signals that nothing was
    // searched.
    if (!filter.isEmpty()) {
        applyFilter(*m_data.AddrBook, filter);
        m_data.AddrBook->first();
    } else if (m_services.beep) {
        m_services.beep();
    }
    showDetail(true);
    m_intlSeek->selectAll();
    m_intlSeek->setFocus();
}

void TAddrBookFrm::clearSearch()
{
    m_seekPy->clear();
    m_intlSeek->clear();
    m_data.AddrBook->setFiltered(false);
    m_seekPy->setFocus();
}

void TAddrBookFrm::sortBy(const QString &title)
{
    const QString field = m_fields.listFieldOfTitle(title);
    // Titles that do not map to a list field leave the sort order unchanged.
    if (field.isEmpty())
        return;
    QStringList order = m_data.AddrBook->orderFields();
    // The field moves to the front and the other keys keep their order; for example, name;relate
    // sorted by relate becomes relate;name.
    order.removeIf([&field](const QString &key) { return key.compare(field, Qt::CaseInsensitive) == 0; });
    order.prepend(field);
    m_data.AddrBook->setIndexFieldNames(order.join(u';'));
}

void TAddrBookFrm::showDetail(bool shown)
{
    m_detail->setChecked(shown);
    m_listSplit->widget(1)->setVisible(shown);
    // A card shown for the first time takes its natural height below the list.
    if (const QList<int> sizes = m_listSplit->sizes(); shown && sizes.value(1) == 0) {
        const int card = m_listSplit->widget(1)->sizeHint().height();
        m_listSplit->setSizes({ std::max(sizes.value(0) - card, card / 2), card });
    }
}

void TAddrBookFrm::newContact()
{
    showDetail(true);
    m_card->setCurrentIndex(0);
    // The binder reloads only when a row was actually appended, so a failed append leaves the card
    // as it was.
    if (ContactCard::appendNew(*m_data.AddrBook))
        m_card->binder()->load();
    m_card->nameBox()->setFocus();
}

void TAddrBookFrm::copyAsNew()
{
    if (!ContactCard::copyAsNew(*m_data.AddrBook))
        return;
    // The copy is saved at once and then loaded into the card for editing.
    m_data.AddrBook->Save();
    m_card->binder()->load();
    showDetail(true);
    m_card->setCurrentIndex(0);
    m_card->nameBox()->setFocus();
}

void TAddrBookFrm::deleteContact()
{
    TGnTbl &contacts = *m_data.AddrBook;
    // Deletion needs either a current row or an unposted insert.
    if (contacts.recNo() < 0 && contacts.state() != TDataSet::State::Insert)
        return;
    const QString name = contacts.text(u"name");
    // A contact without a name is deleted without asking.
    if (!name.isEmpty() && !AskOkCancel(LangStr(u"RealDelete") + name + LangStr(u"RecordOf")))
        return;
    // An unposted insert has no stored picture to clean up, so the photo name is read only for
    // saved rows and before the row is gone.
    const QString photo = contacts.state() == TDataSet::State::Insert ? QString() : contacts.text(u"photo");
    if (contacts.remove() && contacts.Save())
        m_photos->remove(photo); // every picture entry belongs to one contact
    // Deletion changes the relation counts, so the group list is rebuilt.
    save();
    fillGroups();
}

void TAddrBookFrm::save()
{
    m_data.AddrBook->checkBrowseMode();
    // If saving fails, the Save button stays enabled.
    if (m_data.AddrBook->Save())
        m_save->setEnabled(false);
    // Choices are refilled after saving, so relations and duties just typed are offered.
    fillChoices();
}

void TAddrBookFrm::markModified()
{
    m_save->setEnabled(true);
}

void TAddrBookFrm::nameLeft()
{
    ContactCard::setShortName(*m_data.AddrBook);
    const QString name = m_card->nameBox()->text().trimmed().toLower();
    // A count above one triggers a warning naming the trimmed, lower-cased name.
    if (ContactCard::sameNameCount(m_data, name) > 1) {
        ShowInfo(LangStr(u"AddrHas") + LangStr(u"FullName") + LangStr(u"whichis") + name + LangStr(u"OfRecord"));
    }
}

void TAddrBookFrm::showPhoto()
{
    const QImage image = m_photos->image(m_data.AddrBook->text(u"photo"));
    QLabel *photo = m_card->photo();
    if (image.isNull())
        photo->clear();
    else
        photo->setPixmap(QPixmap::fromImage(image.scaled(photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TAddrBookFrm::choosePhoto()
{
    const QString path = AskFileName(
        QString(), LangStr(u"SelectPhoto"), LangStr(u"PictureFile"), QStringLiteral("jpg jpeg png gif bmp"), this);
    if (!path.isEmpty())
        setPhotoFrom(path);
}

bool TAddrBookFrm::setPhotoFrom(const QString &path)
{
    QFile file(path);
    QString error;
    // Errors come from three places: opening the file, the store's reason, or, if the store gave
    // no reason, the path itself, so the message is never left bare.
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else if (m_photos->replace(*m_data.AddrBook, file.readAll(), &error))
        error.clear();
    else if (error.isEmpty())
        error = path;
    // The photo is refreshed on both success and failure, so the label matches what is actually
    // stored.
    showPhoto();
    if (error.isEmpty())
        return true;
    ShowInfo(LangStr(u"PhotoNotStored") + error);
    return false;
}

QList<ContactLinks::Recipient> TAddrBookFrm::recipients(const QList<int> &rows) const
{
    const TGnTbl &contacts = *m_data.AddrBook;
    const int name = contacts.fieldIndex(u"name");
    const int email = contacts.fieldIndex(u"Email");
    QList<ContactLinks::Recipient> to;
    for (const int row : rows) {
        // Rows are table indices. A missing Email column or a blank address skips the row, and a
        // missing name column gives an empty name.
        const QString address = email < 0 ? QString() : contacts.storedAt(row, email).toString().trimmed();
        if (!address.isEmpty())
            to << ContactLinks::Recipient { name < 0 ? QString() : contacts.storedAt(row, name).toString(), address };
    }
    return to;
}

void TAddrBookFrm::sendMail(const QList<ContactLinks::Recipient> &to)
{
    // If no contact has an address, a message is shown and nothing is opened.
    if (to.isEmpty()) {
        ShowInfo(LangStr(u"NoBoxCantSend"));
        return;
    }
    if (m_services.compose)
        m_services.compose(to);
    else
        openUrl(ContactLinks::mailto(to));
}

void TAddrBookFrm::mailCurrent()
{
    if (m_data.AddrBook->recNo() >= 0)
        sendMail(recipients({ m_data.AddrBook->recNo() }));
}

void TAddrBookFrm::mailSelected()
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows << index.row();
    // Sorting puts the recipients in row order rather than in the order they were selected.
    std::sort(rows.begin(), rows.end());
    sendMail(recipients(rows));
}

void TAddrBookFrm::mailAll()
{
    QList<int> rows;
    for (int row = 0; row < m_data.AddrBook->recordCount(); ++row)
        rows << row;
    sendMail(recipients(rows));
}

void TAddrBookFrm::dial(const QString &field)
{
    const QUrl url = ContactLinks::tel(m_data.AddrBook->text(field));
    // A URL that ContactLinks::tel does not make valid is ignored without a message.
    if (url.isValid())
        openUrl(url);
}

void TAddrBookFrm::openUrl(const QUrl &url)
{
    if (m_services.openUrl)
        m_services.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void TAddrBookFrm::listMenu(const QPoint &position)
{
    auto *menu = findChild<QMenu *>(QStringLiteral("AddrMenu"));
    const TGnTbl &contacts = *m_data.AddrBook;
    // The entries are enabled from the table's current contact, not from the row under the cursor.
    const auto filled = [&contacts](QStringView field) { return !contacts.text(field).trimmed().isEmpty(); };
    findChild<QAction *>(QStringLiteral("mnSendMail"))->setEnabled(filled(u"Email"));
    findChild<QAction *>(QStringLiteral("mnDialToUnit"))->setEnabled(filled(u"OTel"));
    findChild<QAction *>(QStringLiteral("mnDialToHome"))->setEnabled(filled(u"HomeTel"));
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void TAddrBookFrm::groupMenu(const QPoint &position)
{
    const int row = m_groups->indexAt(position).row();
    // Row 0 ("All") and clicks outside any item (-1) show no menu.
    if (row <= 0)
        return;
    const QString relation = m_groups->item(row)->text();
    const QStringList groups = ContactGroups::subGroups(m_data, relation);
    if (groups.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("grpMenu"));
    for (const QString &group : groups) {
        // The relation and group are captured by value for each action, because the loop variables
        // go out of scope.
        connect(menu.addAction(group), &QAction::triggered, this, [this, relation, group] {
            applyFilter(*m_data.AddrBook, ContactGroups::subGroupFilter(relation, group));
            m_data.AddrBook->first();
        });
    }
    menu.exec(m_groups->viewport()->mapToGlobal(position));
}

QString TAddrBookFrm::askExportPath(QStringView filterKey, const QString &extension)
{
    return AskSaveFileName(LangStr(u"MyAddr"), LangStr(u"SpecifyExpFileName"), LangStr(filterKey), extension, this);
}

bool TAddrBookFrm::written(const std::function<bool(QString *error)> &write)
{
    QString error;
    // Pending edits are posted before any writer reads the table.
    m_data.AddrBook->checkBrowseMode();
    if (write(&error))
        return true;
    ShowInfo(LangStr(u"TaskFileError") + error);
    return false;
}

void TAddrBookFrm::exportFile()
{
    if (const QString path = askExportPath(u"TextFile", QStringLiteral("csv")); !path.isEmpty())
        exportTo(path);
}

bool TAddrBookFrm::exportTo(const QString &path)
{
    // Capturing path by reference works because written() calls the lambda before returning.
    return written([this, &path](QString *error) { return ContactCsv::exportFile(*m_data.AddrBook, m_fields, path, error); });
}

void TAddrBookFrm::exportVCard()
{
    if (const QString path = askExportPath(u"VCardFile", QStringLiteral("vcf")); !path.isEmpty())
        exportVCardTo(path);
}

bool TAddrBookFrm::exportVCardTo(const QString &path)
{
    return written([this, &path](QString *error) { return VCard::exportFile(*m_data.AddrBook, m_photos.get(), path, error); });
}

void TAddrBookFrm::exportPdf()
{
    if (const QString path = askExportPath(u"PdfFile", QStringLiteral("pdf")); !path.isEmpty())
        exportPdfTo(path);
}

bool TAddrBookFrm::exportPdfTo(const QString &path)
{
    // The spec is built once and supplies both the report layout and its title.
    const ListReport::Spec spec = reportLayout();
    return written([this, &spec, &path](QString *error) {
        return ReportPdf::write(*ListReport::build(*m_data.AddrBook, spec), spec.title, path, error);
    });
}

void TAddrBookFrm::importFile()
{
    // Saving before the wizard opens lets the import work on the stored table.
    save();
    TAddrImpFrm wizard(m_data, m_photos.get(), this);
    LocalizeForm(&wizard);
    if (wizard.exec() == QDialog::Accepted)
        contactsAdded();
}

void TAddrBookFrm::contactsAdded()
{
    fillGroups();
    fillChoices();
    // Choosing row 0 clears the filter, so imported contacts are visible.
    selectGroup(0); // every contact, the new ones among them
}

void TAddrBookFrm::importVCard()
{
    const QString path
        = AskFileName(QString(), LangStr(u"SpecifyImpFileName"), LangStr(u"VCardFile"), QStringLiteral("vcf"), this);
    if (!path.isEmpty())
        importVCardFrom(path);
}

bool TAddrBookFrm::importVCardFrom(const QString &path)
{
    save();
    VCard::ImportError error;
    const int added = VCard::importFile(m_data, path, m_photos.get(), &error);
    // A negative count means failure, and the message is worded using the field list's captions.
    if (added < 0) {
        ShowInfo(error.message(m_fields));
        return false;
    }
    // Saving again stores the imported rows before the group list and choices are rebuilt.
    save();
    contactsAdded();
    ShowInfo(LangStr(u"AddrImported").arg(added));
    return true;
}

void TAddrBookFrm::preview()
{
    m_data.AddrBook->checkBrowseMode();
    // A builder is passed instead of a report, so the report is built only when needed and with
    // the layout current at that moment.
    ReportPrint::preview([this] { return ListReport::build(*m_data.AddrBook, reportLayout()); }, this);
}

void TAddrBookFrm::print()
{
    m_data.AddrBook->checkBrowseMode();
    ReportPrint::print([this] { return ListReport::build(*m_data.AddrBook, reportLayout()); }, this);
}

void TAddrBookFrm::closeWindow()
{
    save();
    // An MDI child closes through its frame.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void TAddrBookFrm::closeEvent(QCloseEvent *event)
{
    // Pending edits are saved even when the window is closed through its frame and not through
    // btnReturn.
    m_data.AddrBook->checkBrowseMode();
    m_data.AddrBook->Save();
    QWidget::closeEvent(event);
}
