#pragma once

#include "attributes/get_fun_class.h"
#include "common/grid_data.h"
#include "common/result.h"
#include "filter/condition_kind.h"
#include "filter/condition_problem.h"
#include "filter/tolerance.h"

#include <QString>
#include <array>
#include <bitset>
#include <memory>
#include <optional>

namespace ConditionContent {
struct ParsedCondition;
}

// The evaluators of the 25 condition kinds. A condition holds or fails for
// a number given as its three digits (百位, 十位, 个位); the row's keep flag
// and the total tolerance are applied by the filter run.
//
// Everything the builder windows can write is read as they write it, odd
// but possible texts included (an empty or typed 已出号码 period). A content
// no builder writes (a hand-edited or damaged condition file) is not
// guessed at: it is reported as a problem, and the run refuses to go on
// until the row is mended or switched off. Guessing could silently drop
// numbers the user meant to keep; a refusal loses nothing and names the row.

// The main draw grid of a lottery without draws (已出号码 finds nothing in
// it).
const GridData &noDrawsGrid();

// One condition row's test, computed for all of 000 … 999 when the row is
// prepared: the attributes of the numbers never change, so a run only
// looks results up.
class PreparedCondition
{
  public:
    // Reads the content; fails with the problem when it cannot be read.
    // drawGrid is the main window's draw grid, read by 已出号码 only.
    static Result<PreparedCondition, ConditionProblem>
    prepare(ConditionKind kind, const QString &rangeText, const QString &content, const GridData &drawGrid);

    // number: 0 … 999, the digits 百十个 read as a decimal number.
    bool holds(int number) const { return number >= 0 && number < 1000 && m_holds.test(size_t(number)); }
    // The numbers for which the row's test holds.
    const NumberSet &numbers() const { return m_holds; }

    // A row that reads the history is made again for every eve of a
    // backtest from what it reads there, without reading its text again.
    //
    // 已出号码: the last periods values of category in the main draw grid
    // (ConditionContent::recentSeries); nothing for any other row.
    struct RecentWindow
    {
        qint64 periods = 0;
        int category = 0;
    };
    std::optional<RecentWindow> recentWindow() const;
    // The test again with recent as the numbers of the window; nothing
    // changes for a row without one.
    void setRecent(const NumberSet &recent);
    // Rows with digit sets (复隔中, 邻孤传, 热温冷, 任意位合): the test again
    // with other sets, bit d of sets[i] for the digit d in set i.
    bool readsDigitSets() const;
    void setDigitSets(const std::array<quint16, 3> &sets);

  private:
    NumberSet m_holds;
    // What the row was read into, kept for the rows that read the history.
    std::shared_ptr<ConditionContent::ParsedCondition> m_parsed;
};

// The evaluator of one kind for one number: true when the row's test
// holds, nothing when the content cannot be read (or kind is no kind);
// single kinds ignore rangeText.
std::optional<bool> evaluateCondition(ConditionKind kind, Digits digits, const QString &rangeText,
                                      const QString &content, const GridData &drawGrid = noDrawsGrid());
