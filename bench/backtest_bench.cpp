#include "attributes/vennor.h"
#include "backtest/backtest.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "session/draw_grid.h"
#include "support/condition_samples.h"
#include "support/synthetic_draws.h"

#include "real_history.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using BenchHistory::realGrid;

ConditionList schemeOf(const std::vector<ConditionKind> &kinds)
{
    ConditionSamples::Rng rng(25);
    ConditionList rows;
    int category = -1;
    for (ConditionKind kind : kinds) {
        ConditionRow r = ConditionSamples::sampleRow(kind, rng);
        r.use = QStringLiteral("1");
        r.tolerant = QStringLiteral("1");
        // 排除, as most rows of real schemes are: numbers stay in play.
        r.keep = QStringLiteral("0");
        // The grid shows the draw numbers and Vennor1 … Vennor6 only, and a
        // scheme's rows name one category (the first row's that names one),
        // as the builders hold a list to.
        const qsizetype percent = r.content.lastIndexOf(u'%');
        if (percent >= 0) {
            if (category < 0)
                category = r.content.mid(percent + 1).toInt() % 7;
            r.content = r.content.left(percent + 1) + QString::number(category);
        }
        // Rows that read the draws follow them, as the builders write them,
        // so that they are made again for every draw.
        if (kindFacts(kind).carriesCategory())
            r.basis = {QStringLiteral("福彩3D"), QStringLiteral("2004001"), true};
        rows.append(r);
    }
    return rows;
}

// The kinds of a 25-row scheme: which 0, one row of every kind; which 1,
// only kinds whose rows are made again for every draw (已出号码 and the
// digit-set kinds).
std::vector<ConditionKind> schemeKinds(int which)
{
    std::vector<ConditionKind> history;
    for (const ConditionKindFacts &facts : kConditionKinds)
        if (facts.carriesCategory())
            history.push_back(facts.kind);
    std::vector<ConditionKind> kinds;
    for (int i = 0; i < 25; ++i)
        kinds.push_back(which == 0 ? kConditionKinds[size_t(i)].kind : history[size_t(i) % history.size()]);
    return kinds;
}

// Times the backtest of rows over a history; a first run checks that it
// tests the draws expected (and, with the advice, tolerantRows rows marked
// 容错) and gives the counters.
void timeBacktests(benchmark::State &state, const ConditionList &rows, const GridData &grid,
                   const Backtest::Options &options, qsizetype draws, int tolerantRows)
{
    const Result<Backtest::Report> first = Backtest::runBacktest(rows, grid, options);
    if (!first || first->draws.size() != draws ||
        (options.advice && first->advice->tolerantRows != tolerantRows)) {
        state.SkipWithError(first ? "too few draws or tolerant rows" : qPrintable(first.error()));
        return;
    }
    for (auto _ : state) {
        const Result<Backtest::Report> report = Backtest::runBacktest(rows, grid, options);
        benchmark::DoNotOptimize(report->summary.kept);
    }
    state.counters["kept"] = first->summary.kept;
    state.counters["mean_bets"] = first->summary.meanBets;
}

