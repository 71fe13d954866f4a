#include "chart_test_data.h"
#include "charts/chart_catalogue.h"
#include "charts/chart_grid.h"
#include "charts/chart_layouts.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

using namespace Charts;
using ChartTestData::build;
using ChartTestData::clickPrediction;
using ChartTestData::drawsOf;

namespace {

// The columns from 5 on that are marked in a row, as "col=text" pairs.
QStringList marksOf(const GridData &g, int row)
{
    return ChartTestData::filledCells(g, row, kFixedCols, g.colCount() - 1);
}

} // namespace

TEST(ChartRange, OpeningAndLastDraws)
{
    EXPECT_EQ(openingRange(1500), (DrawRange{500, 1499}));
    EXPECT_EQ(openingRange(800), (DrawRange{0, 799}));
    EXPECT_EQ(openingRange(1000), (DrawRange{0, 999}));
    EXPECT_EQ(lastDrawsRange(300, 2000), (DrawRange{0, 299}));
    EXPECT_EQ(lastDrawsRange(300, 0), (DrawRange{0, 299})); // 全部期数
    EXPECT_EQ(lastDrawsRange(300, 20), (DrawRange{280, 299}));
    EXPECT_FALSE(isValidRange({5, 5}, 10));
    EXPECT_FALSE(isValidRange({6, 5}, 10));
    EXPECT_TRUE(isValidRange({4, 5}, 10));
    EXPECT_EQ(lastDrawChoices().first(), QStringLiteral("全部期数"));
    EXPECT_EQ(lastDrawChoices().size(), 11);
}

TEST(ChartGrid, DrawListSkipsRowsWithoutAValue)
{
    // Main grid: 3 caption rows, draws, forecast and 2 caption rows.
    GridData main(3 + 3 + 3, 36);
    const QStringList issues = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3 b")};
    const QStringList digits[] = {
        {u"1"_qs, u"2"_qs, u"3"_qs}, {QString(), QString(), QString()}, {u"7"_qs, u"8"_qs, u"9"_qs}};
    for (int i = 0; i < 3; ++i) {
        main.setCell(3 + i, 0, issues.at(i));
        for (int c = 0; c < 3; ++c)
            main.setCell(3 + i, 6 + c, digits[i].at(c));
    }
    EXPECT_EQ(Draw_List(main, 6, 3), (QStringList{u"1 123"_qs, u"3 b 789"_qs}));
    // The series makes the same lines one by one; the issues are the
    // lines' texts before their first blank.
    const DrawSeries series(main, 6, 3);
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ((QStringList{series.line(0), series.line(1)}), Draw_List(main, 6, 3));
    EXPECT_EQ((QStringList{series.issue(0), series.issue(1)}), (QStringList{u"1"_qs, u"3"_qs}));
    EXPECT_EQ(series.longestIssue(), 1);
    EXPECT_EQ(series.lines({1, 1}), QStringList{u"3 b 789"_qs});
    EXPECT_EQ(series.lines({1, 2}), QStringList());
}

// The longest issue, found from the lengths the grid keeps: issues kept as
// numbers (four to eight digits), as texts, and with a blank.
TEST(ChartGrid, DrawSeriesLongestIssue)
{
    const struct
    {
        QStringList issues;
        int longest;
    } cases[] = {
        {{u"2004001"_qs, u"2004002"_qs}, 7},
        {{u"999"_qs, u"1000"_qs, u"99999999"_qs, u"100000000"_qs}, 9},
        {{u"-12"_qs, u"5"_qs}, 3},
        {{u"12 abcdef"_qs, u"0001"_qs}, 4},
        {{}, 0},
    };
    for (const auto &c : cases) {
        GridData main(3 + int(c.issues.size()) + 3, 36);
        for (int i = 0; i < c.issues.size(); ++i) {
            main.setCell(3 + i, 0, c.issues.at(i));
            for (int d = 0; d < 3; ++d)
                main.setDigit(3 + i, 1 + d, d);
        }
        const DrawSeries series(main, 1, 3);
        EXPECT_EQ(series.size(), c.issues.size());
        EXPECT_EQ(series.longestIssue(), c.longest) << c.issues.join(u',').toStdString();
    }
}

