// Start-up to the main window for a user with a large archive, next to the bare
// cost of opening (reading and inflating) every table of that same archive. The
// ratio of the two says how much start-up adds on top of the data it must read.
//
//   bench_startup [benchmark flags]     e.g. --benchmark_min_time=1
//
// Run by hand; never registered with ctest.

#include "shell/mailmigration.h"
#include "shell/mainform.h"
#include "shell/newuser.h"
#include "shell/rollingbackup.h"
#include "shell/session.h"
#include "shell/sineplayer.h"
#include "shell/startup.h"
#include "shell/toneplayer.h"
#include "shell/users.h"

#include "addressbook/addrfldsetup.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/sysdef.h"
#include "storage/dates.h"
#include "storage/fielddef.h"
#include "storage/publicarchive.h"
#include "storage/sqlstmt.h"
#include "storage/storeerror.h"
#include "storage/tdm.h"
#include "storage/tgntbl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

// Sized so that the user archive comes to about 20 MB on disk.
constexpr int MailRows = 100000;
constexpr int TaskRows = 20000;
constexpr int NoteRows = 2000;
constexpr int ProfRows = 50000;
constexpr int ContactRows = 3000;

// UserName serves as the name of the user created in buildArchive, as the stem of the archive file
// in archivePath, and as the name that BM_StartupToMainWindow expects to be logged in after
// start-up.
const QString UserName = QStringLiteral("Bench");
// The public archive is ensured from this folder, both by buildArchive, where a failure stops the
// set-up, and by every start-up, where a failure is only shown as a message.
const QString ReferenceFolder = QStringLiteral(PROJECT_SOURCE_DIR "/data/reference");

// Counted by the message handler installed in main, and reported once the benchmarks have
// finished.
int g_messagesShown = 0;
// Set once by buildArchive after the warm-up start-up has saved the archive. Both benchmarks
// report it as archive_MB.
qint64 g_archiveBytes = 0;

