#include "filter_scheme.h"
#include "support/condition_samples.h"

#include <benchmark/benchmark.h>

namespace {

using namespace FilterBench;

// A whole run: preparing the rows and testing the 1000 numbers.
void BM_FilterRunEveryKind(benchmark::State &state)
{
    const ConditionList rows = everyKind();
    const QStringList bets = allNumbers();
    const GridData &grid = drawGrid();
    const TotalTolerance total{state.range(0) != 0, 0, 5};
    // A refused list would return early and look very fast. Once SkipWithError has been called,
    // the loop below runs no iteration.
    if (filterNumbers(rows, bets, total, grid).status != FilterOutcome::Status::Done)
        state.SkipWithError("the run refuses the list: it would measure nothing");
    for (auto _ : state) {
        const FilterOutcome out = filterNumbers(rows, bets, total, grid);
        // Using the size keeps the optimiser from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(out.kept.size());
    }
}
BENCHMARK(BM_FilterRunEveryKind)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A long list: 100 rows, four of every kind, as the builders write them,
// all switched on.
ConditionList hundredRows()
{
    // Seeded anew on each call, so the runs with argument 0 and 1 start from the same generator
    // state.
    ConditionSamples::Rng rng(100);
    ConditionList rows;
    for (int i = 0; i < 100; ++i) {
        // The index wraps round after the last kind: with 25 kinds, rows 0, 25, 50 and 75 are of
        // the same kind.
        ConditionRow r = ConditionSamples::sampleRow(kConditionKinds[size_t(i % kKindCount)].kind, rng);
        r.use = QStringLiteral("1");
        rows.append(r);
    }
    return rows;
}

void BM_FilterRunHundredRows(benchmark::State &state)
{
    const ConditionList rows = hundredRows();
    const QStringList bets = allNumbers();
    const GridData &grid = drawGrid();
    const TotalTolerance total{state.range(0) != 0, 0, 50};
    if (filterNumbers(rows, bets, total, grid).status != FilterOutcome::Status::Done)
        state.SkipWithError("the run refuses the list: it would measure nothing");
    for (auto _ : state) {
        const FilterOutcome out = filterNumbers(rows, bets, total, grid);
        benchmark::DoNotOptimize(out.kept.size());
    }
}
BENCHMARK(BM_FilterRunHundredRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The common case of a few rows.
void BM_FilterRunSumAndSpan(benchmark::State &state)
{
    // Neither condition looks at earlier draws, so this run gets by with the empty grid and the
    // default tolerance.
    const ConditionList rows = {row(u"和值", u"1|0|无设置", u"和值~10 11 12 13 14 15 16 17~1~0&"),
                                row(u"跨度", u"1|0|无设置", u"跨度~0 1~1~0&")};
    const QStringList bets = allNumbers();
    for (auto _ : state) {
        const FilterOutcome out = filterNumbers(rows, bets, {}, noDrawsGrid());
        benchmark::DoNotOptimize(out.kept.size());
    }
}
BENCHMARK(BM_FilterRunSumAndSpan)->Unit(benchmark::kMicrosecond);

} // namespace
