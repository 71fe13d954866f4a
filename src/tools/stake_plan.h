#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// 倍投方案 without its window: a betting plan over several issues in which
// the multiple of each issue is raised until a win in that issue would
// still earn at least the chosen profit rate on everything invested so far.
// All money is whole yuan in 64-bit integers; any step that would overflow
// stops the plan instead.

struct StakeSettings
{
    qint64 cost = 2;          // C, 当期投入 at multiple 1
    qint64 prize = 160;       // P, 中奖奖金 at multiple 1
    qint64 startMultiple = 1; // m, 起始倍数
    qint64 issues = 15;       // N, 倍投期数
    qint64 rate = 10;         // R, 中奖利润率>= in percent
};

// The settings as typed. On failure: the message, its icon and the control
// to focus.
struct StakeSettingsCheck
{
    enum class Field { None, Cost, Prize, Issues, Rate };
    enum class Icon { None, Error };
    StakeSettings settings;
    QString message; // empty when the settings are good
    Field focus = Field::None;
    Icon icon = Icon::None;
    bool ok() const { return message.isEmpty(); }
};

// Plans longer than this are refused: every issue is a row on screen.
inline constexpr qint64 kMaxStakeIssues = 9999;

StakeSettingsCheck checkStakeSettings(const QString &cost, const QString &prize, const QString &startMultiple,
                                      const QString &issues, const QString &rate);

// One issue of the plan.
struct StakeRow
{
    qint64 issue = 0;
    qint64 multiple = 0;
    qint64 cost = 0;   // 当期投入 = multiple × C
    qint64 total = 0;  // 累计投入
    qint64 prize = 0;  // 中奖奖金 = multiple × P
    qint64 profit = 0; // 利润 = prize − total
    QString rate;      // 利润率 with its "%"

    // The texts of the list's seven columns.
    QStringList cells() const;
};

// The rate of the plan loop: 100 × profit / total, its integer part
// (towards zero) plus 1 when the first decimal is 5 or more; a negative
// rate is only cut towards zero. Exact, no floating point. Empty on
// overflow or a total of 0.
std::optional<qint64> planLoopRate(qint64 profit, qint64 total);
// The rate of a row whose multiple the user changed: rounded to the
// nearest integer, a tie to the even neighbour, "0%" when negative.
std::optional<QString> changedRowRate(qint64 profit, qint64 total);

// The plan loop, one attempt at a time, so that a window can run it in
// slices and stay responsive.
class StakePlan
{
  public:
    enum class Step {
        Tried,    // the rate was too low; the multiple was raised
        Accepted, // a row was added (row())
        Done,     // every issue has its row
        Overflow, // the next step would overflow: the plan stops here
    };

    explicit StakePlan(const StakeSettings &settings);
    // Continues with the given issue, the investment so far and the
    // multiple to try first.
    void resume(qint64 issue, qint64 total, qint64 multiple);
    Step attempt();

    const StakeRow &row() const { return m_row; }
    qint64 nextIssue() const { return m_issue; }
    qint64 multiple() const { return m_multiple; }
    qint64 attempts() const { return m_attempts; }

  private:
    StakeSettings m_settings;
    qint64 m_issue = 1;
    qint64 m_total = 0;
    qint64 m_multiple = 1;
    qint64 m_attempts = 0;
    StakeRow m_row;
};

// A row rewritten with the user's multiple, on top of the previous row's
// 累计投入. Empty on overflow.
std::optional<StakeRow> changedStakeRow(const StakeSettings &settings, qint64 issue, qint64 previousTotal,
                                        qint64 multiple);

// The whole plan at once, for tests and tools: stops after maxAttempts
// attempts (then overflowed is false and complete is false).
struct StakePlanResult
{
    QList<StakeRow> rows;
    bool complete = false;
    bool overflowed = false;
};
StakePlanResult computeStakePlan(const StakeSettings &settings, qint64 maxAttempts);
