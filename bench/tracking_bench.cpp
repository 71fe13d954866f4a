#include "attributes/vennor.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "session/draw_grid.h"
#include "support/condition_samples.h"
#include "tracking/tracking.h"

#include "real_history.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using BenchHistory::realGrid;

// A 25-row scheme as the backtest bench makes them: one row of every kind
// (even seeds) or only rows made again for every draw (odd ones: 已出号码
// and the digit-set kinds), most of them 排除 and marked 容错.
ConditionList schemeOf(unsigned seed)
{
    std::vector<ConditionKind> history;
    for (const ConditionKindFacts &facts : kConditionKinds)
        if (facts.carriesCategory())
            history.push_back(facts.kind);
    ConditionSamples::Rng rng(seed);
    ConditionList rows;
    for (int i = 0; i < 25; ++i) {
        const ConditionKind kind =
            seed % 2 ? history[size_t(i) % history.size()] : kConditionKinds[size_t(i)].kind;
        ConditionRow r = ConditionSamples::sampleRow(kind, rng);
        r.use = QStringLiteral("1");
        r.tolerant = QStringLiteral("1");
        r.keep = QStringLiteral("0");
        // The grid shows the draw numbers and Vennor1 … Vennor6 only, and a
        // scheme's rows name one category, as the builders hold a list to.
        const qsizetype percent = r.content.lastIndexOf(u'%');
        if (percent >= 0)
            r.content = r.content.left(percent + 1) + QString::number(seed % 7);
        // Rows that read the draws follow them, as the builders write them:
        // made again for every draw, and renewed for the next one.
        if (kindFacts(kind).carriesCategory())
            r.basis = {QStringLiteral("福彩3D"), QStringLiteral("2004001"), true};
        rows.append(r);
    }
    return rows;
}

// What a renewal after a new draw does for ten tracked 25-row schemes over
// the real history: each file read, backtested over its last 100 draws
// (the 30-draw figures from the same run, its following rows made again on
// every eve) and filtered for the next draw with them renewed.
// Meant to stay well under a second.
void BM_TrackTenSchemes(benchmark::State &state)
{
    QTemporaryDir folder;
    QList<Tracking::TrackedScheme> schemes;
    for (unsigned i = 0; i < 10; ++i) {
        const QString path = folder.filePath(QStringLiteral("scheme%1.ag").arg(i));
        if (const Status written = writeConditionFile(path, schemeOf(25 + i)); !written) {
            state.SkipWithError(qPrintable(written.error()));
            return;
        }
        schemes.append({QStringLiteral("方案%1").arg(i), path, {true, 0, 6}});
    }
    Tracking::Options options;
    options.lottery = QStringLiteral("福彩3D");
    const QList<Tracking::SchemeFigures> first = Tracking::figuresOfAll(schemes, realGrid(), options);
    for (const Tracking::SchemeFigures &f : first) {
        if (!f.ok() || f.report.summary.tested != Tracking::kLongDraws) {
            state.SkipWithError(f.ok() ? "too few draws" : qPrintable(f.error));
            return;
        }
    }
    for (auto _ : state) {
        const QList<Tracking::SchemeFigures> figures = Tracking::figuresOfAll(schemes, realGrid(), options);
        benchmark::DoNotOptimize(figures.last().nextBets);
    }
    double kept = 0;
    for (const Tracking::SchemeFigures &f : first)
        kept += f.report.summary.kept;
    state.counters["mean_kept"] = kept / double(first.size());
}
BENCHMARK(BM_TrackTenSchemes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
