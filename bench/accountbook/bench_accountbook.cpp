/*
 * Measures the account book against a generated journal: opening the window, grouping one year of
 * expenses by subject or by month through Grouping, and the same grouping as hand-written SQL so
 * the two can be compared. A shared Book fills a temporary user database once, on first use, and
 * every benchmark reads that same data. The benchmarks run under an offscreen QApplication so the
 * window needs no display.
 */
#include "accountbook/grouping.h"
#include "accountbook/tiobookfrm.h"
#include "language/language.h"
#include "shell/session.h"
#include "storage/dates.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <memory>

namespace {

// Rows spread over 3653 days, about 27 per day.
constexpr int RowCount = 100000;
const QDate FirstDay(2016, 1, 1);
const ListRange Year2020{QDate(2020, 1, 1), QDate(2020, 12, 31)};

const std::array<const char16_t *, 10> Subjects{u"餐饮", u"交通", u"房租", u"水电", u"通讯",
                                                u"服装", u"医疗", u"教育", u"娱乐", u"其他"};

// A user's journal of 100,000 rows spread over ten years, one in ten an income.
struct Book
{
    // Removed with its files when the shared Book is destroyed at exit.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    Book()
    {
        // The language is loaded and the application folder set before the Tdm is built on that
        // folder.
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(QStringLiteral("中文(中国)"));
        Language::load(CurLanguage());
        // The user database file lives in the dat subfolder, so it must exist first.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        setAppDir(dir.path() + u'/');
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        data->Prof->Open();
        data->FixSave->Open();
        TGnTbl &prof = *data->Prof;
        for (int i = 0; i < RowCount; ++i) {
            // Since the subject also cycles on i % 10, every income row gets the first subject;
            // expense groups by subject see only the other nine.
            const bool income = i % 10 == 0;
            prof.append();
            prof.setValue(u"RawIn", income ? QStringLiteral("收入") : QStringLiteral("支出"));
            // Integer division spreads rows evenly: i = 50000 gives 50000 * 3653 / 100000 = 1826
            // days after FirstDay, i = 99999 gives 3652, the last day. The product stays below the
            // int limit.
            prof.setValue(u"profdate", FirstDay.addDays(i * 3653 / RowCount));
            prof.setValue(u"sub", QString::fromUtf16(Subjects.at(std::size_t(i % 10))));
            // % binds before +, so amounts run from 100000 to 999999: i = 30000 gives 1110000 %
            // 900000 = 210000, plus 100000 = 310000. Income amounts go to cnum, expenses to dnum.
            prof.setValue(income ? u"cnum" : u"dnum", QVariant::fromValue(Money::fromRaw(100000 + i * 37 % 900000)));
            // Two rows in three use the first account.
            prof.setValue(u"resub", i % 3 ? QStringLiteral("现金") : QStringLiteral("工商银行卡"));
            prof.setValue(u"profcs", QStringLiteral("备注%1").arg(i % 50));
            prof.post();
        }
    }
};

// Built on first call, outside any timed loop, and shared by all benchmarks.
Book &book()
{
    static Book shared;
    return shared;
}

void BM_OpenWindow(benchmark::State &state)
{
    Book &b = book();
    for (auto _ : state) {
        // Built and destroyed each iteration, so teardown is timed too.
        TIoBookFrm window(*b.data, nullptr);
        benchmark::DoNotOptimize(window.range());
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_GroupYear(benchmark::State &state)
{
    Book &b = book();
    // The argument registered below is turned back into the grouping field.
    const auto field = Grouping::Field(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Grouping::rows(*b.data, Journal::Kind::Expense, Year2020, field));
}
BENCHMARK(BM_GroupYear)
    ->Arg(int(Grouping::Field::Subject))
    ->Arg(int(Grouping::Field::Month))
    ->Unit(benchmark::kMillisecond);

// The same grouping as plain sqlite3 calls, reading the columns as they are.
void BM_BareGroupYear(benchmark::State &state)
{
    Book &b = book();
    // Dates are compared as text. The month query takes characters 6 and 7 of the stored date text
    // as an integer month.
    const char *sql = state.range(0) == int(Grouping::Field::Subject)
                          ? "select sub, count(*), sum(dnum) from Prof where RawIn = ?1 and profdate >= ?2 "
                            "and profdate <= ?3 group by sub order by sub"
                          : "select cast(substr(profdate, 6, 2) as integer) as m, count(*), sum(dnum) from Prof "
                            "where RawIn = ?1 and profdate >= ?2 and profdate <= ?3 group by m order by m";
    // The bytes are bound with SQLITE_STATIC, which does not copy them, so they must outlive every
    // statement; they live for the whole function.
    const QByteArray kind = QStringLiteral("支出").toUtf8();
    const QByteArray first = Dates::toText(Year2020.first).toUtf8();
    const QByteArray last = Dates::toText(Year2020.last).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        // The statement is prepared anew each iteration, so preparing is part of the measure.
        sqlite3_prepare_v2(b.data->handle(), sql, -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, first.constData(), int(first.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, last.constData(), int(last.size()), SQLITE_STATIC);
        qint64 total = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            total += sqlite3_column_int64(statement, 2);
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_BareGroupYear)
    ->Arg(int(Grouping::Field::Subject))
    ->Arg(int(Grouping::Field::Month))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication exists so Qt picks the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
