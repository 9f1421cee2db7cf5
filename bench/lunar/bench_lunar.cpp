// Converting every day the lunar tables cover: LunarCode alone, and LunarDayText,
// which adds the solar term and festival look-up and builds a text.
#include "calendar/lunar.h"
#include "calendar/lunartables.h"

#include <benchmark/benchmark.h>

namespace {

const QDate FirstDay(LunarTables::FirstYear, 1, 1);
const QDate LastDay(LunarTables::LastYear, 12, 31);

template <typename Convert> void everyDay(benchmark::State &state, Convert convert)
{
    const qint64 first = FirstDay.toJulianDay();
    const qint64 last = LastDay.toJulianDay();
    for (auto _ : state) {
        for (qint64 day = first; day <= last; ++day)
            benchmark::DoNotOptimize(convert(QDate::fromJulianDay(day)));
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}

void lunarCode(benchmark::State &state)
{
    everyDay(state, [](QDate date) { return LunarCode(date); });
}

void lunarDayText(benchmark::State &state)
{
    everyDay(state, [](QDate date) { return LunarDayText(date); });
}

} // namespace

BENCHMARK(lunarCode)->Unit(benchmark::kMillisecond);
BENCHMARK(lunarDayText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
