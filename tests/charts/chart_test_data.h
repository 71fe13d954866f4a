#pragma once

#include "charts/chart_catalogue.h"

#include <gtest/gtest.h>

#include <QStringList>

// Small draw lists and the grids built from them, for the chart tests.
namespace ChartTestData {

// Draw lines "issue number" for the numbers given, issues 1001, 1002, …
inline QStringList drawsOf(const QStringList &numbers)
{
    QStringList out;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        out.append(QString::number(1001 + i) + u' ' + numbers.at(i));
    return out;
}

// The chart over all those draws (an empty grid, and a failure, when it
// cannot be built).
inline GridData build(int chart, const QStringList &numbers)
{
    const QStringList draws = drawsOf(numbers);
    const std::optional<GridData> grid = Charts::buildChartGrid(chart, draws, {0, int(draws.size()) - 1});
    EXPECT_TRUE(grid.has_value()) << "chart " << chart;
    return grid.value_or(GridData());
}

// A click on the prediction row of chart at col, as its family takes it:
// the columns whose picks changed.
inline std::optional<Charts::ColumnRange> clickPrediction(GridData &grid, int chart, int col)
{
    const Charts::CatalogueEntry &e = *Charts::entryOf(chart);
    return e.family->click(e, grid, e.family->predictionRow(e, grid), col).changed;
}

// Whether the hand shows over (row, col) of chart.
inline bool isPickCell(const GridData &grid, int chart, int row, int col)
{
    const Charts::CatalogueEntry &e = *Charts::entryOf(chart);
    return e.family->isPickCell(e, grid, row, col);
}

// The missing count of a cell of chart's draw rows, as painted.
inline std::optional<int> missingCountOf(const GridData &grid, int chart, int row, int col)
{
    const Charts::CatalogueEntry &e = *Charts::entryOf(chart);
    return e.family->missingCounts(e, grid).at(row, col);
}

// The non-empty cells of columns first … last of a row, as "col=text".
inline QStringList filledCells(const GridData &g, int row, int first, int last)
{
    QStringList out;
    for (int c = first; c <= last; ++c)
        if (!g.cell(row, c).isEmpty())
            out.append(QString::number(c) + u'=' + g.cell(row, c));
    return out;
}

} // namespace ChartTestData
