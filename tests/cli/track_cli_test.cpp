#include "cli_run.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The history and the two schemes of the tracking's own test, worked by
// hand there: 容错方案 (two 和值 rows marked 容错; with 总容错 0-1 a number
// goes only with a sum of 18 or more, 780 bets) and 复隔中方案 (no digit of
// the latest draw, 343 bets). Tested draws 2026002 … 2026006: the first
// misses 2026004 (789, sum 24), the second 2026003 (456 again). The chance
// of 4 kept of 5 at p: 5p⁴(1-p) + p⁵; of 2 of 2: p².
TEST(CliTrack, PrintsTheFiguresOfEverySchemeOnALine)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s,
                          "2026001 123\r\n2026002 456\r\n2026003 456\r\n2026004 789\r\n2026005 135\r\n"
                          "2026006 780\r\n"));
    ASSERT_TRUE(dir.write(u"tolerance.ag"_s, "Begin_Tianjiao\r\n1~和值~1|0|无设置~1~1\r\n"
                                             "和值~10 11 12 13 14 15 16 17~1~0\r\nEnd_Tianjiao\r\n"
                                             "Begin_Tianjiao\r\n1~和值~1|0|无设置~1~1\r\n"
                                             "和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13~1~0\r\nEnd_Tianjiao\r\n"));
    // A row that follows the draws of 福彩3D, its sets stale (复 12): made
    // again on every eve, and renewed from 780 for the next draw.
    ASSERT_TRUE(dir.write(u"digits.ag"_s,
                          "Begin_Tianjiao\r\n1~复隔中~1|0|无设置~1~0~福彩3D~2026005~1\r\n复码个数~0~1~0\r\n"
                          "12^3^0456789%0\r\nEnd_Tianjiao\r\n"));
    const QString draws = dir.file(u"draws.txt"_s), tolerance = dir.file(u"tolerance.ag"_s),
                  digits = dir.file(u"digits.ag"_s);

    const struct
    {
        QStringList options;
        QStringList lines;
    } cases[] = {
        {{u"--total"_s, u"0-1"_s},
         {tolerance + u"\t2026006\t780\t780\t1\t2\t+2\t4\t5\t0.695883\t4\t5\t0.695883\t780.00\t780"_s,
          digits + u"\t2026006\t780\t343\t1\t\t+3\t4\t5\t0.050216\t4\t5\t0.050216\t343.00\t343"_s}},
        // The short figures never cover more than the long ones.
        {{u"--total"_s, u"0-1"_s, u"--last"_s, u"2"_s},
         {tolerance + u"\t2026006\t780\t780\t1\t2\t+2\t2\t2\t0.608400\t2\t2\t0.608400\t780.00\t780"_s,
          digits + u"\t2026006\t780\t343\t1\t\t+2\t2\t2\t0.117649\t2\t2\t0.117649\t343.00\t343"_s}},
        // Without 总容错 every miss of a row marked 容错 drops the number:
        // only the sums 10 … 13 stay, and no draw's sum was one of them.
        {{},
         {tolerance + u"\t2026006\t780\t280\t0\t2\t-5\t0\t5\t1.000000\t0\t5\t1.000000\t280.00\t280"_s,
          digits + u"\t2026006\t780\t343\t1\t\t+3\t4\t5\t0.050216\t4\t5\t0.050216\t343.00\t343"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const CliRun r = runCli(QStringList{u"track"_s, tolerance, digits, u"--draws"_s, draws} + c.options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_EQ(r.out, c.lines.join(u'\n') + u'\n');
    }

    // The draws of another lottery: the row is bet and tested as written,
    // 复 12 every draw (512 bets, 135 missed).
    const CliRun other = runCli(
        {u"track"_s, digits, u"--draws"_s, draws, u"--lottery"_s, u"体彩排列3"_s, u"--last"_s, u"4"_s});
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(other.out,
              digits + u"\t2026006\t780\t512\t1\t\t+1\t3\t4\t0.330712\t3\t4\t0.330712\t512.00\t512\n"_s);

    // A scheme that cannot be read is told on stderr; the others print.
    const CliRun missing =
        runCli({u"track"_s, dir.file(u"gone.ag"_s), digits, u"--draws"_s, draws, u"--total"_s, u"0-1"_s});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(dir.file(u"gone.ag"_s))) << missing.err.toStdString();
    EXPECT_EQ(missing.out, cases[0].lines.at(1) + u'\n');

    // At least one scheme, and the draws.
    EXPECT_EQ(runCli({u"track"_s, u"--draws"_s, draws}).exitCode, 2);
    EXPECT_EQ(runCli({u"track"_s, digits}).exitCode, 2);
}

} // namespace
