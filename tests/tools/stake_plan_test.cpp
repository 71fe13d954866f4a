/*
 * Tests the stake plan from the typed settings to the finished rows. The settings check turns five
 * texts into numbers or names the field to correct; the plan then goes issue by issue, adding each
 * cost to a running total and raising the multiple until the profit reaches the wanted percentage
 * of that total. Rates are rounded in two ways, one for the loop's decision and one for a row
 * changed by hand, and both are tested at their ties. A changed row hands its total and multiple
 * to StakePlan::resume, from where attempt() goes on. Amounts are 64-bit integers, so several
 * tests push them to the limit.
 */
#include "tools/stake_plan.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Field = StakeSettingsCheck::Field;
using Icon = StakeSettingsCheck::Icon;

// The first faulty field decides message and focus: in the first case cost and prize are both
// blank, and the cost gets the focus. Blank fields and a rate of 0 show no icon, while unreadable
// or out-of-range values show the error icon.
TEST(StakeSettingsCheck, MessagesFocusAndIcons)
{
    const struct
    {
        QString cost, prize, start, issues, rate;
        const char *message;
        Field focus;
        Icon icon;
    } cases[] = {
        {u" "_s, QString(), u"1"_s, u"15"_s, u"10"_s, "请正确输入不能为空!", Field::Cost, Icon::None},
        {u"2"_s, QString(), u"1"_s, QString(), u"10"_s, "请正确输入不能为空!", Field::Prize, Icon::None},
        {u"2"_s, u"160"_s, u"1"_s, QString(), u"10"_s, "请正确输入不能为空!", Field::Issues, Icon::None},
        {u"2"_s, u"160"_s, u"1"_s, u"15"_s, QString(), "请正确输入利润率!", Field::Rate, Icon::None},
        {u"2"_s, u"160"_s, u"1"_s, u"15"_s, u"0"_s, "请正确输入利润率!", Field::Rate, Icon::None},
        {u"2"_s, u"160"_s, u"1"_s, u"15"_s, u"1x"_s, "百分比设置有错!", Field::Rate, Icon::Error},
        {u"0"_s, u"160"_s, u"1"_s, u"15"_s, u"10"_s, "当期投入必须是大于0的整数!", Field::Cost, Icon::Error},
        {u"2"_s, u"abc"_s, u"1"_s, u"15"_s, u"10"_s, "中奖奖金必须是大于0的整数!", Field::Prize, Icon::Error},
        {u"2"_s, u"160"_s, u"1"_s, u"10000"_s, u"10"_s, "倍投期数必须是1到9999之间的整数!", Field::Issues,
         Icon::Error},
    };
    for (const auto &c : cases) {
        const StakeSettingsCheck check = checkStakeSettings(c.cost, c.prize, c.start, c.issues, c.rate);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.message;
        EXPECT_EQ(check.focus, c.focus) << c.message;
        EXPECT_EQ(check.icon, c.icon) << c.message;
    }
    // A starting multiple of 0 or not a number counts as 1.
    for (const QString &start : {u"0"_s, u"x"_s, QString()})
        EXPECT_EQ(checkStakeSettings(u"2"_s, u"160"_s, start, u"15"_s, u"10"_s).settings.startMultiple, 1);
    // All five values differ, so two settings swapped on the way would show. The blank before the
    // 4 must not matter.
    const StakeSettingsCheck good = checkStakeSettings(u" 4"_s, u"320"_s, u"6"_s, u"3"_s, u"20"_s);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.settings.cost, 4);
    EXPECT_EQ(good.settings.prize, 320);
    EXPECT_EQ(good.settings.startMultiple, 6);
    EXPECT_EQ(good.settings.issues, 3);
    EXPECT_EQ(good.settings.rate, 20);
}

