#pragma once

#include "charts/chart_catalogue.h"
#include "common/grid_data.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The chart grid (M_Grid) without any widget: the draws of the chosen
// range, the chart's columns and marks, the prediction row and the
// statistics rows.
//
// Rows, with n draws in the range (n + 10 rows in all):
//   0            group titles (painted from the layout, cells empty)
//   1            column captions
//   2 … n + 1    one draw each, oldest first
//   R − 8        the prediction row
//   R − 7        column captions again (painted)
//   R − 6 … R − 2  出现总次数, 当前遗漏值, 历史平均遗漏值, 历史最大遗漏值, 历史最大连出值
//   R − 1        group titles again (painted)
// Columns 0 … 4 are fixed: 期号, 奖号 (three digits), 群号, 和, 跨.
namespace Charts {

inline constexpr int kFixedCols = 5;
inline constexpr int kFixedRows = 2;
inline constexpr int kFirstDrawRow = 2;
inline constexpr int kExtraRows = 10;
inline constexpr int kStatRows = 5;
inline constexpr int kValueColWidth = 20;
inline constexpr int kDefaultRowHeight = 20;
// Jin_Qshu starts at this many draws; a longer history opens on its last
// kDefaultLastDraws draws.
inline constexpr int kDefaultLastDraws = 1000;

inline int predictionRow(const GridData &g)
{
    return g.rowCount() - 8;
}
inline int lastDrawRow(const GridData &g)
{
    return g.rowCount() - 9;
}
inline int captionAgainRow(const GridData &g)
{
    return g.rowCount() - 7;
}
inline int firstStatRow(const GridData &g)
{
    return g.rowCount() - 6;
}
inline int drawRowCount(const GridData &g)
{
    return g.rowCount() - kExtraRows;
}

// --- the draw list and the range ----------------------------------------

// Draw_List from the main draw grid: for every draw row, the issue, one
// blank and the digitCount digits from firstCol on. A row where the
// series has no complete value yet (the first rows of a Vennor level) is
// left out: there is nothing to chart there.
QStringList Draw_List(const GridData &mainGrid, int firstCol, int digitCount);
// A range of Draw_List, Beg … End inclusive (indexes of the range lists).
struct DrawRange
{
    int beg = 0;
    int end = -1;
    int count() const { return end - beg + 1; }
    bool operator==(const DrawRange &) const = default;
};

// The range the window opens with: all draws up to kDefaultLastDraws,
// else the last kDefaultLastDraws.
DrawRange openingRange(int drawCount);
// The last n draws (all when n <= 0 or there are fewer).
DrawRange lastDrawsRange(int drawCount, int n);
// Jin_Qshu's items: "全部期数", "20", … "2000".
const QStringList &lastDrawChoices();
// A range the charts can be built on: Beg strictly before End.
inline bool isValidRange(const DrawRange &r, int drawCount)
{
    return r.beg >= 0 && r.end < drawCount && r.beg < r.end;
}

// Draw_List without a text per draw: the main grid (shared, not copied) and
// the rows of it that make a line. A line's or an issue's text is made when
// it is asked for: the range boxes show a few issues and the charts the
// lines of their range, while a history may hold a million draws.
class DrawSeries
{
  public:
    DrawSeries() = default;
    DrawSeries(const GridData &mainGrid, int firstCol, int digitCount);

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Line i of Draw_List: the issue, one blank and the digits.
    QString line(int i) const;
    // The line's issue: its text before the first blank.
    QString issue(int i) const;
    // The lines beg … end (inclusive); none where the range leaves the list.
    QStringList lines(const DrawRange &range) const;
    // The length of the longest issue, found without making the texts.
    int longestIssue() const { return m_longestIssue; }

