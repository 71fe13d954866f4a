/*
 * Checks two sets of grid helpers: finding which caption word lies under a cell of the top row,
 * and setting or reading the Y and N prefixes of value cells. The word tests need no grid, as row
 * and column alone decide the answer. The marking test builds a small grid with valueGrid, marks
 * it and collects the chosen values from that same grid.
 */
#include "common/y_cells.h"
#include "session/chart_words.h"
#include "support/print_to.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using DrawGrid::ChartWord;
using DrawGrid::WordSpot;

namespace {

TEST(ChartWords, WordUnderTheMouseInTheTopRow)
{
    // In a group of five columns the first two answer for the first word, the third for the blank
    // and the last two for the second word. An empty spot means that no word was hit.
    struct Case
    {
        int row, col;
        WordSpot spot;
    };
    const Case cases[] = {
        {0, 1, {ChartWord::Chart, 0, 1, 2, 1, 5}},
        {0, 2, {ChartWord::Chart, 0, 1, 2, 1, 5}},
        {0, 3, {}}, // the blank between the words
        {0, 4, {ChartWord::Missing, 0, 4, 5, 1, 5}},
        {0, 5, {ChartWord::Missing, 0, 4, 5, 1, 5}},
        {0, 6, {ChartWord::Chart, 1, 6, 7, 6, 10}},
        {0, 10, {ChartWord::Missing, 1, 9, 10, 6, 10}},
        {0, 35, {ChartWord::Missing, 6, 34, 35, 31, 35}},
        {0, 33, {}},
        {0, 0, {}},  // issue column
        {0, 36, {}}, // beyond the grid
        {1, 1, {}},  // group caption row
        {3, 6, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrawGrid::chartWordAt(c.row, c.col), c.spot) << c.row << "," << c.col;
}

TEST(ChartWords, SourceLabelsAndWordPositions)
{
    EXPECT_EQ(DrawGrid::chartSourceLabel(0), u"开奖号码"_s);
    EXPECT_EQ(DrawGrid::chartSourceLabel(6), u"Vennor6"_s);
    const QString caption = DrawGrid::chartWordsCaption();
    EXPECT_EQ(caption.mid(DrawGrid::kChartWordStart, DrawGrid::kWordLength), u"图表"_s);
    EXPECT_EQ(caption.mid(DrawGrid::kMissingWordStart, DrawGrid::kWordLength), u"遗漏"_s);
}

GridData valueGrid(const QStringList &cells, int cols)
{
    // Rounds the row count up, so 6 cells in 4 columns make 2 rows.
    GridData grid(int((cells.size() + cols - 1) / cols), cols);
    for (int i = 0; i < cells.size(); ++i)
        grid.setCell(i / cols, i % cols, cells[i]);
    return grid;
}

TEST(YCells, MarkThenCollect)
{
    struct Case
    {
        QString values;
        QStringList expected; // cells after marking
        QString collected;
    };
    const QStringList start = {u"N0"_s, u"Y1"_s, u"N12"_s, QString(), u"N2"_s, u"Y大"_s};
    // Marking starts over each time: Y1 turns into N1 unless 1 is among the values. Collecting
    // follows grid order, not the order asked for, so "大 2" comes back as "2,大,", with the
    // separator also after the last value.
    const Case cases[] = {
        {u"0 12"_s, {u"Y0"_s, u"N1"_s, u"Y12"_s, QString(), u"N2"_s, u"N大"_s}, u"0,12,"_s},
        // Whole words only: "1" is not chosen by "12".
        {u"12"_s, {u"N0"_s, u"N1"_s, u"Y12"_s, QString(), u"N2"_s, u"N大"_s}, u"12,"_s},
        {u"大 2"_s, {u"N0"_s, u"N1"_s, u"N12"_s, QString(), u"Y2"_s, u"Y大"_s}, u"2,大,"_s},
        {QString(), {u"N0"_s, u"N1"_s, u"N12"_s, QString(), u"N2"_s, u"N大"_s}, QString()},
    };
    for (const Case &c : cases) {
        GridData grid = valueGrid(start, 4);
        Mark_Y_Cells(grid, c.values);
        QStringList cells;
        for (int i = 0; i < start.size(); ++i)
            cells.append(grid.cell(i / 4, i % 4));
        EXPECT_EQ(cells, c.expected) << c.values.toStdString();
        EXPECT_EQ(Collect_Y_Cells(grid, u","_s), c.collected) << c.values.toStdString();
    }
}

} // namespace