TEST(StakePlanRates, BothRoundingRules)
{
    const struct
    {
        // loop is the whole percentage planLoopRate returns, changed the text changedRowRate
        // returns for the same money.
        qint64 profit, total, loop;
        const char *changed;
    } cases[] = {
        {19, 200, 10, "10%"},      // 9.5: the loop rounds up, the change to even (10)
        {189, 2000, 9, "9%"},      // 9.45
        {1, 200, 1, "0%"},         // 0.5: tie to the even 0
        {3, 200, 2, "2%"},         // 1.5: tie to the even 2
        {5, 200, 3, "2%"},         // 2.5: tie to the even 2
        {2, 3, 67, "67%"},         // 66.67
        {158, 2, 7900, "7900%"},   //
        {-19, 200, -9, "0%"},      // -9.5: the loop only cuts; a negative rate is 0%
        {-1999, 1000, -199, "0%"}, // -199.9
        {0, 5, 0, "0%"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(planLoopRate(c.profit, c.total), c.loop) << c.profit << "/" << c.total;
        EXPECT_EQ(changedRowRate(c.profit, c.total), QString::fromUtf8(c.changed))
            << c.profit << "/" << c.total;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // A total of 0 has no rate, so the result is empty rather than a division by zero.
    EXPECT_FALSE(planLoopRate(1, 0));
    // Large money, ordinary rates: no overflow in between.
    EXPECT_EQ(planLoopRate(kMax / 2, kMax - 1), 50);
    // The answer is only 50, but the profit times 100 would not fit in 64 bits on the way.
    EXPECT_EQ(changedRowRate(kMax / 2, kMax - 1), u"50%"_s);
    // A rate beyond 64 bits.
    EXPECT_FALSE(planLoopRate(kMax / 50, 1));
    // Here the percentage itself is about twice the largest 64-bit value, so both functions return
    // nothing.
    EXPECT_FALSE(changedRowRate(kMax / 50, 1));
}

TEST(StakePlanLoop, TheShortPlanKeepsMultipleOne)
{
    // The settings are cost, prize, starting multiple, issues and rate. At multiple 1 the third
    // issue still earns 154 on 6, 2567 %, far above the wanted 10 %, so the multiple has no reason
    // to rise.
    const StakePlanResult plan = computeStakePlan({2, 160, 1, 3, 10}, 1000);
    ASSERT_TRUE(plan.complete);
    ASSERT_EQ(plan.rows.size(), 3);
    EXPECT_EQ(plan.rows[0].cells(),
              (QStringList{u"1"_s, u"1"_s, u"2"_s, u"2"_s, u"160"_s, u"158"_s, u"7900%"_s}));
    EXPECT_EQ(plan.rows[1].cells(),
              (QStringList{u"2"_s, u"1"_s, u"2"_s, u"4"_s, u"160"_s, u"156"_s, u"3900%"_s}));
    EXPECT_EQ(plan.rows[2].cells(),
              (QStringList{u"3"_s, u"1"_s, u"2"_s, u"6"_s, u"160"_s, u"154"_s, u"2567%"_s}));
}

TEST(StakePlanLoop, RaisesTheMultipleUntilTheRateIsReached)
{
    // 9.5 % at issue 1 is accepted for 10 %.
    const StakePlanResult exact = computeStakePlan({200, 219, 1, 1, 10}, 10);
    // Profit 19 on 200 rounds up to 10 %. In the first issue cost and prize grow together, so a
    // higher multiple would give the same 9.5 %, and without the rounding no multiple would do.
    ASSERT_EQ(exact.rows.size(), 1);
    EXPECT_EQ(exact.rows[0].multiple, 1);
    EXPECT_EQ(exact.rows[0].rate, u"10%"_s);

    // C 2, P 20, R 50: issue 2 needs 20m − (2 + 2m) ≥ 50 % of (2 + 2m):
    // m = 1 gives 16/4 = 400 %; with R 500 the multiple must rise.
    const StakePlanResult raised = computeStakePlan({2, 20, 1, 4, 500}, 1000);
    ASSERT_TRUE(raised.complete);
    // The multiples come out as 1, 2, 5 and 12. In issue 2, multiple 2 makes the total 2 + 4 = 6
    // and the profit 40 − 6 = 34, or 567 %.
    for (int i = 0; i < raised.rows.size(); ++i) {
        const StakeRow &r = raised.rows[i];
        EXPECT_EQ(r.total, (i ? raised.rows[i - 1].total : 0) + r.cost);
        EXPECT_GE(planLoopRate(r.profit, r.total), 500);
        // One multiple less would not have reached the rate (the multiple
        // never falls from one issue to the next).
        if (r.multiple > (i ? raised.rows[i - 1].multiple : 1)) {
            // One multiple less takes one cost of 2 off the total. For issue 2 that is multiple 1,
            // total 4 and profit 16, only 400 %.
            const qint64 m = r.multiple - 1, total = r.total - 2;
            EXPECT_LT(planLoopRate(m * 20 - total, total), 500);
        }
    }
    // Makes sure the multiple did rise, as otherwise the check of one multiple less would never
    // have run.
    EXPECT_GT(raised.rows.last().multiple, 1);
}

TEST(StakePlanLoop, StopsCleanlyBeforeAnyOverflow)
{
    // Amounts near the top of 64 bits: the totals grow by at least C per
    // issue until 64 bits no longer hold them.
    constexpr qint64 kHuge = 100'000'000'000'000'000;
    const StakePlanResult plan = computeStakePlan({kHuge, 3 * kHuge, 1, 9999, 10}, 1'000'000);
    EXPECT_TRUE(plan.overflowed);
    EXPECT_FALSE(plan.complete);
    ASSERT_GT(plan.rows.size(), 5);
    // 92 issues at multiple 1 would just fit in 64 bits, but the multiple has to rise from issue 3
    // on, so the plan must stop earlier.
    EXPECT_LT(plan.rows.size(), 92);
    // The rows before the stop are kept and must be sound: a sum that had wrapped round would show
    // as a falling total or a negative profit.
    for (int i = 1; i < plan.rows.size(); ++i) {
        EXPECT_GT(plan.rows[i].total, plan.rows[i - 1].total);
        EXPECT_GE(plan.rows[i].profit, 0);
    }
    // A starting multiple that overflows at once.
    EXPECT_TRUE(computeStakePlan({2, 160, std::numeric_limits<qint64>::max() / 2, 3, 10}, 10).overflowed);
}

TEST(StakePlanLoop, ChangingIssueTwoToTwentyContinuesFromThere)
{
    const StakeSettings s{2, 160, 1, 4, 10};
    // Issue 1 has spent 2 and multiple 20 costs 40, so the total is 42; the prize of 3200 leaves
    // 3158, which is 7519 % of 42.
    const std::optional<StakeRow> changed = changedStakeRow(s, 2, 2, 20);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->cells(),
              (QStringList{u"2"_s, u"20"_s, u"40"_s, u"42"_s, u"3200"_s, u"3158"_s, u"7519%"_s}));
    StakePlan plan(s);
    // Continues at the issue after the changed one, with the money spent so far and the multiple
    // to start from; without these the plan would begin again at issue 1.
    plan.resume(3, changed->total, 20);
    ASSERT_EQ(plan.attempt(), StakePlan::Step::Accepted);
    EXPECT_EQ(plan.row().cells(),
              (QStringList{u"3"_s, u"20"_s, u"40"_s, u"82"_s, u"3200"_s, u"3118"_s, u"3802%"_s}));
    // row() shows the row accepted last, so it is read between the attempts. Issue 4 is the last
    // of the settings, and the next attempt answers Done instead of making a row.
    ASSERT_EQ(plan.attempt(), StakePlan::Step::Accepted);
    EXPECT_EQ(plan.row().issue, 4);
    EXPECT_EQ(plan.attempt(), StakePlan::Step::Done);

    // The cost would still fit, but the prize of 160 times this multiple is beyond 64 bits, so
    // there is no row.
    EXPECT_FALSE(changedStakeRow(s, 2, 2, std::numeric_limits<qint64>::max() / 100));
}

} // namespace
