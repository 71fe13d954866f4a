#include "attributes/vennor.h"
#include "backtest/backtest.h"
#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "common/text_file.h"
#include "filter/number_sets.h"
#include "session/draw_grid.h"
#include "support/condition_samples.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Rows that read the draws follow them, as the builders write them.
ConditionRow row(const QString &name, const QString &content, const QString &use = u"1"_s,
                 const QString &keep = u"1"_s, const QString &tol = u"0"_s)
{
    ConditionRow r{use, name, u"1|0|无设置"_s, keep, tol, content};
    if (kindFacts(Kind_Of_Name(name).value_or(kNoKind)).carriesCategory())
        r.basis = {u"福彩3D"_s, u"2026001"_s, true};
    return r;
}

GridData gridOf(const QStringList &draws, int digits = 3, const QStringList &seeds = {})
{
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, draws, digits, seeds, vennor);
    return grid;
}

const QStringList kHistory = {u"2026001 123"_s, u"2026002 456"_s, u"2026003 456"_s,
                              u"2026004 789"_s, u"2026005 135"_s, u"2026006 780"_s};

// 已出号码: not among the last two draws. 复隔中: no digit of the latest
// draw (the sets written here are the wrong ones on purpose: the backtest
// must make its own for every eve).
const ConditionList kScheme = {
    row(u"已出号码"_s, u"已出号码~2^0~0~0&%0"_s),
    row(u"复隔中"_s, u"复码个数~0~1~0&9^8^7%0"_s),
};

// Worked out by hand. On the eve of 2026003 both 123 and 456 are recent and
// 复 is 456, so 456 is dropped by both rows; on the eve of 2026004 the grid
// of the whole history would still call 789 recent, and the sets of its last
// draw (复 = 780) would drop it. Bets: the 343 numbers made of the seven
// digits outside 复, less the one recent number among them.
TEST(Backtest, RebuildsTheSchemeOnTheEveOfEveryDraw)
{
    Backtest::Options options;
    options.lastDraws = 10; // more than the history holds
    const Result<Backtest::Report> report = Backtest::runBacktest(kScheme, gridOf(kHistory), options);
    ASSERT_TRUE(report) << report.error().toStdString();

    struct Expected
    {
        const char16_t *issue, *number;
        bool kept;
        int bets;
        QList<int> droppedBy;
    };
    const Expected expected[] = {
        {u"2026002", u"456", true, 343, {}}, {u"2026003", u"456", false, 342, {1, 2}},
        {u"2026004", u"789", true, 343, {}}, {u"2026005", u"135", true, 342, {}},
        {u"2026006", u"780", true, 342, {}},
    };
    ASSERT_EQ(report->draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Backtest::DrawResult &d = report->draws.at(qsizetype(i));
        SCOPED_TRACE(QString::fromUtf16(expected[i].issue).toStdString());
        EXPECT_EQ(d.issue, QString::fromUtf16(expected[i].issue));
        EXPECT_EQ(d.number, QString::fromUtf16(expected[i].number));
        EXPECT_EQ(d.kept, expected[i].kept);
        EXPECT_EQ(d.bets, expected[i].bets);
        EXPECT_EQ(d.droppedBy, expected[i].droppedBy);
    }
    EXPECT_FALSE(report->stopped);

    const Backtest::Summary &s = report->summary;
    EXPECT_EQ(s.requested, 10);
    EXPECT_EQ(s.planned, 5);
    EXPECT_EQ(s.tested, 5);
    EXPECT_EQ(s.kept, 4);
    EXPECT_DOUBLE_EQ(s.keepRate, 0.8);
    EXPECT_DOUBLE_EQ(s.meanBets, 1712 / 5.0);
    EXPECT_NEAR(s.lift, 0.8 / 0.3424, 1e-9);
    EXPECT_EQ(s.longestMissRun, 1);
    EXPECT_EQ(s.cost, 3424);
    EXPECT_EQ(s.winnings, 4160);
    EXPECT_EQ(s.net(), 736);

    const QStringList lines = Backtest::reportLines(*report);
    // What was tested comes first, then the summary.
    const QStringList heading = Backtest::headingLines(report->heading);
    ASSERT_GT(lines.size(), heading.size() + 1);
    EXPECT_EQ(lines.mid(0, heading.size()), heading);
    EXPECT_EQ(lines.at(heading.size() + 1), u"回测 5 期（要求 10 期，历史中只有 5 期可以回测）"_s);
    EXPECT_EQ(heading.mid(1, 4), (QStringList{u"条件：共 2 条，使用 2 条"_s, u"总容错：未使用"_s,
                                              u"底码：全部 1000 注"_s, u"回测期号：2026002 至 2026006"_s}));
    EXPECT_TRUE(lines.contains(u"提升倍数 2.34（随机选同样多的号码为 1）"_s));
    EXPECT_TRUE(lines.contains(u"投入 3424 元，回报 4160 元，盈亏 736 元"_s));
    EXPECT_TRUE(lines.contains(u"2026003\t456\t未中\t342\t第1,2条"_s));
    EXPECT_EQ(lines.last(), u"2026006\t780\t中\t342\t"_s);
}

// The last N draws only, and a base: bets are counted inside it, and a
// winning number outside it is a miss of the base's.
TEST(Backtest, TestsTheLastDrawsOnTheBase)
{
    Backtest::Options options;
    options.lastDraws = 2;
    NumberSet base;
    base.set(135).set(246).set(999);
    options.base = base;
    options.stake = 1;
    options.prize = 100;
    const Result<Backtest::Report> report = Backtest::runBacktest(kScheme, gridOf(kHistory), options);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->draws.size(), 2);
    const Backtest::DrawResult &kept = report->draws.at(0); // 135: 复 789, 246 and 135 pass
    EXPECT_TRUE(kept.kept);
    EXPECT_EQ(kept.bets, 2);
    const Backtest::DrawResult &missed = report->draws.at(1); // 780: 复 135, 246 and 999 pass
    EXPECT_FALSE(missed.kept);
    EXPECT_FALSE(missed.inBase);
    EXPECT_TRUE(missed.droppedBy.isEmpty());
    EXPECT_EQ(missed.reason(), u"不在底码中"_s);
    EXPECT_EQ(report->summary.cost, 4);
    EXPECT_EQ(report->summary.winnings, 100);
    EXPECT_DOUBLE_EQ(report->summary.lift, 0.5 / 0.002);
}

