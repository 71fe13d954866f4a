#include "builders/builder_choices.h"
#include "builders/row_renewal.h"

#include "attributes/vennor.h"
#include "filter/filter_run.h"
#include "filter/number_sets.h"
#include "session/draw_grid.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Builders;

namespace {

GridData gridOf(const QStringList &draws)
{
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, draws, 3, Vennor::defaultSeeds(), vennor);
    return grid;
}

// 复码个数 0 of 复隔中 on the draw numbers, written as the builder writes it
// on grid: no digit of the latest draw.
ConditionRow noLatestDigit(const GridData &grid, const QString &lottery, bool follows)
{
    Choices c = defaultChoices(ConditionKind::FuGeZhong);
    const KindSpec *spec = kindSpec(ConditionKind::FuGeZhong);
    for (qsizetype i = 0; i < spec->subs.size(); ++i) {
        if (spec->subs.at(i).name == u"复码个数") {
            c.subs[i].checked = true;
            c.subs[i].boxes[0] = true; // 0 个
        }
    }
    c.sets = fuGeZhong(*drawSeries(grid, 0));
    c.follows = follows;
    const Written w = writeRow({c, Recount_Conditions(c), u"复隔中"_s, {}, -1, &grid, lottery});
    EXPECT_TRUE(w.row) << w.refusal.text.toStdString();
    return w.row.value_or(ConditionRow{});
}

// The numbers 000 … 999 with none of the distinct digits of latest: the
// count a 复码个数 0 row must keep, counted plainly.
int withoutDigitsOf(const QString &latest)
{
    int count = 0;
    for (int n = 0; n < 1000; ++n) {
        const QString text = numberText(n);
        bool clear = true;
        for (QChar c : text)
            clear = clear && !latest.contains(c);
        count += clear ? 1 : 0;
    }
    return count;
}

qsizetype bets(const ConditionRow &row, const GridData &grid)
{
    const FilterOutcome out = filterNumbers({row}, allNumberTexts(), {}, grid);
    EXPECT_EQ(out.status, FilterOutcome::Status::Done);
    return out.kept.size();
}

