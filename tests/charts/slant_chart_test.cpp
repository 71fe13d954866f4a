#include "chart_test_data.h"
#include "charts/chart_catalogue.h"
#include "charts/chart_grid.h"
#include "charts/chart_layouts.h"
#include "charts/slant_chart.h"

#include <gtest/gtest.h>

using namespace Charts;
using namespace Qt::StringLiterals;

namespace {

GridData slantOf(int chart, const QStringList &numbers)
{
    return ChartTestData::build(chart, numbers);
}

// "col=text" of the columns first … last of a row.
QString cellsOf(const GridData &g, int row, int first, int last)
{
    return ChartTestData::filledCells(g, row, first, last).join(u' ');
}

} // namespace

TEST(SlantChart, ArrangementRowsAndCaptions)
{
    const struct
    {
        int chart, rows;
        const char16_t *diagonal; // "row:col=digit" of the single draw 12345
    } cases[] = {
        {39, 7, u"2:6=1 3:7=2 4:8=3 5:9=4 6:10=5"},
        {40, 6, u"2:7=2 3:6=1 3:8=3 4:9=4 5:10=5"},
        {41, 5, u"2:8=3 3:7=2 3:9=4 4:6=1 4:10=5"},
    };
    for (const auto &c : cases) {
        const GridData g = slantOf(c.chart, {u"12345"_s});
        EXPECT_EQ(g.rowCount(), c.rows) << c.chart;
        EXPECT_EQ(g.colCount(), 59);
        QStringList cells;
        for (int r = 2; r < g.rowCount(); ++r)
            for (int col = 6; col <= 10; ++col)
                if (!g.cell(r, col).isEmpty())
                    cells.append(QString::number(r) + u':' + QString::number(col) + u'=' + g.cell(r, col));
        EXPECT_EQ(cells.join(u' '), QString::fromUtf16(c.diagonal)) << c.chart;
        // Captions as they stand: no renaming of the first columns.
        EXPECT_EQ((QStringList{g.cell(1, 0), g.cell(1, 1), g.cell(1, 5), g.cell(1, 14), g.cell(1, 22)}),
                  (QStringList{u"期号"_s, u"百"_s, u"五"_s, u"合值"_s, u"32L"_s}));
        EXPECT_EQ(cellsOf(g, 2, 0, 5), u"0=1001 1=1 2=2 3=3 4=4 5=5"_s);
    }
}

TEST(SlantChart, ClassesOfSlantLines)
{
    const struct
    {
        int chart;
        QStringList numbers;
        int row;
        const char16_t *classes; // columns 11 … 58
    } cases[] = {
        // Row 2 holds 1 only; row 3 holds 6 and 2 (no run, no repeat).
        {39, {u"12345"_s, u"67890"_s}, 2, u"11=一 12=0L 13=1 14=1 19=一 42=0L 44=1 50=1"},
        {39, {u"12345"_s, u"67890"_s}, 3, u"11=二 12=0L 13=0 14=8 18=二 41=0L 43=0 57=8"},
        // 3 4 5 6 7: one run of five.
        {39, QStringList(5, u"34567"_s), 6, u"11=五 12=5L 13=3 14=5 15=五 20=5L 46=3 54=5"},
        // 1 1 1 2 2: both digits repeat.
        {39, QStringList(5, u"11122"_s), 6, u"11=二 12=2L 13=3 14=7 18=二 40=2L 46=3 56=7"},
        // Chart 40, row 4: 百 and 个 of draw 1 (1, 3), 十 of draw 2 (9), 四 of
        // draw 0 (2), no 五 yet: 1 9 3 2 has four digits with the run 1 2 3.
        {40, {u"11223"_s, u"12345"_s, u"99999"_s}, 4, u"11=四 12=3L 13=3 14=5 16=四 28=3L 46=3 54=5"},
        // Three digits, one of them repeated: 2 2 3 5 7 … here 5 5 5 6 7.
        {39, QStringList(5, u"55567"_s), 6, u"11=三 12=3L 13=4 14=8 17=三 32=3L 47=4 57=8"},
    };
    for (const auto &c : cases) {
        const GridData g = slantOf(c.chart, c.numbers);
        EXPECT_EQ(cellsOf(g, c.row, 11, 58), QString::fromUtf16(c.classes))
            << c.chart << " row " << c.row << " " << cellsOf(g, c.row, 6, 10).toStdString();
    }
}