// For every tested draw the result equals a filter run with the scheme
// made again on the grid built from the earlier draws alone: the Vennor
// series, the digit sets and 已出号码 all see only those. Kinds that do not
// depend on the history ride along, under the total tolerance.
//
// In a scheme of Vennor category k the survivors are Vennor-k values: the
// draw is kept when the survivors converted by the eve's forecast, as
// 生成开奖号码 converts the bet list, hold the winning number.
TEST(Backtest, AgreesWithBuildingTheGridFromTheEarlierDraws)
{
    for (const auto &[digits, category] : {std::pair{3, 0}, std::pair{5, 0}, std::pair{3, 3}, std::pair{5, 6},
                                           std::pair{3, 2}, std::pair{5, 4}}) {
        SCOPED_TRACE(digits);
        SCOPED_TRACE(category);
        const QString c = QString::number(category);
        std::mt19937 rng(7 + digits);
        QStringList draws;
        for (int i = 0; i < 40; ++i) {
            QString number;
            for (int d = 0; d < digits; ++d)
                number += QChar(u'0' + int(rng() % 10));
            draws.append(QString::number(2025001 + i) + u' ' + number);
        }
        const ConditionList rows = {
            row(u"复隔中"_s, u"复码个数~1~1~0&^^%"_s + c, u"1"_s, u"1"_s, u"1"_s),
            row(u"邻孤传"_s, u"组选排列~1邻1孤1传 2孤1传 1邻2孤~1~0&^^%"_s + c),
            row(u"热温冷"_s, u"冷码个数~1 2 3~1~0&^^%"_s + c, u"1"_s, u"1"_s, u"1"_s),
            row(u"任意位合"_s, u"复隔中~1复1隔1中 1隔2中 3中~1~0&^^%"_s + c),
            row(u"已出号码"_s, u"已出号码~5^"_s + c + u"~0~0&%"_s + c),
            row(u"和值"_s, u"和值~10 11 12 13 14 15 16 17~1~0&"_s, u"1"_s, u"1"_s, u"1"_s),
        };
        Backtest::Options options;
        options.lastDraws = 30;
        options.total = {true, 0, 1};
        const QStringList seeds = Vennor::defaultSeeds();
        const GridData whole = gridOf(draws, digits, seeds);
        const Result<Backtest::Report> report = Backtest::runBacktest(rows, whole, options);
        ASSERT_TRUE(report) << report.error().toStdString();
        ASSERT_EQ(report->draws.size(), 30);
        const QStringList values = Builders::drawSeries(whole, category).value();
        int keptSomewhere = 0;

        for (int t = 0; t < 30; ++t) {
            const int i = 10 + t;
            SCOPED_TRACE(i);
            GridData eve;
            VennorResult eveVennor;
            buildDrawGrid(eve, draws.mid(0, i), digits, seeds, eveVennor);
            ConditionList eveRows = rows;
            for (ConditionRow &r : eveRows) {
                const ConditionKind kind = Kind_Of_Name(r.name).value_or(kNoKind);
                if (!hasSetsPiece(kind))
                    continue;
                const int rowCategory = r.content.mid(r.content.indexOf(u'%') + 1).toInt();
                const Result<QStringList> series = Builders::drawSeries(eve, rowCategory);
                ASSERT_TRUE(series);
                const auto sets = Builders::computeSets(kindFacts(kind).sets, *series);
                ASSERT_TRUE(sets && *sets);
                r.content = r.content.left(r.content.indexOf(u'&') + 1) + (*sets)->joined() + u'%' +
                            QString::number(rowCategory);
            }
            const FilterOutcome out = filterNumbers(eveRows, allNumberTexts(), options.total, eve);
            ASSERT_EQ(out.status, FilterOutcome::Status::Done);
            const Backtest::DrawResult &d = report->draws.at(t);
            EXPECT_EQ(d.issue, draws.at(i).section(u' ', 0, 0));
            EXPECT_EQ(d.number, draws.at(i).section(u' ', 1).left(3));
            EXPECT_EQ(d.bets, out.kept.size());
            const Result<QString> offset = categoryOffset(categoryText(category), eveVennor.Vennor_Forecast);
            ASSERT_TRUE(offset);
            const QStringList bet = convertToDrawNumbers(out.kept, *offset).numbers;
            EXPECT_EQ(d.kept, bet.contains(d.number));
            EXPECT_EQ(d.tested, values.at(i));
            keptSomewhere += d.kept ? 1 : 0;
        }
        EXPECT_GT(keptSomewhere, 0);
        EXPECT_LT(keptSomewhere, 30);
        EXPECT_EQ(report->heading.category, category);
    }
}

