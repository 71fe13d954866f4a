#pragma once

#include "filter/condition_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where the draw-made values of a row come from (the digit sets of 复隔中,
// 邻孤传, 热温冷 and 任意位合, the draws 已出号码 reads): the lottery and the
// newest draw they were taken from, and whether they follow the latest
// draws (随最新开奖更新) or stay as written. A row without one (every row of
// a kind that reads no draws, and the rows of files written before rows
// recorded it) is fixed and its issue unknown.
struct RowBasis
{
    QString lottery; // 彩种 name; empty: nothing recorded
    QString issue;   // the issue of the newest draw the values were taken from
    bool follows = false;

    bool recorded() const { return !lottery.isEmpty() && !issue.isEmpty(); }
    bool operator==(const RowBasis &) const = default;
};

// One row of the filter's condition list. Every cell is text, exactly as
// the list shows it and as condition files store it; flags are "1"/"0".
struct ConditionRow
{
    QString use;         // 使用: the row takes part in the filter run
    QString name;        // 条件名: one of the 25 kind names
    QString counts;      // 条件数|容错数|本级容错, e.g. "3|1|1-2" or "1|0|无设置"
    QString keep;        // 保留: "1" the row's test must hold, "0" it must fail
    QString tolerant;    // 容错: a miss of this row may be counted by the total tolerance
    QString content;     // 条件内容: the sub-condition records
    RowBasis basis = {}; // not a cell: where the draw-made values come from

    bool operator==(const ConditionRow &) const = default;
};

using ConditionList = QList<ConditionRow>;

// The list is renumbered after every change, so a row's caption (序号) is
// its 1-based position: the captions of a list of count rows, "1".."n".
QStringList Renumber_Conditions(qsizetype count);

// The in-row tolerance of a row: the third non-blank "|" field of its
// counts cell ("1-2" or "无设置"); empty when the cell has fewer fields.
QString rangeTextOf(const ConditionRow &row);

struct VennorCategoryHit
{
    int category = -1; // -1: no row carries a category
    int rowNumber = 0; // 1-based number of the row that carries it
};

// The Vennor category of the first row (other than skipRow, -1 skips
// none) of a kind that carries one (ConditionKindFacts::carriesCategory) and whose content holds "%": the
// integer after the first "%". A row whose category is not a whole number
// is passed over, so that one damaged row does not hide a readable one.
VennorCategoryHit Find_Vennor_Category(const ConditionList &rows, int skipRow);
