#include "cli_run.h"
#include "support/test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The rules every command's command line follows alike: a file without
// draws, --last, options a command does not read, a bet file without a
// number.
TEST(CliCommandLine, EveryCommandReadsItsCommandLineAlike)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 123\r\n2024002 550\r\n2024003 028\r\n2024004 999\r\n"));
    ASSERT_TRUE(dir.write(u"empty.txt"_s, ""));
    ASSERT_TRUE(dir.write(
        u"plan.ag"_s, "Begin_Tianjiao\r\n1~和值~1|0|无设置~1~0\r\n和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 "
                      "15 16 17 18 19 20 21 22 23 24 25 26 27~1~0\r\nEnd_Tianjiao\r\n"));
    ASSERT_TRUE(dir.write(u"list.NMY"_s, "{1,a,1,1}\r\n001 002 003 \r\n{1,b,1,1}\r\n003 004 \r\n"));
    // Bet files in which the number reader finds pieces but not one of
    // them is three digits.
    ASSERT_TRUE(dir.write(u"letters.txt"_s, "abc def\r\nxyz\r\n"));
    ASSERT_TRUE(dir.write(u"binary.txt"_s, QByteArray("\x01\x02\x7f abc \x03\x04\r\n\x05 12x 1234\r\n")));
    const QString draws = dir.file(u"draws.txt"_s), empty = dir.file(u"empty.txt"_s),
                  plan = dir.file(u"plan.ag"_s), list = dir.file(u"list.NMY"_s),
                  letters = dir.file(u"letters.txt"_s), binary = dir.file(u"binary.txt"_s);
    const QString lastRange = u"--last must be a whole number from 1 to 1000000"_s;

    const struct
    {
        QStringList args;
        int exitCode;
        QString err; // a part of stderr; nothing on stderr when empty
    } cases[] = {
        // A file without draws is refused by every command that needs draws.
        {{u"chart"_s, empty, u"--chart"_s, u"1"_s}, 2, u"empty.txt: 开奖号码太少"_s},
        {{u"chart"_s, u"/dev/null"_s, u"--chart"_s, u"1"_s}, 2, u"/dev/null: 开奖号码太少"_s},
        {{u"stats"_s, empty, u"--items"_s, u"和值"_s}, 2, u"empty.txt: 开奖号码太少"_s},
        {{u"stats"_s, u"/dev/null"_s, u"--items"_s, u"和值"_s}, 2, u"/dev/null: 开奖号码太少"_s},
        {{u"backtest"_s, plan, u"--draws"_s, u"/dev/null"_s}, 2, u"开奖号码太少"_s},
        // --last: one range, 1 to 1000000, for every command; a file with
        // fewer draws is used whole.
        {{u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--last"_s, u"99999999"_s}, 2, lastRange},
        {{u"stats"_s, draws, u"--items"_s, u"和值"_s, u"--last"_s, u"99999999"_s}, 2, lastRange},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--last"_s, u"99999999"_s}, 2, lastRange},
        {{u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--last"_s, u"0"_s}, 2, lastRange},
        {{u"stats"_s, draws, u"--items"_s, u"和值"_s, u"--last"_s, u"-3"_s}, 2, lastRange},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--last"_s, u"x"_s}, 2, lastRange},
        {{u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--last"_s, u"1000000"_s}, 0, {}},
        {{u"stats"_s, draws, u"--items"_s, u"和值"_s, u"--last"_s, u"1000000"_s}, 0, {}},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--last"_s, u"1000000"_s},
         0,
         u"1000000 draws asked for, 3 can be tested"_s},
        // An option the command does not read is refused, not ignored.
        {{u"sets"_s, u"union"_s, list, u"--tolerance"_s, u"0-1"_s},
         2,
         u"unknown option '--tolerance' for sets union (it takes no options)"_s},
        {{u"sets"_s, u"find"_s, list, u"003"_s, u"--tolerance"_s, u"0-1"_s},
         2,
         u"unknown option '--tolerance' for sets find"_s},
        {{u"sets"_s, u"intersect"_s, list, u"--last"_s, u"5"_s},
         2,
         u"unknown option '--last' for sets intersect (it takes --tolerance)"_s},
        {{u"attr"_s, u"--digits"_s, u"3"_s}, 2, u"unknown option '--digits' for attr"_s},
        {{u"grid"_s, draws, u"--last"_s, u"2"_s}, 2, u"unknown option '--last' for grid"_s},
        {{u"whatif"_s, draws, u"--group"_s, u"1"_s, u"--pos"_s, u"1"_s, u"--digit"_s, u"0"_s, u"--last"_s,
          u"2"_s},
         2,
         u"unknown option '--last' for whatif"_s},
        {{u"filter"_s, plan, u"--last"_s, u"5"_s}, 2, u"unknown option '--last' for filter"_s},
        {{u"filter"_s, plan, u"--stake"_s, u"5"_s}, 2, u"unknown option '--stake' for filter"_s},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--tolerance"_s, u"0-1"_s},
         2,
         u"unknown option '--tolerance' for backtest"_s},
        {{u"stats"_s, draws, u"--items"_s, u"和值"_s, u"--seeds"_s, draws},
         2,
         u"unknown option '--seeds' for stats"_s},
        {{u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--items"_s, u"和值"_s},
         2,
         u"unknown option '--items' for chart"_s},
        {{u"chart"_s, draws, u"--chart"_s, u"1"_s, u"--chart"_s, u"2"_s},
         2,
         u"option '--chart' given twice"_s},
        // A bet file without one usable number is refused like an empty one.
        {{u"filter"_s, plan, u"--bets"_s, letters}, 2, u"没有号码"_s},
        {{u"filter"_s, plan, u"--bets"_s, binary}, 2, u"没有号码"_s},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--bets"_s, letters}, 2, u"没有号码"_s},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--bets"_s, binary}, 2, u"没有号码"_s},
        {{u"backtest"_s, plan, u"--draws"_s, draws, u"--bets"_s, empty}, 2, u"没有号码"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.err.isEmpty())
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        if (c.exitCode != 0)
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        else
            EXPECT_FALSE(r.out.isEmpty());
    }
}

// --last N keeps the newest N draws in chart and stats alike, and a larger
// N than the file holds is the whole file.
TEST(CliCommandLine, LastBeyondTheFileIsTheWholeFile)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 123\r\n2024002 550\r\n2024003 028\r\n"));
    const QString draws = dir.file(u"draws.txt"_s);
    for (const QStringList &args : {QStringList{u"chart"_s, draws, u"--chart"_s, u"1"_s},
                                    QStringList{u"stats"_s, draws, u"--items"_s, u"和值"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun all = runCli(args);
        ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
        EXPECT_EQ(runCli(args + QStringList{u"--last"_s, u"1000000"_s}).out, all.out);
        EXPECT_EQ(runCli(args + QStringList{u"--last"_s, u"3"_s}).out, all.out);
        EXPECT_NE(runCli(args + QStringList{u"--last"_s, u"2"_s}).out, all.out);
    }
}

} // namespace

namespace {

// The usual conventions of a command-line tool: help asked for goes to
// stdout and succeeds; a wrong command line shows the same list on stderr
// and fails with 2.
TEST(CliCommandLine, HelpAndVersionFollowTheUsualConventions)
{
    const struct
    {
        QStringList args;
        int exitCode;
        bool usageOnStdout;
        bool usageOnStderr;
    } cases[] = {
        {{u"--help"_s}, 0, true, false},
        {{u"-h"_s}, 0, true, false},
        {{}, 2, false, true},
        {{u"--helpme"_s}, 2, false, true},
        {{u"frobnicate"_s}, 2, false, true},
        {{u"--help"_s, u"attr"_s}, 2, false, true},
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args);
        const QString line = c.args.join(u' ');
        EXPECT_EQ(r.exitCode, c.exitCode) << line.toStdString();
        EXPECT_EQ(r.out.startsWith(u"usage: numyra-cli COMMAND"_s), c.usageOnStdout) << line.toStdString();
        EXPECT_EQ(r.err.contains(u"usage: numyra-cli COMMAND"_s), c.usageOnStderr) << line.toStdString();
        if (c.usageOnStdout) {
            EXPECT_TRUE(r.out.contains(u"  backtest"_s)) << r.out.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }

    // A command's own help, on stdout with status 0, wherever --help stands.
    const struct
    {
        QStringList args;
        const char *start;
    } commandHelp[] = {
        {{u"chart"_s, u"--help"_s}, "usage: numyra-cli chart DRAWS"},
        {{u"chart"_s, u"-h"_s}, "usage: numyra-cli chart DRAWS"},
        {{u"stats"_s, u"draws.txt"_s, u"--items"_s, u"和值"_s, u"--help"_s}, "usage: numyra-cli stats DRAWS"},
        {{u"sets"_s, u"--help"_s}, "usage: numyra-cli sets intersect"},
        {{u"sets"_s, u"find"_s, u"-h"_s}, "usage: numyra-cli sets intersect"},
        {{u"attr"_s, u"--help"_s}, "usage: numyra-cli attr\n"},
    };
    for (const auto &c : commandHelp) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.startsWith(QString::fromUtf8(c.start))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }

    const CliRun version = runCli({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.err.isEmpty());
    EXPECT_TRUE(QRegularExpression(u"^numyra-cli \\d+\\.\\d+(\\.\\d+)?\\n$"_s).match(version.out).hasMatch())
        << version.out.toStdString();
}

// The usage texts are Chinese, English where the locale that names the
// messages (LC_ALL, else LC_MESSAGES, else LANG) is C, POSIX or English or
// none is named.
TEST(CliCommandLine, UsageSpeaksTheLanguageOfTheLocale)
{
    const struct
    {
        std::vector<std::pair<const char *, const char *>> variables;
        bool english;
    } cases[] = {
        {{{"LANG", "zh_CN.UTF-8"}}, false},
        {{{"LANG", "zh_TW.UTF-8"}}, false},
        {{{"LANG", "de_DE.UTF-8"}}, false},
        {{{"LANG", "C"}}, true},
        {{{"LANG", "C.UTF-8"}}, true},
        {{{"LANG", "POSIX"}}, true},
        {{{"LANG", "en_US.UTF-8"}}, true},
        {{{"LANG", "en_GB.UTF-8@euro"}}, true},
        {{}, true},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "C"}}, true},
        {{{"LANG", "C"}, {"LC_ALL", "zh_CN.UTF-8"}}, false},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LC_ALL", ""}}, false},
    };
    for (const auto &c : cases) {
        QProcessEnvironment environment = cliEnvironment(QString());
        QString what;
        for (const auto &[name, value] : c.variables) {
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            what += QStringLiteral("%1=%2 ").arg(QLatin1String(name), QLatin1String(value));
        }
        const CliRun help = runCliIn(TestSupport::builtProgramFolder(), {u"--help"_s}, environment);
        EXPECT_EQ(help.exitCode, 0) << what.toStdString();
        EXPECT_TRUE(
            help.out.startsWith(c.english ? u"usage: numyra-cli COMMAND"_s : u"用法: numyra-cli 命令"_s))
            << what.toStdString() << help.out.left(40).toStdString();
        const CliRun wrong = runCliIn(TestSupport::builtProgramFolder(), {u"chart"_s}, environment);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(
            wrong.err.contains(c.english ? u"\nusage: numyra-cli chart"_s : u"\n用法: numyra-cli chart"_s))
            << what.toStdString() << wrong.err.toStdString();
    }
}

