#pragma once

#include "common/grid_data.h"
#include "common/result.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The backtest of a condition scheme (方案回测): for each of the last N
// draws of a history, the scheme is rewritten as the user would have
// written it on the eve of that draw and run over 000 … 999 (or a base);
// the result says whether the winning number survived and how many bets
// did.
//
// On the eve of draw i only draws 0 … i-1 exist:
// - 已出号码 rows read the main grid cut off before draw i. The Vennor
//   series beside a draw depend on that draw and the ones before it only,
//   so cutting the grid is the same as building it from the earlier draws.
// - Rows of 复隔中, 邻孤传, 热温冷 and 任意位合 get their digit sets computed
//   from their category's numbers before draw i, as the builders compute
//   them from the grid. A 任意位合 row without a category reads no set and
//   keeps its own.
// - Every other row does not depend on the history and is used as it
//   stands.
// A draw is tested only when every such row can be rebuilt on its eve: at
// least one earlier draw (two for 任意位合), and the category's numbers
// the sets are made of shown in full (the late Vennor groups have no value
// beside the first draws of a history). These draws are the first ones of
// a history, so the testable draws are always its tail.
namespace Backtest {

struct Options
{
    int lastDraws = 100; // N: the newest N testable draws are tested
    // The numbers bet on before the scheme: 000 … 999 when absent (the bet
    // list otherwise).
    std::optional<NumberSet> base;
    TotalTolerance total;
    int stake = 2;    // 元 per bet
    int prize = 1040; // 元 for a straight hit
};

struct DrawResult
{
    QString issue;
    QString number; // the winning number's first three digits
    bool kept = false;
    int bets = 0; // numbers that survived
    // When missed: false when the base did not hold the number; the rows
    // (1-based) whose test the number failed. A miss with the number in
    // the base and no row named is the total tolerance's range asking for
    // more misses than it had.
    bool inBase = true;
    QList<int> droppedBy;

    // "第1,3条", "不在底码中", "总容错范围" or empty when kept.
    QString reason() const;
};

struct Summary
{
    int requested = 0; // N as asked
    int planned = 0;   // draws the run set out to test: N, or fewer in a short history
    int tested = 0;
    int kept = 0;
    double keepRate = 0; // kept / tested
    double meanBets = 0; // bets per tested draw
    double lift = 0;     // keepRate ÷ (meanBets / 1000); 0 when meanBets is 0
    int longestMissRun = 0;
    qint64 cost = 0;     // every survivor at the stake, every draw
    qint64 winnings = 0; // the prize for every kept draw
    qint64 net() const { return winnings - cost; }
};

struct Report
{
    QList<DrawResult> draws; // oldest first
    Summary summary;
    bool stopped = false;
};

// Called after every tested draw with the count done and the count to do;
// returning false stops the run, which then reports the draws done.
using Progress = std::function<bool(int done, int total)>;

// The backtest over drawGrid, the main draw grid of the whole history
// (as buildDrawGrid builds it). Fails before testing anything, with the
// filter window's messages, when the scheme has no row, no used row or a
// row the filter cannot read, and when a digit-set row's category is not
// in the grid; a history with no testable draw fails too.
Result<Report> runBacktest(const ConditionList &rows, const GridData &drawGrid, const Options &options,
                           const Progress &progress = {});

// The summary of results (tested draws in order) at a stake and prize.
Summary Summarize(const QList<DrawResult> &draws, int requested, int planned, int stake, int prize);

// The summary in words, one line each: tested draws, keep rate, mean bets,
// lift, longest miss run, cost, winnings and net.
QStringList summaryLines(const Summary &summary, bool stopped);

// The report as text lines: the summary, then a caption line and one TAB-
// joined line per draw (issue, number, 中/未中, bets, reason).
QStringList reportLines(const Report &report);

// The report as a one-sheet .xlsx workbook, written atomically.
Status writeBacktestWorkbook(const QString &path, const Report &report);

} // namespace Backtest
