#include "chart_test_data.h"
#include "charts/chart_catalogue.h"
#include "charts/chart_layouts.h"
#include "charts/skew_chart.h"
#include "charts/slant_chart.h"

#include <gtest/gtest.h>

using namespace Charts;
using namespace Qt::StringLiterals;

// The skew and slant charts are painted from their layouts alone (titles,
// backgrounds, pictures, dividers), while their own builders make their
// grids: the layouts must fit those grids and the blocks the catalogue
// joins with trend lines and picks from.
TEST(ChartLayouts, SkewAndSlantLayoutsFitTheirGrids)
{
    for (int chart : {kSkewChart, 39, 40, 41}) {
        SCOPED_TRACE(chart);
        const ChartLayout *layout = layoutOf(chart);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->build, nullptr); // a grid of its own
        const GridData grid = ChartTestData::build(chart, {u"12345"_s, u"67890"_s});
        const int fixed = chart == kSkewChart ? kFixedCols : kSlantFixedCols;

        // The groups take the value columns in order, none left out.
        int next = fixed;
        for (const ColumnGroup &g : layout->groups) {
            EXPECT_EQ(g.first, next);
            EXPECT_LE(g.first, g.last);
            next = g.last + 1;
        }
        EXPECT_EQ(next, grid.colCount());
        for (const TitledSpan &s : layout->fixedTitles)
            EXPECT_LT(s.last, fixed) << s.title.toStdString();

        // A divider ends the fixed columns, and one runs between two
        // columns exactly where the title changes.
        EXPECT_TRUE(dividerRightOf(*layout, fixed - 1));
        for (int col = fixed; col + 1 < grid.colCount(); ++col) {
            const bool divided = dividerRightOf(*layout, col) || dividerLeftOf(*layout, col + 1);
            EXPECT_EQ(divided, titleSpan(*groupOf(*layout, col)) != titleSpan(*groupOf(*layout, col + 1)))
                << "between " << col << " and " << col + 1;
        }

        // A caption over several columns stays under one title.
        for (const TitledSpan &s : layout->captionSpans)
            EXPECT_EQ(titleSpan(*groupOf(*layout, s.first)), titleSpan(*groupOf(*layout, s.last)))
                << s.title.toStdString();

        // The trend lines and the picks run over whole groups.
        const CatalogueEntry *entry = entryOf(chart);
        ASSERT_NE(entry, nullptr);
        std::vector<ColumnRange> blocks = parseRanges(QString::fromUtf16(entry->lineGroups));
        for (const ColumnRange &r : parseRanges(QString::fromUtf16(entry->pickGroups)))
            blocks.push_back(r);
        EXPECT_FALSE(blocks.empty());
        for (const ColumnRange &r : blocks) {
            ASSERT_NE(groupOf(*layout, r.first), nullptr) << r.first;
            ASSERT_NE(groupOf(*layout, r.last), nullptr) << r.last;
            EXPECT_EQ(groupOf(*layout, r.first)->first, r.first);
            EXPECT_EQ(groupOf(*layout, r.last)->last, r.last);
        }
    }
}

// Each slant chart names the position its lines start from in its titles;
// the other titles read as they stand.
TEST(ChartLayouts, SlantTitlesNameTheirPosition)
{
    const struct
    {
        int chart, col;
        bool fixed;
        const char16_t *title;
    } cases[] = {
        {39, 8, true, u"百斜线排列图"},   {41, 8, true, u"个斜线排列图"},
        {40, 3, true, u"常规排列"},       {40, 12, false, u"十位斜线参数"},
        {39, 58, false, u"百位斜线合值"}, {41, 20, false, u"五字型连号细分"},
    };
    for (const auto &c : cases) {
        const ChartLayout &layout = *layoutOf(c.chart);
        const QString title =
            c.fixed ? spanOf(layout.fixedTitles, c.col)->title : groupOf(layout, c.col)->title;
        EXPECT_EQ(title, QString::fromUtf16(c.title)) << c.chart << " column " << c.col;
    }
}