// numyra-cli --help holds every command's usage, in both languages, and a
// command's usage names every option the command takes: the list of the
// refusal of an option it does not take.
TEST(CliCommandLine, TheHelpNamesEveryCommandsOptions)
{
    const QStringList commands = {u"attr"_s,  u"grid"_s, u"whatif"_s, u"filter"_s, u"backtest"_s,
                                  u"stats"_s, u"sets"_s, u"chart"_s,  u"draws"_s,  u"update"_s};
    const QRegularExpression takes(u"\\(it takes (--[^)]*)\\)"_s);
    for (const QString &lang : {u"C.UTF-8"_s, u"zh_CN.UTF-8"_s}) {
        const QProcessEnvironment environment = cliEnvironment(lang);
        const QString folder = TestSupport::builtProgramFolder();
        const CliRun all = runCliIn(folder, {u"--help"_s}, environment);
        for (const QString &command : commands) {
            const CliRun own = runCliIn(folder, {command, u"--help"_s}, environment);
            ASSERT_EQ(own.exitCode, 0) << command.toStdString();
            EXPECT_TRUE(all.out.contains(own.out)) << lang.toStdString() << " " << command.toStdString();
            QStringList refused = {command};
            if (command == u"sets"_s)
                refused.append(u"intersect"_s);
            const CliRun wrong = runCliIn(folder, refused + QStringList{u"--frobnicate"_s}, cliEnvironment());
            const QRegularExpressionMatch listed = takes.match(wrong.err);
            ASSERT_TRUE(listed.hasMatch() || wrong.err.contains(u"it takes no options"_s))
                << wrong.err.toStdString();
            for (const QString &option : listed.captured(1).split(u", "_s, Qt::SkipEmptyParts))
                EXPECT_TRUE(own.out.contains(option))
                    << lang.toStdString() << " " << command.toStdString() << " " << option.toStdString();
        }
    }
}

} // namespace
