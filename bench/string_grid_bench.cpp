// Painting cost of StringGrid on a 10,000 x 80 grid of text: renders the
// viewport into a QImage at several scroll positions. The cost must depend
// on the visible cells only, not on the grid size. And one frame of the
// main window's draw grid, maximised, painted by its own cell painter
// (goal: at most 4 ms).
#include "attributes/vennor.h"
#include "common/ui/fonts.h"
#include "common/ui/string_grid.h"
#include "session/draw_grid.h"
#include "shell/ui/draw_grid_painter.h"
#include "support/synthetic_draws.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 80;

// The grid the benchmarks share, made on first use. main destroys it before
// the QApplication: a widget left for the static destructors would outlive
// the application and crash the exit.
std::unique_ptr<StringGrid> theSharedGrid;

StringGrid &sharedGrid()
{
    if (!theSharedGrid) {
        theSharedGrid = [] {
            GridData data(kRows, kCols);
            data.setDefaultColWidth(40);
            for (int r = 0; r < kRows; ++r) {
                data.setCell(r, 0, QString::number(r + 1));
                for (int c = 1; c < kCols; ++c)
                    data.setCell(r, c, QString::number((r * 7 + c * 13) % 1000).rightJustified(3, u'0'));
            }
            auto g = std::make_unique<StringGrid>();
            g->setFixedRows(1);
            g->setFixedCols(1);
            g->setData(std::move(data));
            g->setFrameShape(QFrame::NoFrame);
            g->resize(1600, 1000); // about 40 rows x 40 columns visible
            g->setAttribute(Qt::WA_DontShowOnScreen);
            g->show();
            QCoreApplication::processEvents();
            return g;
        }();
    }
    return *theSharedGrid;
}

int visibleCells(StringGrid &g)
{
    return (g.visibleRowCount() + g.fixedRows()) * (g.visibleColCount() + g.fixedCols());
}

// Args: top row, left column, 1 = with an owner-draw callback over the
// default drawing.
void BM_PaintViewport(benchmark::State &state)
{
    StringGrid &g = sharedGrid();
    const auto mark = [](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        if ((row + col) % 10 == 0)
            p.fillRect(rect.adjusted(2, 2, -2, -2), QColor(255, 220, 220));
    };
    g.setDrawCell(state.range(2) ? StringGrid::DrawCellFn(mark) : StringGrid::DrawCellFn());
    g.setTopRow(int(state.range(0)));
    g.setLeftCol(int(state.range(1)));
    QImage img(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    const int cells = visibleCells(g);
    state.counters["cells"] = cells;
    state.SetItemsProcessed(state.iterations() * cells);
    g.setDrawCell({});
}
BENCHMARK(BM_PaintViewport)
    ->ArgNames({"top", "left", "ownerDraw"})
    ->Args({1, 1, 0})
    ->Args({5000, 1, 0})
    ->Args({9999, 40, 0})
    ->Args({5000, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// The grid's own cost: the same grid without texts (backgrounds, lines,
// cell loop). The difference to BM_PaintViewport is Qt's text drawing.
void BM_PaintViewportNoText(benchmark::State &state)
{
    StringGrid &g = sharedGrid();
    GridData texts = g.data();
    g.data().clearCells();
    g.dataChanged();
    g.setTopRow(5000);
    QImage img(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * visibleCells(g));
    g.setData(std::move(texts));
}
BENCHMARK(BM_PaintViewportNoText)->Unit(benchmark::kMicrosecond);

// Thumb tracking: every iteration moves the view 37 rows down and repaints.
void BM_ScrollAndPaint(benchmark::State &state)
{
    StringGrid &g = sharedGrid();
    QImage img(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = top + 37 >= kRows ? 1 : top + 37;
        g.setTopRow(top);
        g.viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * visibleCells(g));
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMicrosecond);

// The main window's draw grid of 3,000 five-digit draws with its Vennor
// groups (36 columns), in a maximised window's grid area, scrolled to the
// newest draws as the start leaves it; painted as the window paints it.
void BM_PaintDrawGridFrame(benchmark::State &state)
{
    const QStringList draws = syntheticDraws(3000, 5, 2024);
    GridData data;
    VennorResult vennor;
    buildDrawGrid(data, draws, 5, Vennor::defaultSeeds(), vennor);

    StringGrid grid;
    DrawGridPainter painter;
    painter.attach(grid);
    grid.setData(std::move(data));
    grid.setFixedRows(DrawGrid::kHeaderRows);
    grid.setFixedCols(1 + DrawGrid::kGroupWidth);
    grid.setFrameShape(QFrame::NoFrame);
    grid.resize(1900, 900);
    grid.setAttribute(Qt::WA_DontShowOnScreen);
    grid.show();
    QCoreApplication::processEvents();
    grid.scrollToRow(DrawGrid::lastRow(grid.data()));
    QImage img(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.viewport()->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * visibleCells(grid));
}
BENCHMARK(BM_PaintDrawGridFrame)->Unit(benchmark::kMicrosecond);

// Geometry queries on a grid with rows of their own height (prefix array).
void BM_CellAtWithRowHeights(benchmark::State &state)
{
    StringGrid &g = sharedGrid();
    for (int r = 100; r < kRows; r += 500)
        g.setRowHeight(r, 40);
    g.setTopRow(5000);
    int y = 0;
    for (auto _ : state) {
        y = (y + 13) % g.viewport()->height();
        benchmark::DoNotOptimize(g.cellAt(QPoint(300, y)));
    }
    g.resetRowHeights();
}
BENCHMARK(BM_CellAtWithRowHeights);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSharedGrid.reset();
    return 0;
}