// Rows built on 2026224 (latest 112), then the draw 2026225 = 135 comes:
// the following row bets on today's sets, the fixed one keeps its own and
// is marked, the row of another lottery is marked and left alone, and
// 已出号码 (which reads the grid as it runs) only takes the new issue.
TEST(RowRenewal, FollowingRowsTakeTheNewestDrawsAndTheOthersAreMarked)
{
    const QStringList history = {u"2026222 907"_s, u"2026223 468"_s, u"2026224 112"_s};
    const GridData before = gridOf(history);
    const GridData after = gridOf(history + QStringList{u"2026225 135"_s});

    ConditionList rows = {
        noLatestDigit(before, u"福彩3D"_s, true),
        noLatestDigit(before, u"福彩3D"_s, false),
        noLatestDigit(before, u"排列5"_s, true),
        {u"1"_s, u"已出号码"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"已出号码~2^0~0~0&%0"_s,
         RowBasis{u"福彩3D"_s, u"2026224"_s, true}},
        {u"1"_s, u"和值"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"和值~9~1~0&"_s},
    };
    EXPECT_EQ(rows[0].basis, (RowBasis{u"福彩3D"_s, u"2026224"_s, true}));
    EXPECT_EQ(rows[1].basis, (RowBasis{u"福彩3D"_s, u"2026224"_s, false}));
    EXPECT_EQ(rows[0].content, u"复码个数~0~1~0&12^468^03579%0"_s);
    const ConditionList built = rows;

    const RowRenewal renewal = renewFollowingRows(rows, u"福彩3D"_s, after);
    EXPECT_EQ(renewal.changed, (QList<int>{0, 3}));
    EXPECT_TRUE(renewal.unrenewed.isEmpty());
    EXPECT_EQ(rows[0].content, u"复码个数~0~1~0&135^2^046789%0"_s);
    EXPECT_EQ(rows[0].basis.issue, u"2026225"_s);
    EXPECT_EQ(rows[3].content, built[3].content);
    EXPECT_EQ(rows[3].basis.issue, u"2026225"_s);
    for (int i : {1, 2, 4})
        EXPECT_EQ(rows[i], built[i]) << i;

    EXPECT_EQ(bets(rows[0], after), withoutDigitsOf(u"135"_s)); // 343, today's sets
    EXPECT_EQ(bets(rows[1], after), withoutDigitsOf(u"112"_s)); // 512, the sets it was built with

    const QString newest = newestIssue(after);
    EXPECT_EQ(newest, u"2026225"_s);
    const QStringList marks = {
        basisMark(rows[0], u"福彩3D"_s, newest).text, basisMark(rows[1], u"福彩3D"_s, newest).text,
        basisMark(rows[2], u"福彩3D"_s, newest).text, basisMark(rows[3], u"福彩3D"_s, newest).text,
        basisMark(rows[4], u"福彩3D"_s, newest).text};
    EXPECT_EQ(marks, (QStringList{QString(), u"基于 2026224 期"_s, u"来自排列5"_s, QString(), QString()}));
    EXPECT_TRUE(basisMark(rows[1], u"福彩3D"_s, newest).tip.contains(u"随最新开奖更新"_s));
    EXPECT_TRUE(basisMark(rows[2], u"福彩3D"_s, newest).tip.contains(u"排列5"_s));

    // Renewing again changes nothing; a row that recorded nothing (an older
    // file's) is fixed, renewed never and marked as such.
    EXPECT_TRUE(renewFollowingRows(rows, u"福彩3D"_s, after).changed.isEmpty());
    ConditionRow old = built[1];
    old.basis = {};
    ConditionList olds = {old};
    EXPECT_TRUE(renewFollowingRows(olds, u"福彩3D"_s, after).changed.isEmpty());
    EXPECT_EQ(olds.first(), old);
    EXPECT_EQ(basisMark(old, u"福彩3D"_s, newest).text, u"未记录期号"_s);

    // Without a lottery's name (a draw file names none), the draws are the
    // following rows' own; a grid without draws renews nothing.
    ConditionList anyLottery = built;
    EXPECT_EQ(renewFollowingRows(anyLottery, QString(), after).changed, (QList<int>{0, 2, 3}));
    EXPECT_EQ(anyLottery[2].basis.lottery, u"排列5"_s);
    ConditionList noDraws = built;
    EXPECT_TRUE(renewFollowingRows(noDraws, u"福彩3D"_s, gridOf({})).changed.isEmpty());
    EXPECT_EQ(noDraws, built);
}

// A following row whose sets cannot be made from the draws stays as it was
// and is named; 任意位合 needs two draws.
TEST(RowRenewal, ARowThatCannotBeMadeFromTheDrawsStaysAndIsNamed)
{
    ConditionList rows = {{u"1"_s, u"任意位合"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s,
                           u"复码个数~1~1~0&1^2^3%0"_s, RowBasis{u"福彩3D"_s, u"2026001"_s, true}},
                          {u"1"_s, u"复隔中"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"复码个数~1~1~0&1^2^3%9"_s,
                           RowBasis{u"福彩3D"_s, u"2026001"_s, true}}};
    const ConditionList built = rows;
    const RowRenewal renewal = renewFollowingRows(rows, u"福彩3D"_s, gridOf({u"2026002 123"_s}));
    EXPECT_TRUE(renewal.changed.isEmpty());
    EXPECT_EQ(rows, built);
    ASSERT_EQ(renewal.unrenewed.size(), 2);
    EXPECT_TRUE(renewal.unrenewed.at(0).startsWith(u"第1条条件："_s));
    EXPECT_TRUE(renewal.unrenewed.at(1).contains(u"Vennor9"_s));
    EXPECT_EQ(basisMark(rows[0], u"福彩3D"_s, u"2026002"_s).text, u"基于 2026001 期"_s);
}

} // namespace
