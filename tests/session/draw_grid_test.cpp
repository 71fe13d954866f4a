/*
 * Checks the grid built from a lottery's stored draw lines: captions above and below, one row per
 * draw, and a forecast row that starts blank and takes picks. Tests go through showDraws, which
 * builds a fresh grid and leaves the analysis in the caller's VennorResult, so that picks can be
 * worked out from it later. Fixed cases pin down layout, column arithmetic and refusals. The last
 * test compares random histories with reference, a second computation on digit texts that calls
 * nothing from the code under test.
 */
#include "session/draw_grid.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

using namespace DrawGrid;

// Two draws make an 8-row grid: three caption rows, the draws on rows 3 and 4, the forecast on row
// 5 and two caption rows below.
const QStringList kDraws = {u"2024001 381"_s, u"2024002 905"_s};

GridData showDraws(const QStringList &draws, int digits, VennorResult &vennor,
                   const QStringList &seeds = Vennor::defaultSeeds())
{
    GridData grid;
    buildDrawGrid(grid, draws, digits, seeds, vennor);
    return grid;
}

// The straightforward reading of the analysis, on texts, one difference at
// a time: the expected cells of the draw rows and the expected results.
struct Reference
{
    std::vector<QStringList> rows; // cells of rows 3 … n + 2
    // The 16 difference levels at the newest draw, lowest first; a level without enough numbers
    // behind it is an empty text.
    QStringList last;
    QStringList forecast;
};

// Subtracts digit by digit modulo 10 without borrowing. The added 10 keeps the remainder from
// going negative: 381 to 905 gives 9-3=6, 0-8+10=2 and 5-1=4, thus 624. Both texts need the same
// length, because later sets the count while earlier is indexed too.
QString diffText(const QString &earlier, const QString &later)
{
    QString out;
    for (qsizetype c = 0; c < later.size(); ++c)
        out += QChar(u'0' + (later[c].digitValue() - earlier[c].digitValue() + 10) % 10);
    return out;
}

// Needs at least one draw, since it reads the first and the last number. Seeds and draws form one
// series s; level 0 holds the differences of neighbours and each further level the differences of
// the level before. Draw rows and results are then read off that table by index.
Reference reference(const QStringList &seeds, const QStringList &drawLines, int d)
{
    QStringList issues, numbers;
    for (const QString &line : drawLines) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        issues.append(parts[0]);
        numbers.append(parts.mid(1).join(QString()));
    }
    QStringList s;
    for (const QString &seed : seeds) {
        // A five-digit seed is cut to the lottery's length: 12345 counts as 123 when d is 3. What
        // is left must be exactly d digits, or the seed is dropped.
        const QString t = seed.trimmed().left(d);
        bool digitsOnly = t.size() == d;
        for (QChar ch : t)
            digitsOnly = digitsOnly && ch.isDigit();
        if (digitsOnly)
            s.append(t);
    }
    // Without a usable seed the first draw itself starts the series, so p is at least 1 and the
    // index p - 1 + r below stays valid.
    const bool noSeeds = s.isEmpty();
    if (noSeeds)
        s.append(numbers[0]);
    const int p = int(s.size());
    // The first draw is left out because the last seed holds its place. Draw r therefore sits at
    // index p - 1 + r: with 20 seeds, draw 0 is s[19] and draw 1 is s[20].
    s += numbers.mid(1);
    const int n = int(s.size());

    // Level k needs k + 1 earlier numbers, so its entries begin at index k + 1 and those before
    // stay empty. With no seeds, draw r has index r, and group 1, on level 5, is blank for the
    // first six draws.
    std::vector<QStringList> level(16, QStringList(n, QString()));
    for (int i = 1; i < n; ++i)
        level[0][i] = diffText(s[i - 1], s[i]);
    for (int k = 1; k < 16; ++k)
        for (int i = k + 1; i < n; ++i)
            level[size_t(k)][i] = diffText(level[size_t(k - 1)][i - 1], level[size_t(k - 1)][i]);

    Reference ref;
    for (int r = 0; r < drawLines.size(); ++r) {
        QStringList cells(36, QString());
        cells[0] = issues[r];
        for (int c = 0; c < d; ++c)
            cells[1 + c] = numbers[r].mid(c, 1);
        for (int g = 1; g <= 6; ++g) {
            // Groups 1 to 6 show levels 5, 7, 9, 11, 13 and 15. An empty v writes nothing, which
            // leaves the group's five cells blank.
            const QString v = level[size_t(5 + 2 * (g - 1))][p - 1 + r];
            for (int c = 0; c < v.size(); ++c)
                cells[5 * g + 1 + c] = v.mid(c, 1);
        }
        ref.rows.push_back(cells);
    }
    for (int k = 0; k < 16; ++k)
        ref.last.append(level[size_t(k)][n - 1]);
    // The forecast of group g + 1 adds the newest number and levels 0 to 4 + 2g, modulo 10. With a
    // newest draw 905 and each level also 905, group 1 gets 6*9=54, 0 and 6*5=30, so 400.
    for (int g = 0; g < 6; ++g) {
        QString f;
        for (int c = 0; c < d; ++c) {
            int sum = numbers.last()[c].digitValue();
            // An empty level adds 0, so a short history still yields a forecast.
            for (int j = 0; j < 5 + 2 * g; ++j)
                sum += ref.last[j].isEmpty() ? 0 : ref.last[j][c].digitValue();
            f += QChar(u'0' + sum % 10);
        }
        ref.forecast.append(f);
    }
    return ref;
}