TEST(SlantChart, PredictionListsEveryDigitOncePerBlock)
{
    for (int chart = 39; chart <= 41; ++chart) {
        const GridData g = slantOf(chart, {u"12345"_s, u"67890"_s, u"24680"_s, u"13579"_s});
        const int p = slantPredictionRow(4);
        for (const auto &[first, last] :
             {std::pair{15, 19}, std::pair{20, 42}, std::pair{43, 48}, std::pair{49, 58}}) {
            QString all;
            for (int c = first; c <= last; ++c)
                all += g.cell(p, c);
            std::sort(all.begin(), all.end());
            EXPECT_EQ(all, u"0123456789"_s) << chart << " " << first;
        }
    }
    // Chart 41: the next line already has 十 and 四 of the last draw (3, 7)
    // and 百 and 五 of the one before (2, 0); a 0 makes four different digits.
    const GridData g = slantOf(41, {u"12345"_s, u"67890"_s, u"24680"_s, u"13579"_s});
    EXPECT_EQ(cellsOf(g, 6, 6, 10), u"6=2 7=3 9=7 10=0"_s);
    EXPECT_EQ(g.cell(6, 16), u"0237"_s);
    EXPECT_EQ(g.cell(6, 15), u"145689"_s);
}

// The counts taken at once for the draw rows are those each empty cell
// would count on its own, and nothing below the draws is counted.
TEST(SlantChart, MissingCountsOfTheDrawRows)
{
    const QStringList numbers = {u"12345"_s, u"67890"_s, u"13579"_s, u"24680"_s, u"11223"_s, u"98765"_s};
    const int draws = int(numbers.size());
    for (int chart : {39, 40, 41}) {
        const GridData g = slantOf(chart, numbers);
        const int cols = g.colCount();
        const MissingCounts all = missingCounts(g, kFirstDrawRow, draws + 1);
        EXPECT_EQ(all.at(draws + 2, kSlantFixedCols), std::nullopt) << chart;
        int empty = 0;
        for (int r = kFirstDrawRow; r <= draws + 1; ++r)
            for (int c = kSlantFixedCols; c < cols; ++c)
                if (g.cell(r, c).isEmpty()) {
                    ++empty;
                    EXPECT_EQ(all.at(r, c), missingCount(g, r, c))
                        << "chart " << chart << " row " << r << " col " << c;
                }
        EXPECT_GT(empty, 0) << chart;
    }
}

// Every slant line marks one column of each group of balls of the chart's
// layout (the run groups taken together) and fills its class texts: the
// builder's columns and the painted groups agree.
TEST(SlantChart, EveryLineMarksOneColumnOfEachGroup)
{
    QStringList numbers;
    quint32 x = 11;
    for (int i = 0; i < 400; ++i) {
        QString number;
        for (int d = 0; d < 5; ++d) {
            x = x * 1103515245u + 12345u;
            // Few different digits now and then, for the lines of one or two.
            number += QChar(u'0' + int((x >> 16) % (i % 7 == 0 ? 2 : 10)));
        }
        numbers.append(number);
    }
    for (int chart = kFirstSlantChart; chart <= kLastSlantChart; ++chart) {
        const GridData g = slantOf(chart, numbers);
        const std::vector<ColumnGroup> &groups = layoutOf(chart)->groups;
        // 字 连 单 合值; 五 … 一; the runs of seven kinds of line; 0 … 5 odd; 0 … 9.
        ASSERT_EQ(groups.size(), 11u);
        const ColumnRange texts{groups[0].first, groups[0].last}, different{groups[1].first, groups[1].last},
            runs{groups[2].first, groups[8].last}, odd{groups[9].first, groups[9].last},
            sums{groups[10].first, groups[10].last};
        auto marks = [&](int r, const ColumnRange &range) {
            return ChartTestData::filledCells(g, r, range.first, range.last).size();
        };
        for (int r = kFirstDrawRow; r <= int(numbers.size()) + 1; ++r) {
            const std::string where =
                QString(u"chart %1 row %2 "_s.arg(chart).arg(r) + cellsOf(g, r, 6, 10)).toStdString();
            EXPECT_EQ(marks(r, texts), 4) << where;
            EXPECT_EQ(marks(r, different), 1) << where;
            EXPECT_EQ(marks(r, odd), 1) << where;
            EXPECT_EQ(marks(r, sums), 1) << where;
            EXPECT_EQ(marks(r, runs), 1) << where;
        }
    }
}
