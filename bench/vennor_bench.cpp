#include "attributes/vennor.h"
#include "session/draw_grid.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A history of count draws ("issue number", oldest first).
QStringList history(int digits, int count = 10000)
{
    std::mt19937 rng(1);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString number;
        for (int c = 0; c < digits; ++c)
            number += QChar(u'0' + int(rng() % 10));
        lines.append(QString::number(2000001 + i) + u' ' + number);
    }
    return lines;
}

QStringList numbersOf(const QStringList &lines)
{
    QStringList out;
    // "2000001 123" gives "123". A line without a space is kept whole, because indexOf then
    // returns -1 and the cut starts at 0.
    for (const QString &l : lines)
        out.append(l.mid(l.indexOf(u' ') + 1));
    return out;
}

void BM_BuildVennor(benchmark::State &state)
{
    const int digits = int(state.range(0));
    const QStringList numbers = numbersOf(history(digits));
    const QStringList seeds = Vennor::defaultSeeds();
    for (auto _ : state) {
        VennorResult r;
        benchmark::DoNotOptimize(Build_Vennor(seeds, numbers, digits, kVennorGroups, r));
        benchmark::DoNotOptimize(r.shownDigits.data());
    }
}
BENCHMARK(BM_BuildVennor)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// The whole rebuild of the main grid: parsing the lines, the analysis and
// writing every cell.
void BM_ShowDraws(benchmark::State &state)
{
    const int digits = int(state.range(0));
    const QStringList lines = history(digits);
    const QStringList seeds = Vennor::defaultSeeds();
    // Grid and result are reused, so from the second iteration on an already filled grid is
    // rebuilt.
    GridData grid;
    VennorResult vennor;
    for (auto _ : state) {
        buildDrawGrid(grid, lines, digits, seeds, vennor);
        benchmark::DoNotOptimize(grid.cell(DrawGrid::newestDrawRow(grid), 35).size());
    }
}
BENCHMARK(BM_ShowDraws)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// The same for a three-digit history of range(0) draws: what a rebuild on
// the GUI thread would hold it for, and so where Session's worker takes over
// (Session::kWorkerRebuildDraws).
void BM_ShowDrawsOfLength(benchmark::State &state)
{
    const QStringList lines = history(3, int(state.range(0)));
    const QStringList seeds = Vennor::defaultSeeds();
    GridData grid;
    VennorResult vennor;
    for (auto _ : state) {
        buildDrawGrid(grid, lines, 3, seeds, vennor);
        benchmark::DoNotOptimize(grid.cell(DrawGrid::newestDrawRow(grid), 35).size());
    }
}
BENCHMARK(BM_ShowDrawsOfLength)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
