#include "chart_test_data.h"
#include "charts/chart_catalogue.h"
#include "charts/chart_layouts.h"
#include "charts/skew_chart.h"

#include <gtest/gtest.h>

using namespace Charts;
using namespace Qt::StringLiterals;

namespace {

GridData skewOf(const QStringList &numbers)
{
    return ChartTestData::build(kSkewChart, numbers);
}

QString marksOf(const GridData &g, int row)
{
    return ChartTestData::filledCells(g, row, kFixedCols, g.colCount() - 1).join(u' ');
}

} // namespace

TEST(SkewChart, MarksOfOneDraw)
{
    const struct
    {
        const char *number;
        const char16_t *marks;
    } cases[] = {
        // 1 counts as prime: no composite digit; 135 is 两重偏.
        {"135", u"7=d 9=G 13=S 17=W 19=P 23=F"},
        {"005", u"7=d 11=j 15=z 17=W 20=B 32=Q"},
        // The class ignores the digits' order; the middle forms are lower case.
        {"501", u"7=d 10=o 14=h 17=W 20=B 32=Q"},
        {"018", u"7=d 11=j 15=z 18=V 21=V 37=V"},
        {"666", u"5=A 12=U 16=Y 17=W 19=P 22=E"},
        {"789", u"5=A 10=o 15=z 17=W 19=P 24=D"},
        {"479", u"6=x 10=o 15=z 17=W 20=B 36=R"},
    };
    for (const auto &c : cases) {
        const GridData g = skewOf({QString::fromLatin1(c.number)});
        EXPECT_EQ(marksOf(g, kSkewFirstDrawRow), QString::fromUtf16(c.marks)) << c.number;
    }
}

TEST(SkewChart, RowsCaptionsAndStatistics)
{
    const GridData g = skewOf({u"135"_s, u"005"_s, u"666"_s});
    EXPECT_EQ(g.rowCount(), 15);
    EXPECT_EQ(g.colCount(), 38);
    EXPECT_EQ(predictionRow(g), 7);
    // Captions read downwards, one character a row.
    auto column = [&](int c) -> QString { return g.cell(1, c) + u'/' + g.cell(2, c) + u'/' + g.cell(3, c); };
    EXPECT_EQ(column(6), u"大/大/小"_s);
    EXPECT_EQ(column(17), u"偏//假"_s);
    EXPECT_EQ(column(20), u"假/对/子"_s);
    EXPECT_EQ(column(24), u"/偏/大"_s); // row 1 is the merged "一 重 偏"
    EXPECT_EQ(column(30), u"假/假/质"_s);
    EXPECT_EQ(column(32), u"/0/5"_s);
    EXPECT_EQ(column(37), u"真//正"_s);
    EXPECT_EQ(g.cell(3, 0), u"期号"_s);
    EXPECT_EQ(g.cell(3, 4), u"跨"_s);
    // The fixed columns of the draws, from row 4.
    EXPECT_EQ(g.cell(4, 0), u"1001"_s);
    EXPECT_EQ(g.cell(5, 1), u"005"_s);
    EXPECT_EQ(g.cell(6, 3), u"18"_s);
    // The caption row shows the letters, capitals only.
    QString letters;
    for (int c = 5; c <= 37; ++c)
        letters += g.cell(captionAgainRow(g), c);
    EXPECT_EQ(letters, u"AXDCGOJUSHZYWVPBVEFDXJOZHMNQITKRV"_s);
    EXPECT_EQ(g.cell(captionAgainRow(g), 1), u"奖号"_s);
    // Statistics over the draw rows 4 … 6: column 7 (d) hits twice, then
    // misses once (a gap still open is not yet a largest gap).
    const int s = firstStatRow(g);
    EXPECT_EQ((QStringList{g.cell(s, 7), g.cell(s + 1, 7), g.cell(s + 3, 7), g.cell(s + 4, 7)}),
              (QStringList{u"2"_s, u"1"_s, u"0"_s, u"2"_s}));
    EXPECT_EQ(g.cell(s, 37), u"0"_s);
    // Missing counts start at the first draw row: row − 3 without a mark above.
    EXPECT_EQ(ChartTestData::missingCountOf(g, kSkewChart, 6, 7), 1);
    EXPECT_EQ(ChartTestData::missingCountOf(g, kSkewChart, 6, 37), 3);
    EXPECT_EQ(ChartTestData::missingCountOf(g, kSkewChart, 5, 20), 2);
}

TEST(SkewChart, PredictionPicksWriteTheGroupLetter)
{
    GridData g = skewOf({u"135"_s, u"005"_s});
    const int p = predictionRow(g);
    EXPECT_EQ(ChartTestData::clickPrediction(g, kSkewChart, 26), (ColumnRange{22, 37}));
    EXPECT_EQ(marksOf(g, p), u"26=J"_s);
    EXPECT_EQ(ChartTestData::clickPrediction(g, kSkewChart, 30), (ColumnRange{22, 37}));
    EXPECT_EQ(marksOf(g, p), u"30=M"_s);
    // Another group keeps its own pick; its middle forms are picked as capitals.
    EXPECT_EQ(ChartTestData::clickPrediction(g, kSkewChart, 6), (ColumnRange{5, 8}));
    EXPECT_EQ(ChartTestData::clickPrediction(g, kSkewChart, 18), (ColumnRange{17, 18}));
    EXPECT_EQ(marksOf(g, p), u"6=X 18=V 30=M"_s);
    EXPECT_FALSE(ChartTestData::clickPrediction(g, kSkewChart, 3).has_value());
}

// Every number marks one column of each group of the chart's layout: the
// builder's columns and the painted groups agree.
TEST(SkewChart, EveryDrawMarksOneColumnOfEachGroup)
{
    QStringList numbers;
    for (int n = 0; n < 1000; ++n)
        numbers.append(QString::number(n).rightJustified(3, u'0'));
    const GridData g = skewOf(numbers);
    const ChartLayout &layout = *layoutOf(kSkewChart);
    ASSERT_EQ(layout.groups.size(), 6u);
    for (int r = kSkewFirstDrawRow; r <= lastDrawRow(g); ++r)
        for (const ColumnGroup &group : layout.groups)
            ASSERT_EQ(ChartTestData::filledCells(g, r, group.first, group.last).size(), 1)
                << rowNumber(g, r).toStdString() << " " << group.first << " … " << group.last;
}
