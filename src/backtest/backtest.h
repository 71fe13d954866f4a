#pragma once

#include "common/grid_data.h"
#include "common/result.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QDateTime>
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
// What is tested is the number bet on: in a scheme whose rows name Vennor
// category k the player filters Vennor-k values and converts them by the
// eve's forecast (convertToDrawNumbers), so the draw counts as kept when
// its own Vennor-k value survives. The two are the same test: a draw is
// the eve's forecast plus its Vennor-k value, digit by digit.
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
    // Also gather, in the same pass, what every 总容错 range and every row
    // alone would have kept (容错分析, 条件分析): Report::advice.
    bool advice = false;
    // Count the chance of luck of the summary and of every 总容错 range
    // (Summary::chance); off when nothing shows it, as numyra-cli's
    // --by-tolerance and --by-row.
    bool chances = true;
    // The lottery of the draw grid. Digit-set rows that follow the draws of
    // this lottery (followsDrawsOf; empty: of any) are made again
    // on every eve; fixed rows and rows of another lottery are tested as
    // written, as they are bet.
    QString lottery = {};
};

struct DrawResult
{
    QString issue;
    QString number; // the winning number's first three digits
    // What the scheme was tested on: the number itself, or in a scheme of
    // Vennor category k its Vennor-k value (Heading::category).
    QString tested;
    bool kept = false;
    int bets = 0; // numbers that survived
    // When missed: false when the base did not hold the number; the rows
    // (1-based) whose test the number failed. A miss with the number in
    // the base and no row named is the total tolerance's range asking for
    // more misses than it had.
    bool inBase = true;
    QList<int> droppedBy;
    // When kept under 总容错: the rows marked 容错 whose test the number
    // failed, the misses the tolerance let through.
    QList<int> toleratedBy;

    // "第1,3条", "不在底码中", "总容错范围"; when kept, "容错: 第2条" for a
    // draw kept thanks to 总容错, else empty.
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
    qint64 bets = 0; // the survivors summed over the tested draws
    // The chance that bet lists drawn at random from the base, each the
    // size of its draw's survivors, would have kept at least as many of the
    // tested draws: the tail of the sum of the draws' chances survivors ÷
    // base size (keepChance). Small means the scheme did better than luck.
    // Left at 1 when not counted: Options::chances off, and the rows of
    // 条件分析, which show no chance.
    double chance = 1;
    qint64 cost = 0;     // every survivor at the stake, every draw
    qint64 winnings = 0; // the prize for every kept draw
    qint64 net() const { return winnings - cost; }
};

// The figures of one 总容错 range over the tested draws: kept, tested and
// the summed survivors are summary.kept, summary.tested and summary.bets.
struct RangeFigures
{
    TotalTolerance range; // enabled false: the run without 总容错
    Summary summary;
};

// One used row on its own (its 本级容错 inside it, no 总容错).
struct RowFigures
{
    int rowNumber = 0; // 1-based in the condition list
    QString name;
    bool tolerant = false; // marked 容错
    Summary summary;       // its chance not counted (see Summary::chance)
    // The draws whose number only this row cut (in the base, passed every
    // other used row): issues, oldest first.
    QStringList onlyCutIssues;
};

// 容错分析 and 条件分析, gathered in the backtest's one pass.
struct Advice
{
    int tolerantRows = 0; // T: used rows marked 容错
    // Every range B-E with 0 <= B <= E <= T, ordered by B then E.
    QList<RangeFigures> ranges;
    RangeFigures none;      // the run without 总容错
    QList<RowFigures> rows; // used rows in list order

    // The row of the 容错分析 table for a 总容错 setting, counting the run
    // without 总容错 as the row after the ranges: ranges.size() when it is
    // off, -1 for a range outside 0 … T.
    int rowOf(const TotalTolerance &total) const;
};

// How a used row that reads the draws was tested.
struct DrawRowTest
{
    int rowNumber = 0; // 1-based
    QString name;
    // Made again from the draws before each tested draw (已出号码, and the
    // digit-set rows that follow the draws); else tested as written.
    bool rebuilt = false;
    RowBasis basis; // as the row records it
};

