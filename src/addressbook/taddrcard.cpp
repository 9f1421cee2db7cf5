/*
 * Builds a four-page tab widget that edits the current record of a contact table and shows a
 * read-only summary of it. The constructor builds the main, personal, office and overview pages in
 * that order. Every box passes through addRow, which labels it from the field list, disables it
 * when the table lacks the column, and filters its keys. Only enabled boxes are handed to the
 * shared TFieldBinder. The overview, which must stay the last tab, is refilled when it becomes
 * current, when the table moves to another record, and when the binder stores a value.
 */
#include "taddrcard.h"

#include "contactoverview.h"

#include "language/language.h"
#include "language/localize.h"
#include "storage/fieldbinder.h"
#include "storage/tgntbl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The preset entries of the choice boxes; their texts come from the language file.
constexpr int SexPresets = 2;
constexpr int RelationPresets = 7;
constexpr int DayKindPresets = 2;

} // namespace

TAddrCard::TAddrCard(TGnTbl *contacts, const ContactFieldList &fields, QWidget *parent)
    : QTabWidget(parent)
    , m_contacts(contacts)
    , m_fields(fields)
    , m_binder(new TFieldBinder(contacts, this))
{
    setObjectName(QStringLiteral("CardPage"));
    buildMain();
    buildPersonal();
    buildOffice();
    buildOverview();
    // All three signals land in showOverview, which returns at once unless the overview tab is
    // current, so edits made on the other pages do no overview work.
    connect(this, &QTabWidget::currentChanged, this, &TAddrCard::showOverview);
    connect(contacts, &TDataSet::currentChanged, this, &TAddrCard::showOverview);
    connect(m_binder, &TFieldBinder::stored, this, &TAddrCard::showOverview);
}

// Tabs are appended, so the order of page() calls fixes the tab order; the overview must be built
// last for the last-tab check in showOverview. The name serves as both object name and provisional
// tab title.
QWidget *TAddrCard::page(const char *name)
{
    auto *page = new QWidget(this);
    page->setObjectName(QString::fromLatin1(name));
    addTab(page, QString::fromLatin1(name));
    return page;
}

void TAddrCard::addRow(QFormLayout *form, const QString &field, QWidget *box)
{
    // The label shares the box's parent so it belongs to the same page. Its object name is
    // "outLbl" plus the box's name, so callers must name the box before calling addRow.
    auto *label = new QLabel(m_fields.titleOf(field), box->parentWidget());
    label->setObjectName(QStringLiteral("outLbl") + box->objectName());
    label->setBuddy(box);
    // Kept so that setFieldList can retitle every label later.
    m_labels.append({ label, field });
    form->addRow(label, box);
    // A negative column index means the table lacks the field. The box stays visible but disabled,
    // and callers check isEnabled before binding it.
    box->setEnabled(m_contacts->fieldIndex(field) >= 0);
    // Filtered so that Enter moves focus on (see eventFilter).
    box->installEventFilter(this);
}

