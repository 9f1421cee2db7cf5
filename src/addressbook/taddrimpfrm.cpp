/*
 * Runs a three-page import dialog held in a stacked widget: a file page, an explanatory label, and
 * a grid editing the AddrMap table, which pairs file columns with contact field captions. next()
 * moves forward, filling AddrMap with a proposal from the file's header whenever the mapping page
 * is entered; on the mapping page it runs the import instead. showPage keeps Back and Next in step
 * with the page, and Next stays disabled on the file page until the path names an existing file. A
 * successful import saves the address book, reports the count and closes the dialog with accept().
 */
#include "taddrimpfrm.h"

#include "contactcsv.h"
#include "importtemplate.h"

#include "help/showhelp.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/askfilename.h"
#include "storage/datasetmodel.h"
#include "storage/tdm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Field captions offered as a pick list; the empty entry skips the column.
class CaptionDelegate : public QStyledItemDelegate
{
public:
    CaptionDelegate(QStringList captions, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_captions(std::move(captions))
    {
        // The empty caption sits at index 0, the entry setEditorData falls back to.
        m_captions.prepend(QString());
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems(m_captions);
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText returns -1 for a caption not in the list, so std::max falls back to index 0. A
        // caption the field list no longer has therefore shows as blank.
        box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The caption text is stored, not its index, so the TagName column holds field names.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList m_captions;
};

// These are indexes into m_pages, so the order of the addWidget calls in the constructor must
// match them.
enum Page { FilePage, ExplainPage, MappingPage };

} // namespace

TAddrImpFrm::TAddrImpFrm(Tdm &data, const PhotoStore *photos, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_photos(photos)
{
    setObjectName(QStringLiteral("AddrImpFrm"));
    // If UAddrFld is neither open nor can be opened, m_fields keeps its default value.
    if (m_data.UAddrFld->isActive() || m_data.UAddrFld->Open())
        m_fields = ContactFieldList(*m_data.UAddrFld);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildFilePage());
    auto *explain = new QLabel(this);
    explain->setObjectName(QStringLiteral("lblExplain"));
    explain->setWordWrap(true);
    m_pages->addWidget(explain);
    // Built after m_fields is set, because the caption delegate copies the field titles when it is
    // created.
    m_pages->addWidget(buildMappingPage());

    m_back = namedButton("btnBack", this);
    m_next = namedButton("btnNext", this);
    m_next->setDefault(true);
    QPushButton *cancel = namedButton("btnCancel", this);
    QPushButton *help = namedButton("btnHelp", this);
    help->setShortcut(QKeySequence::HelpContents);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    for (QPushButton *button : { m_back, m_next, cancel })
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &TAddrImpFrm::back);
    connect(m_next, &QPushButton::clicked, this, &TAddrImpFrm::next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("ContactImport")); });
    // m_file already exists because buildFilePage ran above. Every edit of the path re-runs
    // showPage, which rechecks whether the path is a file and enables or disables Next.
    connect(m_file, &QLineEdit::textChanged, this, [this] { showPage(m_pages->currentIndex()); });
    showPage(FilePage);
    resize(640, 420);
}

