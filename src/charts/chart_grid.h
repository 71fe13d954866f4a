#pragma once

#include "common/grid_data.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the chart families share, without any widget: the draw list and
// its ranges, the fixed columns of the draw rows, the statistics rows, the
// missing counts and the trend lines.
//
// The rows of the plain charts (M_Grid), with n draws in the range (n + 10
// rows in all); the skew chart has the same rows below its draws:
//   0            group titles (painted from the layout, cells empty)
//   1            column captions
//   2 … n + 1    one draw each, oldest first
//   R − 8        the prediction row
//   R − 7        column captions again (painted)
//   R − 6 … R − 2  出现总次数, 当前遗漏值, 历史平均遗漏值, 历史最大遗漏值, 历史最大连出值
//   R − 1        group titles again (painted)
// Columns 0 … 4 are fixed: 期号, 奖号 (three digits), 群号, 和, 跨.
namespace Charts {

// A block of columns first … last (inclusive).
struct ColumnRange
{
    int first = 0;
    int last = 0;
    bool contains(int col) const { return col >= first && col <= last; }
    bool operator==(const ColumnRange &) const = default;
};

// "5 14,15 24": ranges separated by commas, first and last column by one
// blank. Pieces that are not two whole numbers are left out.
std::vector<ColumnRange> parseRanges(const QString &text);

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
// The statistics rows R − 6 … R − 2 of every column from 5 on whose
// caption is not empty (all columns when skipUncaptioned is false).
void Fill_Stat_Rows(GridData &grid, int firstDrawRow = kFirstDrawRow, bool skipUncaptioned = true);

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
    // The largest count of a column, nothing for a column not taken.
    std::optional<int> largest(int col) const;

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