QLineEdit *TAddrCard::edit(QFormLayout *form, const QString &field, const char *name)
{
    auto *box = new QLineEdit(form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    addRow(form, field, box);
    if (box->isEnabled())
        m_binder->bind(box, field);
    return box;
}

QComboBox *TAddrCard::choice(QFormLayout *form, const QString &field, const char *name, int presets, bool numbered)
{
    auto *box = new QComboBox(form->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    // Typed text is kept as the box's text but never added as a new item (NoInsert). The presets
    // are added as empty items.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < presets; ++i)
        box->addItem(QString());
    addRow(form, field, box);
    // The combo's inner line edit receives the keys itself, so it needs its own filter for Enter
    // to move on.
    box->lineEdit()->installEventFilter(this);
    // Connected before the binding, so that the entry is what gets stored.
    if (numbered) {
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [box] {
            const QString typed = box->currentText().trimmed();
            // Only a single typed character counts. For example, "2" gives index 1 and selects the
            // second entry. "12", "0" or a letter give -1, and a digit past the last entry fails
            // the count check; in those cases the text stays as typed.
            const int index = typed.size() == 1 ? typed.toInt() - 1 : -1;
            if (index >= 0 && index < box->count())
                box->setCurrentIndex(index);
        });
    }
    if (box->isEnabled())
        m_binder->bindText(box, field);
    return box;
}

// Two columns of boxes side by side.
static std::pair<QFormLayout *, QFormLayout *> columns(QWidget *page)
{
    // The row is installed on the page, and both forms get stretch 1, so the two columns share the
    // width equally.
    auto *row = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return { left, right };
}

void TAddrCard::buildMain()
{
    QWidget *main = page("TabSheet1");
    // The same two-column layout as columns(), but with the fixed-size picture placed before the
    // forms.
    auto *row = new QHBoxLayout(main);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    m_photo = new QLabel(main);
    m_photo->setObjectName(QStringLiteral("Panel1"));
    m_photo->setProperty(HoldsDataProperty, true);
    m_photo->setFixedSize(120, 150);
    m_photo->setFrameShape(QFrame::StyledPanel);
    m_photo->setAlignment(Qt::AlignCenter);
    // Filtered so that a double-click on the picture emits photoRequested.
    m_photo->installEventFilter(this);
    row->addWidget(m_photo, 0, Qt::AlignTop);
    row->addLayout(left, 1);
    row->addLayout(right, 1);

    m_name = edit(left, QStringLiteral("name"), "edName");
    edits(left, { { u"HomeTel", "edHomeTel" }, { u"OTel", "edOTel" }, { u"Email", "edEmail" },
        { u"company", "edCompany" } });
    // The memo is a plain text edit, so it is built here rather than through edit(). The event
    // filter leaves Enter to it, which lets it take line breaks.
    auto *memo = new QPlainTextEdit(main);
    memo->setObjectName(QStringLiteral("edMemo"));
    addRow(left, QStringLiteral("memo"), memo);
    if (memo->isEnabled())
        m_binder->bind(memo, QStringLiteral("memo"));

    edit(right, QStringLiteral("Mobil"), "edMobil");
    // Only the sex box is numbered, so typing 1 or 2 picks one of its two presets.
    choice(right, QStringLiteral("sex"), "cbSex", SexPresets, true);
    m_relation = choice(right, QStringLiteral("relate"), "cbRelate", RelationPresets);
    // Group and duty start with no preset entries; they are exposed through groupBox() and
    // dutyBox().
    m_group = choice(right, QStringLiteral("group"), "cbGroup", 0);
    m_duty = choice(right, QStringLiteral("duty"), "cbDuty", 0);
    edit(right, QStringLiteral("ofax"), "edOFax");
    edit(right, QStringLiteral("dept"), "edDept");
}

void TAddrCard::edits(QFormLayout *form, std::initializer_list<Box> boxes)
{
    for (const Box &box : boxes)
        edit(form, QString::fromUtf16(box.field), box.name);
}

void TAddrCard::buildPersonal()
{
    const auto [left, right] = columns(page("TabSheet2"));
    // Some fields, such as HomeTel, also appear on the main page. Each copy gets its own object
    // name (for example edHomeTel2) but binds to the same column.
    edits(left, { { u"nickname", "edNickName" }, { u"favor", "edFavor" }, { u"oicq", "edOicq" },
        { u"province", "edProvince" }, { u"city", "edCity" }, { u"street", "edStreet" },
        { u"postcode", "edPostCode" }, { u"nation", "edNation" }, { u"relation", "edRelation" },
        { u"BirthDay", "edBirthDay" } });
    choice(left, QStringLiteral("daytype"), "cbDayType", DayKindPresets);
    edits(right, { { u"HomeTel", "edHomeTel2" }, { u"hpage", "edHPage" }, { u"specialty", "edSpecialty" },
        { u"icq", "edIcq" }, { u"pager", "edPager" }, { u"hfax", "edHFax" }, { u"consort", "edConsort" },
        { u"child", "edChild" }, { u"MemoDay", "edMemoDay" } });
    choice(right, QStringLiteral("mdaytype"), "cbMDayType", DayKindPresets);
}

void TAddrCard::buildOffice()
{
    const auto [left, right] = columns(page("TabSheet3"));
    edits(left, { { u"company", "edCompany3" }, { u"dept", "edDept3" }, { u"office", "edOffice" },
        { u"duty", "edDuty3" }, { u"OTel", "edOTel3" }, { u"ofax", "edOFax3" } });
    edits(right, { { u"oProvince", "edOProvince" }, { u"ocity", "edOCity" }, { u"ostreet", "edOStreet" },
        { u"opostcode", "edOPostCode" }, { u"onation", "edONation" }, { u"opage", "edOPage" } });
}

void TAddrCard::buildOverview()
{
    QWidget *overview = page("ShowTab");
    auto *row = new QHBoxLayout(overview);
    const char *names[] = { "memo1", "memo2", "memo3", "memo4" };
    for (int i = 0; i < 4; ++i) {
        m_overview[i] = new QPlainTextEdit(overview);
        m_overview[i]->setObjectName(QString::fromLatin1(names[i]));
        m_overview[i]->setReadOnly(true);
        m_overview[i]->setProperty(HoldsDataProperty, true);
        // All four start without a vertical scroll bar; showOverview may turn one on for the
        // right-hand values column only.
        m_overview[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_overview[i]->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The title columns (even indexes) get stretch 1 and the value columns stretch 2, so
        // values get twice the width of their titles.
        row->addWidget(m_overview[i], i % 2 == 0 ? 1 : 2);
    }
}

void TAddrCard::setFieldList(const ContactFieldList &fields)
{
    m_fields = fields;
    // std::as_const keeps the range-for from detaching the shared list.
    for (const auto &[label, field] : std::as_const(m_labels))
        label->setText(m_fields.titleOf(field));
    showOverview();
}

void TAddrCard::showOverview()
{
    // Returns unless the last tab, the overview, is showing; the three connections made in the
    // constructor depend on this guard.
    if (currentWidget() != widget(count() - 1))
        return;
    const ContactOverview overview = ContactOverview::of(*m_contacts, m_fields, LangStr(u"NameAbbr"));
    m_overview[0]->setPlainText(overview.leftTitles.join(u'\n'));
    m_overview[1]->setPlainText(overview.leftValues.join(u'\n'));
    m_overview[2]->setPlainText(overview.rightTitles.join(u'\n'));
    m_overview[3]->setPlainText(overview.rightValues.join(u'\n'));
    // Only the right-hand values column can get a scroll bar, and only when
    // overview.rightScrolls() is true.
    m_overview[3]->setVerticalScrollBarPolicy(overview.rightScrolls() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TAddrCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_photo && event->type() == QEvent::MouseButtonDblClick) {
        emit photoRequested();
        // Returning true consumes the double-click so it goes no further.
        return true;
    }
    // Plain text edits are excluded so that Enter keeps inserting a line break in the memo.
    if (event->type() == QEvent::KeyPress && !qobject_cast<QPlainTextEdit *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does; leaving the box stores what was typed.
            focusNextChild();
            return true;
        }
    }
    // Every other event goes to the base class unchanged.
    return QTabWidget::eventFilter(watched, event);
}