QWidget *TAddrImpFrm::buildFilePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(page);
    label->setObjectName(QStringLiteral("lblFileName"));
    m_file = new QLineEdit(page);
    m_file->setObjectName(QStringLiteral("edFileName"));
    label->setBuddy(m_file);
    QPushButton *browse = namedButton("btnBrowse", page);
    connect(browse, &QPushButton::clicked, this, &TAddrImpFrm::browse);
    auto *row = new QHBoxLayout;
    row->addWidget(m_file, 1);
    row->addWidget(browse);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget *TAddrImpFrm::buildMappingPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("MapGrid"));
    m_grid->setModel(new TDataSetModel(m_data.AddrMap, m_grid));
    // The pick list applies only to the TagName column; the other AddrMap columns use the default
    // editor.
    m_grid->setItemDelegateForColumn(m_data.AddrMap->fieldIndex(u"TagName"),
        new CaptionDelegate(m_fields.titles(), m_grid));
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    QPushButton *read = namedButton("btnReadTemp", page);
    QPushButton *save = namedButton("btnSaveTemp", page);
    connect(read, &QPushButton::clicked, this, [this] {
        // The suggested name is the localized template name plus ".iat"; a cancelled dialog
        // returns an empty path and nothing is loaded.
        const QString path = AskFileName(LangStr(u"AddrImpTemp") + QStringLiteral(".iat"), LangStr(u"SpecifyImpTemp"),
            LangStr(u"TemplateFile"), QStringLiteral("iat"), this);
        if (!path.isEmpty())
            loadTemplate(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = AskSaveFileName(
            LangStr(u"AddrImpTemp"), LangStr(u"SpecifyImpTemp"), LangStr(u"TemplateFile"), QStringLiteral("iat"), this);
        if (!path.isEmpty())
            saveTemplate(path);
    });
    auto *row = new QHBoxLayout;
    row->addWidget(read);
    row->addWidget(save);
    row->addStretch();
    layout->addWidget(m_grid, 1);
    layout->addLayout(row);
    return page;
}

void TAddrImpFrm::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    // Back is disabled only on the first page.
    m_back->setEnabled(page > FilePage);
    m_next->setText(LangStr(page == MappingPage ? u"Import" : u"Next"));
    // Next is checked only on the file page. Later pages always allow it, and runImport reports
    // any read failure at that point.
    m_next->setEnabled(page != FilePage || QFileInfo(m_file->text()).isFile());
}

void TAddrImpFrm::next()
{
    const int page = m_pages->currentIndex();
    if (page == MappingPage) {
        runImport();
        return;
    }
    // The proposal is made each time the explanation page is left for the mapping page, including
    // after going Back and then Next again.
    if (page + 1 == MappingPage)
        proposeMapping();
    showPage(page + 1);
}

void TAddrImpFrm::back()
{
    showPage(std::max(int(FilePage), m_pages->currentIndex() - 1));
}

void TAddrImpFrm::proposeMapping()
{
    ContactCsv::ImportFile file;
    ContactCsv::ImportError error;
    // A file that cannot be read leaves AddrMap as it was; the same failure is reported when the
    // import runs.
    if (ContactCsv::readFile(m_file->text(), &file, &error))
        ImportTemplate::fill(*m_data.AddrMap, ContactCsv::propose(file.header, m_fields));
}

void TAddrImpFrm::runImport()
{
    ContactCsv::ImportFile file;
    ContactCsv::ImportError error;
    m_data.AddrMap->checkBrowseMode();
    const QList<ContactCsv::MapRow> mapping = ImportTemplate::rows(*m_data.AddrMap);
    // -1 marks a failure in either reading or importing, and both paths fill error with its
    // message.
    m_imported = ContactCsv::readFile(m_file->text(), &file, &error)
        ? ContactCsv::import(m_data, file, mapping, m_fields, m_photos, &error)
        : -1;
    if (m_imported < 0) {
        ShowInfo(error.message(m_fields));
        return;
    }
    // The address book is saved only after a successful import.
    m_data.AddrBook->Save();
    ShowInfo(LangStr(u"AddrImported").arg(m_imported));
    accept();
}

void TAddrImpFrm::browse()
{
    const QString path = AskFileName(
        m_file->text(), LangStr(u"SpecifyImpFileName"), LangStr(u"TextFile"), QStringLiteral("csv txt"), this);
    if (!path.isEmpty())
        m_file->setText(path);
}

bool TAddrImpFrm::saveTemplate(const QString &path)
{
    QString error;
    if (ImportTemplate::save(m_data, path, &error))
        return true;
    // Failures are shown to the user here, so callers only need the bool.
    ShowInfo(LangStr(u"TaskFileError") + error);
    return false;
}

bool TAddrImpFrm::loadTemplate(const QString &path)
{
    QString error;
    if (ImportTemplate::load(m_data, path, &error))
        return true;
    // Same pattern as saveTemplate, with the load-specific message prefix.
    ShowInfo(LangStr(u"ImpTemplateError") + error);
    return false;
}
