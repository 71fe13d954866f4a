#include "common/grid_data.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Every kind of text a cell may hold reads back exactly as written,
// whichever way the grid keeps it, also after its column had to widen
// for a later cell.
TEST(GridData, EveryTextReadsBackAsWritten)
{
    // "٣" is an Arabic-Indic digit, which is no digit here.
    const QStringList texts = {
        u""_s,     u"0"_s,       u"9"_s,        u"07"_s,       u"123"_s,
        u"0000"_s, u"2024001"_s, u"00000001"_s, u"99999999"_s, u"123456789"_s,
        u"-3"_s,   u"1.5"_s,     u"大"_s,       u"组三"_s,     u"Vennor1(Y1)"_s,
        u" 5"_s,   u"٣"_s,       u"12a4"_s,     u"下期预测"_s,
    };
    GridData grid(int(texts.size()) + 300, 2);
    for (int i = 0; i < texts.size(); ++i)
        grid.setCell(i, 0, texts[i]);
    // Hundreds of distinct texts push the second column past one byte a
    // cell, after its first rows were written narrow.
    grid.setCell(0, 1, u"first"_s);
    for (int i = 1; i < grid.rowCount(); ++i)
        grid.setCell(i, 1, u"text %1"_s.arg(i));
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(grid.cell(i, 0), texts[i]) << i;
        EXPECT_EQ(grid.hasText(i, 0), !texts[i].isEmpty()) << i;
        EXPECT_EQ(grid.textLength(i, 0), texts[i].size()) << i;
        EXPECT_EQ(grid.digitAt(i, 0), texts[i].size() == 1 ? u"0123456789"_s.indexOf(texts[i]) : -1) << i;
    }
    EXPECT_EQ(grid.cell(0, 1), u"first"_s);
    EXPECT_EQ(grid.cell(grid.rowCount() - 1, 1), u"text %1"_s.arg(grid.rowCount() - 1));

    grid.setDigit(3, 0, 4);
    EXPECT_EQ(grid.cell(3, 0), u"4"_s);
    grid.setDigit(3, 0, 10); // not a digit: the cell keeps its text
    EXPECT_EQ(grid.cell(3, 0), u"4"_s);
}

TEST(GridData, OutOfRangeReadsAreEmptyAndWritesIgnored)
{
    GridData grid(2, 2);
    grid.setCell(2, 0, u"x"_s);
    grid.setCell(0, -1, u"x"_s);
    grid.setDigit(0, 2, 1);
    for (const auto &[r, c] : {std::pair{2, 0}, {0, -1}, {0, 2}, {-1, -1}}) {
        EXPECT_TRUE(grid.cell(r, c).isEmpty());
        EXPECT_FALSE(grid.hasText(r, c));
        EXPECT_EQ(grid.digitAt(r, c), -1);
    }
}

// Growing and shrinking keep what stays inside; clearing forgets all.
TEST(GridData, ResizeKeepsTheCellsInsideAndClearingEmptiesAll)
{
    GridData grid(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setCell(r, c, u"%1-%2"_s.arg(r).arg(c));
    grid.setColWidth(1, 40);
    grid.resize(2, 4);
    EXPECT_EQ(grid.cell(1, 2), u"1-2"_s);
    EXPECT_FALSE(grid.hasText(1, 3));
    EXPECT_FALSE(grid.hasText(2, 0));
    EXPECT_EQ(grid.colWidth(1), 40);
    grid.resize(4, 4);
    EXPECT_FALSE(grid.hasText(3, 0)) << "a row that comes back is empty";
    EXPECT_EQ(grid.cell(0, 0), u"0-0"_s);

    grid.clearRow(0);
    EXPECT_FALSE(grid.hasText(0, 0));
    EXPECT_EQ(grid.cell(1, 0), u"1-0"_s);
    grid.clearCells();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FALSE(grid.hasText(r, c));
    grid.setCell(0, 0, u"again"_s);
    EXPECT_EQ(grid.cell(0, 0), u"again"_s);
}

// A copy is a grid of its own: changing either leaves the other as it was,
// though they share their cells until then.
TEST(GridData, CopiesAreIndependent)
{
    GridData a(2, 2);
    a.setCell(0, 0, u"组六"_s);
    a.setDigit(1, 1, 7);
    GridData b = a;
    b.setCell(0, 0, u"组三"_s);
    b.setColWidth(0, 99);
    a.setDigit(1, 1, 2);
    EXPECT_EQ(a.cell(0, 0), u"组六"_s);
    EXPECT_EQ(b.cell(0, 0), u"组三"_s);
    EXPECT_EQ(a.cell(1, 1), u"2"_s);
    EXPECT_EQ(b.cell(1, 1), u"7"_s);
    EXPECT_NE(a.colWidth(0), 99);

    GridData moved = std::move(a);
    EXPECT_EQ(moved.cell(0, 0), u"组六"_s);
    EXPECT_GE(a.rowCount(), 0); // NOLINT: a moved-from grid stays readable
}