// Returns the milliseconds since the clock was last started or restarted, then restarts it, so
// calls in a row measure back-to-back steps with no gap between them; 2,500,000 ns gives 2.5.
double msSince(QElapsedTimer &clock)
{
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

// ---------------------------------------------------------------- test data

// Deterministic values of the kinds a person's archive holds. Text mixes
// Chinese and ASCII words so that it compresses about as well as real text.
class Filler
{
public:
    // The seed fixes the whole sequence. Because the fill functions share one Filler in a fixed
    // order, adding or reordering a draw anywhere changes every value drawn after it.
    explicit Filler(quint32 seed)
        : m_rng(seed)
    {
    }

    // Both bounds are inclusive, so chance(20) is true for 20 of the 100 values from 0 to 99, and
    // chance(0) is never true.
    int number(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(int percent) { return number(0, 99) < percent; }
    // Returns any element of a built-in array with equal odds; the array cannot be empty because N
    // is a template size.
    template<typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[number(0, int(N) - 1)]; }

    // Lowercase ASCII letters only, with the length drawn from the inclusive range.
    QString word(int minLength, int maxLength)
    {
        const int length = number(minLength, maxLength);
        QString result(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            result[i] = QChar(char16_t(u'a' + number(0, 25)));
        return result;
    }

    // Leading zeros are allowed, so digits(4) can give 0042.
    QString digits(int length)
    {
        QString result(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            result[i] = QChar(char16_t(u'0' + number(0, 9)));
        return result;
    }

    // Between minBytes and maxBytes in GB18030 (a Chinese character two bytes,
    // ASCII one), so no value exceeds its field.
    QString text(int minBytes, int maxBytes, int chinesePercent)
    {
        // The byte count is drawn first, and the loop below stops as soon as it is reached.
        const int target = number(minBytes, maxBytes);
        QString result;
        result.reserve(target);
        int bytes = 0;
        while (bytes < target) {
            // A run of Chinese characters is begun only when two bytes still fit. Each character
            // counts two bytes, and the run of 1 to 4 stops early at the target.
            if (chance(chinesePercent) && bytes + 2 <= target) {
                for (int n = number(1, 4); n > 0 && bytes + 2 <= target; --n, bytes += 2)
                    result += commonChinese();
            } else {
                // An ASCII word gets a leading space except at the very start, and is cut to the
                // bytes still left. With a target of 10 and 7 bytes used, the word " abcde"
                // becomes " ab" and the loop ends at 10. Every pass adds at least one byte, so the
                // loop always ends.
                QString next = (result.isEmpty() ? QString() : QStringLiteral(" ")) + word(2, 9);
                next.truncate(target - bytes);
                result += next;
                bytes += int(next.size());
            }
        }
        return result;
    }

    QString date(int fromYear = 2000, int years = 24)
    {
        // Up to years * 365 days after 1 January of fromYear. Leap days are not counted, so the
        // latest reachable day falls a few days short of the full span; date(2000, 24) adds 0 to
        // 8760 days.
        return Dates::toText(QDate(fromYear, 1, 1).addDays(number(0, years * 365)));
    }

    QString dateTime(int fromYear = 2000, int years = 24)
    {
        // The same range of days as date(), plus a time of day drawn to the second.
        const QDateTime moment(QDate(fromYear, 1, 1).addDays(number(0, years * 365)),
                               QTime(0, 0).addSecs(number(0, 86399)));
        return moment.toString(Dates::DateTimeFormat);
    }

    // Hours and minutes on a 24-hour clock, with leading zeros.
    QString clock() { return QTime(number(0, 23), number(0, 59)).toString(QStringLiteral("HH:mm")); }

private:
    // Frequent characters come up more often, as in running text.
    QChar commonChinese()
    {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
        // The offset is 3000 * u * u with u in [0, 1), so it runs from 0 to 2999. Squaring crowds
        // it toward 0: u = 0.5 gives 750, so half of all draws land below 750.
        return QChar(char16_t(0x4e00 + int(3000 * u * u)));
    }

    std::mt19937 m_rng;
};

// Inserts `rows` rows straight into the open table's SQL storage, then lets the
// table know and saves it; record-by-record appends would take minutes.
bool fillTable(Tdm &data, TGnTbl *table, const QStringList &columns, int rows,
               const std::function<QVariantList(int)> &row)
{
    // The table must be open before its SQL name and the handle are used, and before the refresh
    // and Save below.
    if (!table->Open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(table->name()));
        return false;
    }
    // The statement takes one placeholder per column, so each value list returned by row must
    // match columns in count and order.
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns << Fields::quoted(column);
    SqlStmt insert(data.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table->sqlName(), quotedColumns.join(u','),
                                           Fields::placeholders(columns.size())));
    if (!insert.isValid()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(table->name()), qPrintable(insert.error()));
        return false;
    }
    (void)sqlExec(data.handle(), QStringLiteral("BEGIN"));
    for (int i = 0; i < rows; ++i) {
        // One prepared statement is reused for every row; only the bound values change.
        insert.bindAll(row(i));
        if (!insert.exec()) {
            std::fprintf(stderr, "%s row %d: %s\n", qPrintable(table->name()), i, qPrintable(insert.error()));
            (void)sqlExec(data.handle(), QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    (void)sqlExec(data.handle(), QStringLiteral("COMMIT"));
    table->refresh();
    if (!table->Save()) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(table->name()));
        return false;
    }
    return true;
}

bool fillMail(Tdm &data, Filler &f)
{
    // Mail comes from a limited circle of senders.
    QStringList senders;
    // The pool of 2000 senders is drawn before any row, so those draws come first in the Filler's
    // sequence.
    const QString domains[] = {QStringLiteral("example.com"), QStringLiteral("mail.example.cn"),
                               QStringLiteral("corp.example.net")};
    for (int i = 0; i < 2000; ++i)
        senders << f.word(3, 8) + QStringLiteral(" <") + f.word(4, 10) + u'@' + f.pick(domains) + u'>';
    // The 15 column names pair item by item with the 15 values returned below.
    const QStringList columns{QStringLiteral("AcntID"), QStringLiteral("Sender"), QStringLiteral("Title"),
                              QStringLiteral("MailSize"), QStringLiteral("SendTime"), QStringLiteral("RecvTime"),
                              QStringLiteral("DeleTime"), QStringLiteral("Priority"), QStringLiteral("HaveAttach"),
                              QStringLiteral("Deleted"), QStringLiteral("read"), QStringLiteral("reply"),
                              QStringLiteral("OutMail"), QStringLiteral("Finished"), QStringLiteral("Blocked")};
    return fillTable(data, data.MailList, columns, MailRows, [&](int) {
        // The same moment is used as both send and receive time. Only the roughly 10% of rows
        // marked deleted get a deletion time; the rest leave it null.
        const QString sent = f.dateTime(2015, 9);
        const bool deleted = f.chance(10);
        return QVariantList{f.number(1, 3), senders[f.number(0, int(senders.size()) - 1)], f.text(8, 60, 50),
                            f.number(800, 2000000), sent, sent, deleted ? QVariant(f.dateTime(2015, 9)) : QVariant(),
                            QString::number(f.number(1, 5)), f.chance(20), deleted, f.chance(85), f.chance(15),
                            f.chance(10), f.chance(50), f.chance(2)};
    });
}

bool fillTasks(Tdm &data, Filler &f)
{
    const QStringList columns{
        QStringLiteral("TaskType"), QStringLiteral("TaskGrpNames"), QStringLiteral("TaskContacters"),
        QStringLiteral("Icon"), QStringLiteral("TaskDate"), QStringLiteral("BegTime"), QStringLiteral("EndTime"),
        QStringLiteral("priority"), QStringLiteral("TimeType"), QStringLiteral("TaskDesc"),
        QStringLiteral("finished"), QStringLiteral("RmdNeed"), QStringLiteral("RmdTime"), QStringLiteral("RmdUnit"),
        QStringLiteral("RmdLead"), QStringLiteral("RmdType"), QStringLiteral("CycNeed"), QStringLiteral("CycNums"),
        QStringLiteral("CycUnit"), QStringLiteral("CycType"), QStringLiteral("RngBegDate"),
        QStringLiteral("RngEndType"), QStringLiteral("RngRepeat"), QStringLiteral("RngEndDate"),
        QStringLiteral("PrgRate"), QStringLiteral("finishDate"), QStringLiteral("Status"),
        QStringLiteral("NextRmdTime"), QStringLiteral("IsDeleted"), QStringLiteral("Spot"),
        QStringLiteral("TaskColor"), QStringLiteral("RunNeed")};
    // Each row draws twice from units, once for the reminder unit and once for the cycle unit.
    const QString units[] = {QStringLiteral("Minute"), QStringLiteral("Hour"), QStringLiteral("Day")};
    const QString statuses[] = {QStringLiteral("Done"), QStringLiteral("Pending"), QStringLiteral("Working")};
    return fillTable(data, data.Task, columns, TaskRows, [&](int) {
        // The same day fills both TaskDate and RngBegDate.
        const QString day = f.date(2010, 14);
        // A done task gets finished "1", progress 100 and a finish time; otherwise progress is 0
        // to 90 and the finish time is null. cycles decides CycNeed, CycNums and RngEndDate
        // together.
        const bool done = f.chance(60);
        const bool cycles = f.chance(15);
        // The 32 values pair in order with the 32 columns above.
        return QVariantList{f.number(0, 2), f.number(0, 6), f.chance(30) ? QVariant(f.text(2, 60, 70)) : QVariant(),
                            f.number(0, 12), day, f.clock(), f.clock(), f.number(0, 2), QStringLiteral("Normal"),
                            f.text(20, 160, 60), done ? QStringLiteral("1") : QString(), f.chance(40),
                            f.number(0, 60), f.pick(units), f.chance(30), QStringLiteral("Sound"), cycles,
                            cycles ? QVariant(QString::number(f.number(1, 7))) : QVariant(), f.pick(units),
                            f.number(0, 3), day, f.number(0, 2), f.number(0, 10),
                            cycles ? QVariant(f.date(2010, 14)) : QVariant(), done ? 100 : f.number(0, 90),
                            done ? QVariant(f.dateTime(2010, 14)) : QVariant(), f.pick(statuses),
                            f.chance(30) ? QVariant(f.dateTime(2010, 14)) : QVariant(), f.chance(3),
                            f.chance(20) ? QVariant(f.text(2, 30, 70)) : QVariant(), f.number(0, 0xffffff), false};
    });
}

bool fillNotes(Tdm &data, Filler &f)
{
    const QStringList columns{QStringLiteral("Group"), QStringLiteral("workdate"), QStringLiteral("OldDate"),
                              QStringLiteral("NewDate"), QStringLiteral("Title"), QStringLiteral("body"),
                              QStringLiteral("HaveLink"), QStringLiteral("IsDeleted")};
    // About 4 KB of UTF-8 per body.
    return fillTable(data, data.NoteBook, columns, NoteRows, [&](int) {
        // Eight values for eight columns. Each body is 2600 to 3000 bytes as counted by
        // Filler::text.
        return QVariantList{f.number(1, 12), f.date(), f.dateTime(), f.dateTime(), f.text(6, 80, 60),
                            f.text(2600, 3000, 60), f.chance(5), f.chance(3)};
    });
}

bool fillProf(Tdm &data, Filler &f)
{
    // Small fixed pools of 12 people, 300 accounts and 40 projects are drawn first, so the same
    // names recur across the 50,000 rows.
    QStringList people;
    for (int i = 0; i < 12; ++i)
        people << f.text(4, 8, 90);
    QStringList accounts;
    for (int i = 0; i < 300; ++i)
        accounts << f.digits(4) + u' ' + f.text(4, 30, 80);
    QStringList projects;
    for (int i = 0; i < 40; ++i)
        projects << f.text(4, 24, 70);
    const QString bills[] = {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("Transfer"),
                             QStringLiteral("Card")};
    const QStringList columns{
        QStringLiteral("RawIn"), QStringLiteral("profdate"), QStringLiteral("profcode"), QStringLiteral("profno"),
        QStringLiteral("profrow"), QStringLiteral("profstat"), QStringLiteral("maker"), QStringLiteral("checker"),
        QStringLiteral("casher"), QStringLiteral("profcs"), QStringLiteral("sub"), QStringLiteral("proj"),
        QStringLiteral("dnum"), QStringLiteral("cnum"), QStringLiteral("billtype"), QStringLiteral("billno"),
        QStringLiteral("auxnum"), QStringLiteral("qnum"), QStringLiteral("fnum"), QStringLiteral("resub"),
        QStringLiteral("Who")};
    // Takes a list that must not be empty; every pool above has at least 12 entries.
    const auto any = [&f](const QStringList &list) { return list[f.number(0, int(list.size()) - 1)]; };
    // The row index groups rows in threes under one number: i = 0, 1, 2 give number 1 with rows 1
    // to 3, and i = 3 starts number 2 at row 1.
    return fillTable(data, data.Prof, columns, ProfRows, [&](int i) {
        const bool debit = f.chance(50);
        // A draw of 1234 gives 123400, which is 12.34 in these units. A debit puts the amount in
        // dnum and 0 in cnum, and a credit does the reverse.
        const qint64 amount = qint64(f.number(1, 5000000)) * 100; // ten-thousandths, whole cents
        // The two account values are cut to their first 25 characters. The 21 values follow the
        // order of the 21 columns.
        return QVariantList{QStringLiteral("R") + f.digits(5), f.date(2005, 19), QStringLiteral("A"), i / 3 + 1,
                            i % 3 + 1, f.chance(90), any(people), any(people), any(people), f.text(4, 30, 60),
                            any(accounts).left(25), f.chance(30) ? QVariant(any(projects)) : QVariant(),
                            debit ? amount : 0, debit ? 0 : amount, f.pick(bills),
                            f.chance(40) ? QVariant(f.digits(10)) : QVariant(), f.number(0, 5), qint64(0),
                            qint64(0), any(accounts).left(25), any(people)};
    });
}

// The contact table has the fields of the user's list, built at login.
bool fillContacts(Tdm &data, Filler &f)
{
    // AutoInc fields are left out, so the storage fills them. columns and fields are built in
    // step, so the n-th value in each row goes to the n-th column.
    QStringList columns;
    QList<FieldDef> fields;
    // The field list is whatever AddrBook holds at this moment; buildArchive calls
    // Startup::prepareUserTables before any fill.
    for (const FieldDef &field : data.AddrBook->fields()) {
        if (field.type == FieldType::AutoInc)
            continue;
        columns << field.name;
        fields << field;
    }
    return fillTable(data, data.AddrBook, columns, ContactRows, [&](int) {
        QVariantList row;
        for (const FieldDef &field : fields) {
            switch (field.type) {
            case FieldType::String:
            case FieldType::Memo:
                // The byte limit is the field size when positive, otherwise 60, and is never above
                // 30: a size of 20 gives 1 to 20 bytes, and a size of 0 gives 1 to 30.
                row << (f.chance(45) ? QVariant(f.text(1, std::min(field.size > 0 ? field.size : 60, 30), 50))
                                     : QVariant());
                break;
            case FieldType::Date:
                row << (f.chance(30) ? QVariant(f.date(1950, 50)) : QVariant());
                break;
            case FieldType::DateTime:
                row << (f.chance(30) ? QVariant(f.dateTime()) : QVariant());
                break;
            case FieldType::Boolean:
                row << f.chance(50);
                break;
            case FieldType::Float:
                row << double(f.number(0, 1000));
                break;
            // Every other type, integers included, gets a whole number from 0 to 1000.
            default:
                row << f.number(0, 1000);
            }
        }
        return row;
    });
}

QList<TGnTbl *> userTables(Tdm &data)
{
    // Picks every table attached to the user database. The same list is dropped after each
    // benchmark run and closed after the archive is built.
    QList<TGnTbl *> tables;
    for (TGnTbl *table : data.allTables()) {
        if (table->database() == data.UserDB)
            tables << table;
    }
    return tables;
}

// Drops the tables from memory without writing them back, so every run reads
// the very same archive bytes and teardown does not rewrite 20 MB each time.
void dropWithoutSaving(Tdm &data, const QList<TGnTbl *> &tables)
{
    for (TGnTbl *table : tables) {
        // A table that is not open is skipped.
        if (!table->isActive())
            continue;
        // The database is detached only for the Close and attached again right after, so a later
        // Open, as in the next iteration of BM_OpenAllUserTables, reads the same file.
        table->setDatabase(nullptr);
        table->Close();
        table->setDatabase(data.UserDB);
    }
}

QString archivePath()
{
    // Its size after the warm-up start-up becomes g_archiveBytes.
    return AppDir() + QStringLiteral("dat/") + UserName + QStringLiteral(".gdb");
}

// ---------------------------------------------------------------- start-up

// Milliseconds per step of one start-up.
struct Steps
{
    // Each field is added to on every start-up, not set. BM_StartupToMainWindow divides the totals
    // by the iteration count through kAvgIterations counters.
    double dataModule = 0, mainForm = 0, backup = 0, login = 0, migrate = 0, afterLogin = 0, show = 0;
};

struct Running
{
    // tearDown resets main before data, the reverse of the order in which they are created.
    std::unique_ptr<Tdm> data;
    std::unique_ptr<TMainForm> main;
    // Its address is handed to setTonePlayer during start-up; tearDown clears that registration
    // before the Running object can go away.
    SinePlayer tones;
};

// What the program does from creating the data module to its main window on
// screen. False when that was not reached.
bool startToMainWindow(Running &run, Steps *steps)
{
    // One clock serves every step, and each msSince restarts it, so a step's time is everything
    // since the previous step ended.
    QElapsedTimer clock;
    clock.start();
    run.data = std::make_unique<Tdm>(AppDir());
    Tdm &data = *run.data;
    installDataMessages(&data);
    // Here a failure only shows a message, routed to the terminal by the handler in main, and
    // start-up carries on.
    if (QString error; !PublicArchive::ensure(AppDir(), ReferenceFolder, &error))
        ShowInfo(error);
    // An empty stored language is first filled with the current one. It is then read back, made
    // current and loaded.
    if (GetSysDef(QStringLiteral("language")).isEmpty())
        SetSysDef(QStringLiteral("language"), CurLanguage());
    setCurLanguage(GetSysDef(QStringLiteral("language"), CurLanguage()));
    Language::load(CurLanguage());
    steps->dataModule += msSince(clock);

    setTonePlayer(&run.tones);
    run.main = std::make_unique<TMainForm>(data);
    run.main->setLunarText(Startup::lunarStatusText);
    steps->mainForm += msSince(clock);

    // The rolling backup runs before login, with today's date, and the Users table is closed once
    // it is done.
    RollingBackup::run(AppDir(), Users::backupEntries(data), QDate::currentDate());
    data.Users->Close();
    steps->backup += msSince(clock);

    // A failed login returns false before the login time is recorded, so later steps get no time
    // for that run.
    if (!Startup::loginAtStart(data))
        return false;
    steps->login += msSince(clock);

    // The hook is set before afterLogin runs below. It captures data by reference, which holds
    // only while run.data lives.
    run.main->setAfterLogin([&data] { Startup::prepareUserTables(data); });
    // Old mail is migrated after login but before afterLogin, and the time is kept apart from it.
    migrateOldMailList(data);
    steps->migrate += msSince(clock);
    run.main->afterLogin();
    steps->afterLogin += msSince(clock);

    // The show step also covers starting both timers and waiting for the window to be exposed.
    run.main->showMaximized();
    run.main->TaskTimer->start(30000);
    run.main->MailTimer->start(180000);
    // Returns false if the window is not exposed within QTest's default timeout; that false
    // becomes the result of the start-up.
    const bool exposed = QTest::qWaitForWindowExposed(run.main.get());
    steps->show += msSince(clock);
    return exposed;
}

void tearDown(Running &run, bool save)
{
    // The main window goes first, before the data module it was built on.
    run.main.reset();
    // Cleared because run.tones is destroyed together with run.
    setTonePlayer(nullptr);
    // Without save, the user tables are dropped before the data module is destroyed, so the
    // archive on disk stays byte for byte the same across runs.
    if (run.data && !save)
        dropWithoutSaving(*run.data, userTables(*run.data));
    run.data.reset();
    setStoreErrorHandler({});
    // Deferred deletions and pending events are handled now, so objects left by this start-up are
    // gone before the next iteration begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- set-up

bool buildArchive()
{
    // The working folders are made for today's date inside the temporary AppDir.
    Session::makeWorkingFolders(AppDir(), QDate::currentDate());
    if (QString error; !PublicArchive::ensure(AppDir(), ReferenceFolder, &error)) {
        std::fprintf(stderr, "shared archive: %s\n", qPrintable(error));
        return false;
    }
    {
        // The braces end this data module's life before the warm-up start-up creates its own over
        // the same files.
        Tdm data(AppDir());
        installDataMessages(&data);
        // The language picks the entries of the contact fields and categories.
        Language::applyToData(data);
        // The user is created with only a name; the three other strings are empty.
        const auto outcome = NewUserController(data).create(UserName, QString(), QString(), QString());
        if (outcome != NewUserController::Outcome::Created) {
            std::fprintf(stderr, "cannot create the user: %s\n",
                         qPrintable(NewUserController::messageKey(outcome)));
            return false;
        }
        // This must come before the fills, because fillContacts takes its columns from the fields
        // it builds.
        Startup::prepareUserTables(data);
        // A fixed seed, so every build writes the same data.
        Filler f(20240611);
        QElapsedTimer clock;
        clock.start();
        // The first fill to fail stops the build, and the fills after it never run.
        if (!fillMail(data, f) || !fillTasks(data, f) || !fillNotes(data, f) || !fillProf(data, f)
            || !fillContacts(data, f))
            return false;
        // Close() is called before the && in the loop, so every user table gets closed even after
        // one has failed.
        const bool closed = data.closeUserTables();
        bool userClosed = true;
        for (TGnTbl *table : userTables(data))
            userClosed = table->Close() && userClosed;
        // The time is printed even when closing failed, before that failure ends the build.
        std::fprintf(stderr, "archive written in %.1f s\n", double(clock.elapsed()) / 1000.0);
        if (!closed || !userClosed)
            return false;
    }
    setStoreErrorHandler({});
    // One start-up with the program's own exit, which saves, so the timed runs
    // see the files as they are after an ordinary day of use.
    Running run;
    Steps ignored;
    // The warm-up runs with save set, so the timed runs read the files the program itself wrote on
    // exit.
    const bool started = startToMainWindow(run, &ignored);
    tearDown(run, true);
    if (!started) {
        std::fprintf(stderr, "the warm-up start-up did not reach the main window\n");
        return false;
    }
    // The size is measured only after the warm-up's save.
    g_archiveBytes = QFileInfo(archivePath()).size();
    return true;
}

// ---------------------------------------------------------------- benchmarks

void BM_StartupToMainWindow(benchmark::State &state)
{
    // Steps add up over all iterations; the counters below divide them by the iteration count.
    Steps steps;
    for (auto _ : state) {
        Running run;
        // Manual time covers only the start-up, not the teardown after it.
        const auto start = std::chrono::steady_clock::now();
        const bool started = startToMainWindow(run, &steps);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        // Checked before tearDown, which resets run.data.
        const bool loggedIn = CurUserName() == UserName && run.data->MailList->isActive();
        tearDown(run, false);
        // One failed start-up marks the benchmark as errored and skips the remaining iterations;
        // RatioReporter then leaves it out.
        if (!started || !loggedIn) {
            state.SkipWithError("the main window was not reached with the user logged in");
            break;
        }
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["archive_MB"] = double(g_archiveBytes) / 1e6;
    state.counters["ms_datamodule"] = benchmark::Counter(steps.dataModule, average);
    state.counters["ms_mainform"] = benchmark::Counter(steps.mainForm, average);
    state.counters["ms_backup"] = benchmark::Counter(steps.backup, average);
    state.counters["ms_login"] = benchmark::Counter(steps.login, average);
    state.counters["ms_migrate"] = benchmark::Counter(steps.migrate, average);
    state.counters["ms_afterlogin"] = benchmark::Counter(steps.afterLogin, average);
    state.counters["ms_show"] = benchmark::Counter(steps.show, average);
}
BENCHMARK(BM_StartupToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenAllUserTables(benchmark::State &state)
{
    // A separate data module is pointed straight at the user's database, with no login.
    Tdm data(AppDir());
    installDataMessages(&data);
    Language::applyToData(data);
    SetUserDb(data, UserName);
    setCurUserName(UserName);
    // Gives the contact table the fields of the user's list; it has none before.
    if (!CreateAddrBookFromUAddrFld(data)) {
        state.SkipWithError("the contact table has no fields");
        return;
    }
    const QList<TGnTbl *> tables = userTables(data);
    // Tables left open by the set-up are dropped, so every iteration opens them all from closed.
    dropWithoutSaving(data, tables);

    const QStringList large{QStringLiteral("MailList"), QStringLiteral("Prof"), QStringLiteral("Task"),
                            QStringLiteral("NoteBook"), QStringLiteral("AddrBook")};
    // Totals per name over all iterations, averaged by the counters at the end.
    std::map<QString, double> perTable;
    QElapsedTimer clock;
    for (auto _ : state) {
        bool opened = true;
        const auto start = std::chrono::steady_clock::now();
        for (TGnTbl *table : tables) {
            clock.start();
            // Open() is called before the &&, so every table is opened and timed even after one
            // has failed.
            opened = table->Open() && opened;
            // The five named tables each get their own counter; the time of all other tables adds
            // up under "others".
            perTable[large.contains(table->name()) ? table->name() : QStringLiteral("others")] += msSince(clock);
        }
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        // Only the two largest tables are checked against the counts that were written.
        const bool complete = data.MailList->recordCount() == MailRows && data.Prof->recordCount() == ProfRows;
        // The drop comes after the timed span, so the next iteration again starts from closed
        // tables.
        dropWithoutSaving(data, tables);
        if (!opened || !complete) {
            state.SkipWithError("a table could not be opened whole");
            break;
        }
    }
    state.counters["archive_MB"] = double(g_archiveBytes) / 1e6;
    state.counters["tables"] = double(tables.size());
    for (const auto &[name, ms] : perTable)
        state.counters["ms_" + name.toStdString()] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    // Clears the store error handler, as tearDown does after a start-up.
    setStoreErrorHandler({});
}
BENCHMARK(BM_OpenAllUserTables)->UseManualTime()->Unit(benchmark::kMillisecond);

// Shows the results as the flags ask, and keeps the mean time of each
// benchmark for the ratio printed at the end.
class RatioReporter : public benchmark::BenchmarkReporter
{
public:
    // Every call is passed on to the default display reporter, so the console output follows the
    // usual flags.
    bool ReportContext(const Context &context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        m_display->ReportRuns(runs);
        for (const Run &run : runs) {
            // Runs with errors are left out, so a benchmark that failed throughout gets a mean of
            // 0 and no ratio is printed.
            if (run.error_occurred)
                continue;
            // Keyed by function name only, so all repetitions of one benchmark pool into one
            // entry.
            Mean &mean = m_means[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration) {
                // The time per iteration in the benchmark's unit, milliseconds here; with manual
                // time it is the time set by SetIterationTime.
                mean.sum += run.GetAdjustedRealTime();
                ++mean.count;
            } else if (run.aggregate_name == "mean") {
                // With --benchmark_report_aggregates_only the single runs never arrive.
                mean.aggregate = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override { m_display->Finalize(); }

    // Milliseconds, averaged over repetitions; 0 when the benchmark did not run.
    [[nodiscard]] double mean(const std::string &name) const
    {
        const auto found = m_means.find(name);
        if (found == m_means.end())
            return 0;
        const Mean &mean = found->second;
        // A reported mean aggregate takes precedence. Otherwise, three runs of 100, 110 and 120
        // give 330 / 3 = 110.
        return mean.aggregate > 0 ? mean.aggregate : mean.count ? mean.sum / mean.count : 0;
    }

private:
    struct Mean
    {
        double sum = 0;
        int count = 0;
        double aggregate = 0;
    };
    benchmark::BenchmarkReporter *m_display = benchmark::CreateDefaultDisplayReporter(); // owned by the library
    std::map<std::string, Mean> m_means;
};

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication is created, since the platform is chosen at that point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Initialize removes the flags it knows from argc and argv before QApplication sees them; any
    // flag left over ends the program with exit code 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orlipane"));
    QApplication::setApplicationVersion(QStringLiteral(ORLIPANE_VERSION));
    // Destroying the main window at each teardown must not quit the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Number and date formatting do not depend on the machine's locale.
    QLocale::setDefault(QLocale(QLocale::C));

    // A box would wait for a click; show its text on the terminal instead.
    setMessageHandlers(
        [](const QString &, const QString &text) {
            // Counted, so main can report how many messages would have interrupted a real
            // start-up.
            ++g_messagesShown;
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        },
        [](const QString &, const QString &) { return true; });

    // Everything is written under this folder, which is removed when dir goes out of scope at
    // exit.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    setAppDir(dir.path());
    Language::setFolder(QStringLiteral(PROJECT_SOURCE_DIR "/data/language"));
    // The current language is set and loaded before the archive is built, since the build applies
    // it to the data.
    setCurLanguage(WindowsLanguageName());
    Language::load(CurLanguage());
    if (!buildArchive())
        return 1;
    std::printf("user archive: %s, %.2f MB (%lld bytes)\n", qPrintable(archivePath()),
                double(g_archiveBytes) / 1e6, static_cast<long long>(g_archiveBytes));
    std::fflush(stdout);

    RatioReporter reporter;
    // Every run goes through the reporter, which keeps the means used below.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double startup = reporter.mean("BM_StartupToMainWindow");
    const double openAll = reporter.mean("BM_OpenAllUserTables");
    // The ratio is printed only when both benchmarks produced a mean; 2.00 is the limit checked.
    if (startup > 0 && openAll > 0) {
        const double ratio = startup / openAll;
        std::printf("\nstart-up to main window  %9.1f ms\n", startup);
        std::printf("open all user tables     %9.1f ms\n", openAll);
        std::printf("ratio                    %9.2f  (goal: at most 2.00, %s)\n", ratio,
                    ratio <= 2.0 ? "met" : "missed");
    }
    if (g_messagesShown > 0)
        std::printf("%d message(s) would have been shown; see above\n", g_messagesShown);
    return 0;
}
