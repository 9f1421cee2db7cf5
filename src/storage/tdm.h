#pragma once

#include "sidekey.h"
#include "tgndb.h"
#include "tgnquery.h"
#include "tgntbl.h"

#include <QObject>
#include <QSqlDatabase>

#include <memory>

struct sqlite3;

// The data module: the three archives, every persistent table, the shared
// queries over them, and the small services every module uses. One exists for
// the whole run, on the user-interface thread; `dm` points to it.
class Tdm : public QObject
{
    Q_OBJECT

public:
    // `appDir` is the data folder, ending in "/"; the shared archives live under it.
    explicit Tdm(const QString &appDir, QObject *parent = nullptr);
    // Closes (and so saves) the tables of closeUserTables().
    ~Tdm() override;

    // Archives.
    TGnDb *UserDB = nullptr; // the current user's tables; pointed at the user's file at login
    TGnDb *db = nullptr;     // shared reference tables, "dat/public.gdb"
    TGnDb *config = nullptr; // program-wide tables, "Orlipane.gdb"

    // Tables of the user archive.
    TGnTbl *Task = nullptr, *NowTask = nullptr, *User = nullptr, *UAddrFld = nullptr, *AddrBook = nullptr,
           *NoteBook = nullptr, *NoteGrp = nullptr, *Prof = nullptr, *IoItem = nullptr, *FixSave = nullptr,
           *StkTrans = nullptr, *StkCash = nullptr, *StkFocus = nullptr, *StkAct = nullptr, *StkGrp = nullptr,
           *StkGrpAct = nullptr, *StkStock = nullptr, *YearRec = nullptr, *MailAcnt = nullptr,
           *MailHost = nullptr, *Proxy = nullptr, *MailList = nullptr, *OldMailList = nullptr,
           *BlackList = nullptr, *MailLog = nullptr;
    // Tables of the shared archive.
    TGnTbl *ZipCode = nullptr, *Province = nullptr, *ComTel = nullptr, *AddrFld = nullptr,
           *SubInfo = nullptr, *Stock = nullptr, *FeeLists = nullptr;
    // Tables of the program-wide archive.
    TGnTbl *Users = nullptr, *sysdef = nullptr;
    // Lives in no archive; open from the start.
    TGnTbl *AddrMap = nullptr;

    // Queries.
    TGnQuery *TaskQry = nullptr, *TmpTask = nullptr, *TaskDayPlan = nullptr, *TaskDayEvent = nullptr,
             *TaskWatch = nullptr, *IoItemQry = nullptr, *ProfQry = nullptr, *ProfGrp = nullptr,
             *StkQry = nullptr, *StkTmp = nullptr, *StockQry = nullptr, *TmpQry = nullptr,
             *OrdQry = nullptr, *MailQry = nullptr, *MailTmp = nullptr, *GetQry = nullptr,
             *SendingMail = nullptr;

    [[nodiscard]] QString appDir() const { return m_appDir; }
    // The current user's photo archive, beside his archive.
    [[nodiscard]] QString photoDatabaseFile() const;
    // The password of the user's photo and note archives and of his message
    // entries: his data key once he has one, otherwise the fixed password
    // they always had.
    [[nodiscard]] QString sideArchivePassword() const { return m_sideKey->password(); }
    // `archivePassword` is the user's data key; empty when he has none.
    [[nodiscard]] QString userDataKey() const { return m_sideKey->dataKey(); }
    void setUserDataKey(const QString &archivePassword) { m_sideKey->setDataKey(archivePassword); }
    // The same, for stores that other threads use.
    [[nodiscard]] std::shared_ptr<const SideKey> sideKey() const { return m_sideKey; }
    [[nodiscard]] sqlite3 *handle() const { return m_handle; }
    [[nodiscard]] QSqlDatabase connection() const;
    [[nodiscard]] TGnTbl *table(QStringView name) const;
    [[nodiscard]] const QList<TGnTbl *> &allTables() const { return m_tables; }

    // Runs one statement without a result on the query; its tables learn of the change.
    bool ExecSql(TGnQuery *query, const QString &statement, const QVariantList &binds = {});
    // Runs one statement on the query and opens its result.
    bool OpenSql(TGnQuery *query, const QString &statement, const QVariantList &binds = {});
    // Every occurrence of `from` replaced by `to`, letter case significant.
    [[nodiscard]] static QString ReplaceAll(const QString &text, const QString &from, const QString &to);

    // Closes, in the fixed order, every table that belongs to a user; used at the
    // end of the run and before a user logs in or is switched. False when a table
    // could not be saved (it then stays open with its content).
    bool closeUserTables();
    // Saves a shared table of defaults as `entry` of the user archive, giving the
    // user his own copy; the shared table is closed afterwards.
    bool copyToUserArchive(TGnTbl *table, const QString &entry);
    // Gives the contact table its fields; only while it is closed.
    bool setAddrBookFields(const QList<FieldDef> &fields);

signals:
    // Typed text was refused by a field's check: show the language text of the
    // key followed by the tail.
    void inputRejected(const QString &messageKey, const QString &tail);

private:
    void createTables();
    void createQueries();
    void installValidators();

    QString m_appDir;
    QString m_connectionName;
    std::shared_ptr<SideKey> m_sideKey;
    sqlite3 *m_handle = nullptr;
    QList<TGnTbl *> m_tables;
};

// The one data module of the run, or null before it is made and after it is gone.
extern Tdm *dm;
