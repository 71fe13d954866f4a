#include "common/text_file.h"
#include "store/draw_store.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

using namespace Qt::StringLiterals;

// kill -9 at any moment of 导入 覆盖 leaves the lottery with the draws it
// had or with those of the file, never fewer: the program that replaces
// (tests/store/child/replace_draws_child.cpp) is killed at a random moment
// of the replacement 20 times, every other time near its end, and the file
// is opened again by the store.

namespace {

const LotteryInfo kPl3{u"体彩排列3"_s, u"体彩"_s, 2, 3};

QStringList madeDraws(int first, int count, quint32 seed)
{
    QStringList lines;
    quint32 x = seed;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        lines.append(u"%1 %2"_s.arg(first + i).arg((x >> 16) % 1000, 3, 10, QLatin1Char('0')));
    }
    return lines;
}

} // namespace

TEST(ReplacingImportKilled, LeavesTheOldDrawsOrTheNewOnes)
{
    constexpr int kDraws = 100000;
    constexpr int kRuns = 20;
    const QStringList old = madeDraws(2000000, kDraws, 1), fresh = madeDraws(3000000, kDraws, 2);
    TestSupport::TempFolder dir;
    const QString original = dir.file(u"original.db"_s), path = dir.file(u"MDB.db"_s);
    const QString file = dir.file(u"draws.txt"_s);
    {
        ASSERT_TRUE(DrawStore::createDatabase(original));
        DrawStore store(original);
        ASSERT_TRUE(store.addLottery(kPl3));
        QList<DrawEntry> entries;
        for (const QString &line : old)
            entries.append({line.section(u' ', 0, 0), line.section(u' ', 1)});
        ASSERT_TRUE(store.appendDraws(kPl3, entries));
        store.closeThreadConnection();
    }
    ASSERT_TRUE(TextFile::writeLines(file, fresh));
    const QString child = QCoreApplication::applicationDirPath() + u"/replace_draws_child"_s;
    const auto fresh_copy = [&] {
        for (const QString &suffix : {QString(), u"-journal"_s, u"-wal"_s})
            QFile::remove(path + suffix);
        return QFile::copy(original, path);
    };
    // Starts the child; the replacement begins once it says so.
    const auto start = [&](QProcess &p) {
        p.start(child, {path, kPl3.name, file});
        return p.waitForReadyRead(60000) && p.readLine() == "replacing\n";
    };

    // How long a replacement takes: the kills fall anywhere in it.
    ASSERT_TRUE(fresh_copy());
    QElapsedTimer clock;
    QProcess whole;
    ASSERT_TRUE(start(whole));
    clock.start();
    ASSERT_TRUE(whole.waitForFinished(60000));
    const qint64 wholeUs = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    ASSERT_TRUE(DrawStore(path).loadDraws(kPl3).valueOr({}) == fresh);
    DrawStore(path).closeThreadConnection();

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int keptOld = 0, replaced = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(fresh_copy());
        QProcess p;
        ASSERT_TRUE(start(p));
        // Every other kill near the end, where the transaction commits.
        const qint64 delayUs = run % 2 == 0
                                   ? qint64(random.bounded(quint64(wholeUs)))
                                   : wholeUs * 9 / 10 + qint64(random.bounded(quint64(wholeUs / 10)));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        p.kill(); // SIGKILL
        ASSERT_TRUE(p.waitForFinished());

        DrawStore store(path);
        const Result<QStringList> draws = store.loadDraws(kPl3);
        store.closeThreadConnection();
        ASSERT_TRUE(draws) << draws.error().toStdString();
        if (*draws == old)
            ++keptOld;
        else if (*draws == fresh)
            ++replaced;
        else
            FAIL() << "the kill left " << draws->size() << " draws, neither the old ones nor the file's";
    }
    std::cerr << kRuns << " kills of a replacement of " << kDraws << " draws by " << kDraws << " (it takes "
              << wholeUs / 1000 << " ms): " << keptOld << " kept the old draws, " << replaced
              << " had the file's\n";
}
