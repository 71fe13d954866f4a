/*
 * Runs the command-line tool through runCli and checks its exit code, output and error text. The
 * first test builds the same grid in-process with buildDrawGrid and compares the tool's output
 * with it, so the grid logic is the reference and no table is spelled out by hand. The second
 * passes bad arguments and bad files and expects status 2, an empty output and some error text.
 */
#include "cli_run.h"
#include "session/draw_grid.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString rowText(const GridData &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.colCount(); ++c)
        cells.append(grid.cell(row, c));
    return cells.join(u'\t');
}

} // namespace

// The command-line tool reads GBK files with CR LF and prints exactly what
// the grid logic produces.
TEST(VennorCli, GridAndWhatIfPrintTheGridLogic)
{
    TestSupport::TempFolder dir;
    // The first draw has blanks between its digits, and an empty line stands before the third.
    // Neither may show in the result: the list below expects 12345 as one word, and three draws
    // rather than four.
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 1 2 3 4 5\r\n2024002 67890\r\n\r\n2024003 24680\r\n"));
    ASSERT_TRUE(dir.write(u"seeds.txt"_s, "13579\r\n02468\r\n"));
    const QStringList draws = {u"2024001 12345"_s, u"2024002 67890"_s, u"2024003 24680"_s};
    const QStringList seeds = {u"13579"_s, u"02468"_s};
    VennorResult vennor;
    GridData grid;
    buildDrawGrid(grid, draws, 5, seeds, vennor);

    const CliRun g = runCli(
        {u"grid"_s, dir.file(u"draws.txt"_s), u"--digits"_s, u"5"_s, u"--seeds"_s, dir.file(u"seeds.txt"_s)});
    ASSERT_EQ(g.exitCode, 0) << g.err.toStdString();
    QStringList expected;
    for (int r = 0; r < grid.rowCount(); ++r)
        expected.append(rowText(grid, r));
    expected.append(u"LAST\t"_s + vennor.Vennor_Last.join(u'\t'));
    expected.append(u"FORECAST\t"_s + vennor.Vennor_Forecast.join(u'\t'));
    EXPECT_EQ(g.out, expected.join(u'\n') + u'\n');

    const CliRun w =
        runCli({u"whatif"_s, dir.file(u"draws.txt"_s), u"--group"_s, u"3"_s, u"--pos"_s, u"4"_s, u"--digit"_s,
                u"7"_s, u"--digits"_s, u"5"_s, u"--seeds"_s, dir.file(u"seeds.txt"_s)});
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    // The tool counts positions from 1 and the column offset from 0, so --pos 4 is offset 3. The
    // pick changes grid itself, so it must come after the comparison of the plain grid.
    ASSERT_TRUE(DrawGrid::applyForecastPick(grid, vennor, Group_First_Col(3) + 3, 7));
    EXPECT_EQ(w.out, rowText(grid, DrawGrid::forecastRow(grid)) + u'\n');
}

TEST(VennorCli, BadArgumentsAndFilesExitWithStatusTwo)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 381\r\n2024002 38\r\n"));
    ASSERT_TRUE(dir.write(u"good.txt"_s, "2024001 381\r\n"));
    const QString bad = dir.file(u"draws.txt"_s), good = dir.file(u"good.txt"_s);
    // good.txt holds a single three-digit draw, which is what makes --digits 4 and --pos 4 wrong
    // here.
    const QStringList cases[] = {
        {u"grid"_s},
        {u"grid"_s, dir.file(u"missing.txt"_s)},
        {u"grid"_s, bad},
        {u"grid"_s, good, u"--digits"_s, u"4"_s},
        {u"grid"_s, good, u"--seeds"_s},
        {u"whatif"_s, good, u"--group"_s, u"7"_s, u"--pos"_s, u"1"_s, u"--digit"_s, u"0"_s},
        {u"whatif"_s, good, u"--group"_s, u"1"_s, u"--pos"_s, u"4"_s, u"--digit"_s, u"0"_s},
        {u"whatif"_s, good, u"--group"_s, u"1"_s, u"--pos"_s, u"1"_s},
    };
    for (const QStringList &args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(u' ').toStdString();
    }
    // The draw-file message names the issue of the bad line.
    EXPECT_TRUE(runCli({u"grid"_s, bad}).err.contains(u"第2024002期 奖号格式有问题"_s));
}
