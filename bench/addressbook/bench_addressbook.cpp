/*
 * Measures the address book over 20,000 generated contacts: opening the window, pinyin and
 * free-text searches shown as filters, re-sorting by column, and bare SELECTs over the same table
 * as yardsticks. One AddressBook, built on first use, inserts every contact in a single
 * transaction and then refreshes the table object. All benchmarks share that table object, which
 * is why the sort benchmark switches filtering off before it starts. Each search's match count is
 * reported in a found counter.
 */
#include "addressbook/addrfldsetup.h"
#include "addressbook/contactcard.h"
#include "addressbook/contactfilter.h"
#include "addressbook/contactsearch.h"
#include "addressbook/taddrbookfrm.h"
#include "language/language.h"
#include "language/localize.h"
#include "storage/publicarchive.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int ContactCount = 20000;

// A user with 20,000 contacts: Chinese names, companies, relations, telephones and streets.
struct AddressBook
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    AddressBook()
    {
        Language::setFolder(QStringLiteral(ORLIPANE_LANGUAGE_DIR));
        setCurLanguage(QStringLiteral("中文(中国)"));
        Language::load(CurLanguage());
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QString error;
        // Any failure while preparing the reference data stops the run.
        if (!PublicArchive::ensure(dir.path(), QStringLiteral(ORLIPANE_REFERENCE_DIR), &error))
            qFatal("%s", qPrintable(error));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        // Without the contact table there is nothing to fill, so the run stops.
        if (!CreateAddrBookFromUAddrFld(*data))
            qFatal("no contact table");
        const QString family = QStringLiteral("王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗");
        const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华建国");
        const QStringList relations { QStringLiteral("同事"), QStringLiteral("客户"), QStringLiteral("亲属"),
            QStringLiteral("同学"), QStringLiteral("朋友") };
        const QStringList companies { QStringLiteral("深圳华为技术"), QStringLiteral("上海银行"),
            QStringLiteral("北京大学"), QStringLiteral("中国移动"), QStringLiteral("联想集团") };
        // Prepared once and reused for every contact by reset and rebind.
        SqlStmt insert(data->handle(),
            QStringLiteral("INSERT INTO %1 (name, relate, company, Mobil, OTel, street, city, Email) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(data->AddrBook->sqlName()));
        (void)sqlExec(data->handle(), QStringLiteral("BEGIN"));
        for (int i = 0; i < ContactCount; ++i) {
            // Family and given names are picked by index: i = 0 takes family[0], given[0] and
            // given[5]; with 20 family and 26 given characters, names repeat across the 20,000
            // contacts.
            const QString name = QString(family[i % family.size()]) + given[(i * 7) % given.size()]
                + given[(i * 13 + 5) % given.size()];
            // Clears the previous execution before new values are bound.
            insert.reset();
            // Company changes every seven contacts, since (i / 7) % 5. Mobile is 139 plus i * 7919
            // modulo 10^8, padded to eight digits: i = 2 gives 13900015838. The office number is i
            // padded to eight digits.
            insert.bindAll({ name, relations[i % relations.size()], companies[(i / 7) % companies.size()],
                QStringLiteral("139%1").arg(i * 7919 % 100000000, 8, 10, QLatin1Char('0')),
                QStringLiteral("010-%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("中关村大街%1号").arg(i),
                QStringLiteral("北京"), QStringLiteral("user%1@example.com").arg(i) });
            if (!insert.exec())
                qFatal("%s", qPrintable(insert.error()));
        }
        (void)sqlExec(data->handle(), QStringLiteral("COMMIT"));
        // The rows were inserted by plain SQL, so the table object re-reads them.
        data->AddrBook->refresh();
        ContactCard::refreshShortNames(*data); // as the window does when it opens
    }
};

AddressBook &book()
{
    static AddressBook shared;
    return shared;
}

// Shows the search's rows as the list does: the table finds the visible rows again.
void showFilter(const ContactFilter &filter)
{
    // Applies the search to the shared table, then counts the visible rows as the list would.
    applyFilter(*book().data->AddrBook, filter);
    benchmark::DoNotOptimize(book().data->AddrBook->recordCount());
}

void BM_OpenWindow(benchmark::State &state)
{
    AddressBook &b = book();
    for (auto _ : state) {
        TAddrBookFrm window(*b.data, nullptr);
        // Localizing the form is part of each timed opening.
        LocalizeForm(&window);
        benchmark::DoNotOptimize(window.list());
    }
}

void BM_PinyinSearch(benchmark::State &state)
{
    AddressBook &b = book();
    for (auto _ : state)
        showFilter(ContactSearch::pinyin(*b.data, u"zw"));
    // The count left by the last iteration's filter.
    state.counters["found"] = b.data->AddrBook->recordCount();
}

void BM_FreeTextSearch(benchmark::State &state)
{
    AddressBook &b = book();
    for (auto _ : state) {
        showFilter(ContactSearch::freeText(*b.data, u"张 伟"));
    }
    state.counters["found"] = b.data->AddrBook->recordCount();
}

void BM_SortByColumn(benchmark::State &state)
{
    AddressBook &b = book();
    // The sort then covers every row rather than what an earlier search left visible.
    b.data->AddrBook->setFiltered(false);
    bool byCompany = false;
    for (auto _ : state) {
        // Alternates between two orders so no iteration asks for the order already in place.
        byCompany = !byCompany;
        b.data->AddrBook->setIndexFieldNames(byCompany ? QStringLiteral("company;relate") : QStringLiteral("name"));
        benchmark::DoNotOptimize(b.data->AddrBook->recordCount());
    }
}

// The yardsticks: bare statements over the same rows, every matching row read.
void bareSelect(benchmark::State &state, const QString &condition, const QVariantList &binds)
{
    AddressBook &b = book();
    // Only rowid is read, so the cost is finding rows, not copying columns.
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(b.data->AddrBook->sqlName()) + condition;
    qint64 rows = 0;
    for (auto _ : state) {
        // Prepared anew each iteration, as a search would.
        SqlStmt select(b.data->handle(), sql);
        select.bindAll(binds);
        rows = 0;
        while (select.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    // Matches of the last iteration.
    state.counters["found"] = double(rows);
}

// One LIKE over the names.
void BM_BareLike(benchmark::State &state)
{
    // Names containing the first search word followed later by the second.
    bareSelect(state, QStringLiteral("name LIKE ?"), { QStringLiteral("%张%伟%") });
}

// The free-text search's own condition, run once.
void BM_BareFreeTextLike(benchmark::State &state)
{
    const QString fields[] = { QStringLiteral("name"), QStringLiteral("company"), QStringLiteral("dept"),
        QStringLiteral("nickname"), QStringLiteral("email"), QStringLiteral("mobil"), QStringLiteral("HomeTel"),
        QStringLiteral("OTel"), QStringLiteral("street"), QStringLiteral("ostreet"), QStringLiteral("Province"),
        QStringLiteral("Oprovince"), QStringLiteral("city"), QStringLiteral("Ocity") };
    QStringList parts;
    QVariantList binds;
    for (const QString &field : fields) {
        // Each field is quoted and gets its own placeholder: the name field gives "name" LIKE ?.
        parts << u'"' + field + QStringLiteral("\" LIKE ?");
        binds << QStringLiteral("%张%伟%");
    }
    // Fourteen conditions joined by OR, one bound pattern each.
    bareSelect(state, parts.join(QStringLiteral(" OR ")), binds);
}

} // namespace

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinyinSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTextSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFreeTextLike)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Set before the QApplication exists so the window needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