TEST(ChartGrid, RowsFixedColumnsAndCaptions)
{
    const GridData g = build(1, {QStringLiteral("070"), QStringLiteral("557"), QStringLiteral("986"),
                                 QStringLiteral("555"), QStringLiteral("899")});
    EXPECT_EQ(g.rowCount(), 15);
    EXPECT_EQ(g.colCount(), 45);
    const QStringList fixed = {u"期号"_qs, u"奖号"_qs, u"群号"_qs, u"和"_qs, u"跨"_qs};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g.cell(1, c), fixed.at(c));
    EXPECT_EQ(g.cell(1, 35), u"A"_qs);
    EXPECT_EQ(g.cell(1, 36), QString());
    // 0 7 0: 组三 with x = z.
    EXPECT_EQ((QStringList{g.cell(2, 0), g.cell(2, 1), g.cell(2, 2), g.cell(2, 3), g.cell(2, 4)}),
              (QStringList{u"1001"_qs, u"070"_qs, u"8号"_qs, u"7"_qs, u"7"_qs}));
    EXPECT_EQ(g.cell(5, 2), u"0号"_qs);
    for (int r : {0, predictionRow(g), captionAgainRow(g), g.rowCount() - 1})
        EXPECT_TRUE(marksOf(g, r).isEmpty()) << r;
    EXPECT_EQ(g.colWidth(0), 60);
    EXPECT_EQ(g.colWidth(1), 30);
    EXPECT_EQ(g.colWidth(44), 20);
}

// The examples of each chart: the marks one draw writes.
TEST(ChartGrid, MarksOfOneDraw)
{
    const struct
    {
        int chart;
        const char *number;
        const char16_t *marks;
    } cases[] = {
        {1, "555", u"10=5 20=5 30=5 35=A 40=A"},
        {1, "123", u"6=1 17=2 28=3 39=C 42=C"},
        {1, "124", u"6=1 17=2 29=4 39=C 43=D"},
        {1, "159", u"6=1 20=5 34=9 39=C 44=E"},
        {1, "339", u"8=3 18=3 34=9 37=B 41=B"},
        {2, "337", u"8=3 12=7 18=3 28=3 42=7"},
        {3, "825", u"6=大 13=小 16=大 22=c 29=6"},
        {3, "000", u"8=小 13=小 18=小 20=a 24=1"},
        {4, "135", u"6=奇 11=奇 16=奇 23=d 31=8"},
        {5, "402", u"8=合 13=合 16=质 21=b 25=2"},
        {6, "999", u"32=27 34=奇 39=0"},
        {6, "000", u"5=0 36=偶 39=0"},
        {7, "999", u"12=7 16=大 21=奇 26=质 30=大 34=1"},
        {8, "190", u"14=9 16=大 21=奇 28=合 30=大 33=0"},
        {8, "444", u"5=0 18=小 23=偶 28=合 32=小 33=0"},
        {9, "321", u"6=1 7=2 8=3 21=6"},
        {9, "000", u"5=0 15=0"},
        {10, "123", u"6=1 7=2 8=3 16=1"},
        {11, "147", u"6=1 9=1 12=1 14=0 21=3 22=0 26=a 35=G"},
        {11, "258", u"7=2 10=2 13=2 14=0 18=0 25=3 26=a 38=J"},
        {12, "185", u"7=小 8=大 12=中 15=1 19=1 23=1 29=c 36=F"},
        {12, "999", u"5=大 8=大 11=大 17=3 18=0 22=0 27=a 40=J"},
        {16, "258", u"7=2 10=5 13=8 17=2 20=5 23=8 50=#"},
        {16, "036", u"5=0 8=3 11=6 15=0 18=3 21=6 24=A"},
        {17, "091", u"5=0 6=1 14=9 17=小 18=大 23=小 30=G"},
        // Two-position charts. Three equal pair sums give one mark in 5–23.
        {21, "999", u"23=18 42=18 61=18 80=18"},
        {21, "123", u"8=3 9=4 10=5 27=3 47=4 67=5"},
        {22, "123", u"8=3 25=奇 29=0"},
        {23, "123", u"9=4 27=偶 30=1"},
        {24, "123", u"10=5 25=奇 31=2"},
        {25, "123", u"8=3 9=4 10=5 18=3 29=4 40=5"},
        {25, "550", u"5=0 10=5 15=0 30=5 40=5"},
        {26, "550", u"5=0 18=偶 23=小 28=合 33=小 36=0"},
        {27, "136", u"12=7 16=奇 21=大 26=质 31=大 37=1"},
        {34, "777", u"5=0 18=偶 23=小 28=合 33=小 36=0"},
        {36, "190", u"14=9 16=奇 21=大 28=合 31=大 36=0"},
        // Chart 30: the pair text goes to the caption holding it either way
        // round, "O" standing for 0; two equal values form no pair.
        {30, "124", u"5=356 9=3 11=5 12=6 19=6 22=3 23=5 52=63 53=65 65=35"},
        {30, "012", u"5=123 7=1 8=2 9=3 17=2 21=1 22=3 41=21 42=23 61=13"},
        {30, "028", u"5=280 6=0 8=2 14=8 16=0 17=2 20=8 26=O2 29=O8 32=28"},
        {30, "550", u"5=055 6=0 11=5 16=0 23=5 38=O5"},
        {32, "095", u"5=-9 28=-5 56=4"},
        {32, "900", u"23=9 42=9 52=0"},
        {33, "190", u"6=1 13=8 14=9 23=8 26=1 44=9"},
    };
    for (const auto &c : cases) {
        const GridData g = build(c.chart, {QString::fromLatin1(c.number)});
        EXPECT_EQ(marksOf(g, 2).join(u' '), QString::fromUtf16(c.marks))
            << "chart " << c.chart << " number " << c.number;
    }
}

