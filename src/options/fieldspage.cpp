/*
 * Builds the contact-field page of the options window. The page is a grid of the user field table,
 * shown through TFieldGridModel, with up and down buttons and four editors for the current row.
 * Record changes on the table call showRecord, which fills the editors. Editor signals call store,
 * which writes one field and posts it at once. The m_showing flag stops showRecord's own writes
 * from looping back into store.
 */
#include "fieldspage.h"

#include "buddylabel.h"
#include "fieldgridmodel.h"

#include "addressbook/addrfldsetup.h"
#include "addressbook/fieldlistorder.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/datasetmodel.h"
#include "storage/gbtext.h"
#include "storage/gridlink.h"
#include "storage/tdm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's visible columns, in order; the others exist but stay hidden.
const QStringList ShownFields {QStringLiteral("FldNo"), QStringLiteral("Title"), QStringLiteral("align"),
                               QStringLiteral("len"), QStringLiteral("List")};

// The most bytes, as GbText counts them, that a field title may take.
constexpr int TitleBytes = 12;

} // namespace

TFieldsPage::TFieldsPage(Tdm &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_grid(new QTableView(this))
    , m_length(new QSpinBox(this))
    , m_list(new QCheckBox(this))
    , m_title(new QLineEdit(this))
{
    setObjectName(QStringLiteral("AddrFldSheet"));
    SetAddrFld(m_data);
    TGnTbl *list = m_data.UAddrFld;

    m_grid->setObjectName(QStringLiteral("AddrFldGrid"));
    auto *source = new TDataSetModel(list, m_grid);
    auto *shown = new TFieldGridModel(m_grid);
    shown->setSourceModel(source);
    m_grid->setModel(shown);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int column = 0; column < source->columnCount(); ++column) {
        // Any source column whose field name is not in ShownFields is hidden.
        const int at = ShownFields.indexOf(source->fieldName(column), 0);
        m_grid->setColumnHidden(column, at < 0);
    }
    // Each shown field is moved in turn to visual slot `at`. Slots before it already hold the
    // earlier fields, so the grid ends in ShownFields order. For example, if "align" sits at
    // logical column 5, it moves to visual slot 2.
    for (int at = 0; at < ShownFields.size(); ++at) {
        const int column = list->fieldIndex(ShownFields[at]);
        if (column >= 0)
            m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(column), at);
    }
    new TGridLink(m_grid, list);

    m_length->setObjectName(QStringLiteral("len"));
    // A field width may be from 1 to 255.
    m_length->setRange(1, 255);
    m_list->setObjectName(QStringLiteral("List"));
    m_title->setObjectName(QStringLiteral("Title"));
    auto *align = new QGroupBox(this);
    align->setObjectName(QStringLiteral("align"));
    m_left = new QRadioButton(align);
    m_middle = new QRadioButton(align);
    auto *alignLayout = new QHBoxLayout(align);
    alignLayout->addWidget(m_left);
    alignLayout->addWidget(m_middle);

    auto *editors = new QFormLayout;
    editors->addRow(labelFor(m_title, "lblTitle", this), m_title);
    editors->addRow(labelFor(m_length, "lblLen", this), m_length);
    editors->addRow(QString(), m_list);
    editors->addRow(align);
    auto *side = new QVBoxLayout;
    QPushButton *up = namedButton("btnUpItem", this);
    QPushButton *down = namedButton("btnDnItem", this);
    side->addWidget(up);
    side->addWidget(down);
    side->addLayout(editors);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    connect(up, &QPushButton::clicked, this, &TFieldsPage::moveUp);
    connect(down, &QPushButton::clicked, this, &TFieldsPage::moveDown);
    connect(m_length, &QSpinBox::valueChanged, this, [this](int value) { store(QStringLiteral("len"), value); });
    connect(m_list, &QCheckBox::toggled, this, [this](bool on) { store(QStringLiteral("List"), on); });
    connect(m_title, &QLineEdit::editingFinished, this, &TFieldsPage::storeTitle);
    // Only the left button's toggled signal is connected. Checking the middle button unchecks the
    // left one, and that stores "M".
    connect(m_left, &QRadioButton::toggled, this, [this](bool on) {
        store(QStringLiteral("align"), on ? QStringLiteral("L") : QStringLiteral("M"));
    });
    connect(list, &TDataSet::currentChanged, this, &TFieldsPage::showRecord);
    connect(list, &TDataSet::dataChanged, this, &TFieldsPage::showRecord);
    list->first();
    // showRecord is called directly as well, so before the page is shown the editors show the
    // first record, or are disabled when there is none.
    showRecord();
}

void TFieldsPage::showRecord()
{
    const TGnTbl *list = m_data.UAddrFld;
    // When the table is closed or has no rows, the editors are disabled and keep whatever they
    // last showed.
    const bool any = list->isActive() && !list->isEmpty();
    for (QWidget *editor : std::initializer_list<QWidget *> {m_length, m_list, m_title, m_left, m_middle})
        editor->setEnabled(any);
    if (!any)
        return;
    // Setting the editors fires their change signals. The flag makes store ignore them, so
    // displaying a record never posts it back.
    m_showing = true;
    m_length->setValue(list->value(u"len").toInt());
    m_list->setChecked(list->value(u"List").toBool());
    m_title->setText(list->value(u"Title").toString());
    (list->value(u"align").toString() == u"L" ? m_left : m_middle)->setChecked(true);
    m_showing = false;
}

void TFieldsPage::store(const QString &field, const QVariant &value)
{
    TGnTbl *list = m_data.UAddrFld;
    // Nothing is written for an unchanged value. This keeps a row from being posted merely because
    // focus left an editor.
    if (m_showing || !list->isActive() || list->isEmpty() || list->value(field) == value)
        return;
    // The post happens only when setValue accepts the value.
    if (list->setValue(field, value))
        list->post();
}

void TFieldsPage::storeTitle()
{
    const QString title = m_title->text().trimmed();
    // A title is cut nowhere: the user decides how to shorten it.
    if (GbText::byteLength(title) > TitleBytes) {
        ShowInfo(LangStr(u"FieldTitleTooLong"));
        m_title->setFocus();
        return;
    }
    store(QStringLiteral("Title"), title);
}

void TFieldsPage::moveUp()
{
    moveFieldUp(*m_data.UAddrFld);
}

void TFieldsPage::moveDown()
{
    moveFieldDown(*m_data.UAddrFld);
}
