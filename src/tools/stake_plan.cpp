/*
 * Checks the typed settings of a betting plan and computes its rows. StakePlan tries one multiple
 * per attempt: stakeAmounts gives the money, planLoopRate the rate, and the row is accepted or the
 * multiple goes up by one. An accepted row's total and multiple carry over to the next issue, so
 * rows must be produced in order. changedStakeRow uses the same amounts for a multiple chosen by
 * the user, but rounds the rate by another rule. Amounts or rates outside 64 bits end the work
 * with an empty result or Step::Overflow.
 */
#include "tools/stake_plan.h"

#include <limits>

namespace {

// Blanks around the number are allowed, but the rest must be a whole number in the 64-bit range:
// "12.5", "3x" and empty text give nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

StakeSettingsCheck refused(StakeSettingsCheck check, const QString &message, StakeSettingsCheck::Field focus,
                           StakeSettingsCheck::Icon icon)
{
    check.message = message;
    check.focus = focus;
    check.icon = icon;
    return check;
}

// The money of one issue played at multiple after previousTotal was
// spent, without its rate; nothing when a sum leaves the 64-bit range.
std::optional<StakeRow> stakeAmounts(const StakeSettings &settings, qint64 issue, qint64 previousTotal,
                                     qint64 multiple)
{
    StakeRow row;
    row.issue = issue;
    row.multiple = multiple;
    // The order matters: total needs cost, and profit needs both prize and total, while || stops
    // at the first overflow. With cost 2, prize 160, multiple 3 and 10 already spent: cost 6,
    // total 16, prize 480, profit 464.
    if (__builtin_mul_overflow(settings.cost, multiple, &row.cost) ||
        __builtin_add_overflow(row.cost, previousTotal, &row.total) ||
        __builtin_mul_overflow(settings.prize, multiple, &row.prize) ||
        __builtin_sub_overflow(row.prize, row.total, &row.profit))
        return std::nullopt;
    return row;
}

} // namespace

StakeSettingsCheck checkStakeSettings(const QString &cost, const QString &prize, const QString &startMultiple,
                                      const QString &issues, const QString &rate)
{
    using Field = StakeSettingsCheck::Field;
    using Icon = StakeSettingsCheck::Icon;
    StakeSettingsCheck check;
    // An empty start multiple is not refused, because it falls back to 1 at the end.
    if (cost.trimmed().isEmpty() || prize.trimmed().isEmpty() || issues.trimmed().isEmpty()) {
        const Field focus = cost.trimmed().isEmpty()    ? Field::Cost
                            : prize.trimmed().isEmpty() ? Field::Prize
                                                        : Field::Issues;
        return refused(check, QStringLiteral("请正确输入不能为空!"), focus, Icon::None);
    }
    if (rate.trimmed().isEmpty())
        return refused(check, QStringLiteral("请正确输入利润率!"), Field::Rate, Icon::None);
    const std::optional<qint64> r = wholeNumber(rate);
    if (!r)
        return refused(check, QStringLiteral("百分比设置有错!"), Field::Rate, Icon::Error);
    // Zero gets the same message as an empty field. A negative rate is accepted and lets the plan
    // take rows that lose money.
    if (*r == 0)
        return refused(check, QStringLiteral("请正确输入利润率!"), Field::Rate, Icon::None);
    // Money and issues are whole positive numbers: a cost of 0 would make
    // every rate a division by zero, a negative one a plan of refunds.
    const std::optional<qint64> c = wholeNumber(cost);
    if (!c || *c <= 0)
        return refused(check, QStringLiteral("当期投入必须是大于0的整数!"), Field::Cost, Icon::Error);
    const std::optional<qint64> p = wholeNumber(prize);
    if (!p || *p <= 0)
        return refused(check, QStringLiteral("中奖奖金必须是大于0的整数!"), Field::Prize, Icon::Error);
    const std::optional<qint64> n = wholeNumber(issues);
    if (!n || *n <= 0 || *n > kMaxStakeIssues)
        return refused(check, QStringLiteral("倍投期数必须是1到%1之间的整数!").arg(kMaxStakeIssues),
                       Field::Issues, Icon::Error);
    const std::optional<qint64> m = wholeNumber(startMultiple);
    // The values follow the member order of StakeSettings. A start multiple that is unreadable,
    // zero or negative becomes 1.
    check.settings = {*c, *p, m && *m > 0 ? *m : 1, *n, *r};
    return check;
}

QStringList StakeRow::cells() const
{
    // The order is that of the list's columns, so moving an entry moves its column.
    return {QString::number(issue),
            QString::number(multiple),
            QString::number(cost),
            QString::number(total),
            QString::number(prize),
            QString::number(profit),
            rate};
}

