// A year's time list of the large data file: selecting the year's entries and totalling them
// as the main window's summary does, against plain loops that sum the entries' hours.
#include "BenchDocument.h"
#include "YearList.h"
#include "model/OvertimeEngine.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int64_t kYear = 2023;

HVNTimeDateMatchListPtr yearList()
{
    return yearList(*benchDocument(), kYear);
}

// The floor: one pass over every entry of the document's table, summing their hours.
double sumHoursOfAllEntries(const BlockTable& table)
{
    double sum = 0;
    table.blocks.ForEach([&sum](const int64_t&, const HVNBlockPtr& block) {
        sum += static_cast<const HVNTimeCard&>(*block).totalHours();
    });
    return sum;
}

// What the main window does for its year view: the year's list, then the summary engine.
int64_t yearSummary()
{
    const HVNTimeDateMatchListPtr list = yearList();
    OvertimeEngine engine;
    engine.initWithList(*list);
    benchmark::DoNotOptimize(engine.totalHours());
    benchmark::DoNotOptimize(engine.totalPay());
    return list->Count();
}

void BM_SumHoursOfAllEntries(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    const BlockTablePtr table = benchDocument()->TableOf(QStringLiteral("TIME"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sumHoursOfAllEntries(*table));
    }
    state.counters["entries"] = double(table->blocks.Count());
}
BENCHMARK(BM_SumHoursOfAllEntries)->Unit(benchmark::kMicrosecond);

// For comparison: summing the hours of the year's entries alone, already picked out.
void BM_SumHoursOfTheYearsEntries(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    const HVNTimeDateMatchListPtr list = yearList();
    std::vector<HVNTimeCardPtr> entries;
    for (int64_t i = 0; i < list->Count(); ++i) {
        entries.push_back(list->Item(i));
    }
    for (auto _ : state) {
        double sum = 0;
        for (const HVNTimeCardPtr& entry : entries) {
            sum += entry->totalHours();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_SumHoursOfTheYearsEntries)->Unit(benchmark::kMicrosecond);

// The year's list of all jobs, filled by the document and totalled by the list itself.
void BM_YearListTotals(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    int64_t count = 0;
    for (auto _ : state) {
        const HVNTimeDateMatchListPtr list = yearList();
        benchmark::DoNotOptimize(list->TotalHours());
        benchmark::DoNotOptimize(list->TotalPay());
        count = list->Count();
    }
    state.counters["entries"] = double(count);
}
BENCHMARK(BM_YearListTotals)->Unit(benchmark::kMicrosecond);

// The year's summary; argument 1 makes every job count overtime per week, so that every entry
// gets its week of the year.
void BM_YearListSummary(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    const bool weekly = state.range(0) == 1;
    const HVNJobListPtr jobs = benchDocument()->GetJobList();
    for (const HVNJobPtr& job : jobs->Item) {
        job->CalculateOvertime = weekly;
    }
    int64_t count = 0;
    for (auto _ : state) {
        count = yearSummary();
    }
    for (const HVNJobPtr& job : jobs->Item) {
        job->DoRollback();
    }
    state.counters["entries"] = double(count);
}
BENCHMARK(BM_YearListSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The target as one figure: each iteration times the plain loop over all entries and then the
// year's summary, so that both meet the same load of the machine; the time reported is the
// summary's, and "times_plain_loop" is the summaries' time over the loops' time.
void BM_YearSummaryAgainstPlainLoop(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const BlockTablePtr table = benchDocument()->TableOf(QStringLiteral("TIME"));
    std::chrono::duration<double> loops{0}, summaries{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(sumHoursOfAllEntries(*table));
        const auto between = Clock::now();
        yearSummary();
        const auto end = Clock::now();
        loops += between - start;
        summaries += end - between;
        state.SetIterationTime(std::chrono::duration<double>(end - between).count());
    }
    state.counters["times_plain_loop"] = summaries / loops;
}
BENCHMARK(BM_YearSummaryAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
