#pragma once

#include "common/result.h"

#include "common/grid_data.h"
#include "filter/condition_kind.h"
#include "filter/condition_problem.h"
#include "filter/sub_condition.h"
#include "filter/tolerance.h"

#include <QString>
#include <array>
#include <vector>

// A condition row's content read into its sub-conditions: which attribute
// of a number each one looks at (its token), how it compares that with its
// value, and its flags. The filter engine evaluates this for all numbers at
// once; the tests' plain evaluator reads the same records one number at a
// time, so the two differ only in how they evaluate.
namespace ConditionContent {

// The pairs of positions in the order 百十, 百个, 十个.
inline constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};

struct ClassLetters
{
    const char16_t *x, *y, *z;
};

// The class names of the digit sets: 复隔中 (复隔中, and 任意位合 on its
// pair sums), 邻孤传, 热温冷.
ClassLetters classLettersOf(SetsKind sets);

struct SubCondition
{
    Tok tok = Tok::Sum;
    Test test = Test::Word;
    quint8 param = 0;
    bool counted = false;
    bool keep = true;
    bool tolerant = false;
    bool skipped = false; // entries of 定位复式 and 号码组 switched off
    QString value;
    // 定位复式: the 百/十/个 digit strings; 号码组: parts[0] the group;
    // multi-value tests: parts[0] the set.
    QString parts[3];
    QString counts;
    bool once = false;
};

struct ParsedCondition
{
    ConditionKind kind{};
    // In-row tolerance; [0, 0] for "无设置".
    int beg = 0;
    int end = 0;
    std::vector<SubCondition> subs;
    QString sets[3];
    // The same sets as the evaluator reads them: bit d for the digit d.
    // A caller that runs the row again with other sets changes these only.
    std::array<quint16, 3> setMasks{};
    // 已出号码: the numbers among the last recentPeriods values of the
    // category recentCategory (see recentSeries), read from the grid.
    NumberSet recent;
    qint64 recentPeriods = 0;
    int recentCategory = -1;
};

// Token texts both evaluators build from a number's attributes.
// "a" for a count text holding a 3, else "b" for one holding a 2, else "c".
QString shapeLetter(const QString &countsText);
// Counts x, y, z (x + y + z = 3) named with three class names, e.g.
// "2复1隔"; zero counts are left out.
QString countedName(int x, int y, int z, const QString &nx, const QString &ny, const QString &nz);
// The three counts written together ("210").
QString countsText(int a, int b, int c);

// Reads a row's content with its in-row tolerance text; fails with the
// problem when it is not as the builders write it, or kind is no kind.
// drawGrid is read only by a kind that reads the draw grid (已出号码).
Result<ParsedCondition, ConditionProblem> parse(ConditionKind kind, const QString &rangeText,
                                                const QString &content, const GridData &drawGrid);

// 已出号码's series of a category in a main draw grid, oldest draw first:
// per draw row the number its three cells of the category's group spell,
// -1 where they spell none (an empty cell, a category beyond the grid's
// groups). A row reads the newest recentPeriods values of it.
std::vector<int> recentSeries(const GridData &drawGrid, int category);

} // namespace ConditionContent
