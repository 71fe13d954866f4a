/*
 * Runs numyra-cli sets on a small set list and checks intersect, union and find against fixed
 * texts, and intersect also against intersectSets. The fixture writes the list and loads the same
 * file through loadSetList, so program and library start from identical data. Refused files and
 * options are checked by status 2, an empty stdout and a word in the message.
 */
#include "cli_run.h"
#include "support/test_support.h"
#include "tools/set_statistics.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

CliRun runSets(const QStringList &args)
{
    return runCli(QStringList{u"sets"_s} + args);
}

// Gives each number its own line end, so an empty list yields an empty string.
QString linesOf(const QStringList &numbers)
{
    QString out;
    for (const QString &n : numbers)
        out += n + u'\n';
    return out;
}

class SetsCli : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // GBK, as the window saves it; the flags make every part count.
        ASSERT_TRUE(dir.write(u"list.NMY"_s, "{1,\xb4\xf3\xb5\xd7,1,1}\r\n001 002 003 \r\n"
                                             "{1,b,1,1}\r\n003 004 \r\n"
                                             "{1,c,0,0}\r\n004 \r\n"
                                             "{0,d,1,0}\r\n009 \r\n"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use sets
        // without checking the load again.
        const Result<SetCollection> loaded = loadSetList(dir.file(u"list.NMY"_s));
        ASSERT_TRUE(loaded.ok());
        sets = *loaded;
    }
    TestSupport::TempFolder dir;
    SetCollection sets;
};

TEST_F(SetsCli, PrintsWhatTheWindowComputes)
{
    const CliRun plain = runSets({u"intersect"_s, dir.file(u"list.NMY"_s)});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, u"003\n"_s);
    EXPECT_EQ(plain.out, linesOf(*intersectSets(sets, {})));

    // 1-1 asks for exactly one miss. 003 is in both a-side sets, 大底 and b, and drops out; 001 and
    // 002 miss only b. 004 misses only 大底 but is not kept either: the set c, with the flags 0,0,
    // lists it and counts as well.
    const CliRun tolerant = runSets({u"intersect"_s, dir.file(u"list.NMY"_s), u"--tolerance"_s, u"1-1"_s});
    ASSERT_EQ(tolerant.exitCode, 0) << tolerant.err.toStdString();
    EXPECT_EQ(tolerant.out, linesOf(*intersectSets(sets, {true, 1, 1})));
    EXPECT_EQ(tolerant.out, u"001\n002\n"_s);

    const CliRun joined = runSets({u"union"_s, dir.file(u"list.NMY"_s)});
    ASSERT_EQ(joined.exitCode, 0);
    // 003 and 004 occur in two sets each but are printed once. 009 is absent because its set
    // starts with the flag 0.
    EXPECT_EQ(joined.out, u"001\n002\n003\n004\n"_s);

    const CliRun found = runSets({u"find"_s, dir.file(u"list.NMY"_s), u"003"_s});
    ASSERT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, u"您要查找的号码：003\n\n存在于下列集合中：\n\n[大底], [b]\n"_s);
    // 009 is in the file, but only in the set switched off by its leading 0, so find does not see
    // it. Finding nothing is an answer, with status 0.
    const CliRun notFound = runSets({u"find"_s, dir.file(u"list.NMY"_s), u"009"_s});
    ASSERT_EQ(notFound.exitCode, 0);
    EXPECT_EQ(notFound.out, u"您要查找的号码 009 在集合列表中没有找到!\n"_s);
}

TEST_F(SetsCli, BadFilesAndOptionsExitWithTwo)
{
    ASSERT_TRUE(dir.write(u"bad.NMY"_s, "123 456\r\n{1,a,1,0}\r\n"));
    ASSERT_TRUE(dir.write(u"unused.NMY"_s, "{0,a,1,0}\r\n123 \r\n"));
    const QString list = dir.file(u"list.NMY"_s);
    const struct
    {
        QStringList args;
        const char *mentions;
    } cases[] = {
        {{u"intersect"_s, dir.file(u"bad.NMY"_s)}, "第 1 行"},
        {{u"union"_s, dir.file(u"missing.NMY"_s)}, "missing.NMY"},
        {{u"intersect"_s, dir.file(u"unused.NMY"_s)}, "请选择要交集的组合"},
        {{u"intersect"_s, list, u"--tolerance"_s, u"1"_s}, "--tolerance"},
        {{u"intersect"_s, list, u"--tolerance"_s, u"0-101"_s}, "--tolerance"},
        {{u"intersect"_s, list, u"--tolerance"_s}, "--tolerance"},
        {{u"intersect"_s, list, u"--total"_s, u"1-1"_s}, "--total"},
        {{u"intersect"_s}, "missing"},
        {{u"xor"_s, list}, "xor"},
        {{u"find"_s, list, u"12"_s}, "请正确输入要查询的号码!"},
        {{u"find"_s, list}, "find"},
        {{}, "missing"},
    };
    for (const auto &c : cases) {
        const CliRun r = runSets(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(u' ').toStdString();
        // mentions holds UTF-8 bytes and has to be decoded as such, or the Chinese texts would not
        // match.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
    }
}

} // namespace
