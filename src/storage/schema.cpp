/*
 * Describes every table with a fixed layout as a TableSpec: its SQL name, the archive it lives in,
 * its entry name inside that archive, its fields in order, its indexes and the index it keeps
 * active. buildTables assembles the list, tables() holds it in a function-local static, and find()
 * looks a spec up by name. Helpers return the field lists that more than one table shares, so
 * those tables keep identical layouts. Table names and entry names differ in places, so code that
 * works by entry must not assume they match.
 */
#include "schema.h"

namespace Schema {

namespace {

using namespace Fields;

// Wraps a zero-terminated UTF-16 literal in a QString; the text is read up to its terminating
// zero.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Task and NowTask share their first 33 fields.
QList<FieldDef> taskFields(bool plainId)
{
    // Task passes false and gets an auto-increment TaskID, then appends RunNeed and RunCommand for
    // 35 fields in all. NowTask passes true and keeps a plain integer TaskID with exactly these 33
    // fields.
    return {
        plainId ? integer(s(u"TaskID")) : autoInc(s(u"TaskID")),
        integer(s(u"TaskType")), integer(s(u"TaskGrpNames")), text(s(u"TaskContacters"), 300),
        integer(s(u"Icon")), date(s(u"TaskDate")), text(s(u"BegTime"), 18), text(s(u"EndTime"), 18),
        integer(s(u"priority")), text(s(u"TimeType"), 20), text(s(u"TaskDesc"), 1024),
        text(s(u"finished"), 20), boolean(s(u"RmdNeed")), integer(s(u"RmdTime")), text(s(u"RmdUnit"), 8),
        boolean(s(u"RmdLead")), text(s(u"RmdType"), 12), boolean(s(u"CycNeed")), text(s(u"CycNums"), 50),
        text(s(u"CycUnit"), 10), text(s(u"CycDayType"), 16), integer(s(u"CycType")), date(s(u"RngBegDate")),
        integer(s(u"RngEndType")), integer(s(u"RngRepeat")), date(s(u"RngEndDate")), integer(s(u"PrgRate")),
        dateTime(s(u"finishDate")), text(s(u"Status"), 16), dateTime(s(u"NextRmdTime")),
        boolean(s(u"IsDeleted")), text(s(u"Spot"), 30), largeInt(s(u"TaskColor")),
    };
}

QList<FieldDef> fieldListFields(const QString &alignName)
{
    // The alignment column's name is passed in because UAddrFld spells it "align" and AddrFld
    // spells it "Align". All other columns match, and both tables keep FldNo as their active
    // order.
    return {integer(s(u"FldNo")), text(s(u"Name"), 16), text(alignName, 1), text(s(u"type"), 4),
            integer(s(u"len")), boolean(s(u"Input")), boolean(s(u"Sort")), boolean(s(u"List")),
            text(s(u"Title"), 12)};
}

QList<FieldDef> categoryFields()
{
    // The user's IoItem table and the public SubInfo table share this layout, and both are stored
    // under the entry name SubInfo, each in its own archive.
    return {autoInc(s(u"ID")), integer(s(u"PId")), text(s(u"sub"), 20), text(s(u"subname"), 50),
            text(s(u"subdir"), 8), boolean(s(u"IsProj")), boolean(s(u"IsDeal")), boolean(s(u"IsBank")),
            boolean(s(u"IsCash")), boolean(s(u"IsQuan")), boolean(s(u"IsForeign")), boolean(s(u"IsLeaf")),
            integer(s(u"CurrTypeID")), integer(s(u"QuanTypeID")), text(s(u"clsname"), 128),
            text(s(u"fullname"), 256)};
}

QList<FieldDef> accountFields()
{
    // StkAct and StkGrpAct share this seven-field layout.
    return {integer(s(u"GrpNo")), integer(s(u"ActNo")), text(s(u"ActName"), 12), text(s(u"SHNo"), 18),
            text(s(u"SzNo"), 18), text(s(u"FundNo"), 18), text(s(u"Desc"), 200)};
}

QList<FieldDef> mailListFields(bool wideSize)
{
    // wideSize makes MailSize a large integer. OldMailList passes true and MailList passes false;
    // otherwise the fields are the same, with MailID as the auto-increment column.
    return {integer(s(u"AcntID")), autoInc(s(u"MailID")), text(s(u"Sender"), 50), text(s(u"Title"), 100),
            wideSize ? largeInt(s(u"MailSize")) : integer(s(u"MailSize")), dateTime(s(u"SendTime")),
            dateTime(s(u"RecvTime")), dateTime(s(u"DeleTime")), text(s(u"Priority"), 1),
            boolean(s(u"HaveAttach")), boolean(s(u"Deleted")), boolean(s(u"read")), boolean(s(u"reply")),
            boolean(s(u"OutMail")), boolean(s(u"Finished")), boolean(s(u"Blocked"))};
}

// Builds a run of money fields in the order the names are given. plain selects plainCurrency for
// every name, otherwise currency is used, and an empty list gives no fields.
QList<FieldDef> currencies(std::initializer_list<const char16_t *> names, bool plain)
{
    QList<FieldDef> fields;
    for (const char16_t *name : names)
        fields << (plain ? plainCurrency(s(name)) : currency(s(name)));
    return fields;
}

// Tables are grouped by archive: user tables first, then the public reference tables, then the
// configuration tables, and last AddrMap with no archive. This order is the order tables()
// returns.
QList<TableSpec> buildTables()
{
    const Archive U = Archive::User;
    const Archive P = Archive::Public;
    const Archive C = Archive::Config;
    QList<TableSpec> list;

    // The two trailing empty braces mean no indexes and no active order. The same holds for every
    // table below that ends with {}, {}.
    list << TableSpec{s(u"Task"), U, s(u"Task"), taskFields(false) << boolean(s(u"RunNeed")) << text(s(u"RunCommand"), 255), {}, {}};
    list << TableSpec{s(u"NowTask"), U, s(u"NowTask"), taskFields(true), {}, {}};
    // The password column holds a salted hash, longer than a password.
    list << TableSpec{s(u"User"), U, s(u"User"), {text(s(u"UserName"), 16), text(s(u"password"), 100)}, {}, {}};
    // The name and the entry differ only in case. find() ignores case on the name, but the entry
    // is kept exactly as written.
    list << TableSpec{s(u"UAddrFld"), U, s(u"uAddrFld"), fieldListFields(s(u"align")), {}, s(u"FldNo")};
    // This is the one table listed with an empty field list, because its fields are built at run
    // time.
    list << TableSpec{s(u"AddrBook"), U, s(u"AddrBook"), {}, {}, {}};
    list << TableSpec{s(u"NoteBook"), U, s(u"NoteBook"),
                      {autoInc(s(u"Id")), integer(s(u"Group")), date(s(u"workdate")), dateTime(s(u"OldDate")),
                       dateTime(s(u"NewDate")), text(s(u"Title"), 100), memo(s(u"body")), boolean(s(u"HaveLink")),
                       boolean(s(u"IsDeleted")),
                       // The notebook's number: notes stay with their notebook when the list changes.
                       integer(s(u"GrpNo"))}, {}, {}};
    list << TableSpec{s(u"NoteGrp"), U, s(u"NoteGrp"),
                      {integer(s(u"GrpNo")), text(s(u"GrpName"), 12), text(s(u"GrpDesc"), 50)}, {}, {}};
    list << TableSpec{s(u"Prof"), U, s(u"Prof"),
                      {text(s(u"RawIn"), 8), date(s(u"profdate")), text(s(u"profcode"), 1), integer(s(u"profno")),
                       integer(s(u"profrow")), boolean(s(u"profstat")), text(s(u"maker"), 16), text(s(u"checker"), 16),
                       text(s(u"casher"), 16), text(s(u"profcs"), 50), text(s(u"sub"), 50), text(s(u"proj"), 30),
                       currency(s(u"dnum")), currency(s(u"cnum")), text(s(u"billtype"), 12), text(s(u"billno"), 15),
                       integer(s(u"auxnum")), currency(s(u"qnum")), currency(s(u"fnum")), text(s(u"resub"), 50),
                       text(s(u"Who"), 18)}, {}, {}};
    // Stored in the user archive under SubInfo, the same entry name as the public SubInfo table.
    // find("SubInfo") still returns the public table, never this one.
    list << TableSpec{s(u"IoItem"), U, s(u"SubInfo"), categoryFields(), {}, {}};
    list << TableSpec{s(u"FixSave"), U, s(u"FixSave"),
                      {autoInc(s(u"ID")), date(s(u"TranDate")), text(s(u"BankName"), 30), text(s(u"OwnerName"), 18),
                       text(s(u"currtype"), 16), text(s(u"fixtype"), 16), integer(s(u"fixdays")), currency(s(u"fixrate")),
                       currency(s(u"amount")), currency(s(u"endprofit")), currency(s(u"taxnum")),
                       currency(s(u"endamount")), text(s(u"password"), 30), text(s(u"tranid"), 30), text(s(u"memo"), 50),
                       boolean(s(u"isover")), text(s(u"bankspot"), 30)}, {}, {}};
    // Every amount in this table is a plainCurrency field, whereas FixSave above uses currency
    // fields.
    list << TableSpec{s(u"StkTrans"), U, s(u"StkTrans"),
                      {text(s(u"StdName"), 10), text(s(u"TranType"), 4), integer(s(u"ActNo")), date(s(u"TranDate")),
                       text(s(u"code"), 6), plainCurrency(s(u"price")), integer(s(u"DVol")), integer(s(u"CVol")),
                       plainCurrency(s(u"Fee")), text(s(u"TranDesc"), 100), plainCurrency(s(u"DNum")),
                       plainCurrency(s(u"CNum")), text(s(u"name"), 8), plainCurrency(s(u"AvgPrice")),
                       plainCurrency(s(u"BaseFeeRate")), plainCurrency(s(u"IoSum")), plainCurrency(s(u"IoRate")),
                       boolean(s(u"IsDeleted"))}, {}, {}};
    list << TableSpec{s(u"StkCash"), U, s(u"StkCash"),
                      {integer(s(u"ActNo")), date(s(u"TranDate")), plainCurrency(s(u"DNum")), plainCurrency(s(u"CNum")),
                       text(s(u"TranType"), 4), text(s(u"TranDesc"), 100)}, {}, {}};
    // The concatenation order is the column order: five fixed fields, five currency fields, Type
    // and Memo, then six more currency fields.
    list << TableSpec{s(u"StkFocus"), U, s(u"StkFocus"),
                      QList<FieldDef>{integer(s(u"ActNo")), text(s(u"code"), 6), text(s(u"name"), 8),
                                      word(s(u"ShareSum")), word(s(u"ShareFloat"))}
                          + currencies({u"NetValue", u"ValSum", u"NetProfit", u"TargetPrice", u"CurPrice"}, false)
                          + QList<FieldDef>{text(s(u"Type"), 20), text(s(u"Memo"), 200)}
                          + currencies({u"ProfitRate", u"StopPrice", u"TargetPrice2", u"TargetPrice3",
                                        u"StopPrice2", u"StopPrice3"}, false),
                      {}, {}};
    list << TableSpec{s(u"StkAct"), U, s(u"StkAct"), accountFields(), {}, {}};
    list << TableSpec{s(u"StkGrp"), U, s(u"StkGrp"),
                      {integer(s(u"GrpNo")), text(s(u"GrpName"), 18), text(s(u"GrpDesc"), 200)}, {}, {}};
    // This table has the same layout as StkAct, because both take their fields from accountFields.
    list << TableSpec{s(u"StkGrpAct"), U, s(u"StkGrpAct"), accountFields(), {}, {}};
    // The twelve fields from UsedFund to StkRate are plainCurrency. The four later target and stop
    // prices are currency.
    list << TableSpec{s(u"StkStock"), U, s(u"StkStock"),
                      QList<FieldDef>{integer(s(u"ActNo")), text(s(u"Code"), 6), text(s(u"Name"), 8), integer(s(u"Vol"))}
                          + currencies({u"UsedFund", u"NetVal", u"AvgPrice", u"MeanPrice", u"TargetPrice",
                                        u"StopPrice", u"CurPrice", u"FloatIO", u"FloatPercent", u"TargetProfit",
                                        u"StopLost", u"StkRate"}, true)
                          + currencies({u"TargetPrice2", u"TargetPrice3", u"StopPrice2", u"StopPrice3"}, false),
                      {}, {}};
    // ActNo and yyyy are followed by six money fields.
    list << TableSpec{s(u"YearRec"), U, s(u"YearRec"),
                      QList<FieldDef>{integer(s(u"ActNo")), integer(s(u"yyyy"))}
                          + currencies({u"InitNum", u"DNum", u"cNum", u"IoSum", u"EndNum", u"IoRate"}, false),
                      {}, {}};
    // The table is named MailAcnt but is stored under the entry EMailAcnt. MailHost below follows
    // the same pattern with EMailHost.
    list << TableSpec{s(u"MailAcnt"), U, s(u"EMailAcnt"),
                      {integer(s(u"AcntID")), text(s(u"AcntName"), 80), text(s(u"UserName"), 30),
                       text(s(u"Password"), 50), text(s(u"HostName"), 50), boolean(s(u"Active")),
                       text(s(u"dispname"), 50)}, {}, {}};
    list << TableSpec{s(u"MailHost"), U, s(u"EMailHost"),
                      {text(s(u"HostName"), 16), text(s(u"UseType"), 15), text(s(u"Pop3Host"), 30),
                       text(s(u"SmtpHost"), 30), text(s(u"HtmlHost"), 80), text(s(u"UserFlag"), 80),
                       text(s(u"PassFlag"), 80), text(s(u"NewFlag"), 80), text(s(u"ToFlag"), 80),
                       text(s(u"TitleFlag"), 80), text(s(u"BodyFlag"), 80), text(s(u"SendFlag"), 80),
                       text(s(u"NextNew"), 20), text(s(u"MainMenu"), 20), text(s(u"Logout"), 20),
                       text(s(u"ProxyID"), 2), boolean(s(u"SmtpLogin")), boolean(s(u"Active")),
                       // Ports (empty or 0: 110 and 25) and transport security (0 none, 1 STARTTLS,
                       // 2 TLS); archives written before these fields load them as empty.
                       integer(s(u"Pop3Port")), integer(s(u"Pop3Security")), integer(s(u"SmtpPort")),
                       integer(s(u"SmtpSecurity"))}, {}, {}};
    // The entry name is Proxys, and ProxyID is filled automatically.
    list << TableSpec{s(u"Proxy"), U, s(u"Proxys"),
                      {autoInc(s(u"ProxyID")), text(s(u"Host"), 30), integer(s(u"port")), text(s(u"UserID"), 20),
                       text(s(u"password"), 30), text(s(u"ProxyType"), 8), boolean(s(u"Active"))}, {}, {}};
    // The entry names cross over: MailList is stored as MailLists, while OldMailList below is
    // stored under the entry MailList with a wide MailSize.
    list << TableSpec{s(u"MailList"), U, s(u"MailLists"), mailListFields(false), {}, {}};
    list << TableSpec{s(u"OldMailList"), U, s(u"MailList"), mailListFields(true), {}, {}};
    list << TableSpec{s(u"BlackList"), U, s(u"BlackList"),
                      {text(s(u"Name"), 20), text(s(u"Sender"), 30), dateTime(s(u"AddTime")), integer(s(u"Nums")),
                       largeInt(s(u"sizeSum")), boolean(s(u"FullBlock")), integer(s(u"BlockLevel"))}, {}, {}};
    list << TableSpec{s(u"MailLog"), U, s(u"MailLog"),
                      {dateTime(s(u"logtime")), text(s(u"logname"), 30), text(s(u"logstr"), 100)}, {}, {}};

    // ZipCodeIndex1 on PostZip is this table's one index, and the table keeps no active order.
    list << TableSpec{s(u"ZipCode"), P, s(u"zipcode"),
                      {text(s(u"Nation"), 8), text(s(u"Area"), 16), text(s(u"Province"), 16), text(s(u"Zone"), 8),
                       text(s(u"city"), 40), text(s(u"CityAlias"), 8), text(s(u"TelZip"), 10), text(s(u"PostZip"), 10)},
                      {IndexDef{s(u"ZipCodeIndex1"), {s(u"PostZip")}, false, false}}, {}};
    list << TableSpec{s(u"Province"), P, s(u"Province"),
                      {text(s(u"Area"), 6), text(s(u"Province"), 16), integer(s(u"IconIndex"))}, {}, {}};
    list << TableSpec{s(u"ComTel"), P, s(u"ComTel"),
                      {integer(s(u"No")), text(s(u"Usage"), 18), text(s(u"TelNo"), 18)}, {}, {}};
    // This table has the same layout as UAddrFld except that the alignment column is named
    // "Align". It also keeps FldNo as its active order.
    list << TableSpec{s(u"AddrFld"), P, s(u"AddrFld"), fieldListFields(s(u"Align")), {}, s(u"FldNo")};
    list << TableSpec{s(u"SubInfo"), P, s(u"SubInfo"), categoryFields(), {}, {}};
    // Close is the one plainCurrency field among this table's money fields. The table's active
    // order is its own index StockIndex2 on code.
    list << TableSpec{s(u"Stock"), P, s(u"Stock"),
                      QList<FieldDef>{text(s(u"code"), 6), text(s(u"name"), 8)}
                          + currencies({u"profit", u"netprofit", u"curfloat", u"NetRate", u"real", u"NetReal",
                                        u"RedPlan", u"TotalNum", u"FloatNum"}, false)
                          + QList<FieldDef>{date(s(u"PubDate")), date(s(u"RedDate")), date(s(u"CurDate")),
                                            currency(s(u"Last")), currency(s(u"Open")), plainCurrency(s(u"close"))}
                          + currencies({u"High", u"Low", u"EndQty", u"EndMny"}, false),
                      {IndexDef{s(u"StockIndex2"), {s(u"code")}, true, true}}, s(u"StockIndex2")};
    list << TableSpec{s(u"FeeLists"), P, s(u"FeeLists"),
                      QList<FieldDef>{text(s(u"StdName"), 10), date(s(u"ActDate")), text(s(u"Type"), 12)}
                          + currencies({u"StampTaxRate", u"StdFeeRate", u"CNOFee", u"AuxFee", u"OtherFee",
                                        u"MinFee"}, false),
                      {}, {}};

    // The first of the configuration archive's two tables.
    list << TableSpec{s(u"Users"), C, s(u"Users"),
                      {text(s(u"UserName"), 16), boolean(s(u"IsDefault")), boolean(s(u"KeepPassword")),
                       text(s(u"DatabasePath"), 200)}, {}, {}};
    // Beside FldName, the table holds one value column of each kind: boolean, text, integer and
    // real.
    list << TableSpec{s(u"sysdef"), C, s(u"sysdef"),
                      {text(s(u"FldName"), 60), boolean(s(u"FldBVol")), text(s(u"FldSVal"), 255),
                       integer(s(u"FldIVal")), real(s(u"FldFVol"))}, {}, {}};

    // The table has Archive::None and an empty entry name, so it belongs to no archive.
    list << TableSpec{s(u"AddrMap"), Archive::None, QString(),
                      {text(s(u"SrcName"), 30), text(s(u"TagName"), 30)}, {}, {}};
    return list;
}

} // namespace

const QList<TableSpec> &tables()
{
    // The list is built on the first call only. Initialising a function-local static is
    // thread-safe, and the reference and the pointers find() hands out stay valid for the rest of
    // the program.
    static const QList<TableSpec> list = buildTables();
    return list;
}

// Searches linearly by name, ignoring case and never looking at the entry, and returns nullptr
// when nothing matches. For example, find(u"uaddrfld") returns the UAddrFld spec, and
// find(u"subinfo") returns the public SubInfo table rather than IoItem.
const TableSpec *find(QStringView name)
{
    for (const TableSpec &spec : tables()) {
        if (name.compare(spec.name, Qt::CaseInsensitive) == 0)
            return &spec;
    }
    return nullptr;
}

} // namespace Schema