TEST(ChartGrid, RelationChartsFirstRowsAndPrediction)
{
    // Chart 13 (复隔中): the first draw is 中中中, the code lists empty, empty, all.
    GridData g = build(13, {u"296"_qs, u"380"_qs, u"948"_qs, u"862"_qs});
    EXPECT_EQ(marksOf(g, 2).join(u' '), u"7=2 11=6 14=9 15=0 19=0 26=3 29=0123456789 31=a 44=J"_qs);
    EXPECT_EQ(marksOf(g, 3).join(u' '), u"5=0 8=3 13=8 15=0 19=0 26=3 27=269 29=0134578 31=a 44=J"_qs);
    // 9 4 8 after 380 and 296: 8 repeats, 9 skips one draw, 4 is new.
    EXPECT_EQ(marksOf(g, 4).join(u' '), u"9=4 13=8 14=9 16=1 20=1 24=1 27=038 28=296 29=1457 33=c 39=E"_qs);
    // The prediction row: the lists for the draw after 862.
    EXPECT_EQ(marksOf(g, predictionRow(g)).join(u' '), u"27=268 28=94 29=01357"_qs);

    // Chart 14 (邻孤传): first row 孤孤孤, lists empty, all, empty.
    g = build(14, {u"296"_qs, u"380"_qs});
    EXPECT_EQ(g.cell(2, 27), QString());
    EXPECT_EQ(g.cell(2, 28), u"0123456789"_qs);
    EXPECT_EQ(g.cell(2, 29), QString());
    EXPECT_EQ(g.cell(2, 41), u"G"_qs); // 3孤
    // 3 8 0 after 2 9 6: the neighbours of 296 less its own digits are
    // 0 1 3 5 7 8, so all three digits are 邻.
    EXPECT_EQ(marksOf(g, 3).join(u' '), u"5=0 8=3 13=8 18=3 19=0 23=0 27=013578 28=4 29=269 31=a 35=A"_qs);
}

TEST(ChartGrid, HeatChartNeedsSevenEarlierDraws)
{
    const QStringList numbers = {u"111"_qs, u"112"_qs, u"123"_qs, u"456"_qs,
                                 u"789"_qs, u"100"_qs, u"200"_qs, u"135"_qs};
    GridData g = build(15, numbers);
    for (int r = 2; r <= 8; ++r)
        EXPECT_TRUE(marksOf(g, r).isEmpty()) << r;
    // Over the seven draws before 135: 1 occurs seven times, 0 four, 2
    // three, every other digit at most once: 1 热, 3 and 5 冷 (1热2冷, "F").
    EXPECT_EQ(marksOf(g, 9).join(u' '), u"6=1 8=3 10=5 16=1 19=0 25=2 27=012 29=3456789 32=b 40=F"_qs);
    // The prediction row: the lists of the last seven draws (112 … 135).
    EXPECT_EQ(marksOf(g, predictionRow(g)).join(u' '), u"27=012 28=35 29=46789"_qs);

    // Fewer than eight draws: no marks; seven give the prediction row its lists.
    g = build(15, numbers.mid(0, 7));
    for (int r = 2; r <= lastDrawRow(g); ++r)
        EXPECT_TRUE(marksOf(g, r).isEmpty()) << r;
    EXPECT_FALSE(marksOf(g, predictionRow(g)).isEmpty());
    g = build(20, numbers.mid(0, 6));
    EXPECT_TRUE(marksOf(g, predictionRow(g)).isEmpty());
}

