/*
 * Builds the postal-code window. On the left are three icon lists of regions, provinces and
 * sub-areas; on the right are four filter boxes above a grid bound to the shared ZipCode table.
 * Choosing a region, province or sub-area, or pressing Filter, goes through showRows, which sets
 * the table's sort order and then applies a filter, so the grid shows whatever the table then
 * holds. Provinces come from the Province table, and sub-areas from the rows a province filter
 * leaves. Each committed edit is saved at once, and closing is refused while the table cannot
 * close.
 */
#include "reference/tzipcodefrm.h"

#include "addressbook/contactcard.h"
#include "help/showhelp.h"
#include "language/enterastab.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/namedbutton.h"
#include "reference/placebadge.h"
#include "reference/placefilter.h"
#include "reference/placelists.h"
#include "storage/datasetmodel.h"
#include "storage/gridlink.h"
#include "storage/tdm.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Makes a static, wrapping icon list whose cells are at least `spacing` wide and tall enough for
// the image plus one text line; with a 40 by 40 spacing and a 16-pixel line height a cell is 64
// pixels tall, and it is wider than 40 whenever the measured name plus 12 is.
QListWidget *iconList(const char *name, QSize spacing, QWidget *parent)
{
    auto *list = withName(new QListWidget(parent), name);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    list->setIconSize(QSize(32, 32));
    // Room for the longest names under their images ("黑龙江", "内蒙古").
    const int text = list->fontMetrics().horizontalAdvance(QStringLiteral("黑龙江")) + 12;
    list->setGridSize(
        QSize(std::max(spacing.width(), text), spacing.height() + list->fontMetrics().height() + 8));
    return list;
}

void fill(QListWidget *list, const QList<PlaceItem> &items)
{
    // Signals are blocked while the list is emptied and refilled, so no itemSelectionChanged
    // reaches regionChosen, provinceChosen or zoneChosen; otherwise emptying the province list
    // during a region change would run provinceChosen and fall back to all provinces.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const PlaceItem &item : items)
        list->addItem(new QListWidgetItem(placeBadge(item.caption, item.image), item.caption));
}

// Adds a labelled row to `form`. The label is the box's buddy, so its mnemonic moves focus to the
// box, and it starts without text.
QLineEdit *filterBox(const char *name, QFormLayout *form, QWidget *parent)
{
    auto *box = withName(new QLineEdit(parent), name);
    auto *label = new QLabel(parent);
    label->setBuddy(box);
    form->addRow(label, box);
    return box;
}

} // namespace

TZipCodeFrm::TZipCodeFrm(Tdm &data, QMainWindow *host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_tools(this, QStringLiteral("outZipToolBar"))
{
    setObjectName(QStringLiteral("ZipCodeFrm"));
    setWindowTitle(QStringLiteral("Postal codes"));
    m_tools.add("btnReturn", QStringLiteral("Back"), this, [this] { closeModuleWindow(this); });
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, [] { ShowHelpTopic(QStringLiteral("ZipCode")); })
        ->setShortcut(QKeySequence::HelpContents);

    // A table left open elsewhere is read again, so the window shows what the archive holds.
    m_data.ZipCode->Close();
    m_data.ZipCode->Open();
    // Province is only opened here for the province lists, and it is closed in closeEvent after
    // ZipCode.
    m_data.Province->Open();
    // A place or number too long for its field is refused rather than cut.
    ContactCard::refuseOverlongText(*m_data.ZipCode,
        [](const QString &field) { return Language::text(u"ZipCodeFrm", field + QStringLiteral(".c")); });

    m_regions = iconList("Area", QSize(50, 40), this);
    m_provinces = iconList("Province", QSize(40, 40), this);
    m_zones = iconList("zone", QSize(40, 40), this);
    QList<PlaceItem> regions;
    for (const QString &region : PlaceLists::regions())
        regions.append({ region, int(regions.size()) });
    fill(m_regions, regions);
    // Two rows of cells plus 8 pixels: with 64-pixel cells the region list is fixed at 136 pixels,
    // and a third row has to be scrolled to.
    m_regions->setFixedHeight(m_regions->gridSize().height() * 2 + 8);

    auto *lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(m_provinces);
    lists->addWidget(m_zones);
    // Extra height goes to the province list; the sub-area list below it starts hidden and appears
    // only when a province has sub-areas.
    lists->setStretchFactor(0, 1);
    auto *places = withName(new QWidget(this), "PlaceSplit");
    auto *placeLayout = new QVBoxLayout(places);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->addWidget(m_regions);
    placeLayout->addWidget(lists, 1);

    buildGrid();
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildFilterBox());
    rightLayout->addWidget(m_grid, 1);

    auto *split = withName(new QSplitter(Qt::Horizontal, this), "LeftPanel");
    split->addWidget(places);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // The place panel starts at 240 against 900 for the grid side, which takes all extra width;
    // FormState below is given PlaceSplit.Width for this panel.
    split->setSizes({ 240, 900 });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(split, 1);
    m_tools.place(host, layout);

    // Connected after the region list is filled; since fill blocks signals, the showAllProvinces
    // call below does not reach these slots either.
    connect(m_regions, &QListWidget::itemSelectionChanged, this, &TZipCodeFrm::regionChosen);
    connect(m_provinces, &QListWidget::itemSelectionChanged, this, &TZipCodeFrm::provinceChosen);
    connect(m_zones, &QListWidget::itemSelectionChanged, this, &TZipCodeFrm::zoneChosen);
    installEnterAsTab(this);
    showAllProvinces();
    // The stored keys refer to the grid and the place panel by the object names set above,
    // CityList and PlaceSplit.
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), objectName(),
        { QStringLiteral("CityList.ColWidths"), QStringLiteral("PlaceSplit.Width") });
}