// The draws 123 100 720 302 743 441 after the shipped zero seeds: the
// first draw stands for the last seed, so Vennor1 (the sixth difference)
// is 000 beside it, then d2 = 100, d3 - 6·d2 = 120, d4 - 6·d3 + 15·d2 =
// 682, and so on digit by digit modulo 10: 441, 203. A Vennor scheme is
// tested from the third draw: on the eve of the second the forecast
// stands on the first draw, its Vennor values on the seed. The scheme
// drops the latest Vennor1 value and keeps the sums 0-9 (marked 容错). By
// the Vennor1 values it keeps 120 (sum 3), 441 (9) and 203 (5) and drops
// 682 (16); by the draw numbers it would keep 720 and 302 and drop 743
// (sum 14) and 441 (the latest Vennor1 value). Bets: the 220 numbers of
// sum 0-9, less the latest Vennor1 value when it is one of them.
TEST(Backtest, TestsAVennorSchemeByTheDrawsVennorValues)
{
    const QStringList draws = {u"2026001 123"_s, u"2026002 100"_s, u"2026003 720"_s,
                               u"2026004 302"_s, u"2026005 743"_s, u"2026006 441"_s};
    const GridData grid = gridOf(draws, 3, Vennor::defaultSeeds());
    ASSERT_EQ(Builders::drawSeries(grid, 1).value(),
              (QStringList{u"000"_s, u"100"_s, u"120"_s, u"682"_s, u"441"_s, u"203"_s}));
    const ConditionList scheme = {
        row(u"已出号码"_s, u"已出号码~1^1~0~0&%1"_s),
        row(u"和值"_s, u"和值~0 1 2 3 4 5 6 7 8 9~1~0&"_s, u"1"_s, u"1"_s, u"1"_s),
    };
    Backtest::Options options;
    options.advice = true;
    const Result<Backtest::Report> report = Backtest::runBacktest(scheme, grid, options);
    ASSERT_TRUE(report) << report.error().toStdString();
    EXPECT_EQ(report->heading.category, 1);

    struct Expected
    {
        const char16_t *number, *tested;
        bool kept;
        int bets;
    };
    const Expected expected[] = {
        {u"720", u"120", true, 219},
        {u"302", u"682", false, 219},
        {u"743", u"441", true, 220},
        {u"441", u"203", true, 219},
    };
    ASSERT_EQ(report->draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Backtest::DrawResult &d = report->draws.at(qsizetype(i));
        SCOPED_TRACE(d.issue.toStdString());
        EXPECT_EQ(d.number, QString::fromUtf16(expected[i].number));
        EXPECT_EQ(d.tested, QString::fromUtf16(expected[i].tested));
        EXPECT_EQ(d.kept, expected[i].kept);
        EXPECT_EQ(d.bets, expected[i].bets);
    }
    EXPECT_EQ(report->draws.at(1).droppedBy, QList<int>{2});
    EXPECT_EQ(report->summary.kept, 3);

    // 容错分析 counts by the same values: 682 is the one draw with a
    // tolerated miss.
    const Backtest::Advice &a = *report->advice;
    ASSERT_EQ(a.ranges.size(), 3);
    EXPECT_EQ(a.ranges.at(0).summary.kept, 3); // 0-0
    EXPECT_EQ(a.ranges.at(1).summary.kept, 4); // 0-1
    EXPECT_EQ(a.ranges.at(2).summary.kept, 1); // 1-1
    EXPECT_EQ(a.rows.at(0).summary.kept, 4);
    EXPECT_EQ(a.rows.at(1).onlyCutIssues, QStringList{u"2026004"_s});

    // The exports say which category was tested, and show the value.
    const QString line = u"回测类别：Vennor1（检验每期开奖号码的Vennor1值，即按上期预测换算后投注的号码）"_s;
    EXPECT_EQ(Backtest::categoryLine(1), line);
    EXPECT_EQ(Backtest::headingLines(report->heading).at(2), line);
    const QStringList lines = Backtest::reportLines(*report);
    EXPECT_TRUE(lines.contains(u"期号\t开奖号码\tVennor1值\t保留\t注数\t错杀原因"_s));
    EXPECT_TRUE(lines.contains(u"2026004\t302\t682\t未中\t219\t第2条"_s));

    // The same scheme on the draw numbers says nothing of a category.
    ConditionList plain = scheme;
    plain[0].content = u"已出号码~1^0~0~0&%0"_s;
    const Result<Backtest::Report> numbers = Backtest::runBacktest(plain, grid, options);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->heading.category, 0);
    EXPECT_EQ(numbers->draws.size(), 5); // from the second draw
    EXPECT_EQ(numbers->draws.at(2).tested, u"302"_s);
    EXPECT_EQ(Backtest::headingLines(numbers->heading).size(),
              Backtest::headingLines(report->heading).size() - 1);
    EXPECT_TRUE(Backtest::reportLines(*numbers).contains(u"期号\t开奖号码\t保留\t注数\t错杀原因"_s));
}

// Why the Vennor value is what the player bets: the number 生成开奖号码
// makes of a draw's Vennor-k value with the forecast of its eve is the
// draw itself, for every group and every draw from the third (the eve of
// the second forecasts from the first draw, which the table replaced by
// the last seed).
TEST(Backtest, ADrawIsItsEvesForecastPlusItsVennorValue)
{
    for (int digits : {3, 5}) {
        SCOPED_TRACE(digits);
        std::mt19937 rng(11 + digits);
        QStringList draws;
        for (int i = 0; i < 80; ++i) {
            QString number;
            for (int d = 0; d < digits; ++d)
                number += QChar(u'0' + int(rng() % 10));
            draws.append(QString::number(2025001 + i) + u' ' + number);
        }
        const QStringList seeds = Vennor::defaultSeeds();
        const GridData whole = gridOf(draws, digits, seeds);
        for (int k = 1; k <= kVennorGroups; ++k) {
            SCOPED_TRACE(k);
            const QStringList values = Builders::drawSeries(whole, k).value();
            for (int i = 2; i < draws.size(); ++i) {
                GridData eve;
                VennorResult vennor;
                buildDrawGrid(eve, draws.mid(0, i), digits, seeds, vennor);
                const Result<QString> offset = categoryOffset(categoryText(k), vennor.Vennor_Forecast);
                ASSERT_TRUE(offset);
                EXPECT_EQ(convertToDrawNumbers({values.at(i)}, *offset).numbers,
                          QStringList{draws.at(i).section(u' ', 1).left(3)})
                    << i;
            }
        }
    }
}

