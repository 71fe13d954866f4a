#include "cli_run.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Inputs on which every command prints something.
class CliOutput : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            dir.write(u"draws.txt"_s, "2024001 123\r\n2024002 550\r\n2024003 028\r\n2024004 999\r\n"));
        ASSERT_TRUE(
            dir.write(u"plan.ag"_s,
                      "Begin_Tianjiao\r\n1~和值~1|0|无设置~1~0\r\n和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 "
                      "15 16 17 18 19 20 21 22 23 24 25 26 27~1~0\r\nEnd_Tianjiao\r\n"));
        ASSERT_TRUE(dir.write(u"list.NMY"_s, "{1,a,1,1}\r\n001 002 003 \r\n{1,b,1,1}\r\n003 004 \r\n"));
    }

    // One command line per command (and per operation of sets), each with
    // output to write.
    QList<QStringList> everyCommand() const
    {
        const QString draws = dir.file(u"draws.txt"_s), plan = dir.file(u"plan.ag"_s),
                      list = dir.file(u"list.NMY"_s);
        return {
            {u"attr"_s},
            {u"grid"_s, draws},
            {u"whatif"_s, draws, u"--group"_s, u"1"_s, u"--pos"_s, u"1"_s, u"--digit"_s, u"5"_s},
            {u"filter"_s, plan},
            {u"backtest"_s, plan, u"--draws"_s, draws, u"--last"_s, u"3"_s},
            {u"stats"_s, draws, u"--items"_s, u"和值"_s},
            {u"sets"_s, u"intersect"_s, list},
            {u"sets"_s, u"union"_s, list},
            {u"sets"_s, u"find"_s, list, u"003"_s},
            {u"chart"_s, draws, u"--chart"_s, u"1"_s},
        };
    }

    TestSupport::TempFolder dir;
};

// A pipe whose reading end is already closed: every write to it fails as
// it does once `head` has read its lines and left.
struct ReaderlessPipe
{
    ReaderlessPipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            ::close(fds[0]);
            writeEnd = fds[1];
        }
    }
    ~ReaderlessPipe()
    {
        if (writeEnd >= 0)
            ::close(writeEnd);
    }
    int writeEnd = -1;
};

TEST_F(CliOutput, EveryCommandPrintsSomethingOnTheseInputs)
{
    for (const QStringList &args : everyCommand()) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty()) << args.join(u' ').toStdString();
    }
}

// Output that cannot be written is a failure with its reason, whatever the
// command: a full device, a standard output open only for reading, and
// one the caller closed (`>&-`), where the program must not take the
// first descriptor it opens for its output.
TEST_F(CliOutput, AFailedWriteIsStatusThreeWithTheReason)
{
    for (const QStringList &args : everyCommand()) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun full = runCli(args, u"/dev/full"_s);
        EXPECT_EQ(full.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(full.exitCode, 3);
        EXPECT_TRUE(full.err.contains(u"无法写入标准输出: 磁盘空间不足"_s)) << full.err.toStdString();

        const CliRun readOnly =
            runCli(args, QString(), [] { ::dup2(::open("/dev/null", O_RDONLY), STDOUT_FILENO); });
        EXPECT_EQ(readOnly.exitCode, 3);
        EXPECT_TRUE(readOnly.err.contains(u"无法写入标准输出: 标准输出没有打开或不可写"_s))
            << readOnly.err.toStdString();

        const CliRun closed = runCli(args, QString(), [] { ::close(STDOUT_FILENO); });
        EXPECT_EQ(closed.exitCode, 3);
        EXPECT_TRUE(closed.err.contains(u"无法写入标准输出: 标准输出没有打开或不可写"_s))
            << closed.err.toStdString();
    }
}