TEST(ChartGrid, RelationDirectCharts)
{
    // Chart 18 for 2 9 6 then 9 2 1: 复 复 中 = pattern 2 ("C").
    const GridData g = build(18, {u"296"_qs, u"921"_qs});
    EXPECT_EQ(marksOf(g, 3).join(u' '), u"6=1 7=2 14=9 15=复 18=复 23=中 24=269 26=0134578 29=C"_qs);
    EXPECT_EQ(g.colWidth(24), 32);
    EXPECT_EQ(g.colWidth(26), 60);
    // The first draw: 中中中 is the last pattern, "#".
    EXPECT_EQ(g.cell(2, 53), u"#"_qs);
}

TEST(ChartGrid, AnyPairSumRepeatChart)
{
    // Pair 合 triples: 345, 356, 055, 222, 011.
    const GridData g = build(31, {u"123"_qs, u"124"_qs, u"550"_qs, u"111"_qs, u"100"_qs});
    const QStringList rows[] = {
        // First row: no earlier triple, all counts 0, form c, no letter.
        {u"5=345 9=3 10=4 11=5 16=0 20=0 24=0 30=0123456789 34=c"_qs},
        // Second row: only the repeats count; "200" has no letter.
        {u"5=356 9=3 11=5 12=6 18=2 20=0 24=0 28=345 30=0126789 33=b"_qs},
        {u"5=055 6=0 11=5 18=2 20=0 25=1 28=356 29=4 30=012789 33=b 38=C"_qs},
        {u"5=222 8=2 16=0 20=0 27=3 28=05 29=36 30=124789 32=a 45=J"_qs},
        // 隔码 keeps the repeated 5 of 055.
        {u"5=011 6=0 7=1 16=0 21=1 26=2 28=2 29=055 30=1346789 33=b 44=I"_qs},
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(marksOf(g, 2 + i).join(u' '), rows[i].first()) << "row " << 2 + i;
    EXPECT_EQ(marksOf(g, predictionRow(g)).join(u' '), u"28=01 29=222 30=3456789"_qs);

    const ChartLayout &l = *layoutOf(31);
    EXPECT_EQ(markPicture(l, g, 6, 6), u"Green_0"_qs);
    EXPECT_EQ(markPicture(l, g, 6, 7), u"BlueD_1"_qs);
    EXPECT_EQ(markPicture(l, g, 4, 11), u"Red_5"_qs);
    EXPECT_EQ(markPicture(l, g, 4, 5), QString()); // the triple is text
    EXPECT_EQ(highlightedDigits(*groupOf(l, 29), g, 6), u"011"_qs);
    EXPECT_EQ((std::vector<int>{g.colWidth(5), g.colWidth(28), g.colWidth(29), g.colWidth(30)}),
              (std::vector<int>{60, 32, 32, 60}));
}

TEST(ChartLayouts, TwoPositionLayouts)
{
    const struct
    {
        int chart, columns;
        const char16_t *firstCaptions; // captions of columns 5 …
    } cases[] = {
        {21, 81, u"0,1,2"},        {22, 32, u"0,1,2"},        {25, 45, u"0,1,2"},    {26, 40, u"0,1,2"},
        {30, 71, u"任意位合,0,1"}, {31, 46, u"任意位合,0,1"}, {32, 62, u"-9,-8,-7"}, {36, 40, u"0,1,2"},
    };
    for (const auto &c : cases) {
        const GridData g = build(c.chart, {u"123"_qs});
        EXPECT_EQ(g.colCount(), c.columns) << c.chart;
        EXPECT_EQ((QStringList{g.cell(1, 5), g.cell(1, 6), g.cell(1, 7)}).join(u','),
                  QString::fromUtf16(c.firstCaptions))
            << c.chart;
    }
    const GridData g = build(30, {u"124"_qs});
    EXPECT_EQ(g.colWidth(5), 60);
    EXPECT_EQ(g.cell(1, 26), u"O2"_qs);
    EXPECT_EQ(g.cell(1, 70), u"79"_qs);
}

TEST(ChartGrid, StatisticsRows)
{
    // Column 9 (百位 4) hits in draws 5 and 6 only; column 14 (百位 9) never.
    const GridData g =
        build(1, {u"000"_qs, u"100"_qs, u"200"_qs, u"300"_qs, u"400"_qs, u"400"_qs, u"500"_qs});
    const int s = firstStatRow(g);
    auto column = [&](int c) {
        return QStringList{g.cell(s, c), g.cell(s + 1, c), g.cell(s + 2, c), g.cell(s + 3, c),
                           g.cell(s + 4, c)};
    };
    EXPECT_EQ(column(9), (QStringList{u"2"_qs, u"1"_qs, u"3"_qs, u"4"_qs, u"2"_qs}));
    EXPECT_EQ(column(14), (QStringList{u"0"_qs, u"7"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
    // 十位 0 hits every draw.
    EXPECT_EQ(column(15), (QStringList{u"7"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"7"_qs}));
    // Spacer columns get no statistics.
    EXPECT_EQ(column(36), (QStringList{QString(), QString(), QString(), QString(), QString()}));
}

TEST(ChartGrid, MissingCountsRestartAfterEachMark)
{
    // Column 9 (百位 4): first mark in the fifth draw.
    const GridData g =
        build(1, {u"000"_qs, u"100"_qs, u"200"_qs, u"300"_qs, u"400"_qs, u"500"_qs, u"600"_qs});
    const MissingCounts all = missingCounts(g);
    std::vector<int> shown;
    for (int r = 2; r <= lastDrawRow(g); ++r) {
        if (g.cell(r, 9).isEmpty()) {
            shown.push_back(missingCount(g, r, 9));
            EXPECT_EQ(all.at(r, 9), shown.back());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    // Nothing is counted outside the draw rows and the columns.
    EXPECT_EQ(all.at(1, 9), std::nullopt);
    EXPECT_EQ(all.at(predictionRow(g), 9), std::nullopt);
    EXPECT_EQ(all.at(2, g.colCount()), std::nullopt);
}

TEST(ChartPrediction, PickGroupsAndFreeColumns)
{
    GridData g = build(1, {u"123"_qs, u"456"_qs});
    const int p = predictionRow(g);
    EXPECT_EQ(clickPrediction(g, 1, 7), (ColumnRange{5, 14}));
    EXPECT_EQ(clickPrediction(g, 1, 9), (ColumnRange{5, 14}));
    EXPECT_EQ(marksOf(g, p).join(u' '), u"9=4"_qs);
    // A spacer column picks nothing.
    EXPECT_FALSE(clickPrediction(g, 1, 36).has_value());
    EXPECT_FALSE(clickPrediction(g, 1, 3).has_value());

    g = build(2, {u"123"_qs, u"456"_qs});
    EXPECT_EQ(clickPrediction(g, 2, 7), (ColumnRange{7, 7}));
    EXPECT_EQ(clickPrediction(g, 2, 9), (ColumnRange{9, 9}));
    EXPECT_EQ(marksOf(g, p).join(u' '), u"7=2 9=4"_qs);
    clickPrediction(g, 2, 7).reset();
    EXPECT_EQ(marksOf(g, p).join(u' '), u"9=4"_qs);
    EXPECT_EQ(clickPrediction(g, 2, 20), (ColumnRange{15, 24}));
    EXPECT_EQ(marksOf(g, p).join(u' '), u"9=4 20=5"_qs);

    EXPECT_TRUE(ChartTestData::isPickCell(g, 2, p, 20));
    EXPECT_FALSE(ChartTestData::isPickCell(g, 2, p, 3));
    EXPECT_FALSE(ChartTestData::isPickCell(g, 2, p - 1, 20));
}

TEST(ChartLines, SegmentsFollowTheGroups)
{
    // Chart 1: five groups, every mark joins its group's mark below.
    GridData g = build(1, {u"123"_qs, u"153"_qs, u"150"_qs});
    std::vector<TrendSegment> seg = trendSegments(g, drawDataFor(1), 0, 1000, 0, 1000);
    // 百位 1 → 1 → 1: the same column, no line. 十位 2 → 5 → 5. 个位 3 → 3 → 0.
    // 类型 C → C → C; 类型(五) 顺子 → 杂六 → 半顺 (0 and 1 are neighbours).
    EXPECT_EQ(seg,
              (std::vector<TrendSegment>{{2, 17, 3, 20}, {2, 42, 3, 44}, {3, 28, 4, 25}, {3, 44, 4, 43}}));
    // A pick in the prediction row joins the last draw.
    clickPrediction(g, 1, 8).reset();
    seg = trendSegments(g, drawDataFor(1), 4, 1000, 0, 1000);
    EXPECT_EQ(seg, (std::vector<TrendSegment>{{4, 6, 5, 8}}));

    // One group (chart 9): only the leftmost mark of a row starts a line.
    g = build(9, {u"123"_qs, u"112"_qs});
    const Draw_Data one = drawDataFor(9);
    EXPECT_FALSE(one.multiGroup);
    EXPECT_EQ(one.firstCol, 15);
    seg = trendSegments(g, one, 0, 1000, 0, 1000);
    EXPECT_EQ(seg, (std::vector<TrendSegment>{{2, 16, 3, 22}}));

    EXPECT_TRUE(drawDataFor(30).isEmpty());
    const LineOffsets near = lineOffsets(1, false);
    EXPECT_EQ((std::array<int, 4>{near.startX, near.startY, near.endX, near.endY}),
              (std::array<int, 4>{3, 17, 17, 3}));
    const LineOffsets far = lineOffsets(40, true);
    EXPECT_EQ(far.startX, 19);
}

TEST(ChartCatalogue, CaptionsAndNumbers)
{
    const QStringList captions = Chart_Captions();
    ASSERT_GE(captions.size(), kCaptionTableSize);
    EXPECT_EQ(captions.at(0), u"常规参数"_qs);
    EXPECT_EQ(captions.at(16), u"０１２路直选细分"_qs);
    EXPECT_EQ(chartNumberOf(u"热温冷直选细分"_qs), 20);
    EXPECT_EQ(chartNumberOf(u"和值-对照表"_qs), 0);
    EXPECT_EQ(chartNumberOf(u"常用参数分析"_qs), 0);
    EXPECT_EQ(topNodes().size(), 5);
    EXPECT_EQ(fixedPictureCaptions().size(), 15);
    EXPECT_EQ(parseRanges(u"5 14,15 24, x,3"_qs), (std::vector<ColumnRange>{{5, 14}, {15, 24}}));
}

// Every row of the catalogue is a chart its family builds: the draws of
// the range in the rows the family names, scrolling under its fixed rows,
// the prediction row below them and the statistics below that; its caption
// finds it. A number without a row has no caption and builds nothing.
TEST(ChartCatalogue, EveryRowIsBuiltByItsFamily)
{
    QStringList numbers;
    for (int i = 0; i < 12; ++i)
        numbers.append(QString::number(10000 + i * 7919).right(5));
    const QStringList draws = drawsOf(numbers);
    const QStringList captions = Chart_Captions();
    for (const CatalogueEntry &e : catalogue()) {
        SCOPED_TRACE(e.chart);
        const QString caption = QString::fromUtf16(e.caption);
        EXPECT_EQ(chartNumberOf(caption), e.chart);
        EXPECT_EQ(captions.at(e.chart), caption);
        const std::optional<GridData> g = buildChartGrid(e.chart, draws, {2, 9});
        ASSERT_TRUE(g.has_value());
        const ChartFamily &family = *e.family;
        const RowRange rows = family.drawRows(e, *g);
        EXPECT_EQ(rows.first, family.fixedRows());
        ASSERT_EQ(rows.last - rows.first + 1, 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(g->cell(rows.first + i, 0), draws.at(2 + i).left(4));
        const int prediction = family.predictionRow(e, *g);
        EXPECT_GT(prediction, rows.last);
        EXPECT_LT(prediction, g->rowCount());
        const RowRange statistics = family.statisticsRows(e, *g);
        if (!statistics.isEmpty()) {
            EXPECT_GT(statistics.first, prediction);
            EXPECT_LT(statistics.last, g->rowCount());
        }
        for (const ColumnGroup &group : e.layout.groups) {
            EXPECT_GE(group.first, family.fixedCols());
            EXPECT_LT(group.last, g->colCount());
        }
    }
    for (int chart = 1; chart < captions.size(); ++chart) {
        if (entryOf(chart))
            continue;
        EXPECT_TRUE(captions.at(chart).isEmpty()) << chart;
        EXPECT_FALSE(canBuild(chart)) << chart;
        EXPECT_FALSE(buildChartGrid(chart, draws, {2, 9}).has_value()) << chart;
    }
}

TEST(ChartLayouts, PicturesOfMarks)
{
    GridData g = build(2, {u"337"_qs});
    const ChartLayout &two = *layoutOf(2);
    EXPECT_EQ(markPicture(two, g, 2, 8), u"Red_3"_qs);
    EXPECT_EQ(markPicture(two, g, 2, 12), u"BlueD_7"_qs);
    EXPECT_EQ(markPicture(two, g, 2, 42), u"Qin_7"_qs);
    EXPECT_EQ(markPicture(two, g, 2, 9), QString());
    EXPECT_TRUE(dividerRightOf(two, 44));
    EXPECT_TRUE(dividerRightOf(two, 14));
    EXPECT_TRUE(dividerLeftOf(two, 25));

    g = build(3, {u"825"_qs});
    EXPECT_EQ(markPicture(*layoutOf(3), g, 2, 6), u"qin_d"_qs);
    EXPECT_EQ(markPicture(*layoutOf(3), g, 2, 13), u"qin_x"_qs);
    EXPECT_EQ(markPicture(*layoutOf(3), g, 2, 22), u"Qinx_c"_qs);

    // Chart 13: a digit of the previous draw is red, of the one before green.
    g = build(13, {u"296"_qs, u"380"_qs, u"948"_qs});
    const ChartLayout &rel = *layoutOf(13);
    EXPECT_EQ(markPicture(rel, g, 4, 13), u"Red_8"_qs);
    EXPECT_EQ(markPicture(rel, g, 4, 14), u"Green_9"_qs);
    EXPECT_EQ(markPicture(rel, g, 4, 9), u"BlueD_4"_qs);
    EXPECT_EQ(markPicture(rel, g, 4, 28), QString()); // a code list is text

    // Pair values repeated among the three pairs get the red ball.
    g = build(25, {u"550"_qs});
    EXPECT_EQ(markPicture(*layoutOf(25), g, 2, 10), u"Red_5"_qs);
    EXPECT_EQ(markPicture(*layoutOf(25), g, 2, 5), u"BlueD_0"_qs);
    EXPECT_EQ(markPicture(*layoutOf(25), g, 2, 30), u"Green_5"_qs);
    g = build(33, {u"505"_qs});
    EXPECT_EQ(markPicture(*layoutOf(33), g, 2, 10), u"Red_5"_qs);
    g = build(30, {u"550"_qs});
    const ChartLayout &anyPair = *layoutOf(30);
    EXPECT_EQ(markPicture(anyPair, g, 2, 23), u"Red_5"_qs);
    EXPECT_EQ(markPicture(anyPair, g, 2, 38), QString()); // pair text
    EXPECT_FALSE(dividerRightOf(anyPair, 5));             // the triple shares its title
    EXPECT_TRUE(dividerRightOf(anyPair, 15));
    EXPECT_TRUE(dividerLeftOf(anyPair, 26));
    EXPECT_EQ(titleSpan(*groupOf(anyPair, 5)), (std::pair<int, int>{5, 15}));
    EXPECT_EQ(titleSpan(*groupOf(anyPair, 9)), (std::pair<int, int>{5, 15}));
    g = build(32, {u"095"_qs});
    EXPECT_EQ(markPicture(*layoutOf(32), g, 2, 5), u"qin_wz-9"_qs);
    g = build(22, {u"123"_qs});
    EXPECT_EQ(markPicture(*layoutOf(22), g, 2, 25), u"qin_Dm"_qs);

    g = build(16, {u"258"_qs});
    EXPECT_EQ(markPicture(*layoutOf(16), g, 2, 7), u"BlueD_2"_qs);
    EXPECT_EQ(markPicture(*layoutOf(16), g, 2, 17), u"BlueD_2"_qs);
}
