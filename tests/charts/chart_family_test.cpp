#include "charts/chart_catalogue.h"
#include "charts/chart_grid.h"
#include "support/synthetic_draws.h"

#include <gtest/gtest.h>

using namespace Charts;
using namespace Qt::StringLiterals;

namespace {

// Every character seven pixels wide: wide enough that two-digit counts
// already need more than the default 20 pixels.
TextWidths sevenPixelWidths()
{
    const auto seven = [](const QString &text) { return 7 * int(text.size()); };
    return {seven, seven, seven, seven};
}

} // namespace

TEST(MissingCounts, LargestCountOfAColumn)
{
    // Marks in rows 2 and 6 of draw rows 2 … 10: counts 1 … 3 between the
    // marks, 1 … 4 after the last one.
    GridData g(11, 3);
    g.setCell(2, 1, u"x"_s);
    g.setCell(6, 1, u"x"_s);
    g.setCell(10, 2, u"x"_s);
    const MissingCounts counts(g, 2, 10);
    EXPECT_EQ(counts.largest(1), 4);
    // No mark before row 10: counts 1 … 8 before it.
    EXPECT_EQ(counts.largest(2), 8);
    EXPECT_EQ(counts.largest(0), 9);
    EXPECT_EQ(counts.largest(3), std::nullopt);
    int shown = 0;
    for (int r = 2; r <= 10; ++r)
        if (!g.hasText(r, 1))
            shown = std::max(shown, *counts.at(r, 1));
    EXPECT_EQ(shown, 4);
}

// Over a long history the missing counts reach three and four digits, and
// the slant charts' prediction lists run to several digits: after its
// family fits them, every column holds each text it shows whole.
TEST(ChartFamilies, ColumnsHoldTheirTexts)
{
    const QStringList draws = syntheticDraws(3000, 5, 11);
    const TextWidths widths = sevenPixelWidths();
    for (int chart : {1, 6, 13, 21, 30, 38, 39, 40, 41}) {
        SCOPED_TRACE(chart);
        const CatalogueEntry &e = *entryOf(chart);
        GridData g = *buildChartGrid(chart, draws, {0, int(draws.size()) - 1});
        const MissingCounts missing = e.family->missingCounts(e, g);
        e.family->fitColumns(e, g, missing, widths);
        const RowRange rows = e.family->drawRows(e, g);
        int widened = 0;
        for (int c = e.family->fixedCols(); c < g.colCount(); ++c) {
            const ColumnGroup *group = groupOf(e.layout, c);
            if (!group || group->look == MarkLook::CodeList || group->look == MarkLook::Text ||
                g.cell(1, c).isEmpty())
                continue;
            widened += g.colWidth(c) > 22 ? 1 : 0;
            for (int r = rows.first; r <= rows.last; ++r) {
                if (!g.hasText(r, c)) {
                    ASSERT_LE(widths.missing(QString::number(*missing.at(r, c))) + 4, g.colWidth(c))
                        << "row " << r << " column " << c;
                }
            }
        }
        EXPECT_GT(widened, 0);
        const int prediction = e.family->predictionRow(e, g);
        if (chart >= 39) {
            for (int c = e.family->fixedCols(); c < g.colCount(); ++c)
                EXPECT_LE(widths.prediction(g.cell(prediction, c)) + 4, g.colWidth(c)) << "column " << c;
        }
    }
}
