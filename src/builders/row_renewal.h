#pragma once

#include "common/grid_data.h"
#include "filter/condition_row.h"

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

// The issue of the newest draw the main draw grid shows; empty without draws.
QString newestIssue(const GridData &drawGrid);

// Whether a row's values are made from the draws: 已出号码, and the rows of
// the digit-set kinds (任意位合 only with a category, else it reads no set).
bool readsDraws(const ConditionRow &row);

// Whether a row is made again from the draws of lottery: it reads the
// draws, follows them and is a row of that lottery. An empty lottery
// stands for the lottery of whichever rows follow (a draw file names
// none).
bool followsDrawsOf(const ConditionRow &row, const QString &lottery);

// A digit-set row's content around its sets piece (the last non-blank "&"
// piece): the records before it, "%category" and anything after the sets,
// and the category; no category for a content without "%" (0 for one that
// is not a number).
struct SetsPiece
{
    QString head;
    QString tail;
    std::optional<int> category;
};
SetsPiece splitSetsPiece(const QString &content);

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
// followsDrawsOf) from drawGrid, the lottery's main draw grid as
// buildDrawGrid builds it: a digit-set row gets the sets of the latest
// numbers of its category and the newest issue, an 已出号码 row (which reads
// the grid when it runs) the newest issue. Fixed rows, rows of another
// lottery and rows that read no draws are left alone; a grid without draws
// renews nothing.
RowRenewal renewFollowingRows(ConditionList &rows, const QString &lottery, const GridData &drawGrid);

// What the condition list shows beside a row whose values are not those
// of the latest draws of the lottery shown: a row of another lottery
// ("来自福彩3D"), a row on an older (or other) issue than the newest
// ("基于 2026224 期": fixed, or following but not renewable), a digit-set
// row that recorded no issue ("未记录期号"); text empty when there is
// nothing to say. cell is the same under the list's caption "基于"
// ("2026224期", "福彩3D", "未记录"); tip says what it means for the player.
struct BasisMark
{
    QString text;
    QString cell;
    QString tip;
};
BasisMark basisMark(const ConditionRow &row, const QString &lottery, const QString &newestIssue);

} // namespace Builders
