#pragma once

#include "charts/chart_family.h"

#include <QString>
#include <QStringList>

// The slant-line charts 39, 40 and 41 (Xie_Line_Grid) of five-digit
// lotteries, without any widget. Each row of the slant area holds the
// pivot digit (百, 十 or 个) of one draw and the other positions of the
// draws before it, moved down by their distance from the pivot, so that a
// row reads a diagonal of the draw table; every such line is classified
// (different digits, runs, odd digits, last digit of the sum) and the
// prediction row lists, per class, the next digits that would give it.
//
// Rows, with n draws in the range: 0 titles (painted), 1 captions, 2 …
// n + 1 the draws, n + 2 the prediction row, then the tail of the
// diagonal: n + 6 rows in all for chart 39, n + 5 for 40, n + 4 for 41.
// No statistics rows.
namespace Charts {

const ChartFamily &slantFamily();
// The layout of the slant chart whose lines start from position 0 (百),
// 1 (十) or 2 (个).
ChartLayout slantLayout(int position);

inline constexpr int kFirstSlantChart = 39;
inline constexpr int kLastSlantChart = 41;
// Column 0 holds the issue, 1 … 5 the draw's digits (百 十 个 四 五), 6 …
// 10 the slant line; these are the fixed columns. The classes follow, in
// the groups of the charts' layouts (chart_layouts.h).
inline constexpr int kSlantDrawCol = 1;
inline constexpr int kSlantLineCol = 6;
inline constexpr int kSlantFixedCols = 11;
inline constexpr int kSlantFixedRows = 2;

inline bool isSlantChart(int chart)
{
    return chart >= kFirstSlantChart && chart <= kLastSlantChart;
}

// Builds the slant chart of that layout over the draws beg … end of
// drawList (lines "issue digits" with five digits).
GridData buildSlantChart(const ChartLayout &layout, const QStringList &drawList, int beg, int end);

// The row of the prediction and the last row whose marks start a line.
inline int slantPredictionRow(int drawCount)
{
    return drawCount + 2;
}

} // namespace Charts