// What was tested, for the head of the exports. The run fills what it
// knows; the window adds the lottery when the options named none.
struct Heading
{
    QString lottery;
    QString conditionFile; // empty when the scheme is not a saved file
    int rows = 0;          // rows in the list
    int usedRows = 0;
    TotalTolerance total;
    int baseSize = 1000;
    bool baseIsBetList = false;
    // The Vennor category the scheme's rows filter (0: the draw numbers):
    // each draw was tested by its value in it.
    int category = 0;
    QString firstIssue;
    QString lastIssue;
    QDateTime when;              // the start of the run
    QList<DrawRowTest> drawRows; // the used rows that read the draws, in list order
};

struct Report
{
    QList<DrawResult> draws; // oldest first
    Summary summary;
    bool stopped = false;
    Heading heading;
    std::optional<Advice> advice; // when Options::advice asked for it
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

// The summary of results (tested draws in order) at a stake and prize;
// baseSize is the count of numbers the bets were drawn from.
Summary Summarize(const QList<DrawResult> &draws, int requested, int planned, int stake, int prize,
                  int baseSize = 1000);

// P(X >= kept) for X the number of successes of independent trials with
// the chances given (a Poisson-binomial tail). Exact (by dynamic
// programming over the count of successes) while trials × the shorter tail
// is at most a million; beyond, in near-linear time, at most 1e-9 below the
// exact value and never above it (see splitKeepChance in backtest.cpp).
double keepChance(const QList<double> &chances, int kept);

// The chance in words for a player: whether it differs from drawing the
// numbers at random ("与随机选号无明显差别" above 5 %).
QString chanceReading(double chance);
// "3.1%" and the reading, as the summary and the tables show it.
QString chanceText(double chance);

// The ranges on the upper-left edge of keep rate against mean bets (the
// fewest bets for their keep rate): indexes into ranges, by mean bets
// ascending. A range is on it when no other keeps as many draws or more
// with fewer bets, or more draws with as few.
QList<int> paretoFront(const QList<RangeFigures> &ranges);

// The rows of 条件分析 to mark: those that alone cut the most draws (none
// when no row cut one alone).
QList<int> worstRows(const Advice &advice);

// "2-5", or "不用总容错" for the run without it.
QString rangeText(const TotalTolerance &range);

// The summary in words, one line each: tested draws, keep rate, mean bets,
// lift, the chance of luck, longest miss run, cost, winnings and net.
QStringList summaryLines(const Summary &summary, bool stopped);

// "回测类别：Vennor2（…）": a scheme of Vennor category k was tested by
// the draws' Vennor-k values; headingLines and the window show it.
QString categoryLine(int category);

// What was tested, one line each: lottery, conditions, the Vennor
// category when there is one, 总容错, base, the issues tested and the date
// of the run, then drawRowLines.
QStringList headingLines(const Heading &heading);
// One line per used row that reads the draws, saying how it was tested:
// "第2条 复隔中：随最新开奖更新，每期按该期之前的开奖重算码集", "第3条 热温冷：
// 固定，按所写码集回测（基于 福彩3D 第 2026224 期）".
QStringList drawRowLines(const Heading &heading);
QString drawRowText(const DrawRowTest &test);
// The same in one short line for the window's summary; empty when no used
// row reads the draws.
QString drawRowsBrief(const Heading &heading);

// 容错分析 and 条件分析 as the tables show them: captions, and one row's
// texts in their order.
QStringList rangeCaptions();
QStringList rangeFields(const RangeFigures &figures);
QStringList rowCaptions();
QStringList rowFields(const RowFigures &figures);

// The report as text lines: what was tested, the summary, then a caption
// line and one TAB-joined line per draw (issue, number, the Vennor value
// tested in a Vennor scheme, 中/未中, bets, reason); then 容错分析 and
// 条件分析 when gathered.
QStringList reportLines(const Report &report);

// The report as an .xlsx workbook, written atomically: the draws on the
// first sheet under what was tested and the summary, 容错分析 and 条件分析
// on their own sheets when gathered.
Status writeBacktestWorkbook(const QString &path, const Report &report);

} // namespace Backtest