// The rates are computed in 128 bits: 100 or 1000 times a profit that
// fits in 64 bits always fits there, so only a rate that itself leaves the
// 64-bit range stops the plan.
std::optional<qint64> planLoopRate(qint64 profit, qint64 total)
{
    if (total <= 0)
        return std::nullopt;
    __int128 rate = 0;
    if (profit < 0) {
        rate = __int128(profit) * 100 / total; // C++ division cuts towards zero
    } else {
        // Works in tenths of a percent to see the first decimal. Profit 1 on total 8 gives 125
        // tenths, so 12 plus 1 is 13; 12.49 would stay 12, as later decimals are cut off.
        const __int128 tenths = __int128(profit) * 1000 / total;
        rate = tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
    }
    if (rate > std::numeric_limits<qint64>::max() || rate < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return qint64(rate);
}

std::optional<QString> changedRowRate(qint64 profit, qint64 total)
{
    if (total <= 0)
        return std::nullopt;
    const __int128 hundredfold = __int128(profit) * 100;
    // Any loss ends here, so the division and remainder below deal with values of zero or more.
    if (hundredfold < 0)
        return QStringLiteral("0%");
    __int128 q = hundredfold / total;
    const __int128 rem = hundredfold % total;
    // Compares twice the remainder with the divisor, which avoids fractions. Profit 1 on total 8
    // leaves 12 remainder 4, a tie, and stays at the even 12, where planLoopRate gives 13; 3 on 8
    // goes from 37 to 38.
    if (2 * rem > total || (2 * rem == total && (q & 1)))
        ++q;
    if (q > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return QString::number(qint64(q)) + u'%';
}

StakePlan::StakePlan(const StakeSettings &settings)
    : m_settings(settings)
    , m_issue(1)
    , m_total(0)
    , m_multiple(settings.startMultiple)
{}

// The settings, the attempt count and the last accepted row stay as they were, and the values are
// taken unchecked.
void StakePlan::resume(qint64 issue, qint64 total, qint64 multiple)
{
    m_issue = issue;
    m_total = total;
    m_multiple = multiple;
}

// With cost 10, prize 15 and rate 20, issue 1 is accepted at multiple 1 (total 10, profit 5, 50%).
// Issue 2 fails at multiples 1, 2 and 3 with -25%, 0% and 13%, and is accepted at 4: total 50,
// profit 10, 20%.
StakePlan::Step StakePlan::attempt()
{
    // Comes before the counter, so finding the plan finished does not count as an attempt.
    if (m_issue > m_settings.issues)
        return Step::Done;
    ++m_attempts;
    std::optional<StakeRow> row = stakeAmounts(m_settings, m_issue, m_total, m_multiple);
    if (!row)
        return Step::Overflow;
    const std::optional<qint64> rate = planLoopRate(row->profit, row->total);
    if (!rate)
        return Step::Overflow;
    if (*rate < m_settings.rate) {
        // The multiple is only ever raised here, so each issue starts from the one that its
        // predecessor needed.
        if (__builtin_add_overflow(m_multiple, qint64(1), &m_multiple))
            return Step::Overflow;
        return Step::Tried;
    }
    row->rate = QString::number(*rate) + u'%';
    // m_row changes only on acceptance, so row() still gives the previous accepted row after a
    // failed attempt.
    m_row = std::move(*row);
    m_total = m_row.total;
    ++m_issue;
    return Step::Accepted;
}

std::optional<StakeRow> changedStakeRow(const StakeSettings &settings, qint64 issue, qint64 previousTotal,
                                        qint64 multiple)
{
    // settings.rate is not consulted: the row is returned even when it earns less than the plan
    // demands.
    std::optional<StakeRow> row = stakeAmounts(settings, issue, previousTotal, multiple);
    if (!row)
        return std::nullopt;
    const std::optional<QString> rate = changedRowRate(row->profit, row->total);
    if (!rate)
        return std::nullopt;
    row->rate = *rate;
    return row;
}

StakePlanResult computeStakePlan(const StakeSettings &settings, qint64 maxAttempts)
{
    StakePlanResult out;
    StakePlan plan(settings);
    // The limit matters for plans that can never reach their rate. With cost 10, prize 10 and rate
    // 10 the profit is never above zero, and the multiple would climb until something overflows.
    while (plan.attempts() < maxAttempts) {
        switch (plan.attempt()) {
        case StakePlan::Step::Tried: break;
        case StakePlan::Step::Accepted: out.rows.append(plan.row()); break;
        case StakePlan::Step::Done: out.complete = true; return out;
        case StakePlan::Step::Overflow: out.overflowed = true; return out;
        }
    }
    // The last attempt may have given the plan's last row.
    out.complete = plan.nextIssue() > settings.issues;
    return out;
}
