#include "charts/missing_stats.h"
#include "charts/stat_items.h"
#include "common/text_file.h"

#include <benchmark/benchmark.h>

namespace {

// The real 福彩3D history shipped with the program.
QStringList fc3dHistory()
{
    Result<QStringList> lines = TextFile::readLines(QStringLiteral(NUMYRA_SOURCE_DIR "/data/draws/fc3d.txt"));
    // Timings of an empty history would look fine and mean nothing.
    if (!lines)
        qFatal("%s", qPrintable(lines.error()));
    lines->removeAll(QString());
    return *lines;
}

QList<int> offeredTypes()
{
    QList<int> types;
    for (int type = 1; type <= StatItems::kItemCount; ++type)
        if (type != 30)
            types.append(type);
    return types;
}

// A query of all 60 offered items over the whole history, nothing cached:
// what a user waits for after ticking every box and pressing 查询.
void BM_QueryAllItems(benchmark::State &state)
{
    const QStringList draws = fc3dHistory();
    const QList<int> types = offeredTypes();
    MissingStats::Statistics stats;
    for (auto _ : state) {
        stats.Load_Range(draws);
        benchmark::DoNotOptimize(stats.query(types));
    }
    state.counters["draws"] = double(draws.size());
}
BENCHMARK(BM_QueryAllItems)->Unit(benchmark::kMillisecond);

// The first query of a run: every item's table of values is built (from
// the item functions over 000 … 999) before the counting above.
void BM_QueryAllItemsCold(benchmark::State &state)
{
    const QStringList draws = fc3dHistory();
    const QList<int> types = offeredTypes();
    MissingStats::Statistics stats;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MissingStats::buildValueTablesAnew());
        stats.Load_Range(draws);
        benchmark::DoNotOptimize(stats.query(types));
    }
    state.counters["draws"] = double(draws.size());
}
BENCHMARK(BM_QueryAllItemsCold)->Unit(benchmark::kMillisecond);

} // namespace