// An output of exactly eight bytes went, with descriptor 1 closed, to the
// eventfd Qt opened in its place, which takes eight-byte writes: status 0
// for output nobody got. It fails as any other output does; with stderr
// closed too nothing is said, but the status still tells.
TEST_F(CliOutput, AClosedStandardOutputFailsWhateverTheOutputsSize)
{
    ASSERT_TRUE(dir.write(u"eight.NMY"_s, "{1,a,1,1}\r\n001 002 \r\n{1,b,1,1}\r\n001 002 \r\n"));
    const QStringList args{u"sets"_s, u"intersect"_s, dir.file(u"eight.NMY"_s)};
    EXPECT_EQ(runCli(args).out, u"001\n002\n"_s);
    const CliRun closed = runCli(args, QString(), [] { ::close(STDOUT_FILENO); });
    EXPECT_EQ(closed.exitCode, 3);
    EXPECT_TRUE(closed.err.contains(u"无法写入标准输出: 标准输出没有打开或不可写"_s))
        << closed.err.toStdString();
    const CliRun allClosed = runCli(args, QString(), [] {
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::close(fd);
    });
    EXPECT_EQ(allClosed.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(allClosed.exitCode, 3);
    // A command that writes nothing to stdout is not failed for it.
    const CliRun quiet = runCli({u"chart"_s, dir.file(u"draws.txt"_s), u"--chart"_s, u"29"_s}, QString(),
                                [] { ::close(STDOUT_FILENO); });
    EXPECT_EQ(quiet.exitCode, 2);
    EXPECT_FALSE(quiet.err.contains(u"无法写入标准输出"_s)) << quiet.err.toStdString();
}

// A command that fails before it writes keeps its own status and message.
TEST_F(CliOutput, ARefusalKeepsItsStatusOnAFullDevice)
{
    const CliRun r = runCli({u"chart"_s, dir.file(u"draws.txt"_s), u"--chart"_s, u"29"_s}, u"/dev/full"_s);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"unknown chart"_s)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u"无法写入标准输出"_s)) << r.err.toStdString();
}

// A reader that leaves early is the normal end of a pipe: no word on
// stderr, and the status a shell shows for any program there, 141, both
// when SIGPIPE ends the program and when the caller ignores SIGPIPE and
// the write fails instead.
TEST_F(CliOutput, AReaderThatLeavesEndsTheCommandQuietly)
{
    const struct
    {
        void (*disposition)(int);
        QProcess::ExitStatus exitStatus;
        int exitCode;
    } ways[] = {
        {SIG_DFL, QProcess::CrashExit, SIGPIPE}, // ended by SIGPIPE, as cat would be
        {SIG_IGN, QProcess::NormalExit, 141},    // the write fails instead
    };
    for (const QStringList &args : everyCommand()) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        for (const auto &way : ways) {
            ReaderlessPipe pipe;
            ASSERT_GE(pipe.writeEnd, 0);
            const int fd = pipe.writeEnd;
            const auto disposition = way.disposition;
            const CliRun r = runCli(args, QString(), [fd, disposition] {
                ::dup2(fd, STDOUT_FILENO);
                std::signal(SIGPIPE, disposition);
            });
            EXPECT_EQ(r.exitStatus, way.exitStatus);
            EXPECT_EQ(r.exitCode, way.exitCode);
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
}

// The same through a shell and head: the first line arrives, nothing goes
// to stderr, and the command ends with 0 (all of it fitted into the pipe
// before head left) or 141.
TEST_F(CliOutput, HeadTakesTheFirstLine)
{
    QProcess shell;
    shell.start(u"bash"_s, {u"-c"_s, u"\"$0\" attr | head -n 1; echo \"status=${PIPESTATUS[0]}\""_s,
                            TestSupport::builtProgramFolder() + u"numyra-cli"_s});
    ASSERT_TRUE(shell.waitForFinished(60000));
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << out.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(u"000\t0\t"_s)) << out.toStdString();
    EXPECT_TRUE(lines.at(1) == u"status=0"_s || lines.at(1) == u"status=141"_s) << out.toStdString();
    EXPECT_TRUE(shell.readAllStandardError().isEmpty());
}

} // namespace
