/*
 * Builds the stock settings page of the options window. It holds the quote program and folder, the
 * cost method, eight switches, two spans and the fee table. showSettings copies the host's current
 * settings into the controls once at construction. settings() and take() read the controls back
 * into a copy of the host's settings and hand it over. The fee table is opened here and its edits
 * go straight to the table. The Find and Browse buttons, and choosing a program, only change the
 * source controls and notify the host.
 */
#include "stockoptionspage.h"

#include "buddylabel.h"

#include "quotedetection.h"
#include "quoteprograms.h"

#include "addressbook/contactcard.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "stockwindows/gridcolumns.h"
#include "stockwindows/stocksettingshost.h"
#include "storage/datasetmodel.h"
#include "storage/tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The switches, each named as the setting it holds.
const char *const Switches[] = {"btnIfAuto", "cbMinFee", "cbCalcBy100", "chkUseInteli",
                                "chkFocusPrompt", "chkStockPrompt", "CanRestart", "PromptBackData"};

// The stock window keeps the restart switch under a name spelt differently.
QString settingOf(const QString &control)
{
    // Every other switch is stored under its own object name.
    return control == u"CanRestart" ? QStringLiteral("CanReStart") : control;
}

QSpinBox *spinBox(const char *name, int maximum, QWidget *parent)
{
    auto *box = withName(new QSpinBox(parent), name);
    // The least value is always 1. The largest is set per box: 60 for the back span and 30 for the
    // restart span.
    box->setRange(1, maximum);
    return box;
}

} // namespace

TStockOptionsPage::TStockOptionsPage(Tdm &data, StockSettingsHost &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_type(withName(new QComboBox(this), "DataSourceType"))
    , m_path(withName(new QComboBox(this), "DataSourcePath"))
    , m_avgCost(withName(new QRadioButton(this), "rbAvgCost"))
    , m_sumCost(withName(new QRadioButton(this), "rbSumCost"))
    , m_backSpan(spinBox("BackSpan", 60, this))
    , m_restartSpan(spinBox("ReStartSpan", 30, this))
    , m_fees(withName(new QTableView(this), "SetOptionDBGrid2"))
{
    setObjectName(QStringLiteral("StockSheet"));
    // Program names and folders are data: the refresh dispatches on the names as they stand.
    for (const QuoteProgram &program : quotePrograms())
        m_type->addItem(program.name);
    m_path->addItems(QuoteDetection::defaultFolders(QuoteDetection::defaultWinePrefix()));
    m_path->setEditable(true);
    m_path->setInsertPolicy(QComboBox::NoInsert);
    for (QComboBox *box : {m_type, m_path}) {
        box->setProperty(HoldsDataProperty, true);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // A minimum length of 24 characters keeps long program names and folders from shrinking
        // the combo boxes to nothing.
        box->setMinimumContentsLength(24);
    }
    // The switch boxes are created in Switches order, and the layout below finds them again by
    // object name. A name must therefore match an entry of Switches, or findChild yields null.
    for (const char *name : Switches)
        m_switches << withName(new QCheckBox(this), name);
    const auto box = [this](const char *name) { return findChild<QCheckBox *>(QString::fromLatin1(name)); };

    auto *source = withName(new QGroupBox(this), "grpSource");
    auto *sourceLayout = new QGridLayout(source);
    QPushButton *browse = namedButton("btnBrowsePath", source);
    QPushButton *find = namedButton("btnInteliCheck", source);
    sourceLayout->addWidget(labelFor(m_type, "lblDataSourceType", source), 0, 0);
    sourceLayout->addWidget(m_type, 0, 1);
    sourceLayout->addWidget(find, 0, 2);
    sourceLayout->addWidget(labelFor(m_path, "lblDataSourcePath", source), 1, 0);
    sourceLayout->addWidget(m_path, 1, 1);
    sourceLayout->addWidget(browse, 1, 2);
    sourceLayout->addWidget(box("btnIfAuto"), 2, 1);
    sourceLayout->setColumnStretch(1, 1);

    auto *cost = withName(new QGroupBox(this), "grpCost");
    auto *costLayout = new QVBoxLayout(cost);
    for (QWidget *control : std::initializer_list<QWidget *>{m_avgCost, m_sumCost, box("cbMinFee"), box("cbCalcBy100")})
        costLayout->addWidget(control);

    auto *prompts = withName(new QGroupBox(this), "grpPrompt");
    auto *promptLayout = new QGridLayout(prompts);
    promptLayout->addWidget(box("chkUseInteli"), 0, 0);
    promptLayout->addWidget(box("chkFocusPrompt"), 1, 0);
    promptLayout->addWidget(box("chkStockPrompt"), 2, 0);
    promptLayout->addWidget(box("CanRestart"), 0, 1);
    promptLayout->addWidget(labelFor(m_restartSpan, "lblReStartSpan", prompts), 0, 2);
    promptLayout->addWidget(m_restartSpan, 0, 3);
    promptLayout->addWidget(box("PromptBackData"), 1, 1);
    promptLayout->addWidget(labelFor(m_backSpan, "lblBackSpan", prompts), 1, 2);
    promptLayout->addWidget(m_backSpan, 1, 3);

    TGnTbl *fees = data.FeeLists;
    fees->Open();
    showGrid(m_fees, new TDataSetModel(fees, m_fees), TStockGridModel::Grid::Fee,
             {QStringLiteral("StdName"), QStringLiteral("ActDate"), QStringLiteral("Type"),
              QStringLiteral("StampTaxRate"), QStringLiteral("StdFeeRate"), QStringLiteral("MinFee"),
              QStringLiteral("CNOFee"), QStringLiteral("AuxFee"), QStringLiteral("OtherFee")});
    m_fees->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The fee standard and the market are what trades find their fees by: typed text
    // too long for them is refused, not cut.
    ContactCard::refuseOverlongText(*fees, [this](const QString &field) {
        const QAbstractItemModel *model = m_fees->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString() == field)
                return model->headerData(column, Qt::Horizontal).toString();
        }
        return field;
    });
    // The grid starts on the table's last fee row.
    fees->last();

    auto *settingsRow = new QHBoxLayout;
    settingsRow->addWidget(cost);
    settingsRow->addWidget(prompts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addLayout(settingsRow);
    layout->addWidget(labelFor(m_fees, "lblFeeLists", this));
    layout->addWidget(m_fees, 1);

    showSettings(host.stockSettings());
    connect(m_type, &QComboBox::activated, this, &TStockOptionsPage::typeChosen);
    connect(find, &QPushButton::clicked, this, &TStockOptionsPage::findOnThisMachine);
    connect(browse, &QPushButton::clicked, this, &TStockOptionsPage::browseFolder);
}

