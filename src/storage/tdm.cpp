/*
 * Builds the single data module: a private in-memory SQLite connection, three archive objects, one
 * table object per schema entry and a fixed set of named queries, all owned as children of this
 * object. The constructor's order matters. The connection comes first because its raw handle goes
 * to every table and query. Tables come next and are bound to archives, then queries look those
 * tables up by name, then validators are attached to Prof and FixSave. Only after that is AddrMap
 * opened and `dm` set. The destructor closes the user tables, which saves them, and deletes every
 * data set before the connection is closed and removed.
 */
#include "tdm.h"

#include "archivelock.h"
#include "dates.h"
#include "money.h"
#include "schema.h"
#include "secrets.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

// Set as the last step of the constructor, and cleared by the destructor only while it still
// points at that module.
Tdm *dm = nullptr;

namespace {

// The data module's order of closing: settings first, the mail tables last.
constexpr const char16_t *CloseOrder[] = {
    u"sysdef", u"StkStock", u"StkTrans", u"StkAct", u"StkGrp", u"StkGrpAct", u"StkCash", u"YearRec",
    u"Stock", u"NoteGrp", u"NoteBook", u"UAddrFld", u"AddrBook", u"Prof", u"FixSave", u"Task",
    u"NowTask", u"MailList", u"MailHost", u"Proxy", u"BlackList", u"MailAcnt",
};

// Pairs a table name with a pointer to the matching member, so createTables can fill every public
// table pointer in one loop.
struct TableMember
{
    const char16_t *name;
    TGnTbl *Tdm::*member;
};

// Each name is looked up case-insensitively among the created tables; a name with no schema entry
// leaves its member null.
constexpr TableMember TableMembers[] = {
    {u"Task", &Tdm::Task}, {u"NowTask", &Tdm::NowTask}, {u"User", &Tdm::User},
    {u"UAddrFld", &Tdm::UAddrFld}, {u"AddrBook", &Tdm::AddrBook}, {u"NoteBook", &Tdm::NoteBook},
    {u"NoteGrp", &Tdm::NoteGrp}, {u"Prof", &Tdm::Prof}, {u"IoItem", &Tdm::IoItem},
    {u"FixSave", &Tdm::FixSave}, {u"StkTrans", &Tdm::StkTrans}, {u"StkCash", &Tdm::StkCash},
    {u"StkFocus", &Tdm::StkFocus}, {u"StkAct", &Tdm::StkAct}, {u"StkGrp", &Tdm::StkGrp},
    {u"StkGrpAct", &Tdm::StkGrpAct}, {u"StkStock", &Tdm::StkStock}, {u"YearRec", &Tdm::YearRec},
    {u"MailAcnt", &Tdm::MailAcnt}, {u"MailHost", &Tdm::MailHost}, {u"Proxy", &Tdm::Proxy},
    {u"MailList", &Tdm::MailList}, {u"OldMailList", &Tdm::OldMailList}, {u"BlackList", &Tdm::BlackList},
    {u"MailLog", &Tdm::MailLog}, {u"ZipCode", &Tdm::ZipCode}, {u"Province", &Tdm::Province},
    {u"ComTel", &Tdm::ComTel}, {u"AddrFld", &Tdm::AddrFld}, {u"SubInfo", &Tdm::SubInfo},
    {u"Stock", &Tdm::Stock}, {u"FeeLists", &Tdm::FeeLists}, {u"Users", &Tdm::Users},
    {u"sysdef", &Tdm::sysdef}, {u"AddrMap", &Tdm::AddrMap},
};


// The tables the stock queries see. StkQry and StkTmp get all ten, and StockQry gets the eight
// left after removing Stock and StkGrpAct.
const char16_t *const StkTables[] = {u"StkGrp", u"StkAct", u"StkCash", u"StkFocus", u"StkTrans",
                                     u"FeeLists", u"StkStock", u"Stock", u"YearRec", u"StkGrpAct"};

} // namespace