  private:
    GridData m_grid;
    int m_firstCol = 0;
    int m_digitCount = 0;
    int m_longestIssue = 0;
    std::vector<int> m_rows;
};

// --- building -------------------------------------------------------------

// Splits the layout at "," (empty pieces kept) into the column captions,
// the first five replaced by 期号 奖号 群号 和 跨; sets the column count,
// writes the captions into captionRow and every column from 5 on to
// kValueColWidth pixels.
void Set_Columns(GridData &grid, const QString &layout, int captionRow = 1);
// Empties every value cell (column 5 and up) of rows 2 … R − 1.
void Clear_Marks(GridData &grid);
// A grid for the draws beg … end of drawList: n + 10 rows, the fixed
// columns of the draw rows filled (issue, first three digits, order code,
// sum, span), everything else empty.
GridData fillDrawRows(const QStringList &drawList, const DrawRange &range);
// The number of a draw row (column 1) when it is three digits, else empty.
QString rowNumber(const GridData &grid, int row);
// The statistics rows R − 6 … R − 2 of every column from 5 on whose
// caption is not empty (all columns when skipUncaptioned is false).
void Fill_Stat_Rows(GridData &grid, int firstDrawRow = kFirstDrawRow, bool skipUncaptioned = true);

// Whether this program builds the chart of that number.
bool canBuild(int chart);
// Builds chart `chart` into a grid that fillDrawRows made (columns,
// widths, marks, prediction row, statistics). False for a chart number
// without a builder, and for the charts on grids of their own; the grid is
// then unchanged.
bool buildInto(GridData &grid, int chart);
// fillDrawRows and buildInto in one: what the window shows for a range.
// The skew chart (38) and the slant charts (39 … 41) have grids of their
// own (skew_chart.h, slant_chart.h).
std::optional<GridData> buildChartGrid(int chart, const QStringList &drawList, const DrawRange &range);

// The missing count an empty cell shows: rows since the nearest mark
// above it in the column, or since the first draw of the range.
int missingCount(const GridData &grid, int row, int col);
// missingCount of every cell of the draw rows at once, so that painting
// never walks a column: the rows of each column's marks, a count being the
// distance to the nearest mark above. A history of 100,000 draws has few
// marks a row but tens of columns, so this is far smaller than a count
// per cell.
class MissingCounts
{
  public:
    MissingCounts() = default;
    MissingCounts(const GridData &grid, int firstDrawRow, int lastDrawRow);
    // The count of a cell of the draw rows and columns taken; nothing for
    // any other cell.
    std::optional<int> at(int row, int col) const;

  private:
    int m_firstRow = 0;
    int m_lastRow = -1;
    std::vector<std::vector<int>> m_marks; // by column, rows ascending
};
// Over the draw rows from firstDrawRow on (the skew chart's start at
// another row).
MissingCounts missingCounts(const GridData &grid, int firstDrawRow = kFirstDrawRow);
// Over the draw rows firstDrawRow … lastDrawRow of a grid without the
// usual rows below its draws (the slant charts).
MissingCounts missingCounts(const GridData &grid, int firstDrawRow, int lastDrawRow);

// --- the prediction row -------------------------------------------------

// A click at col of the prediction row of chart. Free columns toggle; in a
// pick group the clicked caption replaces the group's pick. Returns the
// columns whose prediction cells changed (to repaint with the last draw
// row), or nothing when the click changes nothing.
std::optional<ColumnRange> applyPredictionClick(GridData &grid, int chart, int col);
// Whether the mouse over (row, col) shows the hand: a prediction-row cell
// of a captioned value column.
bool isPickCell(const GridData &grid, int row, int col);

// --- the trend lines -------------------------------------------------------

// Draw_Data: the line groups of the chart being shown.
struct Draw_Data
{
    std::vector<ColumnRange> groups;
    int firstCol = kFixedCols; // the first column to scan
    bool multiGroup = false;
    int penWidth = 2;
    // The last row that may start a line; -1: the row above the
    // prediction row (the slant grid stops one row before its last draw).
    int lastStartRow = -1;
    bool isEmpty() const { return groups.empty(); }
};
Draw_Data drawDataFor(int chart);

// One line of the trend: from a mark to the mark of the next row.
struct TrendSegment
{
    int row = 0, col = 0;         // start cell
    int nextRow = 0, nextCol = 0; // end cell (row + 1)
    bool operator==(const TrendSegment &) const = default;
};
// The segments that start in rows firstRow … lastRow (clipped to the rows
// that may start a line: up to the prediction row) and columns from
// firstCol on: every mark (only the leftmost of a row with one group)
// joins the leftmost mark of its group in the next row, unless it is the
// same column.
std::vector<TrendSegment> trendSegments(const GridData &grid, const Draw_Data &data, int firstRow,
                                        int lastRow, int firstCol, int lastCol);

// Start and end offsets of a line inside its cells (pixels in a 20-pixel
// cell) for a jump of d columns, 1 … 28 (larger jumps use 28).
struct LineOffsets
{
    int startX, startY, endX, endY;
};
LineOffsets lineOffsets(int distance, bool toTheRight);

} // namespace Charts
