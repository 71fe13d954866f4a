// The chart window's costs: building each chart 1 … 41 over 2,000 draws
// (goal: at most 20 ms a build), 全部期数 over a history of 100,000 draws
// (goal: under 1 s from the choice to the painted chart), and painting one
// full frame of a maximised chart with its trend lines (goal: at most 4 ms
// a frame), standing still and while scrolling.
#include "charts/chart_catalogue.h"
#include "charts/ui/chart_painter.h"
#include "common/ui/fonts.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "support/synthetic_draws.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDraws = 2000;
constexpr int kLongHistory = 100000;

// Five digits: the slant charts use all five, the others the first three.
QStringList makeDrawList(int count)
{
    return syntheticDraws(count, 5, 12345);
}

const QStringList &drawList()
{
    static const QStringList list = makeDrawList(kDraws);
    return list;
}

void BM_BuildChart(benchmark::State &state)
{
    const int chart = int(state.range(0));
    for (auto _ : state) {
        std::optional<GridData> grid = Charts::buildChartGrid(chart, drawList(), {0, kDraws - 1});
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_BuildChart)
    ->ArgName("chart")
    ->DenseRange(1, 28)
    ->DenseRange(30, 36)
    ->DenseRange(38, 41)
    ->Unit(benchmark::kMillisecond);

// The ball pictures of the built program folder (beside this program's
// build folder), so that painting draws real pictures.
const Get_Bmp_Inf &pictures()
{
    static const Get_Bmp_Inf set = [] {
        Get_Bmp_Inf s;
        s.load(QCoreApplication::applicationDirPath() + QStringLiteral("/../Numyra/Qiu/"));
        return s;
    }();
    return set;
}

struct PaintedChart
{
    std::unique_ptr<StringGrid> grid;
    std::unique_ptr<ChartPainter> painter;
};

// Chart k over the draws on a grid of a maximised window's size (1900 x 900
// pixels of cells), the way the chart window shows it.
PaintedChart paintedChart(int chart, const QStringList &draws = drawList())
{
    PaintedChart pc;
    pc.grid = std::make_unique<StringGrid>();
    pc.painter = std::make_unique<ChartPainter>(pictures());
    const int count = int(draws.size());
    GridData data = *Charts::buildChartGrid(chart, draws, {0, count - 1});
    const Charts::CatalogueEntry &entry = *Charts::entryOf(chart);
    const Charts::ChartFamily &family = *entry.family;
    pc.painter->setChart(&entry, data);
    pc.painter->fitColumns(data);
    pc.painter->setLines(family.lines(entry, data));
    pc.painter->attach(*pc.grid);
    pc.grid->setDefaultRowHeight(Charts::kDefaultRowHeight);
    const Charts::RowRange statistics = family.statisticsRows(entry, data);
    pc.grid->setData(std::move(data));
    for (int r = statistics.first; r <= statistics.last; ++r)
        pc.grid->setRowHeight(r, pc.painter->statisticsRowHeight());
    pc.grid->setFixedCols(family.fixedCols());
    pc.grid->setFixedRows(family.fixedRows());
    pc.grid->setFrameShape(QFrame::NoFrame);
    pc.grid->resize(1900, 900);
    pc.grid->setAttribute(Qt::WA_DontShowOnScreen);
    pc.grid->show();
    QCoreApplication::processEvents();
    pc.grid->scrollToRow(pc.grid->rowCount() - 1);
    return pc;
}

// 全部期数 of a long history: building the chart, the painter's counts,
// the grid and the first frame.
void BM_AllDrawsChart(benchmark::State &state)
{
    static const QStringList draws = makeDrawList(kLongHistory);
    for (auto _ : state) {
        PaintedChart pc = paintedChart(int(state.range(0)), draws);
        QImage img(pc.grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        pc.grid->viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_AllDrawsChart)->ArgName("chart")->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintChartFrame(benchmark::State &state)
{
    PaintedChart pc = paintedChart(int(state.range(0)));
    QImage img(pc.grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pc.grid->viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PaintChartFrame)
    ->ArgName("chart")
    ->DenseRange(1, 28)
    ->DenseRange(30, 36)
    ->DenseRange(38, 41)
    ->Unit(benchmark::kMillisecond);

// Scrolling with the thumb: every frame moves the view 7 rows and repaints.
void BM_ScrollChartFrame(benchmark::State &state)
{
    PaintedChart pc = paintedChart(1);
    QImage img(pc.grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 2;
    for (auto _ : state) {
        top = top + 7 >= kDraws ? 2 : top + 7;
        pc.grid->setTopRow(top);
        pc.grid->viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_ScrollChartFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