void TStockOptionsPage::showSettings(const StockSettings &settings)
{
    // A stored program type that is not in the list makes findText return -1, which leaves no
    // program selected.
    m_type->setCurrentIndex(m_type->findText(settings.value(QStringLiteral("DataSourceType"))));
    m_path->setCurrentText(settings.value(QStringLiteral("DataSourcePath")));
    (settings.value(QStringLiteral("AvgCost")) == u"AvgCost" ? m_avgCost : m_sumCost)->setChecked(true);
    for (QCheckBox *check : m_switches)
        check->setChecked(settings.isOn(settingOf(check->objectName())));
    // A number that cannot be read shows as the least the box allows.
    m_backSpan->setValue(settings.value(QStringLiteral("BackSpan")).toInt());
    m_restartSpan->setValue(settings.value(QStringLiteral("ReStartSpan")).toInt());
}

StockSettings TStockOptionsPage::settings() const
{
    // The page starts from the host's current settings, so any keys it does not show are kept
    // unchanged.
    StockSettings settings = m_host.stockSettings();
    // With no program selected, an empty type is stored rather than the combo box's leftover text.
    settings.setValue(QStringLiteral("DataSourceType"), m_type->currentIndex() < 0 ? QString() : m_type->currentText());
    settings.setValue(QStringLiteral("DataSourcePath"), m_path->currentText().trimmed());
    settings.setValue(QStringLiteral("AvgCost"), m_avgCost->isChecked() ? QStringLiteral("AvgCost") : QStringLiteral("SumCost"));
    for (const QCheckBox *check : m_switches)
        settings.setOn(settingOf(check->objectName()), check->isChecked());
    // The spans are stored as decimal text, matching how showSettings reads them back with toInt.
    settings.setValue(QStringLiteral("BackSpan"), QString::number(m_backSpan->value()));
    settings.setValue(QStringLiteral("ReStartSpan"), QString::number(m_restartSpan->value()));
    return settings;
}

void TStockOptionsPage::take()
{
    m_host.setStockSettings(settings());
}

void TStockOptionsPage::typeChosen(int index)
{
    m_host.quoteSourceChanged();
    // The folder list is paired with the program list by position. The folder at the chosen
    // program's index is selected only when the folder list is that long.
    if (index >= 0 && index < m_path->count())
        m_path->setCurrentIndex(index);
}

void TStockOptionsPage::findOnThisMachine()
{
    const QString found = m_host.findQuoteSource();
    // The host's answer is read as "program@folder". For example, "Prog@C:/Quotes" sets the type
    // to "Prog" and the folder to "C:/Quotes".
    const qsizetype at = found.indexOf(u'@');
    // Nothing found keeps what the user had chosen.
    if (at <= 0) {
        ShowInfo(LangStr(u"NoQuoteProgramFound"));
        return;
    }
    // A found program that is not in the list leaves no program selected, but its folder is still
    // shown.
    m_type->setCurrentIndex(m_type->findText(found.left(at)));
    m_path->setCurrentText(found.mid(at + 1));
    m_host.quoteSourceChanged();
}

void TStockOptionsPage::browseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, LangStr(u"ChooseQuoteFolder"), m_path->currentText());
    // A cancelled dialog returns an empty string, so the folder typed before is kept.
    if (!folder.isEmpty())
        m_path->setCurrentText(folder);
}