QString randomDigits(std::mt19937 &rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + int(rng() % 10));
    return s;
}

} // namespace

TEST(DrawGrid, CaptionsFrameTheDrawRows)
{
    VennorResult vennor;
    const GridData grid = showDraws(kDraws, 3, vennor);
    ASSERT_EQ(grid.rowCount(), 2 + 6);
    ASSERT_EQ(grid.colCount(), 36);
    EXPECT_EQ(grid.colWidth(0), 60);
    EXPECT_EQ(grid.colWidth(1), 20);
    EXPECT_EQ(grid.colWidth(35), 20);

    const QString positions[5] = {u"百"_s, u"十"_s, u"个"_s, u"四"_s, u"五"_s};
    for (int col = 1; col < 36; ++col) {
        // Seven groups of five columns: column 12 gives (12 - 1) / 5 = 2, and its position counted
        // from 0 is (12 - 1) % 5 = 1.
        const int g = (col - 1) / 5;
        const QString caption = g == 0 ? u"开奖号码"_s : u"Vennor%1(Y%1)"_s.arg(g);
        EXPECT_EQ(grid.cell(0, col), u"图表　遗漏"_s) << col;
        EXPECT_EQ(grid.cell(1, col), caption) << col;
        EXPECT_EQ(grid.cell(7, col), caption) << col;
        EXPECT_EQ(grid.cell(2, col), positions[(col - 1) % 5]) << col;
        EXPECT_EQ(grid.cell(6, col), positions[(col - 1) % 5]) << col;
        EXPECT_EQ(grid.cell(5, col), QString()) << col; // forecast row starts empty
    }
    for (int row : {0, 1, 2, 6, 7})
        EXPECT_EQ(grid.cell(row, 0), u"期号"_s) << row;
    EXPECT_EQ(grid.cell(3, 0), u"2024001"_s);
    EXPECT_EQ(grid.cell(4, 0), u"2024002"_s);
    EXPECT_EQ(grid.cell(5, 0), u"下期预测"_s);
    EXPECT_EQ(QString(grid.cell(4, 1) + grid.cell(4, 2) + grid.cell(4, 3)), u"905"_s);
    // The last zero seed stands for the first draw, so beside the first draw
    // every level is 0 and beside the second every level is that draw.
    EXPECT_EQ(QString(grid.cell(3, 31) + grid.cell(3, 32) + grid.cell(3, 33)), u"000"_s);
    EXPECT_EQ(QString(grid.cell(4, 6) + grid.cell(4, 7) + grid.cell(4, 8)), u"905"_s);
}

TEST(DrawGrid, FourthAndFifthPositionsOnlyForFiveDigitLotteries)
{
    for (int digits : {3, 5}) {
        VennorResult vennor;
        const QStringList draws = {u"1 12345"_s, u"2 67890"_s, u"3 24680"_s};
        const GridData grid =
            showDraws(digits == 3 ? QStringList{u"1 123"_s, u"2 678"_s, u"3 246"_s} : draws, digits, vennor);
        // Three draws put the forecast on row 6, which the loop includes to show that it stays
        // empty.
        for (int row = 3; row <= 6; ++row) {
            for (int col = 1; col < 36; ++col) {
                const int p = positionInGroup(col);
                const bool drawRow = row < 6;
                // Zero seeds give every level a value from the first row on.
                const bool filled = drawRow && p <= digits;
                EXPECT_EQ(grid.cell(row, col).isEmpty(), !filled)
                    << "digits " << digits << " row " << row << " col " << col;
            }
        }
        EXPECT_EQ(grid.cell(2, 5), u"五"_s); // the captions stay
    }
}

