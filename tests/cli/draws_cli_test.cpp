#include "cli_run.h"
#include "common/ini_file.h"
#include "common/text_file.h"
#include "store/draw_store.h"
#include "store/draw_text.h"
#include "support/previous_release.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

const LotteryInfo kFc{u"福彩3D"_s, u"福彩"_s, 1, 3};
const LotteryInfo kPl3{u"体彩排列3"_s, u"体彩"_s, 2, 3};
const LotteryInfo kPl5{u"体彩排列5"_s, u"体彩"_s, 3, 5};

const QList<DrawRecord> kFcDraws = {
    {u"2026222"_s, u"877"_s, u"2026-08-20"_s, u"015"_s},
    {u"2026223"_s, u"223"_s, QString(), QString()},
    {u"2026224"_s, u"862"_s, u"2026-08-22"_s, u"903"_s},
};
const QList<DrawRecord> kPl3Draws = {
    {u"2026223"_s, u"501"_s, u"2026-08-21"_s, QString()},
    {u"2026224"_s, u"912"_s, QString(), QString()},
};

QString printed(const QList<DrawRecord> &draws)
{
    QString out;
    for (const DrawRecord &d : draws)
        out += d.issue + u'\t' + d.date + u'\t' + d.number + u'\t' + d.testNumber + u'\n';
    return out;
}

// A program folder with numyra-cli, its settings naming the current
// lottery, and a database of three lotteries.
class DrawsCommand : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(copyCliInto(program.path()));
        ASSERT_TRUE(QDir().mkpath(program.file(u"Data"_s)));
        const QString path = program.file(u"Data/MDB.db"_s);
        ASSERT_TRUE(DrawStore::createDatabase(path));
        DrawStore store(path);
        for (const LotteryInfo &l : {kFc, kPl3, kPl5})
            ASSERT_TRUE(store.addLottery(l));
        ASSERT_TRUE(store.appendDrawRecords(kFc, kFcDraws));
        ASSERT_TRUE(store.appendDrawRecords(kPl3, kPl3Draws));
        store.closeThreadConnection();
        setCurrentLottery(kPl3.name);
    }
    void setCurrentLottery(const QString &name) const
    {
        IniFile settings(program.file(u"Sys_Set.ini"_s));
        ASSERT_TRUE(settings.writeString(u"DangQianCp"_s, u"Cpname"_s, name));
    }

    TestSupport::TempFolder program;
};

} // namespace

TEST_F(DrawsCommand, PrintsTheStoredDrawsOfALotteryOldestFirst)
{
    const struct
    {
        QStringList args;
        int exitCode;
        QString out;
        QString err; // a part of stderr; nothing on stderr when empty
    } cases[] = {
        // Without a name: the current lottery of Numyra's settings.
        {{u"draws"_s}, 0, printed(kPl3Draws), {}},
        {{u"draws"_s, u"--lottery"_s, kFc.name}, 0, printed(kFcDraws), {}},
        {{u"draws"_s, u"--lottery"_s, kFc.name, u"--last"_s, u"2"_s}, 0, printed(kFcDraws.mid(1)), {}},
        {{u"draws"_s, u"--last"_s, u"1000000"_s}, 0, printed(kPl3Draws), {}},
        {{u"draws"_s, u"--lottery"_s, kPl5.name}, 0, QString(), {}},
        // Wrong command lines.
        {{u"draws"_s, u"--lottery"_s, u"不存在"_s}, 2, QString(), u"数据库中没有彩票 \"不存在\""_s},
        {{u"draws"_s, u"--last"_s, u"0"_s},
         2,
         QString(),
         u"--last must be a whole number from 1 to 1000000"_s},
        {{u"draws"_s, u"--last"_s, u"x"_s}, 2, QString(), u"--last must be a whole number"_s},
        {{u"draws"_s, u"--last"_s}, 2, QString(), u"option '--last' needs a value"_s},
        {{u"draws"_s, u"draws.txt"_s}, 2, QString(), u"unexpected argument 'draws.txt'"_s},
        {{u"draws"_s, u"--digits"_s, u"3"_s}, 2, QString(), u"unknown option '--digits' for draws"_s},
    };
    for (const auto &c : cases) {
        const QString line = c.args.join(u' ');
        const CliRun r = runCliIn(program.path(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << line.toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << line.toStdString();
        if (c.err.isEmpty()) {
            EXPECT_TRUE(r.err.isEmpty()) << line.toStdString() << ": " << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.err.contains(c.err)) << line.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(u"usage: numyra-cli draws"_s)) << line.toStdString();
        }
    }

    // A current lottery no longer in the catalogue: the first one, as
    // Numyra opens it then.
    setCurrentLottery(u"已删除"_s);
    const CliRun first = runCliIn(program.path(), {u"draws"_s});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, printed(kFcDraws));
}

