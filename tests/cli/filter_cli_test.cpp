#include "attributes/vennor.h"
#include "cli_run.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_file.h"
#include "filter/number_sets.h"
#include "session/draw_grid.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

CliRun runFilterCli(const QStringList &args)
{
    return runCli(QStringList{u"filter"_s} + args);
}

// The tool reads a GBK condition file, a bet list and draws and prints
// what the filter run keeps.
TEST(FilterCli, PrintsWhatTheRunKeeps)
{
    // A row has five header fields and then its body, the same split that good.ag below shows as
    // text: 1~和值~1|0|无设置~1~0 on one line, 和值~0~1~0 on the next.
    const ConditionList rows = {
        {u"1"_s, u"跨度"_s, u"1|0|无设置"_s, u"1"_s, u"1"_s, u"跨度~0 1~1~0&"_s},
        {u"1"_s, u"已出号码"_s, u"1|0|无设置"_s, u"1"_s, u"1"_s, u"已出号码~2^0~0~0&%0"_s},
        {u"1"_s, u"和值"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"和值~0 1 2 3 6 27~1~0&"_s},
    };
    TestSupport::TempFolder dir;
    ASSERT_TRUE(writeConditionFile(dir.file(u"plan.ag"_s), rows));
    ASSERT_TRUE(dir.write(u"bets.txt"_s, "000 001 0 1 2\r\n123 111 999 12\r\n"));
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 999\r\n2024002 000\r\n2024003 123\r\n"));

    GridData grid;
    VennorResult vennor;
    // The program gets neither --digits nor --seeds below, so three digits and the default seeds
    // have to be what it uses by itself; the comparison rests on that.
    buildDrawGrid(grid, {u"2024001 999"_s, u"2024002 000"_s, u"2024003 123"_s}, 3, Vennor::defaultSeeds(),
                  vennor);
    // The bet file as the reader is expected to return it, in file order: the single digits 0 1 2
    // make up 012, and the 12 at the end has no entry.
    const QStringList bets = {u"000"_s, u"001"_s, u"012"_s, u"123"_s, u"111"_s, u"999"_s};
    // Must match the --total 0-1 given to the program below. The {} in the later calls stands for
    // a run without --total.
    const TotalTolerance total{true, 0, 1};
    const FilterOutcome expected = filterNumbers(rows, bets, total, grid);
    // Checked before kept is used, so that a run which was refused cannot pass for one that kept
    // nothing.
    ASSERT_EQ(expected.status, FilterOutcome::Status::Done);
    // The case must depend on every input to show that each one is read.
    ASSERT_NE(expected.kept, filterNumbers(rows, bets, total, noDrawsGrid()).kept);
    ASSERT_NE(expected.kept, filterNumbers(rows, bets, {}, grid).kept);

    const CliRun r = runFilterCli({dir.file(u"plan.ag"_s), u"--bets"_s, dir.file(u"bets.txt"_s), u"--draws"_s,
                                   dir.file(u"draws.txt"_s), u"--total"_s, u"0-1"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // join puts line ends only between numbers, so the last one needs its own. With an empty kept
    // list this would expect a lone line end, while the program prints nothing, so the rows must
    // keep at least one number.
    EXPECT_EQ(r.out, expected.kept.join(u'\n') + u'\n');
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    // Without --bets all of 000-999 in ascending order; without --draws no
    // number has been drawn.
    const FilterOutcome all = filterNumbers(rows, allNumberTexts(), {}, noDrawsGrid());
    const CliRun r2 = runFilterCli({dir.file(u"plan.ag"_s)});
    ASSERT_EQ(r2.exitCode, 0) << r2.err.toStdString();
    EXPECT_EQ(r2.out, all.kept.join(u'\n') + u'\n');
}

// --seeds changes the Vennor groups, which an 已出号码 row of a Vennor
// category reads; --digits reads five-digit draws.
// The rows that follow the draws bet on the newest draw's sets, as the
// filter window renews them; fixed rows and, with --lottery, rows of
// another lottery bet on the sets they were written with.
TEST(FilterCli, FollowingRowsTakeTheNewestDraws)
{
    // 复码个数 0 built when 112 was the latest draw: 512 numbers without a 1
    // or a 2; after 135, the 343 without a 1, 3 or 5.
    ConditionRow row{u"1"_s,
                     u"复隔中"_s,
                     u"1|0|无设置"_s,
                     u"1"_s,
                     u"0"_s,
                     u"复码个数~0~1~0&12^468^03579%0"_s,
                     {u"福彩3D"_s, u"2026224"_s, true}};
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2026223 468\r\n2026224 112\r\n2026225 135\r\n"));
    const QStringList draws = {u"--draws"_s, dir.file(u"draws.txt"_s)};
    const struct
    {
        const char *what;
        bool follows;
        QStringList more;
        qsizetype kept;
    } cases[] = {
        {"following", true, {}, 343},
        {"following, of this lottery", true, {u"--lottery"_s, u"福彩3D"_s}, 343},
        {"of another lottery", true, {u"--lottery"_s, u"排列5"_s}, 512},
        {"fixed", false, {}, 512},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        row.basis.follows = c.follows;
        ASSERT_TRUE(writeConditionFile(dir.file(u"plan.ag"_s), {row}));
        const CliRun r = runFilterCli(QStringList{dir.file(u"plan.ag"_s)} + draws + c.more);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.count(u'\n'), c.kept);
        EXPECT_EQ(r.out.contains(u"123"_s), false);
    }
}

// --seeds changes the Vennor groups, which an 已出号码 row of a Vennor
// category reads; --digits reads five-digit draws.
TEST(FilterCli, SeedsAndDigitsShapeTheGrid)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws5.txt"_s, "2024001 12345\r\n2024002 67890\r\n2024003 13579\r\n"));
    const QStringList draws = {u"2024001 12345"_s, u"2024002 67890"_s, u"2024003 13579"_s};
    QStringList seeds;
    // Makes 17 distinct five-digit seeds. The modulo and the zero padding hold the width: i = 12
    // gives 95028 + 12345 = 107373, which becomes 07373.
    for (int i = 0; i < 17; ++i)
        seeds.append(u"%1"_s.arg((i * 7919 + 12345) % 100000, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(dir.write(u"seeds.txt"_s, seeds.join(u"\r\n"_s).toUtf8() + "\r\n"));
    int seedsMattered = 0;
    for (int category : {0, 1, 2}) {
        QStringList kept[2];
        // arg fills both %1 places and leaves the extra % as text, so category 2 gives the body
        // 已出号码~3^2~1~0&%2.
        const ConditionList rows = {{u"1"_s, u"已出号码"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s,
                                     u"已出号码~3^%1~1~0&%%1"_s.arg(category)}};
        ASSERT_TRUE(writeConditionFile(dir.file(u"recent.ag"_s), rows));
        for (bool ownSeeds : {false, true}) {
            GridData grid;
            VennorResult vennor;
            buildDrawGrid(grid, draws, 5, ownSeeds ? seeds : Vennor::defaultSeeds(), vennor);
            const FilterOutcome expected = filterNumbers(rows, allNumberTexts(), {}, grid);
            ASSERT_EQ(expected.status, FilterOutcome::Status::Done);
            // Category 0 keeps the first three digits of each draw, in ascending order: 12345
            // gives 123, 13579 gives 135 and 67890 gives 678. The same list is expected with
            // either set of seeds.
            if (category == 0) {
                EXPECT_EQ(expected.kept, (QStringList{u"123"_s, u"135"_s, u"678"_s}));
            }
            kept[ownSeeds ? 1 : 0] = expected.kept;
            QStringList args = {dir.file(u"recent.ag"_s), u"--draws"_s, dir.file(u"draws5.txt"_s),
                                u"--digits"_s, u"5"_s};
            if (ownSeeds)
                args += {u"--seeds"_s, dir.file(u"seeds.txt"_s)};
            const CliRun r = runFilterCli(args);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            // An empty result prints nothing at all, not an empty line, so the closing line end is
            // added only when there are numbers.
            EXPECT_EQ(r.out, expected.kept.isEmpty() ? QString() : expected.kept.join(u'\n') + u'\n')
                << "category " << category << " own seeds " << ownSeeds;
        }
        // Category 0 has the same result for both seed lists, so only categories 1 and 2 can raise
        // this count. One difference is enough; without any, the comparisons above would also hold
        // for a program that ignores --seeds.
        seedsMattered += kept[0] != kept[1] ? 1 : 0;
    }
    EXPECT_GT(seedsMattered, 0) << "the case must show that --seeds is read";
}

// Every refusal has the same shape: status 2, the reason on stderr and nothing on stdout, so that
// a caller never takes part of a result for the whole.
TEST(FilterCli, RefusalsAndBadArguments)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(writeConditionFile(dir.file(u"bad.ag"_s),
                                   {{u"1"_s, u"自编"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"x~1~1~0&"_s}}));
    // The leading field is 0 here and 1 in the other rows. A file whose only row is switched off
    // is refused, as there is nothing to filter by.
    ASSERT_TRUE(writeConditionFile(dir.file(u"off.ag"_s),
                                   {{u"0"_s, u"和值"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"和值~1~1~0&"_s}}));
    ASSERT_TRUE(
        dir.write(u"good.ag"_s, "Begin_Tianjiao\r\n1~和值~1|0|无设置~1~0\r\n和值~0~1~0\r\nEnd_Tianjiao\r\n"));
    ASSERT_TRUE(dir.write(u"empty.ag"_s, ""));
    ASSERT_TRUE(dir.write(u"baddraws.txt"_s, "2024001 12\r\n"));
    ASSERT_TRUE(dir.write(u"nobets.txt"_s, ""));
    // A little-endian byte order mark, then the text as UTF-16: nine units of two bytes, hence 18,
    // without the terminating zero. Changing the text means changing the length. The digits are no
    // longer adjacent bytes, and the case below expects no number to be found.
    ASSERT_TRUE(
        dir.write(u"utf16.txt"_s, QByteArray("\xFF\xFE", 2) +
                                      QByteArray(reinterpret_cast<const char *>(u"123 456\r\n"), 18)));

    struct Case
    {
        // Comes after the word filter, which is added when the runs are put together; an empty
        // list is therefore the bare command, not a call without a command.
        QStringList args;
        int exitCode;
        QString err;
    };
    // missing.ag and none.txt are never written, so their paths name files that do not exist. For
    // file errors the expected text is the file name, which shows that the message tells which of
    // several files is at fault.
    const Case cases[] = {
        {{dir.file(u"bad.ag"_s)}, 2, u"第1条条件无法使用"_s},
        {{dir.file(u"off.ag"_s)}, 2, u"请选择条件"_s},
        {{dir.file(u"empty.ag"_s)}, 2, u"没有可供过滤的条件"_s},
        {{}, 2, u"missing condition file"_s},
        {{dir.file(u"missing.ag"_s)}, 2, u"missing.ag"_s},
        {{dir.file(u"good.ag"_s), u"--total"_s, u"3"_s}, 2, u"--total"_s},
        {{dir.file(u"good.ag"_s), u"--total"_s, u"0-101"_s}, 2, u"--total"_s},
        {{dir.file(u"good.ag"_s), u"--total"_s, u"-1-2"_s}, 2, u"--total"_s},
        {{dir.file(u"good.ag"_s), u"--total"_s}, 2, u"needs a value"_s},
        {{dir.file(u"good.ag"_s), u"--digits"_s, u"4"_s}, 2, u"--digits"_s},
        {{dir.file(u"good.ag"_s), u"--bogus"_s, u"1"_s}, 2, u"unknown option"_s},
        {{dir.file(u"good.ag"_s), u"--numbers"_s, u"x"_s}, 2, u"unknown option"_s},
        {{dir.file(u"good.ag"_s), u"--tolerance"_s, u"0-1"_s}, 2, u"unknown option"_s},
        {{dir.file(u"good.ag"_s), dir.file(u"good.ag"_s)}, 2, u"unexpected argument"_s},
        {{dir.file(u"good.ag"_s), u"--bets"_s, dir.file(u"none.txt"_s)}, 2, u"none.txt"_s},
        {{dir.file(u"good.ag"_s), u"--draws"_s, dir.file(u"none.txt"_s)}, 2, u"none.txt"_s},
        {{dir.file(u"good.ag"_s), u"--draws"_s, dir.file(u"baddraws.txt"_s)}, 2, u"baddraws.txt"_s},
        {{dir.file(u"good.ag"_s), u"--seeds"_s, dir.file(u"none.txt"_s)}, 2, u"none.txt"_s},
        // Files too large to be ours, and devices, are refused before they
        // are read. A device is read up to the size ceiling, which takes a
        // while, so one stands for all readers (their own tests try each).
        {{u"/dev/zero"_s}, 2, u"/dev/zero"_s},
        {{dir.oversized(u"big.ag"_s)}, 2, u"big.ag"_s},
        {{dir.file(u"good.ag"_s), u"--bets"_s, dir.oversized(u"bigbets.txt"_s)}, 2, u"bigbets.txt"_s},
        {{dir.file(u"good.ag"_s), u"--draws"_s, dir.oversized(u"big.txt"_s)}, 2, u"big.txt"_s},
        // A bet file without a number is a wrong file, not an empty list.
        {{dir.file(u"good.ag"_s), u"--bets"_s, dir.file(u"nobets.txt"_s)}, 2, u"没有号码"_s},
        {{dir.file(u"good.ag"_s), u"--bets"_s, dir.file(u"utf16.txt"_s)}, 2, u"没有号码"_s},
        {{dir.file(u"good.ag"_s), u"--bets"_s, u"/dev/null"_s}, 2, u"没有号码"_s},
    };
    // Built in the order of cases, and runClis returns results in the order it was given, so index
    // i means the same case in both lists.
    QList<QStringList> runs;
    for (const Case &c : cases)
        runs.append(QStringList{u"filter"_s} + c.args);
    const QList<CliRun> results = runClis(runs);
    // Stops the test before the loop, which would otherwise index past the end of a shorter list.
    ASSERT_EQ(results.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const CliRun &r = results[qsizetype(i)];
        // A run that does not end within the time limit of finishCli comes back with -1, so a
        // hanging program fails here too.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // The row in good.ag allows only the digit sum 0, and of 000-999 only 000 has it. This also
    // shows that the refusals above come from the added arguments and not from good.ag.
    const CliRun ok = runFilterCli({dir.file(u"good.ag"_s)});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, u"000\n"_s);
    // --total with a range that nothing meets still runs: BEG above END
    // is what the spin edits allow.
    const CliRun none = runFilterCli({dir.file(u"good.ag"_s), u"--total"_s, u"2-1"_s});
    // Keeping no number is a valid result with status 0, unlike the refusals above.
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.isEmpty());
}