TEST(DrawGrid, WithoutDrawsOnlyCaptionsAndThePreviousAnalysisStays)
{
    VennorResult vennor;
    showDraws(kDraws, 3, vennor);
    const QStringList forecast = vennor.Vennor_Forecast;
    GridData grid = showDraws({}, 3, vennor);
    ASSERT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.colCount(), 36);
    EXPECT_EQ(grid.cell(3, 0), u"下期预测"_s);
    EXPECT_EQ(grid.cell(4, 1), u"百"_s);
    EXPECT_EQ(grid.cell(5, 6), u"Vennor1(Y1)"_s);
    EXPECT_EQ(grid.cell(5, 0), u"期号"_s);
    EXPECT_EQ(vennor.Vennor_Forecast, forecast);
    // Nothing to pick in an empty lottery.
    EXPECT_FALSE(applyForecastPick(grid, vennor, 7, 3));
    EXPECT_EQ(grid.cell(3, 7), QString());
}

TEST(DrawGrid, RebuildReplacesEverythingOfTheLastGrid)
{
    VennorResult vennor;
    GridData grid = showDraws({u"1 111"_s, u"2 222"_s, u"3 333"_s, u"4 444"_s, u"5 555"_s}, 5, vennor);
    grid.setCell(3, 40, u"x"_s);
    buildDrawGrid(grid, kDraws, 3, Vennor::defaultSeeds(), vennor);
    VennorResult fresh;
    const GridData expected = showDraws(kDraws, 3, fresh);
    // Five draws give 11 rows and two give 8, so rows left behind would show in the count.
    ASSERT_EQ(grid.rowCount(), expected.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < 36; ++c)
            EXPECT_EQ(grid.cell(r, c), expected.cell(r, c)) << r << "/" << c;
}

TEST(DrawGrid, ColumnsAndPositions)
{
    EXPECT_EQ(Group_First_Col(0), 1);
    EXPECT_EQ(Group_First_Col(1), 6);
    EXPECT_EQ(Group_First_Col(6), 31);
    struct Case
    {
        int col, digits, pick;
    } cases[] = {{0, 3, 0}, {1, 3, 0}, {5, 5, 0},  {6, 3, 1},  {8, 3, 3},
                 {9, 3, 0}, {9, 5, 4}, {35, 5, 5}, {35, 3, 0}, {36, 5, 0}};
    // Column 9 is position 4 of group 1: pickable with five digits, answered with 0 when the
    // lottery has three. Columns 0, 1, 5 and 36 lie outside groups 1 to 6.
    for (const Case &c : cases)
        EXPECT_EQ(pickPosition(c.col, c.digits), c.pick) << c.col << "/" << c.digits;
}

TEST(DrawGrid, CaptionSpansForAPainter)
{
    // Rows 3 to 6 hold the draws, 7 the forecast, 8 the position captions and 9 the group
    // captions. Row 8 therefore merges only in column 0, together with row 9.
    const int rows = 10; // four draws
    struct Case
    {
        int row, col;
        bool merged;
        CaptionSpan span;
    } cases[] = {
        {0, 0, true, {0, 2, 0, 0}},
        {2, 0, true, {0, 2, 0, 0}},
        {8, 0, true, {8, 9, 0, 0}},
        {9, 0, true, {8, 9, 0, 0}},
        {0, 3, true, {0, 0, 1, 5}},
        {1, 7, true, {1, 1, 6, 10}},
        {9, 35, true, {9, 9, 31, 35}},
        {2, 3, false, {}},
        {3, 0, false, {}},
        {7, 0, false, {}},
        {8, 3, false, {}},
        {5, 12, false, {}},
    };
    for (const Case &c : cases) {
        const std::optional<CaptionSpan> s = captionSpan(rows, c.row, c.col);
        ASSERT_EQ(s.has_value(), c.merged) << c.row << "/" << c.col;
        if (s) {
            EXPECT_EQ(s->firstRow, c.span.firstRow);
            EXPECT_EQ(s->lastRow, c.span.lastRow);
            EXPECT_EQ(s->firstCol, c.span.firstCol);
            EXPECT_EQ(s->lastCol, c.span.lastCol);
        }
    }
}