QWidget *TZipCodeFrm::buildFilterBox()
{
    auto *box = new QWidget(this);
    auto *boxes = new QFormLayout;
    // The boxes are created in the order initials, name, postal code, area code, which is also the
    // order focus moves through them.
    m_alias = filterBox("CityAlias", boxes, box);
    m_name = filterBox("CityName", boxes, box);
    m_postZip = filterBox("PostZip", boxes, box);
    m_telZip = filterBox("TelZip", boxes, box);
    // Enter goes from box to box, on to Filter, and presses it there.
    QPushButton *filter = namedButton("btnQry", box);
    QPushButton *reset = namedButton("btnReset", box);
    filter->setAutoDefault(true);
    reset->setAutoDefault(true);
    connect(reset, &QPushButton::clicked, this, &TZipCodeFrm::btnResetClick);
    connect(filter, &QPushButton::clicked, this, &TZipCodeFrm::btnQryClick);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(filter);
    buttons->addWidget(reset);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return box;
}

// Binds a view to the ZipCode table through a model owned by the view. One cell is selected at a
// time, and a double click, the edit key or any typed key starts editing it.
void TZipCodeFrm::buildGrid()
{
    m_grid = withName(new QTableView(this), "CityList");
    auto *model = new TDataSetModel(m_data.ZipCode, m_grid);
    m_grid->setModel(model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // Rows are one text line plus 6 pixels high.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Room for the long names of autonomous counties.
    m_grid->setColumnWidth(m_data.ZipCode->fieldIndex(u"city"),
        m_grid->fontMetrics().horizontalAdvance(QString(12, QChar(0x4E2D))));
    // The link is parented to the grid and lives as long as it does.
    new TGridLink(m_grid, m_data.ZipCode);
    // Each edit goes into the shared archive as soon as it is made.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::commitData, this, &TZipCodeFrm::save);
}

// Shows every province, empties and hides the sub-areas, and shows the rows under an empty filter
// in the table's own order; clearing a region or province selection falls back to this.
void TZipCodeFrm::showAllProvinces()
{
    showProvinces(PlaceLists::provinces(*m_data.Province));
    showRows({}, false);
}

// A new province list always empties and hides the sub-areas, since they belonged to the province
// chosen before.
void TZipCodeFrm::showProvinces(const QList<PlaceItem> &items)
{
    fill(m_provinces, items);
    fill(m_zones, {});
    m_zones->hide();
}

// Text of the first selected item, or an empty string when nothing is selected; the callers take
// empty as no choice.
QString TZipCodeFrm::chosen(const QListWidget *list) const
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// A region narrows both the provinces and the rows to that region, with rows sorted by postal
// code.
void TZipCodeFrm::regionChosen()
{
    const QString region = chosen(m_regions);
    if (region.isEmpty()) {
        showAllProvinces();
        return;
    }
    showProvinces(PlaceLists::provinces(*m_data.Province, region));
    showRows(PlaceFilter::ofRegion(region), true);
}

void TZipCodeFrm::provinceChosen()
{
    const QString province = chosen(m_provinces);
    if (province.isEmpty()) {
        showAllProvinces();
        return;
    }
    showRows(PlaceFilter::ofProvince(province), false);
    // The sub-areas in the table's own order, before the rows are sorted by code.
    fill(m_zones, PlaceLists::zones(*m_data.ZipCode));
    // The sub-area list shows only when the province has any.
    m_zones->setVisible(m_zones->count() > 0);
    // Sorting is set directly here rather than through showRows, so the province filter stays;
    // first() puts the cursor on the first row in postal-code order.
    m_data.ZipCode->setIndexFieldNames(QStringLiteral("PostZip"));
    m_data.ZipCode->first();
}

// Deselecting a sub-area does nothing, so the province's rows stay; a sub-area is filtered
// together with the province still chosen.
void TZipCodeFrm::zoneChosen()
{
    const QString zone = chosen(m_zones);
    if (!zone.isEmpty())
        showRows(PlaceFilter::ofZone(chosen(m_provinces), zone), true);
}

// The order is set before the filter is applied, and an empty index name leaves the table's own
// order. Every way of narrowing the grid comes through here.
void TZipCodeFrm::showRows(const TableFilter &filter, bool byPostZip)
{
    m_data.ZipCode->setIndexFieldNames(byPostZip ? QStringLiteral("PostZip") : QString());
    filter.applyTo(*m_data.ZipCode);
}

PlaceQuery TZipCodeFrm::query() const
{
    return { m_alias->text(), m_name->text(), m_postZip->text(), m_telZip->text() };
}

// Filter results are sorted by postal code; the selections in the three lists are left as they
// are.
void TZipCodeFrm::btnQryClick()
{
    showRows(PlaceFilter::fromQuery(query()), true);
}

// Only empties the boxes; the grid keeps its rows until Filter is pressed again.
void TZipCodeFrm::btnResetClick()
{
    for (QLineEdit *box : { m_alias, m_name, m_postZip, m_telZip })
        box->clear();
}

// Runs on each commitData from the grid's delegate, so every finished cell edit is written at
// once.
void TZipCodeFrm::save()
{
    m_data.ZipCode->Save();
}

void TZipCodeFrm::closeEvent(QCloseEvent *event)
{
    // Edits stay in memory, and the window open, while they cannot be saved.
    if (!m_data.ZipCode->Close()) {
        event->ignore();
        return;
    }
    // Province is closed only once ZipCode has closed, so a refused close leaves both tables open
    // for the window.
    m_data.Province->Close();
    QWidget::closeEvent(event);
}
