#include "charts/chart_family.h"

#include <algorithm>

namespace Charts {

Draw_Data ChartFamily::lines(const CatalogueEntry &chart, const GridData &) const
{
    return lineGroupsOf(chart);
}

MissingCounts ChartFamily::missingCounts(const CatalogueEntry &chart, const GridData &grid) const
{
    const RowRange draws = drawRows(chart, grid);
    return MissingCounts(grid, draws.first, draws.last);
}

Draw_Data lineGroupsOf(const CatalogueEntry &chart)
{
    Draw_Data data;
    data.groups = parseRanges(QString::fromUtf16(chart.lineGroups));
    data.multiGroup = data.groups.size() > 1;
    if (data.groups.size() == 1)
        data.firstCol = data.groups.front().first;
    return data;
}

std::optional<ColumnRange> pickInGroup(const CatalogueEntry &chart, GridData &grid, int row, int col,
                                       const QString &pick)
{
    for (const ColumnRange &range : parseRanges(QString::fromUtf16(chart.pickGroups))) {
        if (!range.contains(col))
            continue;
        for (int c = range.first; c <= range.last; ++c)
            grid.setCell(row, c, QString());
        grid.setCell(row, col, pick);
        return range;
    }
    return std::nullopt;
}

void fitFigures(GridData &grid, int firstCol, const RowRange &statistics, const MissingCounts &missing,
                const std::function<bool(int col)> &showsCounts, const TextWidths &widths)
{
    for (int c = firstCol; c < grid.colCount(); ++c) {
        int needed = 0;
        for (int r = statistics.first; r <= statistics.last; ++r)
            needed = std::max(needed, widths.statistic(grid.cell(r, c)) + 2);
        // The grey counts stand between the grid lines of every row: a
        // pixel of air beside them would touch the lines at some scales.
        if (const std::optional<int> largest = missing.largest(c); largest && showsCounts(c))
            needed = std::max(needed, widths.missing(QString::number(*largest)) + 4);
        if (needed > grid.colWidth(c))
            grid.setColWidth(c, needed);
    }
}

} // namespace Charts