TEST(DrawGrid, PickerFillsAndEmptiesOnePositionOfTheForecastRow)
{
    VennorResult vennor;
    GridData grid = showDraws(kDraws, 3, vennor);
    const int row = forecastRow(grid);
    ASSERT_EQ(row, 5);

    // Digit 6 on group 2, position 2 (column 12).
    ASSERT_TRUE(applyForecastPick(grid, vennor, 12, 6));
    const std::optional<VennorWhatIf> q = Vennor_WhatIf(vennor, 2, 2, 6);
    ASSERT_TRUE(q);
    // One pick fills seven cells, position 2 of each group: drawDigit goes to column 2 in the
    // winning-number group, and groupDigits, whose index 0 is group 1, to columns 7, 12 and so on
    // up to 32.
    for (int col = 1; col < 36; ++col) {
        QString expected;
        if (col == 2)
            expected = QString::number(q->drawDigit);
        else if (col > 5 && positionInGroup(col) == 2)
            expected = QString::number(q->groupDigits[size_t(groupOfColumn(col) - 1)]);
        EXPECT_EQ(grid.cell(row, col), expected) << col;
    }
    EXPECT_EQ(grid.cell(row, 12), u"6"_s);
    EXPECT_EQ(grid.cell(row, 0), u"下期预测"_s);

    // Digit 0 at position 1 writes the forecast of that group there.
    ASSERT_TRUE(applyForecastPick(grid, vennor, 31, 0));
    EXPECT_EQ(grid.cell(row, 1), vennor.Vennor_Forecast[5].left(1));

    // "空" on any cell of position 2 empties position 2 only.
    ASSERT_TRUE(clearForecastPick(grid, 27));
    for (int g = 0; g <= 6; ++g) {
        EXPECT_EQ(grid.cell(row, Group_First_Col(g) + 1), QString()) << g;
        EXPECT_FALSE(grid.cell(row, Group_First_Col(g)).isEmpty()) << g;
    }

    // Refused: the winning-number group, a position a 3-digit lottery lacks,
    // the issue column.
    const GridData before = grid;
    // Columns 9 and 10 are positions 4 and 5 of group 1.
    for (int col : {0, 1, 5, 9, 10})
        EXPECT_FALSE(applyForecastPick(grid, vennor, col, 4)) << col;
    EXPECT_FALSE(clearForecastPick(grid, 0));
    for (int col = 0; col < 36; ++col)
        EXPECT_EQ(grid.cell(row, col), before.cell(row, col)) << col;
}

// Random histories against the text reference above: every cell of every
// draw row, the forecast row and the analysis results.
TEST(DrawGrid, MatchesAStraightforwardReference)
{
    // The fixed generator seed makes a failing trial come up again on the next run.
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 300; ++trial) {
        const int digits = trial % 2 == 0 ? 3 : 5;
        const int drawCount = int(rng() % 41);
        const int seedCount = int(rng() % 21);
        QStringList seeds;
        for (int i = 0; i < seedCount; ++i) {
            switch (rng() % 8) {
            case 0: seeds.append(randomDigits(rng, digits - 1)); break; // too short
            // The x falls inside the part that is kept, so this seed must be dropped for both
            // digit counts.
            case 1: seeds.append(randomDigits(rng, 1) + u'x' + randomDigits(rng, 3)); break;
            case 2: seeds.append(randomDigits(rng, digits)); break;
            default: seeds.append(randomDigits(rng, 5)); break;
            }
        }
        QStringList draws;
        for (int i = 0; i < drawCount; ++i) {
            const QString number = randomDigits(rng, digits);
            // Both shapes of a stored line: one token, or one token per digit.
            draws.append(QString::number(1000 + i) + u' ' +
                         (rng() % 4 == 0 ? QStringList(number.split(QString(), Qt::SkipEmptyParts)).join(u' ')
                                         : number));
        }
        VennorResult vennor;
        const GridData grid = showDraws(draws, digits, vennor, seeds);
        ASSERT_EQ(grid.rowCount(), drawCount + 6);
        for (int col = 1; col < 36; ++col)
            ASSERT_EQ(grid.cell(drawCount + 3, col), QString()) << "trial " << trial;
        if (drawCount == 0)
            continue;
        const Reference ref = reference(seeds, draws, digits);
        for (int r = 0; r < drawCount; ++r)
            for (int col = 0; col < 36; ++col)
                ASSERT_EQ(grid.cell(3 + r, col), ref.rows[size_t(r)][col])
                    << "trial " << trial << " row " << r << " col " << col;
        ASSERT_EQ(vennor.Vennor_Last, ref.last) << "trial " << trial;
        ASSERT_EQ(vennor.Vennor_Forecast, ref.forecast) << "trial " << trial;
    }
}