// 1,000 draws of a 25-row scheme under the total tolerance 0-6; arg 0: one row
// of every kind (five of them made again for every draw), arg 1: 25 rows
// that all are (已出号码 and the digit-set kinds).
void BM_BacktestThousandDraws(benchmark::State &state)
{
    const ConditionList rows = schemeOf(schemeKinds(int(state.range(0))));
    Backtest::Options options;
    options.lastDraws = 1000;
    options.total = {true, 0, 6};
    timeBacktests(state, rows, realGrid(), options, 1000, 0);
}
BENCHMARK(BM_BacktestThousandDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 25-row schemes with 8 rows marked 容错, under
// 总容错 0-2: arg 0 the kinds as above, arg 1 0 the plain backtest, 1 with
// 容错分析 and 条件分析 gathered in the same pass. The advice is meant to
// cost at most 1.5 times the plain run.
void BM_BacktestToleranceAdvice(benchmark::State &state)
{
    ConditionList rows = schemeOf(schemeKinds(int(state.range(0))));
    // The 8 rows that cut most on their own are marked 容错, as a player
    // would mark them, and a row that keeps fewer than half the numbers is
    // turned round, so that the scheme keeps draws and bets to count.
    Backtest::Options probe;
    probe.lastDraws = 50;
    probe.advice = true;
    const Result<Backtest::Report> alone = Backtest::runBacktest(rows, realGrid(), probe);
    if (!alone) {
        state.SkipWithError(qPrintable(alone.error()));
        return;
    }
    QList<Backtest::RowFigures> byCut = alone->advice->rows;
    std::stable_sort(byCut.begin(), byCut.end(),
                     [](const Backtest::RowFigures &a, const Backtest::RowFigures &b) {
                         return a.summary.bets < b.summary.bets;
                     });
    for (ConditionRow &r : rows)
        r.tolerant = QStringLiteral("0");
    for (int i = 0; i < byCut.size(); ++i) {
        ConditionRow &r = rows[byCut.at(i).rowNumber - 1];
        if (i < 8)
            r.tolerant = QStringLiteral("1");
        if (byCut.at(i).summary.meanBets < 500) // every row keeps at least half
            r.keep = r.keep == QStringLiteral("1") ? QStringLiteral("0") : QStringLiteral("1");
    }
    Backtest::Options options;
    options.lastDraws = 1000;
    options.total = {true, 0, 2};
    options.advice = state.range(1) != 0;
    timeBacktests(state, rows, realGrid(), options, 1000, options.advice ? 8 : 0);
}
BENCHMARK(BM_BacktestToleranceAdvice)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The main grid of a synthetic history of `draws` draws.
GridData syntheticGrid(int draws)
{
    GridData g;
    VennorResult vennor;
    buildDrawGrid(g, syntheticDraws(draws, 3, 77), 3, Vennor::defaultSeeds(), vennor);
    return g;
}

// 容错分析 and 条件分析 over arg 0 tested draws of a synthetic history, with
// arg 1 0 the plain backtest, 1 with the advice: 8 rows that do not depend
// on the history, all marked 容错, so 45 ranges, 8 rows alone and the
// summary each have their chance of luck (the window shows them all).
void BM_BacktestAdviceLongHistory(benchmark::State &state)
{
    const int tested = int(state.range(0));
    const GridData grid = syntheticGrid(tested + 10);
    std::vector<ConditionKind> kinds;
    for (const ConditionKindFacts &facts : kConditionKinds)
        if (!facts.carriesCategory() && kinds.size() < 8)
            kinds.push_back(facts.kind);
    const ConditionList rows = schemeOf(kinds);
    Backtest::Options options;
    options.lastDraws = tested;
    options.total = {true, 0, 2};
    options.advice = state.range(1) != 0;
    timeBacktests(state, rows, grid, options, tested, options.advice ? 8 : 0);
}
BENCHMARK(BM_BacktestAdviceLongHistory)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same with the scheme of bench/advice_scheme.ag: 9 rows, 7 marked
// 容错, 复隔中 and 已出号码 made again on every eve; arg 1 as above, arg 2
// 1 for the chances of luck, 0 without them as numyra-cli's --by-tolerance.
void BM_BacktestAdviceScheme(benchmark::State &state)
{
    const int tested = int(state.range(0));
    const GridData grid = syntheticGrid(tested + 10);
    const Result<ConditionFileContents> file =
        readConditionFile(QStringLiteral(NUMYRA_SOURCE_DIR "/bench/advice_scheme.ag"));
    if (!file) {
        state.SkipWithError(qPrintable(file.error()));
        return;
    }
    Backtest::Options options;
    options.lastDraws = tested;
    options.total = {true, 0, 2};
    options.advice = state.range(1) != 0;
    options.chances = state.range(2) != 0;
    timeBacktests(state, file->rows, grid, options, tested, options.advice ? 7 : 0);
}
BENCHMARK(BM_BacktestAdviceScheme)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The chance of luck alone over arg draws with chances of 0-1 (a scheme
// keeping anything from none to all of the numbers), at the mean, where
// the exact count costs most.
void BM_KeepChance(benchmark::State &state)
{
    const int draws = int(state.range(0));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    QList<double> chances;
    double mean = 0;
    for (int i = 0; i < draws; ++i) {
        chances.append(unit(rng));
        mean += chances.back();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Backtest::keepChance(chances, int(mean)));
}
BENCHMARK(BM_KeepChance)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
