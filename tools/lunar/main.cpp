// Computes the lunar calendar's tables from new moons and solar terms, checks the
// inherited tables against them and writes the program's table source and a report
// of every correction.
//
//   lunar_tables INHERITED TABLE_SOURCE REPORT [--check]
//
// With --check nothing is written; the exit code tells whether TABLE_SOURCE and
// REPORT are what the computation gives.

#include "calendar/lunardecoder.h"
#include "calendar/lunartables.h"
#include "correctionreport.h"
#include "ephemeris.h"
#include "lunarmonths.h"
#include "lunartablefile.h"
#include "reconcile.h"
#include "tableencoder.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Beyond the errors of the series, Delta T and time zones, a computed instant this
// near midnight cannot overrule a day of the inherited tables.
constexpr double UndecidableMinutes = 3.0;
// Later years have only the computation; Delta T grows uncertain, so their days this
// near midnight are listed for review.
constexpr double NearMidnightMinutes = 10.0;

bool sameAsFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == content;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

LunarTableSet generateTables(const std::vector<LunarMonth> &months, const std::vector<TermDay> &terms)
{
    LunarTableSet tables;
    tables.firstYear = LunarTables::FirstYear;
    for (int year = LunarTables::FirstYear; year <= LunarTables::LastYear; ++year) {
        tables.info.push_back(encodeLunarInfo(months, year));
        tables.terms.push_back(encodeTermDays(terms, year));
    }
    return tables;
}

int run(const QString &inheritedPath, const QString &sourcePath, const QString &reportPath, bool check)
{
    const LunarTableSet inheritedTables = readTableText(inheritedPath);
    const LunarDecoder inherited(inheritedTables.firstYear, inheritedTables.info, inheritedTables.terms);

    const std::vector<CstInstant> moons = newMoons(LunarTables::FirstYear - 1, LunarTables::LastYear + 2);
    const std::vector<SolarTermEvent> terms
        = solarTerms(LunarTables::FirstYear - 1, LunarTables::LastYear + 1);
    const Reconciled reconciled = reconcile(moons, terms, inherited, UndecidableMinutes);
    const std::vector<LunarMonth> months = numberMonths(reconciled.monthStarts, reconciled.terms);

    const LunarTableSet tables = generateTables(months, reconciled.terms);
    const LunarDecoder generated(tables.firstYear, tables.info, tables.terms);
    verifyDecoding(generated, months, reconciled.terms);

    const QByteArray source = tableSource(tables);
    const QByteArray report = correctionReport(
        { reconciled, inherited, generated, moons, terms, UndecidableMinutes, NearMidnightMinutes });
    if (check) {
        const bool same = sameAsFile(sourcePath, source) && sameAsFile(reportPath, report);
        std::fputs(same ? "tables reproduced\n" : "tables differ from the computation\n", stderr);
        return same ? 0 : 1;
    }
    writeFile(sourcePath, source);
    writeFile(reportPath, report);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc == 5 && QByteArray(argv[4]) == "--check";
    if (argc != 4 && !check) {
        std::fputs("usage: lunar_tables INHERITED TABLE_SOURCE REPORT [--check]\n", stderr);
        return 2;
    }
    try {
        return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
            QString::fromLocal8Bit(argv[3]), check);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lunar_tables: %s\n", e.what());
        return 1;
    }
}
