#include "charts/chart_catalogue.h"
#include "cli_run.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each row of a grid as the command prints it: its cells joined by TABs.
QStringList gridRows(const GridData &grid)
{
    // Empty cells are joined as well, so each column keeps its place between the TABs.
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells.append(grid.cell(r, c));
        rows.append(cells.join(u'\t'));
    }
    return rows;
}

// The whole output for a grid: every row ended by a line break.
QString gridText(const GridData &grid)
{
    // The last row gets its line break too, so splitting this text at line breaks yields one empty
    // piece more than there are rows.
    QString text;
    for (const QString &row : gridRows(grid))
        text += row + u'\n';
    return text;
}

} // namespace

// numyra-cli chart prints every row of the chart grid the window builds
// for the same range, and the last N draws of a five-digit file use the
// first three digits of each number.
TEST(ChartCli, PrintsTheChartGridOfTheRange)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 12345\r\n2024002 67890\r\n2024003 24680\r\n"));
    const CliRun run = runCli({u"chart"_s, dir.file(u"draws.txt"_s), u"--chart"_s, u"13"_s, u"--digits"_s,
                               u"5"_s, u"--last"_s, u"2"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList list = {u"2024001 12345"_s, u"2024002 67890"_s, u"2024003 24680"_s};
    // The range is the first and last index, counted from 0 and both included: {1, 2} is what
    // --last 2 selects out of three draws.
    const std::optional<GridData> grid = Charts::buildChartGrid(13, list, {1, 2});
    ASSERT_TRUE(grid);
    EXPECT_EQ(run.out, gridText(*grid));
    const QStringList rows = run.out.split(u'\n');
    // Fixed values, so that the test does not rest on the builder alone. Row 2 is draw 2024002:
    // 67890 is cut to 678, whose digits sum to 21 and lie 8 - 6 = 2 apart.
    EXPECT_EQ(rows.at(2).split(u'\t').mid(0, 5),
              (QStringList{u"2024002"_s, u"678"_s, u"1号"_s, u"21"_s, u"2"_s}));
    EXPECT_EQ(grid->rowCount(), 12);
}

// Every two-position chart and the skew chart print the grid the window
// would show.
TEST(ChartCli, TwoPositionAndSkewCharts)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 123\r\n2024002 550\r\n2024003 028\r\n2024004 999\r\n"));
    const QStringList list = {u"2024001 123"_s, u"2024002 550"_s, u"2024003 028"_s, u"2024004 999"_s};
    // Without --last the command takes the whole file, hence {0, 3} for four draws. Number 29 is
    // missing from the list because the command refuses it, as the last test checks.
    for (int chart : {21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 38}) {
        const CliRun run =
            runCli({u"chart"_s, dir.file(u"draws.txt"_s), u"--chart"_s, QString::number(chart)});
        ASSERT_EQ(run.exitCode, 0) << chart << run.err.toStdString();
        const std::optional<GridData> grid = Charts::buildChartGrid(chart, list, {0, 3});
        ASSERT_TRUE(grid);
        const QStringList rows = run.out.split(u'\n');
        // The extra one is the empty piece after the final line break. Checking the size first
        // keeps the reads by index within bounds, and comparing row by row lets a failure name its
        // chart and row.
        ASSERT_EQ(rows.size(), grid->rowCount() + 1) << chart;
        const QStringList expected = gridRows(*grid);
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_EQ(rows.at(r), expected.at(r)) << "chart " << chart << " row " << r;
    }
}

// The slant-line charts need five-digit draws.
TEST(ChartCli, SlantChartsOnlyWithFiveDigits)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 12345\r\n2024002 67890\r\n2024003 24680\r\n"));
    const QStringList list = {u"2024001 12345"_s, u"2024002 67890"_s, u"2024003 24680"_s};
    for (int chart : {39, 40, 41}) {
        const QString k = QString::number(chart);
        CliRun run = runCli({u"chart"_s, dir.file(u"draws.txt"_s), u"--chart"_s, k, u"--digits"_s, u"5"_s});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const std::optional<GridData> grid = Charts::buildChartGrid(chart, list, {0, 2});
        ASSERT_TRUE(grid);
        EXPECT_EQ(run.out, gridText(*grid)) << chart;

        // The same file without --digits is refused, although its numbers do have five digits: the
        // option decides, not the file. The message has to name the option that is needed.
        run = runCli({u"chart"_s, dir.file(u"draws.txt"_s), u"--chart"_s, k});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(u"--digits 5"_s)) << run.err.toStdString();
    }
}

TEST(ChartCli, RefusesUnknownChartsAndBadOptions)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 123\r\n2024002 678\r\n"));
    const QString draws = dir.file(u"draws.txt"_s);
    // Chart numbers outside the known ones or not numeric, a missing --chart, bad values for
    // --digits and --last, an unknown option, an option without its value, no draw file, and a
    // file that does not exist. The draw file itself is valid, so the arguments alone cause the
    // refusal.
    const QList<QStringList> cases = {
        {u"chart"_s, draws, u"--chart"_s, u"0"_s},
        {u"chart"_s, draws, u"--chart"_s, u"29"_s},
        {u"chart"_s, draws, u"--chart"_s, u"42"_s},
        {u"chart"_s, draws, u"--chart"_s, u"x"_s},
        {u"chart"_s, draws},
        {u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--digits"_s, u"4"_s},
        {u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--last"_s, u"0"_s},
        {u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--colour"_s, u"red"_s},
        {u"chart"_s, draws, u"--chart"_s},
        {u"chart"_s, u"--chart"_s, u"1"_s},
        {u"chart"_s, dir.file(u"missing.txt"_s), u"--chart"_s, u"1"_s},
    };
    for (const QStringList &args : cases) {
        const CliRun run = runCli(args);
        // The arguments are printed on failure because the loop would not otherwise show which
        // case broke.
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}
