/*
 * Runs numyra-cli stats and compares its output with blocks built in the test by
 * MissingStats::Statistics from the same draws, then checks that wrong items, options and files
 * are refused. The library side needs its steps in order: read the theory counts, load the range,
 * query, render.
 */
#include "charts/missing_stats.h"
#include "cli_run.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The command prints the blocks of the query the window would run over
// the same range: name, header row, value rows.
TEST(StatsCli, PrintsTheBlocksOfTheQuery)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(
        dir.write(u"draws.txt"_s, "2024001 12345\r\n2024002 55712\r\n2024003 13900\r\n2024004 98765\r\n"));
    // 和值 is named twice, so the output must follow the list as given, repeats included.
    const CliRun r = runCli({u"stats"_s, dir.file(u"draws.txt"_s), u"--digits"_s, u"5"_s, u"--last"_s, u"3"_s,
                             u"--items"_s, u"和值,任意二码,和值"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const Result<MissingStats::TheoryCounts> theory =
        MissingStats::TheoryCounts::fromFile(TestSupport::builtProgramFolder() + u"YiLouCanShu.ini"_s);
    ASSERT_TRUE(theory);
    MissingStats::Statistics stats(*theory);
    // The newest three of the four draws, to match --last 3; 2024001 is left out.
    stats.Load_Range({u"2024002 55712"_s, u"2024003 13900"_s, u"2024004 98765"_s});
    // The indexes stand for the names passed to --items, in the same order: 13 is 和值 and 45 is
    // 任意二码.
    ASSERT_TRUE(stats.query({13, 45, 13}));
    QString expected;
    for (const MissingStats::Tj_Inf &item : stats.Stat_Results()) {
        expected += item.name + u'\n';
        for (const QStringList &row : MissingStats::Render_Block(item))
            expected += row.join(u'\t') + u'\n';
    }
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(r.out.startsWith(u"和值\n名称\t出现次数\t"_s));
    // The other two draws give 5 + 5 + 7 = 17 and 1 + 3 + 9 = 13, so 24 occurs once in three
    // draws, 33.33%.
    EXPECT_TRUE(r.out.contains(u"\n24\t1\t33.33%\t"_s)) << r.out.toStdString(); // 9 + 8 + 7 of 98765
}

TEST(StatsCli, BadItemsOptionsAndFilesExitWithStatusTwo)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"good.txt"_s, "2024001 381\r\n"));
    const QString good = dir.file(u"good.txt"_s);
    // The second case pairs a valid item with an unknown one: the whole command is refused, with
    // no block printed for the valid item. Its position matters, as the last check picks it by
    // index.
    const QStringList cases[] = {
        {u"stats"_s, good},
        {u"stats"_s, good, u"--items"_s, u"和值,没有这项"_s},
        {u"stats"_s, good, u"--items"_s, u"位合二码组合"_s}, // not offered
        {u"stats"_s, good, u"--items"_s, u"和值"_s, u"--last"_s, u"0"_s},
        {u"stats"_s, good, u"--items"_s, u"和值"_s, u"--digits"_s, u"4"_s},
        {u"stats"_s, dir.file(u"missing.txt"_s), u"--items"_s, u"和值"_s},
    };
    for (const QStringList &args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(u' ').toStdString();
    }
    EXPECT_TRUE(runCli(QStringList(cases[1])).err.contains(u"没有这项"_s));
}
