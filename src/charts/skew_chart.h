#pragma once

#include "charts/chart_family.h"

#include <QString>
#include <QStringList>

// The skew chart (chart 38, PianTai_Fx_Grid) without any widget: the basic
// forms of each draw (how many small, even and composite digits) and its
// 偏态 class, under four header rows whose captions read downwards, one
// character a row.
//
// Rows, with n draws in the range (n + 12 rows in all):
//   0            group titles (painted)
//   1 … 3        column captions, one character each
//   4 … n + 3    one draw each, oldest first
//   R − 8        the prediction row
//   R − 7        the column letters (columns 0 … 4: the row-3 captions)
//   R − 6 … R − 2  the statistics rows
//   R − 1        group titles again (painted)
namespace Charts {

const ChartFamily &skewFamily();
// The layout of the skew chart: its groups, spans and dividers.
ChartLayout skewLayout();

inline constexpr int kSkewChart = 38;
inline constexpr int kSkewColumns = 38;
inline constexpr int kSkewFixedRows = 4;
inline constexpr int kSkewFirstDrawRow = 4;
inline constexpr int kSkewExtraRows = 12;

// The letter of each column 5 … 37 as the caption row shows it.
QString skewLetters();
// The marks a draw writes into the columns 5 … 37: letters, "x", "d",
// "o", "j", "h" and "z" in lower case.
QString skewMarkOf(int col);

// Builds the skew chart over the draws beg … end of drawList.
GridData buildSkewChart(const QStringList &drawList, int beg, int end);

} // namespace Charts
