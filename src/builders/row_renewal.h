#pragma once

#include "common/grid_data.h"
#include "filter/condition_row.h"
#include "filter/row_basis.h"

#include <QList>
#include <QString>
#include <optional>

// Rows whose values come from the draws, kept in step with them. A row that
// follows the latest draws (RowBasis::follows) gets its digit sets made
// again from the newest draws whenever they change, with the same
// functions the builders offer them with and the backtest rebuilds them
// with (builders/digit_sets.h), so the scheme that is bet is the scheme
// that is tested; a fixed row keeps what it was written with. The filter
// window, numyra-cli and the scheme tracking all renew through here.
namespace Builders {

struct RowRenewal
{
    // Rows (0-based) whose sets or basis issue were rewritten.
    QList<int> changed;
    // Rows that follow the draws of the lottery but could not be made from
    // them (a category the grid does not show, 任意位合 before the second
    // draw): they stay as they were, and the list marks them by their
    // issue. One message each, "第n条条件：" and the reason.
    QStringList unrenewed;
};

// Renews the rows of rows that follow the draws of lottery (see
// followsDrawsOf, filter/row_basis.h) from drawGrid, the lottery's main draw grid as
// buildDrawGrid builds it: a digit-set row gets the sets of the latest
// numbers of its category and the newest issue, an 已出号码 row (which reads
// the grid when it runs) the newest issue. Fixed rows, rows of another
// lottery and rows that read no draws are left alone; a grid without draws
// renews nothing.
RowRenewal renewFollowingRows(ConditionList &rows, const QString &lottery, const GridData &drawGrid);

} // namespace Builders