// A following row is made again on every eve; a fixed row, a row of another
// lottery and a row that recorded nothing are tested as written, as they
// are bet, and the report says which way each was tested.
TEST(Backtest, TestsFixedRowsAsWrittenAndRebuildsFollowingOnes)
{
    // 复码个数 0 with 复 = 9: the written sets keep the 729 numbers without a
    // 9 on every draw; rebuilt, the numbers without a digit of the eve's
    // latest draw.
    const ConditionRow following = row(u"复隔中"_s, u"复码个数~0~1~0&9^8^01234567%0"_s);
    ConditionRow fixed = following;
    fixed.basis = {u"福彩3D"_s, u"2026001"_s, false};
    ConditionRow otherLottery = following;
    otherLottery.basis.lottery = u"排列5"_s;
    ConditionRow unrecorded = following;
    unrecorded.basis = {};
    Backtest::Options options;
    options.lottery = u"福彩3D"_s;
    const GridData grid = gridOf(kHistory);

    const Result<Backtest::Report> rebuilt = Backtest::runBacktest({following}, grid, options);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(rebuilt->draws.size(), 5);
    // The eves' latest draws 123, 456, 456, 789, 135: 7^3 numbers each.
    for (const Backtest::DrawResult &d : rebuilt->draws)
        EXPECT_EQ(d.bets, 343) << d.issue.toStdString();
    ASSERT_EQ(rebuilt->heading.drawRows.size(), 1);
    EXPECT_TRUE(rebuilt->heading.drawRows.first().rebuilt);
    EXPECT_EQ(Backtest::drawRowLines(rebuilt->heading),
              QStringList{u"第1条 复隔中：随最新开奖更新，每期按该期之前的开奖重算码集"_s});

    const struct
    {
        const char *what;
        ConditionRow row;
        QString line;
    } cases[] = {
        {"fixed", fixed, u"第1条 复隔中：固定，按所写码集回测（基于 福彩3D 第 2026001 期）"_s},
        {"of another lottery", otherLottery,
         u"第1条 复隔中：固定，按所写码集回测（基于 排列5 第 2026001 期）"_s},
        {"recorded nothing", unrecorded, u"第1条 复隔中：固定，按所写码集回测（未记录期号）"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Backtest::Report> report = Backtest::runBacktest({c.row}, grid, options);
        ASSERT_TRUE(report);
        // Nothing to make on an eve: every draw after the first is tested.
        ASSERT_EQ(report->draws.size(), 5);
        for (const Backtest::DrawResult &d : report->draws) {
            EXPECT_EQ(d.bets, 729) << d.issue.toStdString();
            EXPECT_EQ(d.kept, !d.number.contains(u'9'));
        }
        ASSERT_EQ(report->heading.drawRows.size(), 1);
        EXPECT_FALSE(report->heading.drawRows.first().rebuilt);
        EXPECT_EQ(Backtest::drawRowLines(report->heading), QStringList{c.line});
        EXPECT_TRUE(Backtest::headingLines(report->heading).contains(c.line));
        EXPECT_EQ(Backtest::drawRowsBrief(report->heading), u"第1条固定，按所写码集"_s);
    }
}

TEST(Backtest, StopsWhenAskedAndKeepsWhatItTested)
{
    Backtest::Options options;
    QList<std::pair<int, int>> calls;
    const Result<Backtest::Report> report =
        Backtest::runBacktest(kScheme, gridOf(kHistory), options, [&](int done, int total) {
            calls.append({done, total});
            return done < 2;
        });
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->stopped);
    EXPECT_EQ(report->draws.size(), 2);
    EXPECT_EQ((calls), (QList<std::pair<int, int>>{{1, 5}, {2, 5}}));
    EXPECT_EQ(report->summary.tested, 2);
    EXPECT_EQ(report->summary.planned, 5);
    EXPECT_EQ(Backtest::summaryLines(report->summary, true).first(), u"回测 2 期（已停止，计划 5 期）"_s);
}

TEST(Backtest, RefusesBeforeTestingAnything)
{
    const struct
    {
        const char *what;
        ConditionList rows;
        QStringList draws;
        QString message;
    } cases[] = {
        {"empty scheme", {}, kHistory, u"没有可供过滤的条件"_s},
        {"no row used", {row(u"和值"_s, u"和值~6~1~0&"_s, u"0"_s)}, kHistory, u"请选择条件"_s},
        {"unreadable row",
         {row(u"和值"_s, u"和值~6~1~0&"_s), row(u"和值"_s, u"和值~6~1&"_s)},
         kHistory,
         u"第2条条件无法使用：条件内容“和值~6~1”格式不正确\n请修改这些条件或取消使用后再过滤"_s},
        {"category the grid does not show",
         {row(u"复隔中"_s, u"复码个数~0~1~0&1^2^3%9"_s)},
         kHistory,
         u"第1条条件：Vennor9 的号码未在开奖号码表中显示，无法计算码集"_s},
        {"rows of two Vennor categories, one switched off",
         {row(u"和值"_s, u"和值~6~1~0&"_s), row(u"已出号码"_s, u"已出号码~2^0~0~0&%0"_s),
          row(u"复隔中"_s, u"复码个数~0~1~0&1^2^3%2"_s, u"0"_s)},
         kHistory,
         u"第2条条件为开奖号码，第3条条件为Vennor2：条件区不允许有不同的Vennor参数"_s},
        {"one draw",
         {row(u"和值"_s, u"和值~6~1~0&"_s)},
         kHistory.mid(0, 1),
         u"开奖号码太少，没有可以回测的期"_s},
        {"no draws", {row(u"和值"_s, u"和值~6~1~0&"_s)}, {}, u"开奖号码太少，没有可以回测的期"_s},
        {"任意位合 needs two draws before",
         {row(u"任意位合"_s, u"复码个数~1~1~0&^^%0"_s)},
         kHistory.mid(0, 2),
         u"开奖号码太少，没有可以回测的期"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool called = false;
        const Result<Backtest::Report> report =
            Backtest::runBacktest(c.rows, gridOf(c.draws), {}, [&](int, int) { return called = true; });
        ASSERT_FALSE(report);
        EXPECT_EQ(report.error(), c.message);
        EXPECT_FALSE(called);
    }
}

// The late Vennor groups have no value beside the first draws; a row on
// such a group is tested from the first draw whose eve shows its numbers.
TEST(Backtest, StartsWhereTheSetsCanBeMade)
{
    QStringList draws;
    for (int i = 0; i < 30; ++i)
        draws.append(QString::number(2025001 + i) + u' ' + QString::number(100 + i * 29 % 900));
    const GridData grid = gridOf(draws); // no seeds: every level starts late
    const Result<QStringList> series = Builders::drawSeries(grid, 6);
    ASSERT_TRUE(series);
    const qsizetype firstShown = series->indexOf(QRegularExpression(u"^\\d{3}$"_s));
    ASSERT_GT(firstShown, 0);
    Backtest::Options options;
    options.lastDraws = 1000;
    const Result<Backtest::Report> report =
        Backtest::runBacktest({row(u"邻孤传"_s, u"传码个数~1~1~0&^^%6"_s)}, grid, options);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->draws.first().issue, draws.at(firstShown + 1).section(u' ', 0, 0));
    EXPECT_EQ(report->summary.planned, 30 - firstShown - 1);
}