// The folder is normalised to end in "/", so "C:/data" becomes "C:/data/" and the relative names
// added below land inside it.
Tdm::Tdm(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_appDir(appDir.endsWith(u'/') ? appDir : appDir + u'/')
    , m_connectionName(QStringLiteral("orlipane-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_sideKey(std::make_shared<SideKey>(Secrets::messageContainerPassword(m_appDir)))
{
    // Every archive operation takes the ArchiveLock, so its file must be set before any table is
    // loaded.
    ArchiveLock::setLockFilePath(m_appDir + QStringLiteral("gndbmute.lock"));
    // The connection name is made unique with a fresh UUID, so two modules cannot share or replace
    // each other's Qt connection.
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // Rows live only in memory while a table is open; what lasts is what Save writes into the
    // archives.
    connection.setDatabaseName(QStringLiteral(":memory:"));
    // qFatal ends the process, so every later step can rely on an open connection.
    if (!connection.open())
        qFatal("The in-memory database cannot be opened: the Qt SQLite driver is missing.");
    // The raw sqlite3 pointer is read out of the driver's handle. It stays valid only while the
    // connection is open, which is why the destructor closes the connection last.
    m_handle = *static_cast<sqlite3 *const *>(connection.driver()->handle().constData());
    QSqlQuery(connection).exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));

    // UserDB starts with the file "Default" relative to the working folder and gets no password
    // here, unlike the two shared archives.
    UserDB = new TGnDb(this);
    UserDB->setObjectName(QStringLiteral("UserDB"));
    UserDB->setDatabaseFile(QStringLiteral("Default"));
    db = new TGnDb(this);
    db->setObjectName(QStringLiteral("db"));
    // archivePath() appends ".gdb", so this archive is read from appDir + "dat/public.gdb".
    db->setDatabaseFile(m_appDir + QStringLiteral("dat/public"));
    db->setPassword(Secrets::sharedArchivePassword(m_appDir));
    config = new TGnDb(this);
    config->setObjectName(QStringLiteral("config"));
    config->setDatabaseFile(m_appDir + QStringLiteral("Orlipane"));
    config->setPassword(Secrets::sharedArchivePassword(m_appDir));

    // Queries look up tables by name and validators need Prof and FixSave, so this order must
    // stay.
    createTables();
    createQueries();
    installValidators();
    AddrMap->Open();
    // Set last, so no code reaches a half-built module through `dm`.
    dm = this;
}

Tdm::~Tdm()
{
    // Saves the user's tables while their archives and the connection still exist.
    closeUserTables();
    if (dm == this)
        dm = nullptr;
    // Tables and queries hold prepared statements on the connection: end them first.
    qDeleteAll(findChildren<TDataSet *>(Qt::FindDirectChildrenOnly));
    // The pointers were deleted just above and must not be looked up again.
    m_tables.clear();
    // Passing false fetches the connection without reopening it if it is already closed.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Returns the named connection without opening it again when it is closed.
QSqlDatabase Tdm::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// Creates each table on the shared handle from its schema entry. The archive choice decides where
// Open loads from and Save writes to; Archive::None leaves the table with no archive, so it loads
// nothing and saves nothing.
void Tdm::createTables()
{
    for (const Schema::TableSpec &spec : Schema::tables()) {
        auto *table = new TGnTbl(spec.name, m_handle, this);
        table->setFields(spec.fields);
        table->setIndexes(spec.indexes);
        table->setFileName(spec.entry);
        switch (spec.archive) {
        case Schema::Archive::User:
            table->setDatabase(UserDB);
            break;
        case Schema::Archive::Public:
            table->setDatabase(db);
            break;
        case Schema::Archive::Config:
            table->setDatabase(config);
            break;
        case Schema::Archive::None:
            break;
        }
        // An active index is either the name of a declared index, which orders by that index's
        // fields, or a ";"-separated list of field names such as "TaskDate;BegTime".
        if (!spec.activeIndex.isEmpty()) {
            if (std::any_of(spec.indexes.begin(), spec.indexes.end(),
                            [&](const IndexDef &index) { return index.name == spec.activeIndex; }))
                table->setIndexName(spec.activeIndex);
            else
                table->setIndexFieldNames(spec.activeIndex);
        }
        // Validator rejections from any table leave through the module's single inputRejected
        // signal.
        connect(table, &TGnTbl::inputRejected, this, &Tdm::inputRejected);
        m_tables << table;
    }
    // Run only after every table exists, so each lookup sees the full list.
    for (const TableMember &entry : TableMembers)
        this->*entry.member = table(entry.name);
    // The contact table takes its fields from the stored layout, so fields a user added survive
    // even though they are not declared.
    AddrBook->setStoredStructureWins(true);
}

// Each entry gives the query's name, the member to fill, the tables it sees and a starting
// statement. Those tables type the result columns and are refreshed after exec. An empty statement
// is supplied later through ExecSql or OpenSql.
void Tdm::createQueries()
{
    const QString taskColumns = QStringLiteral("select TaskId,Status,Priority,TaskDate,BegTime,EndTime,TaskDesc from Task");
    const QString byDate = QStringLiteral(" order by TaskDate,begtime");
    const QList<const char16_t *> stk(std::begin(StkTables), std::end(StkTables));
    QList<const char16_t *> stockQryTables;
    for (const char16_t *name : StkTables) {
        if (QStringView(name) != u"Stock" && QStringView(name) != u"StkGrpAct")
            stockQryTables << name;
    }
    const struct
    {
        const char16_t *name;
        TGnQuery *Tdm::*member;
        QList<const char16_t *> tables;
        QString statement;
    } specs[] = {
        {u"TaskQry", &Tdm::TaskQry, {u"Task"}, taskColumns + byDate},
        {u"TmpTask", &Tdm::TmpTask, {u"Task"}, {}},
        {u"TaskDayPlan", &Tdm::TaskDayPlan, {u"Task"},
         QStringLiteral("select TaskDate,RngEndDate,TaskDesc,status from Task where Tasktype = 2 order by TaskDate")},
        {u"TaskDayEvent", &Tdm::TaskDayEvent, {u"Task"}, taskColumns + QStringLiteral(" where Tasktype = 1") + byDate},
        {u"TaskWatch", &Tdm::TaskWatch, {u"Task", u"NowTask"}, taskColumns + QStringLiteral(" where Tasktype = 2") + byDate},
        {u"IoItemQry", &Tdm::IoItemQry, {u"IoItem"}, {}},
        {u"ProfQry", &Tdm::ProfQry, {u"Prof", u"FixSave"}, {}},
        {u"ProfGrp", &Tdm::ProfGrp, {u"Prof"},
         QStringLiteral("select sub as grpname,count(*) as nn,sum(dnum) as dsum from prof group by sub order by sub")},
        {u"StkQry", &Tdm::StkQry, stk, {}},
        {u"StkTmp", &Tdm::StkTmp, stk, {}},
        {u"StockQry", &Tdm::StockQry, stockQryTables, {}},
        {u"TmpQry", &Tdm::TmpQry, {u"User", u"Users", u"IoItem", u"SubInfo", u"Task", u"AddrBook", u"NoteBook"}, {}},
        {u"OrdQry", &Tdm::OrdQry, {}, {}},
        {u"MailQry", &Tdm::MailQry, {u"MailList", u"OldMailList"}, {}},
        {u"MailTmp", &Tdm::MailTmp, {u"MailAcnt", u"MailHost", u"Proxy", u"BlackList", u"MailList"}, {}},
        {u"GetQry", &Tdm::GetQry, {u"MailAcnt", u"MailHost", u"Proxy", u"BlackList", u"MailList"}, {}},
        {u"SendingMail", &Tdm::SendingMail, {u"MailList"}, {}},
    };
    // Tables are resolved by name at this point, so createTables must already have run.
    for (const auto &spec : specs) {
        QList<TGnTbl *> sees;
        for (const char16_t *name : spec.tables)
            sees << table(name);
        auto *query = new TGnQuery(QString::fromUtf16(spec.name), m_handle, sees, this);
        query->setSql(spec.statement);
        this->*spec.member = query;
    }
}

// Registers the converters that setText passes typed text through. Text that fails conversion is
// refused, the table emits inputRejected with the key, and a date field also sends the expected
// format as the message tail.
void Tdm::installValidators()
{
    // Amounts go from the typed text straight to Money: no binary fraction on the way.
    const auto amount = [](const QString &text) -> std::optional<QVariant> {
        const std::optional<Money> value = Money::fromString(text);
        return value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt;
    };
    const auto count = [](const QString &text) -> std::optional<QVariant> {
        bool ok = false;
        // Surrounding blanks are trimmed, so " 30 " gives 30, while "3.5" or "" is refused.
        const int value = text.trimmed().toInt(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    };
    const auto date = [](const QString &text) -> std::optional<QVariant> {
        const QDate day = QDate::fromString(text.trimmed(), Dates::DateFormat);
        return day.isValid() ? std::optional<QVariant>(day) : std::nullopt;
    };
    const QString numberKey = QStringLiteral("PleaseInputValidNum");
    for (const char16_t *field : {u"dnum", u"cnum"})
        Prof->setTextValidator(field, amount, numberKey);
    FixSave->setTextValidator(u"fixdays", count, numberKey);
    for (const char16_t *field : {u"fixrate", u"amount", u"endprofit", u"taxnum", u"endamount"})
        FixSave->setTextValidator(field, amount, numberKey);
    // Evaluated when the text is refused, so the tail shows the current date written in the
    // expected format.
    const auto today = [] { return Dates::toText(QDate::currentDate()); };
    Prof->setTextValidator(u"profdate", date, QStringLiteral("ValidDateFormatIs"), today);
    FixSave->setTextValidator(u"TranDate", date, QStringLiteral("ValidDateFormatIs"), today);
}

// A linear, case-insensitive search, so "task" finds Task; returns nullptr when no table has the
// name.
TGnTbl *Tdm::table(QStringView name) const
{
    for (TGnTbl *candidate : m_tables) {
        if (name.compare(candidate->name(), Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return nullptr;
}

bool Tdm::ExecSql(TGnQuery *query, const QString &statement, const QVariantList &binds)
{
    // Drops any result left from an earlier Open, so the query does not show rows that belong to a
    // different statement.
    query->Close();
    query->setSql(statement, binds);
    if (query->exec())
        return true;
    // The query's object name goes into the warning, so the failing query can be identified in the
    // log.
    qWarning().noquote() << query->objectName() << query->lastError().describe();
    return false;
}

bool Tdm::OpenSql(TGnQuery *query, const QString &statement, const QVariantList &binds)
{
    // No Close is needed here because Open closes the query itself.
    query->setSql(statement, binds);
    if (query->Open())
        return true;
    qWarning().noquote() << query->objectName() << query->lastError().describe();
    return false;
}

QString Tdm::photoDatabaseFile() const
{
    // For UserDB at "Default" this gives "DefaultPhoto".
    return UserDB->databaseFile() + QStringLiteral("Photo");
}

QString Tdm::ReplaceAll(const QString &text, const QString &from, const QString &to)
{
    // An empty `from` returns the text unchanged; otherwise the text is copied because replace
    // changes its target.
    if (from.isEmpty())
        return text;
    return QString(text).replace(from, to, Qt::CaseSensitive);
}

bool Tdm::closeUserTables()
{
    bool allSaved = true;
    for (const char16_t *name : CloseOrder)
        allSaved = table(name)->Close() && allSaved;
    return allSaved;
}

// Loads the table from its own archive, points it at `entry` in UserDB just long enough to save
// there, then restores its own file and archive. The final Close therefore saves to the table's
// own archive. If Open fails, nothing is changed.
bool Tdm::copyToUserArchive(TGnTbl *table, const QString &entry)
{
    if (!table->Open())
        return false;
    const QString ownEntry = table->fileName();
    TGnDb *ownDatabase = table->database();
    table->setFileName(entry);
    table->setDatabase(UserDB);
    const bool saved = table->Save();
    table->setFileName(ownEntry);
    table->setDatabase(ownDatabase);
    table->Close();
    return saved;
}

bool Tdm::setAddrBookFields(const QList<FieldDef> &fields)
{
    // TGnTbl::setFields silently ignores an open table; this check turns that case into a false
    // result.
    if (AddrBook->isActive())
        return false;
    AddrBook->setFields(fields);
    return true;
}