// A condition file can hold a field of any length; the message quotes
// only its start.
TEST(FilterCli, MessagesQuoteOnlyTheStartOfALongField)
{
    TestSupport::TempFolder dir;
    const QString name(100000, u'x');
    ASSERT_TRUE(writeConditionFile(dir.file(u"long.ag"_s),
                                   {{u"1"_s, name, u"1|0|无设置"_s, u"1"_s, u"0"_s, name + u"~1~1~0&"_s}}));
    // The failure messages below are cut to 300 characters, or a program that quoted the whole
    // field would flood the test log.
    const CliRun r = runFilterCli({dir.file(u"long.ag"_s)});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"第1条条件无法使用"_s)) << r.err.left(300).toStdString();
    EXPECT_TRUE(r.err.contains(u"xxx…"_s)) << r.err.left(300).toStdString();
    // The limit covers the whole message, so it fails if even a small part of the 100000
    // characters gets through.
    EXPECT_LT(r.err.size(), 200);
}

// What the run and the reader report besides the numbers goes to stderr;
// the run still completes.
TEST(FilterCli, NotesOnStderr)
{
    TestSupport::TempFolder dir;
    // The first block lacks most of its header fields and is the one counted as skipped. The
    // second must still be read after it; it keeps the digit sum 3.
    ASSERT_TRUE(dir.write(u"plan.ag"_s,
                          "Begin_Tianjiao\r\n1~和值\r\nEnd_Tianjiao\r\n"
                          "Begin_Tianjiao\r\n1~和值~1|0|无设置~1~0\r\n和值~3~1~0\r\nEnd_Tianjiao\r\n"));
    ASSERT_TRUE(dir.write(u"bets.txt"_s, "003 abc 030\r\n12x 300\r\n"));
    const CliRun r = runFilterCli({dir.file(u"plan.ag"_s), u"--bets"_s, dir.file(u"bets.txt"_s)});
    EXPECT_EQ(r.exitCode, 0);
    // 003, 030 and 300 all have the sum 3, so the filter drops none of them; only the reader
    // removes pieces, abc and 12x, which make the 2 in the note.
    EXPECT_EQ(r.out, u"003\n030\n300\n"_s);
    EXPECT_TRUE(r.err.contains(u"已跳过 1 个格式不正确的条件"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"已删除 2 个不是三位数字的号码"_s)) << r.err.toStdString();
}

} // namespace