TEST(Backtest, ExportsTheWorkbookOnlyWhenItCanBeWritten)
{
    const Result<Backtest::Report> report = Backtest::runBacktest(kScheme, gridOf(kHistory), {});
    ASSERT_TRUE(report);
    TestSupport::TempFolder folder;
    const QString path = folder.file(u"回测.xlsx"_s);
    ASSERT_TRUE(Backtest::writeBacktestWorkbook(path, *report));
    EXPECT_TRUE(folder.read(u"回测.xlsx"_s).startsWith("PK"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no part left

    const Status failed = Backtest::writeBacktestWorkbook(folder.file(u"无此目录/回测.xlsx"_s), *report);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().contains(u"无此目录/回测.xlsx"_s));
}

// One part of a workbook, read back with unzip (installed by the scripts
// beside the build tools).
QString workbookPart(const QString &xlsx, const QString &name)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, xlsx, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

struct SheetCell
{
    bool text = false;
    QString value;     // the number, or the index of the shared string
    QString numFormat; // the format code of its style, empty for none
};

// A sheet's cells by reference, each with its type and number format.
QMap<QString, SheetCell> sheetCells(const QString &xlsx, int sheet)
{
    const QString styles = workbookPart(xlsx, u"xl/styles.xml"_s);
    QMap<QString, QString> codes; // numFmtId → format code
    static const QRegularExpression numFmt(u"<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\""_s);
    for (auto m = numFmt.globalMatch(styles); m.hasNext();) {
        const QRegularExpressionMatch hit = m.next();
        codes.insert(hit.captured(1), hit.captured(2));
    }
    QStringList xfFormats; // per cell style: its format code
    const QString xfs = styles.section(u"<cellXfs"_s, 1).section(u"</cellXfs>"_s, 0, 0);
    static const QRegularExpression xf(u"<xf numFmtId=\"(\\d+)\""_s);
    for (auto m = xf.globalMatch(xfs); m.hasNext();)
        xfFormats.append(codes.value(m.next().captured(1)));
    QMap<QString, SheetCell> out;
    static const QRegularExpression c(u"<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"_s);
    const QString xml = workbookPart(xlsx, u"xl/worksheets/sheet%1.xml"_s.arg(sheet));
    for (auto m = c.globalMatch(xml); m.hasNext();) {
        const QRegularExpressionMatch hit = m.next();
        static const QRegularExpression style(u"s=\"(\\d+)\""_s);
        const QRegularExpressionMatch s = style.match(hit.captured(2));
        out.insert(hit.captured(1), {hit.captured(2).contains(u"t=\"s\""_s), hit.captured(3),
                                     s.hasMatch() ? xfFormats.value(s.captured(1).toInt()) : QString()});
    }
    return out;
}

// Sums: A 0-13 (500 numbers), B 10-17 (560), C 14-27 (500), all marked 容错,
// and D 0-26 (999, not marked). A number of sum 0-9 or 18-26 fails two of
// A, B, C; one of sum 10-17 fails one; none fails all three or none. So
// every draw has 560 survivors with one tolerated miss and 220 + 219 with
// two. The tested numbers 456, 456, 789, 135, 780 (sums 15, 15, 24, 9, 15)
// have 1, 1, 2, 2 and 1 misses.
const ConditionList kSumScheme = {
    row(u"和值"_s, u"和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13~1~0&"_s, u"1"_s, u"1"_s, u"1"_s),
    row(u"和值"_s, u"和值~10 11 12 13 14 15 16 17~1~0&"_s, u"1"_s, u"1"_s, u"1"_s),
    row(u"和值"_s, u"和值~14 15 16 17 18 19 20 21 22 23 24 25 26 27~1~0&"_s, u"1"_s, u"1"_s, u"1"_s),
    row(u"和值"_s, u"和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26~1~0&"_s),
};

TEST(BacktestAdvice, GivesEveryRangeAndRowOfAHistoryWorkedByHand)
{
    Backtest::Options options;
    options.advice = true;
    options.total = {true, 1, 1};
    const Result<Backtest::Report> report = Backtest::runBacktest(kSumScheme, gridOf(kHistory), options);
    ASSERT_TRUE(report) << report.error().toStdString();
    ASSERT_TRUE(report->advice);
    const Backtest::Advice &a = *report->advice;
    EXPECT_EQ(a.tolerantRows, 3);
    // The table's row of a setting: ranges by B then E, the run without
    // 总容错 last, nothing for a range beyond T.
    EXPECT_EQ(a.rowOf({true, 0, 0}), 0);
    EXPECT_EQ(a.rowOf({true, 1, 1}), 4);
    EXPECT_EQ(a.rowOf({false, 1, 1}), int(a.ranges.size()));
    EXPECT_EQ(a.rowOf({true, 0, 4}), -1);

    const struct
    {
        int beg, end, kept;
        qint64 bets;
    } ranges[] = {
        {0, 0, 0, 0},    {0, 1, 3, 2800}, {0, 2, 5, 4995}, {0, 3, 5, 4995}, {1, 1, 3, 2800},
        {1, 2, 5, 4995}, {1, 3, 5, 4995}, {2, 2, 2, 2195}, {2, 3, 2, 2195}, {3, 3, 0, 0},
    };
    ASSERT_EQ(a.ranges.size(), std::size(ranges));
    for (size_t i = 0; i < std::size(ranges); ++i) {
        const Backtest::RangeFigures &f = a.ranges.at(qsizetype(i));
        SCOPED_TRACE(Backtest::rangeText(f.range).toStdString());
        EXPECT_TRUE(f.range.enabled);
        EXPECT_EQ(f.range.beg, ranges[i].beg);
        EXPECT_EQ(f.range.end, ranges[i].end);
        EXPECT_EQ(f.summary.kept, ranges[i].kept);
        EXPECT_EQ(f.summary.tested, 5);
        EXPECT_EQ(f.summary.bets, ranges[i].bets);
        EXPECT_EQ(f.summary.cost, ranges[i].bets * 2);
    }
    EXPECT_FALSE(a.none.range.enabled);
    EXPECT_EQ(a.none.summary.kept, 0);
    EXPECT_EQ(a.none.summary.bets, 0);
    EXPECT_EQ(a.none.summary.longestMissRun, 5);
    // 0-1 keeps the 1st, 2nd and 5th draw: the longest run of misses is 2.
    EXPECT_EQ(a.ranges.at(1).summary.longestMissRun, 2);
    // Random lists of 560 of 1000 keep three or more of five draws.
    EXPECT_NEAR(a.ranges.at(1).summary.chance,
                10 * std::pow(.56, 3) * std::pow(.44, 2) + 5 * std::pow(.56, 4) * .44 + std::pow(.56, 5),
                1e-12);

    const struct
    {
        bool tolerant;
        int kept;
        qint64 bets;
        QStringList onlyCut;
    } rowsAlone[] = {
        {true, 1, 2500, {u"2026002"_s, u"2026003"_s, u"2026006"_s}}, // 456 and 780 fail A alone
        {true, 3, 2800, {}},
        {true, 4, 2500, {}},
        {false, 5, 4995, {}},
    };
    ASSERT_EQ(a.rows.size(), std::size(rowsAlone));
    for (size_t i = 0; i < std::size(rowsAlone); ++i) {
        const Backtest::RowFigures &f = a.rows.at(qsizetype(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(f.rowNumber, int(i) + 1);
        EXPECT_EQ(f.name, u"和值"_s);
        EXPECT_EQ(f.tolerant, rowsAlone[i].tolerant);
        EXPECT_EQ(f.summary.kept, rowsAlone[i].kept);
        EXPECT_EQ(f.summary.tested, 5);
        EXPECT_EQ(f.summary.bets, rowsAlone[i].bets);
        EXPECT_EQ(f.onlyCutIssues, rowsAlone[i].onlyCut);
    }
    EXPECT_EQ(Backtest::worstRows(a), QList<int>{0});

    // The draws are those of the plain run under 1-1; a draw kept thanks
    // to 总容错 names the rows it failed.
    options.advice = false;
    const Result<Backtest::Report> plain = Backtest::runBacktest(kSumScheme, gridOf(kHistory), options);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->draws.size(), report->draws.size());
    for (qsizetype i = 0; i < plain->draws.size(); ++i) {
        EXPECT_EQ(report->draws.at(i).kept, plain->draws.at(i).kept);
        EXPECT_EQ(report->draws.at(i).bets, plain->draws.at(i).bets);
        EXPECT_EQ(report->draws.at(i).reason(), plain->draws.at(i).reason());
    }
    EXPECT_EQ(report->draws.at(0).reason(), u"容错: 第1条"_s);
    EXPECT_EQ(report->draws.at(2).reason(), u"第1,2条"_s);
    EXPECT_EQ(report->summary.kept, 3);
    EXPECT_EQ(report->summary.bets, 2800);

    const QStringList lines = Backtest::reportLines(*report);
    EXPECT_TRUE(lines.contains(u"总容错：1-1"_s));
    EXPECT_TRUE(lines.contains(u"容错分析（标记容错的使用条件 3 条）"_s));
    EXPECT_TRUE(lines.contains(Backtest::rangeFields(a.ranges.at(1)).join(u'\t')));
    EXPECT_TRUE(lines.contains(Backtest::rowFields(a.rows.at(0)).join(u'\t')));
    EXPECT_EQ(lines.last(), Backtest::rowFields(a.rows.at(3)).join(u'\t'));
}

// In the workbook every column of 容错分析 and 条件分析 holds one type:
// counts and money as numbers, rates as fractions shown in percent, the
// issues an only row cut as text even when there is one ("2026004" is no
// number to sum).
TEST(BacktestAdvice, TheWorkbookKeepsOneTypePerColumn)
{
    Backtest::Options options;
    options.advice = true;
    options.total = {true, 1, 1};
    const Result<Backtest::Report> report = Backtest::runBacktest(kSumScheme, gridOf(kHistory), options);
    ASSERT_TRUE(report);
    TestSupport::TempFolder folder;
    const QString path = folder.file(u"回测.xlsx"_s);
    ASSERT_TRUE(Backtest::writeBacktestWorkbook(path, *report));
    const Backtest::Advice &a = *report->advice;

    const QMap<QString, SheetCell> ranges = sheetCells(path, 2);
    QList<Backtest::RangeFigures> all = a.ranges;
    all.append(a.none);
    for (int i = 0; i < all.size(); ++i) {
        const QString r = QString::number(4 + i);
        SCOPED_TRACE(r.toStdString());
        const Backtest::Summary &s = all.at(i).summary;
        EXPECT_TRUE(ranges.value(u"A"_s + r).text);
        for (const char *col : {"B", "C", "D", "F", "I", "J"})
            EXPECT_FALSE(ranges.value(QLatin1String(col) + r).text) << col;
        const SheetCell keepRate = ranges.value(u"E"_s + r);
        const SheetCell chance = ranges.value(u"H"_s + r);
        EXPECT_FALSE(keepRate.text);
        EXPECT_FALSE(chance.text);
        EXPECT_EQ(keepRate.numFormat, u"0.0%"_s);
        EXPECT_EQ(chance.numFormat, u"0.0%"_s);
        EXPECT_DOUBLE_EQ(keepRate.value.toDouble(), s.keepRate);
        EXPECT_NEAR(chance.value.toDouble(), s.chance, 1e-12);
        EXPECT_EQ(ranges.value(u"F"_s + r).numFormat, u"0.0"_s);
    }

    const QMap<QString, SheetCell> rows = sheetCells(path, 3);
    int listed = 0;
    for (int i = 0; i < a.rows.size(); ++i) {
        const QString r = QString::number(4 + i);
        SCOPED_TRACE(r.toStdString());
        EXPECT_FALSE(rows.value(u"D"_s + r).text);
        EXPECT_EQ(rows.value(u"E"_s + r).numFormat, u"0.0%"_s);
        EXPECT_FALSE(rows.value(u"G"_s + r).text);
        if (!a.rows.at(i).onlyCutIssues.isEmpty()) {
            EXPECT_TRUE(rows.value(u"H"_s + r).text);
            ++listed;
        }
    }
    EXPECT_GT(listed, 0);
}

// The chance of luck: small cases worked by hand, then a simulation.
TEST(BacktestAdvice, ChanceIsTheExactTailOfTheKeepChances)
{
    const struct
    {
        QList<double> chances;
        int kept;
        double expected;
    } cases[] = {
        {{}, 0, 1},
        {{0.2}, 0, 1},
        {{0.2}, 2, 0},
        {{0.5, 0.5}, 1, 0.75},
        {{0.5, 0.5}, 2, 0.25},
        {{1, 0.5, 0.25}, 2, 0.625},
        {{1, 0.5, 0.25}, 3, 0.125},
        {{0, 0, 0.3}, 1, 0.3},
        {{0.1, 0.1, 0.1, 0.1}, 1, 1 - std::pow(0.9, 4)},
        {{0.1, 0.1, 0.1, 0.1}, 4, 1e-4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        EXPECT_NEAR(Backtest::keepChance(c.chances, c.kept), c.expected, 1e-12);
    }

    // 40 draws of varied chances, 100,000 seeded trials: the exact tail is
    // within a few standard errors of the share of trials that kept as many.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    QList<double> chances;
    for (int i = 0; i < 40; ++i)
        chances.append(unit(rng) * 0.6);
    constexpr int kTrials = 100000;
    std::vector<int> keptCounts(41, 0);
    for (int t = 0; t < kTrials; ++t) {
        int kept = 0;
        for (double p : chances)
            kept += unit(rng) < p ? 1 : 0;
        ++keptCounts[size_t(kept)];
    }
    int atLeast = 0;
    for (int k = 40; k >= 0; --k) {
        atLeast += keptCounts[size_t(k)];
        const double share = double(atLeast) / kTrials;
        const double exact = Backtest::keepChance(chances, k);
        EXPECT_NEAR(exact, share, 5 * std::sqrt(std::max(share * (1 - share), 1e-6) / kTrials) + 1e-4) << k;
    }

    EXPECT_EQ(Backtest::chanceReading(0.2), u"与随机选号无明显差别"_s);
    EXPECT_EQ(Backtest::chanceReading(0.03), u"好于随机选号"_s);
    EXPECT_EQ(Backtest::chanceText(0.03125), u"3.1%（好于随机选号）"_s);
}

// The reference for keepChance: P(X = j) for j < below, counted exactly
// over every draw (draws × below steps).
std::vector<double> exactCountsBelow(const QList<double> &chances, int below)
{
    std::vector<double> at(size_t(below), 0.0);
    at[0] = 1;
    for (double p : chances) {
        for (int j = below - 1; j > 0; --j)
            at[size_t(j)] = at[size_t(j)] * (1 - p) + at[size_t(j) - 1] * p;
        at[0] *= 1 - p;
    }
    return at;
}

// keepChance against the exact count over random chances of 1 … 100,000
// draws, at the tail's edges and around the mean, where each of its ways of
// counting (exact below a million steps, by joined runs beyond) answers;
// the second way may lose at most 1e-9.
TEST(BacktestAdvice, ChanceOfManyDrawsIsTheExactTailWithinABillionth)
{
    enum Kind { Any, Few, Many, Mixed }; // chances in 0-1, 0-0.04, 0.9-1; 0, 1 and 0-1
    const struct
    {
        int draws;
        Kind kind;
    } cases[] = {
        {1, Any},     {2, Mixed},  {3, Few},      {5, Any},     {17, Mixed},   {63, Any},   {64, Any},
        {65, Mixed},  {129, Any},  {500, Many},   {1000, Any},  {1500, Mixed}, {2000, Few}, {3000, Any},
        {4097, Many}, {5000, Any}, {5000, Mixed}, {20000, Any}, {100000, Few},
    };
    std::mt19937 rng(2027);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.draws);
        QList<double> chances;
        double mean = 0;
        double variance = 0;
        for (int i = 0; i < c.draws; ++i) {
            const double u = unit(rng);
            const double p = c.kind == Few                   ? u * 0.04
                             : c.kind == Many                ? 0.9 + u * 0.1
                             : c.kind == Mixed && i % 3 == 0 ? double(i % 2)
                                                             : u;
            chances.append(p);
            mean += p;
            variance += p * (1 - p);
        }
        // Up to 8 standard deviations above the mean, which is well past
        // where the tail falls below 1e-9.
        const int below = std::min(c.draws + 1, int(mean + 8 * std::sqrt(variance)) + 10);
        const std::vector<double> counts = exactCountsBelow(chances, below);
        double under = 0; // P(X < kept)
        for (int kept = 0; kept <= below; ++kept) {
            if (kept > 0)
                under += counts[size_t(kept) - 1];
            // Every count for small lists, some 60 spread over the tail for long ones.
            if (c.draws > 200 && kept % std::max(1, below / 60) != 0 && kept != below)
                continue;
            EXPECT_NEAR(Backtest::keepChance(chances, kept), std::max(0.0, 1 - under), 2e-9) << kept;
        }
        EXPECT_EQ(Backtest::keepChance(chances, c.draws + 1), 0);
    }

    // Chances of 0 and 1 only: the count is certain, whichever way it is
    // counted.
    const struct
    {
        int zeros;
        int ones;
    } certain[] = {{0, 1}, {1, 0}, {7, 7}, {20000, 0}, {0, 20000}, {10000, 10000}};
    for (const auto &c : certain) {
        SCOPED_TRACE(c.ones);
        QList<double> chances(c.zeros, 0.0);
        chances += QList<double>(c.ones, 1.0);
        std::shuffle(chances.begin(), chances.end(), rng);
        const int n = int(chances.size());
        for (int kept : {0, 1, c.ones / 2, c.ones, c.ones + 1, n / 2, n, n + 1})
            EXPECT_EQ(Backtest::keepChance(chances, kept), kept <= c.ones ? 1 : 0) << kept;
    }
}

// The ranges on the upper-left edge: fewest bets for what they keep.
TEST(BacktestAdvice, ParetoFrontHoldsTheRangesNoOtherBeats)
{
    const auto figures = [](int kept, qint64 bets) {
        Backtest::RangeFigures f;
        f.summary.tested = 10;
        f.summary.kept = kept;
        f.summary.bets = bets;
        return f;
    };
    // (kept, bets): 0 is beaten by 1 (as many kept, fewer bets), 3 by 2
    // (fewer kept, more bets), 5 repeats 4.
    const QList<Backtest::RangeFigures> ranges = {figures(5, 900), figures(5, 700),  figures(3, 300),
                                                  figures(2, 400), figures(8, 2000), figures(8, 2000),
                                                  figures(0, 0)};
    EXPECT_EQ(Backtest::paretoFront(ranges), (QList<int>{6, 2, 1, 4}));
}

// The one-pass figures equal a plain backtest run once per range, and once
// per row alone, on random schemes that mix rows made again for every eve
// with rows that are not.
TEST(BacktestAdvice, AgreesWithOneBacktestPerRangeOnRandomSchemes)
{
    std::mt19937 drawRng(5);
    QStringList draws;
    for (int i = 0; i < 40; ++i)
        draws.append(QString::number(2025001 + i) + u' ' +
                     u"%1"_s.arg(int(drawRng() % 1000), 3, 10, QLatin1Char('0')));
    const GridData grid = gridOf(draws, 3, Vennor::defaultSeeds());
    // A scheme holds one Vennor category: the draw numbers, or Vennor3
    // (the advice then counts by the draws' Vennor3 values too).
    const auto historyRows = [](quint32 seed) {
        const QString c = seed % 2 == 0 ? u"3"_s : u"0"_s;
        return ConditionList{
            row(u"复隔中"_s, u"复码个数~1~1~0&^^%"_s + c),
            row(u"热温冷"_s, u"冷码个数~1 2 3~1~0&^^%"_s + c),
            row(u"已出号码"_s, u"已出号码~5^"_s + c + u"~0~0&%"_s + c),
            row(u"邻孤传"_s, u"组选排列~1邻1孤1传 2孤1传 1邻2孤~1~0&^^%"_s + c),
        };
    };
    std::vector<ConditionKind> plainKinds;
    for (const ConditionKindFacts &facts : kConditionKinds)
        if (!facts.carriesCategory())
            plainKinds.push_back(facts.kind);

    for (quint32 seed : {3u, 4u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        ConditionSamples::Rng rng(seed);
        ConditionList rows;
        for (const ConditionRow &r : historyRows(seed))
            if (ConditionSamples::coin(rng, 60))
                rows.append(r);
        for (int i = 0; i < 4; ++i) {
            ConditionRow r = ConditionSamples::sampleRow(
                plainKinds[size_t(ConditionSamples::pick(rng, int(plainKinds.size())))], rng);
            r.use = u"1"_s;
            rows.append(r);
        }
        // Mostly 排除 and mostly 容错, so that some ranges keep draws: a
        // scheme that keeps none would agree on nothing but zeros.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows[i].tolerant = ConditionSamples::coin(rng, 70) ? u"1"_s : u"0"_s;
            if (i >= rows.size() - 4)
                rows[i].keep = ConditionSamples::coin(rng, 20) ? u"1"_s : u"0"_s;
        }
        rows[1].use = u"0"_s; // a row switched off takes no part

        Backtest::Options options;
        options.lastDraws = 25;
        options.advice = true;
        if (seed == 4) {
            NumberSet base;
            for (int n = 0; n < 1000; n += 3)
                base.set(size_t(n));
            options.base = base;
        }
        const Result<Backtest::Report> report = Backtest::runBacktest(rows, grid, options);
        ASSERT_TRUE(report) << report.error().toStdString();
        const Backtest::Advice &a = *report->advice;
        int tolerant = 0;
        for (const ConditionRow &r : rows)
            tolerant += r.use == u"1" && r.tolerant == u"1" ? 1 : 0;
        ASSERT_EQ(a.tolerantRows, tolerant);
        ASSERT_EQ(a.ranges.size(), (tolerant + 1) * (tolerant + 2) / 2);

        const auto plainRun = [&](const ConditionList &scheme, TotalTolerance total, bool chances = true) {
            Backtest::Options plain = options;
            plain.advice = false;
            plain.total = total;
            plain.chances = chances;
            return Backtest::runBacktest(scheme, grid, plain);
        };
        const auto agrees = [](const Backtest::Summary &figures, const Backtest::Report &plain) {
            EXPECT_EQ(figures.kept, plain.summary.kept);
            EXPECT_EQ(figures.tested, plain.summary.tested);
            EXPECT_EQ(figures.bets, plain.summary.bets);
            EXPECT_EQ(figures.longestMissRun, plain.summary.longestMissRun);
            EXPECT_DOUBLE_EQ(figures.chance, plain.summary.chance);
        };
        int keptSomewhere = 0;
        for (const Backtest::RangeFigures &f : a.ranges) {
            SCOPED_TRACE(Backtest::rangeText(f.range).toStdString());
            const Result<Backtest::Report> plain = plainRun(rows, f.range);
            ASSERT_TRUE(plain);
            agrees(f.summary, *plain);
            keptSomewhere += f.summary.kept;
        }
        EXPECT_GT(keptSomewhere, 0); // the schemes are not all empty
        {
            SCOPED_TRACE("none");
            const Result<Backtest::Report> plain = plainRun(rows, {});
            ASSERT_TRUE(plain);
            agrees(a.none.summary, *plain);
        }
        for (const Backtest::RowFigures &f : a.rows) {
            SCOPED_TRACE(f.rowNumber);
            ConditionList alone = rows;
            for (int i = 0; i < alone.size(); ++i)
                if (i != f.rowNumber - 1)
                    alone[i].use = u"0"_s;
            // 条件分析 shows no chance of luck: neither counts it.
            const Result<Backtest::Report> plain = plainRun(alone, {}, false);
            ASSERT_TRUE(plain);
            agrees(f.summary, *plain);
            EXPECT_EQ(f.summary.chance, 1);
        }
    }
}

} // namespace