// A database of the previous release is read whether or not it can be
// given the new columns; the draws print without dates.
TEST(DrawsCommandOnPreviousRelease, ReadsEveryDrawWritableOrNot)
{
    const Result<QStringList> file =
        TextFile::readLines(TestSupport::sourceFolder() + u"data/draws/fc3d.txt"_s);
    ASSERT_TRUE(file);
    const QStringList draws = DrawText::parse(*file, 3).lines;
    ASSERT_GT(draws.size(), 7000);
    QString expected;
    for (const QString &d : draws)
        expected += d.section(u' ', 0, 0) + u"\t\t" + d.section(u' ', 1, 1) + u"\t\n";

    TestSupport::SmallDisk disk(1024);
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        if (readOnly && !disk.mounted()) {
            std::cerr << "skipped the read-only database: no file system can be mounted here\n";
            continue;
        }
        TestSupport::TempFolder program;
        ASSERT_TRUE(copyCliInto(program.path()));
        // A read-only database in a program folder the user may write: its
        // Data folder is on a read-only disk.
        const QString data = readOnly ? disk.path() : program.file(u"Data/"_s);
        ASSERT_TRUE(QDir().mkpath(data));
        if (readOnly) {
            ASSERT_TRUE(QFile::link(disk.path(), program.file(u"Data"_s)));
        }
        ASSERT_TRUE(TestSupport::makePreviousReleaseDatabase(data + u"MDB.db"_s,
                                                             {{kFc.name, kFc.category, kFc.id, 3, draws}}));
        if (readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        }
        IniFile settings(program.file(u"Sys_Set.ini"_s));
        ASSERT_TRUE(settings.writeString(u"DangQianCp"_s, u"Cpname"_s, kFc.name));

        const CliRun r = runCliIn(program.path(), {u"draws"_s});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(TestSupport::tableColumns(data + u"MDB.db"_s, u"FuCai_Table"_s).size(), readOnly ? 3 : 5);
    }
}

// Where the user cannot write the program folder (an installed package),
// the draws are those of the user's own data folder, as in Numyra.
TEST_F(DrawsCommand, ReadsTheUsersDataFolderUnderAPackage)
{
    // Room for numyra-cli (large, the more so built with the sanitizers)
    // and the few small files beside it.
    TestSupport::SmallDisk disk(int(QFileInfo(program.file(u"numyra-cli"_s)).size() / 1024) + 4096);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString installed = disk.path();
    for (const QString &name : {u"numyra-cli"_s, u"Sys_Set.ini"_s, u"Data/MDB.db"_s}) {
        QDir().mkpath(QFileInfo(installed + name).absolutePath());
        ASSERT_TRUE(QFile::copy(program.file(name), installed + name)) << name.toStdString();
        ASSERT_TRUE(QFile::setPermissions(installed + name, QFile::permissions(program.file(name))));
    }
    ASSERT_TRUE(disk.makeReadOnly());
    TestSupport::TempFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, home.path());

    // The first run gives the user's folder the shipped files.
    const CliRun shipped = runCliIn(installed, {u"draws"_s}, environment);
    EXPECT_EQ(shipped.exitCode, 0) << shipped.err.toStdString();
    EXPECT_EQ(shipped.out, printed(kPl3Draws));
    const QString own = home.file(u"numyra/Data/MDB.db"_s);
    ASSERT_TRUE(QFileInfo::exists(own));

    // Later runs read the user's own database, not the shipped one.
    DrawStore store(own);
    const DrawRecord added{u"2026225"_s, u"333"_s, u"2026-08-23"_s, QString()};
    ASSERT_TRUE(store.appendDrawRecords(kPl3, {added}));
    store.closeThreadConnection();
    const CliRun users = runCliIn(installed, {u"draws"_s, u"--last"_s, u"1"_s}, environment);
    EXPECT_EQ(users.exitCode, 0) << users.err.toStdString();
    EXPECT_EQ(users.out, printed({added}));
}
