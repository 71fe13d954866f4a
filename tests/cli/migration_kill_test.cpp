#include "cli_run.h"
#include "common/ini_file.h"
#include "store/draw_store.h"
#include "support/previous_release.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

using namespace Qt::StringLiterals;

// kill -9 at any moment of the migration of a large database of the
// previous release: the file is the old one or the migrated one, never a
// mix, and the next start completes the migration with every draw there.
//
// The figures of a run: in ctest 20 kills on a file of 200,000 draws. The
// release check is 20 kills on 1,000,000 draws, run by hand:
//   NUMYRA_KILL_DRAWS=1000000 build/tests/test_cli --gtest_filter='MigrationKilled.*'
// (NUMYRA_KILL_RUNS sets the number of kills). It prints what the kills
// left. A few more kills follow, each as soon as the copy is named.

namespace {

const LotteryInfo kFc{u"福彩3D"_s, u"福彩"_s, 1, 3};
const LotteryInfo kPl3{u"体彩排列3"_s, u"体彩"_s, 2, 3};
const QString kFuCai = u"FuCai_Table"_s;
const QString kTiCai = u"TiCai_Table"_s;

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// count draws of a three-digit lottery, the same at every run.
QStringList madeDraws(int count, quint32 seed)
{
    QStringList lines;
    lines.reserve(count);
    quint32 x = seed;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        lines.append(u"%1 %2"_s.arg(2000000 + i).arg((x >> 16) % 1000, 3, 10, QLatin1Char('0')));
    }
    return lines;
}

// What numyra-cli draws prints of draws without dates.
QString printed(const QStringList &draws)
{
    QString out;
    for (const QString &d : draws)
        out += d.section(u' ', 0, 0) + u"\t\t" + d.section(u' ', 1, 1) + u"\t\n";
    return out;
}

// How many columns both draw tables have (3: not migrated, 5: migrated); -1
// when they differ, which is a half-migrated file.
int columnsOfBothTables(const QString &path)
{
    const qsizetype fuCai = TestSupport::tableColumns(path, kFuCai).size();
    const qsizetype tiCai = TestSupport::tableColumns(path, kTiCai).size();
    return fuCai == tiCai ? int(fuCai) : -1;
}

} // namespace

TEST(MigrationKilled, LeavesTheOldFileOrTheMigratedOneAndTheNextStartCompletesIt)
{
    const int drawCount = fromEnvironment("NUMYRA_KILL_DRAWS", 200000);
    const int runs = fromEnvironment("NUMYRA_KILL_RUNS", 20);
    const QStringList fc = madeDraws(drawCount / 2, 1), pl3 = madeDraws(drawCount - drawCount / 2, 2);
    const QString fcPrinted = printed(fc), pl3Printed = printed(pl3);

    TestSupport::TempFolder work;
    const QString original = work.file(u"previous.db"_s);
    ASSERT_TRUE(TestSupport::makePreviousReleaseDatabase(
        original, {{kFc.name, kFc.category, kFc.id, 3, fc}, {kPl3.name, kPl3.category, kPl3.id, 3, pl3}}));
    TestSupport::TempFolder program;
    ASSERT_TRUE(copyCliInto(program.path()));
    ASSERT_TRUE(IniFile(program.file(u"Sys_Set.ini"_s)).writeString(u"DangQianCp"_s, u"Cpname"_s, kFc.name));
    const QString data = program.file(u"Data/"_s);
    const QString path = data + u"MDB.db"_s;
    const QString copy = DrawStore::migrationBackupPath(path);
    const auto freshDatabase = [&] {
        return QDir(data).removeRecursively() && QDir().mkpath(data) && QFile::copy(original, path);
    };
    const QStringList migrate = {u"draws"_s, u"--last"_s, u"1"_s};

    // How long a whole start takes that migrates the file: the kills fall
    // anywhere in it.
    ASSERT_TRUE(freshDatabase());
    QElapsedTimer clock;
    clock.start();
    const CliRun whole = runCliIn(program.path(), migrate);
    const qint64 wholeUs = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    ASSERT_EQ(columnsOfBothTables(path), 5);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int old = 0, oldWithCopy = 0, oldWithHalfCopy = 0, migrated = 0, journals = 0;
    // After the random kills a few at the narrowest moment: as soon as the
    // copy has its name, while the migration commits.
    const int atTheCopy = std::max(1, runs / 4);
    for (int run = 0; run < runs + atTheCopy; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(freshDatabase());
        const qint64 delayUs = qint64(random.bounded(quint64(wholeUs)));
        QProcess p;
        p.start(program.file(u"numyra-cli"_s), migrate);
        ASSERT_TRUE(p.waitForStarted());
        if (run < runs)
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        else
            while (!QFileInfo::exists(copy) && p.state() == QProcess::Running) {
            }
        p.kill(); // SIGKILL
        ASSERT_TRUE(p.waitForFinished());

        // What the kill left, as SQLite reads it (a journal rolled back).
        journals += QFileInfo::exists(path + u"-journal"_s) ? 1 : 0;
        const int columns = columnsOfBothTables(path);
        ASSERT_TRUE(columns == 3 || columns == 5) << "a half-migrated file after " << delayUs << " µs";
        if (columns == 5) {
            ++migrated;
            EXPECT_TRUE(QFileInfo::exists(copy)) << "migrated without the copy";
        } else if (QFileInfo::exists(copy)) {
            ++oldWithCopy;
        } else if (QFileInfo::exists(copy + u".tmp"_s)) {
            ++oldWithHalfCopy;
        } else {
            ++old;
        }

        // The next start: every draw, the file migrated, the copy whole.
        const QList<CliRun> read = {
            runCliIn(program.path(), {u"draws"_s, u"--last"_s, u"1000000"_s}),
            runCliIn(program.path(), {u"draws"_s, u"--lottery"_s, kPl3.name, u"--last"_s, u"1000000"_s})};
        for (const CliRun &r : read)
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(read[0].out == fcPrinted) << "the draws of 福彩3D differ";
        EXPECT_TRUE(read[1].out == pl3Printed) << "the draws of 体彩排列3 differ";
        EXPECT_EQ(columnsOfBothTables(path), 5);
        EXPECT_EQ(TestSupport::tableColumns(copy, kFuCai).size(), 3);
        EXPECT_TRUE(TestSupport::previousReleaseDraws(copy, kFuCai, kFc.id).valueOr({}) == fc);
        EXPECT_TRUE(TestSupport::previousReleaseDraws(copy, kTiCai, kPl3.id).valueOr({}) == pl3);
        EXPECT_FALSE(QFileInfo::exists(copy + u".tmp"_s));
        if (HasFailure())
            break;
    }
    std::cerr << runs << " kills at random and " << atTheCopy << " as the copy was named, of a migration of "
              << drawCount << " draws (a whole start " << wholeUs / 1000 << " ms): " << old
              << " left the old file, " << oldWithHalfCopy << " the old file and a copy half made, "
              << oldWithCopy << " the old file and its copy, " << migrated << " the migrated file; "
              << journals << " left a journal\n";
}
