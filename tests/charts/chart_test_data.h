#pragma once

#include "charts/chart_grid.h"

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
