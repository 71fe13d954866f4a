#pragma once

#include "attributes/vennor.h"
#include "common/grid_data.h"

#include <QStringList>
#include <optional>

// What the main draw grid shows, without any widget.
//
// Columns: 0 the issue, then seven groups of five columns — group 0 the
// winning number, groups 1 … 6 the Vennor groups — one column per digit
// position. Rows: three caption rows, one row per draw (draw i in row
// 3 + i), the forecast row, and two caption rows at the bottom.
//
// Merged captions are stored in every cell they cover, so that any cell
// knows the caption it belongs to and a plain reader sees it everywhere;
// captionSpan() tells a painter which cells one caption spans, so that it
// can centre the caption once over all of them.
namespace DrawGrid {

inline constexpr int kGroupWidth = 5;
inline constexpr int kColumnCount = (kVennorGroups + 1) * kGroupWidth + 1; // 36
inline constexpr int kHeaderRows = 3;
inline constexpr int kFooterRows = 3; // forecast row and two caption rows
inline constexpr int kDefaultColWidth = 20;
inline constexpr int kIssueColWidth = 60;

// Rows the grid has for a number of draws, and the draw count of a grid.
constexpr int rowCountFor(int drawCount)
{
    return drawCount + kHeaderRows + kFooterRows;
}
inline int drawCount(const GridData &grid)
{
    return grid.rowCount() - kHeaderRows - kFooterRows;
}
inline int forecastRow(const GridData &grid)
{
    return grid.rowCount() - kFooterRows;
}
// The newest draw's row, just above the forecast row. Without draws it is
// the last header row.
inline int newestDrawRow(const GridData &grid)
{
    return forecastRow(grid) - 1;
}
// The bottom caption rows: the position names ("百", "十", …), then the
// group captions in the grid's last row.
inline int footerPositionRow(const GridData &grid)
{
    return grid.rowCount() - 2;
}
inline int lastRow(const GridData &grid)
{
    return grid.rowCount() - 1;
}

// Group of a column (0 = winning number, 1 … 6 Vennor), -1 for the issue
// column; position of a column within its group, 1 … 5 (0 for column 0).
constexpr int groupOfColumn(int col)
{
    return col < 1 ? -1 : (col - 1) / kGroupWidth;
}
constexpr int positionInGroup(int col)
{
    return col < 1 ? 0 : (col - 1) % kGroupWidth + 1;
}

// The position a forecast-row click at this column picks, or 0 when the
// column is not one the user may pick in (not a Vennor group, or a
// position the lottery does not have).
int pickPosition(int col, int digitCount);

struct CaptionSpan
{
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
};

// The block of cells sharing the caption of cell (row, col) in a grid of
// rowCount rows, or nothing when the cell holds no merged caption.
std::optional<CaptionSpan> captionSpan(int rowCount, int row, int col);

// The user picked digit v in the forecast row at column col: the what-if
// result goes into every Vennor group at that position and the implied
// next winning digit into the winning-number group. Returns false and
// changes nothing when the grid has no draws or col is not pickable.
bool applyForecastPick(GridData &grid, const VennorResult &vennor, int col, int digit);

// Empties, in the forecast row, the position of col in every group.
// Returns false for the issue column.
bool clearForecastPick(GridData &grid, int col);

} // namespace DrawGrid

// First column of group n (0 = winning number, 1 … 6 the Vennor groups).
constexpr int Group_First_Col(int n)
{
    return DrawGrid::kGroupWidth * n + 1;
}

// Rebuilds grid from the draw lines ("issue number", oldest first) of a
// lottery with digitCount digits and the Vennor seeds. Everything the grid
// held before is replaced. vennor is rebuilt when there are draws; without
// draws it keeps its previous contents and the grid shows only captions.
// The caller makes the last row current.
void buildDrawGrid(GridData &grid, const QStringList &drawLines, int digitCount, const QStringList &seeds,
                   VennorResult &vennor, const VennorProgress &progress = {});
