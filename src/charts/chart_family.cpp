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

void fitFigures(GridData &grid, int firstCol, const RowRange &statistics, const TextWidths &widths)
{
    for (int c = firstCol; c < grid.colCount(); ++c) {
        int widest = 0;
        for (int r = statistics.first; r <= statistics.last; ++r)
            widest = std::max(widest, widths.statistic(grid.cell(r, c)));
        // A pixel of air on either side.
        if (widest + 2 > grid.colWidth(c))
            grid.setColWidth(c, widest + 2);
    }
}

} // namespace Charts
