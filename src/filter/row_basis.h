#pragma once

#include "common/grid_data.h"
#include "filter/condition_row.h"

#include <QString>
#include <functional>
#include <optional>

// What a row whose values come from the draws says of them (its RowBasis),
// and what the condition list marks beside it. Renewing such rows from the
// draws is the builders' (builders/row_renewal.h), which make their sets.

// Renews the rows of a list that follow the draws of lottery from its main
// draw grid; true when any changed. The builders make the sets, so the
// composition root hands their renewal (Builders::renewFollowingRows) to
// the filter window, which follows the draws without knowing them.
using RowRenewer = std::function<bool(ConditionList &rows, const QString &lottery, const GridData &drawGrid)>;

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
