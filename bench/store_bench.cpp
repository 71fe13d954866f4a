#include "store/draw_history.h"
#include "store/draw_store.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A store that could not be set up would time nothing: the benchmark is
// skipped with the store's message instead.
template <typename T> static bool ready(benchmark::State &state, const Result<T> &step)
{
    // Returning the outcome lets callers chain steps with &&, so a failure stops the later ones
    // and its message is the one reported.
    if (!step)
        state.SkipWithError(step.error().toStdString().c_str());
    return step.ok();
}

// Loading a lottery with a long history, as at every start and lottery switch.
static void BM_LoadLottery10000(benchmark::State &state)
{
    // Declared before the store, so the folder is removed only after the store is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MDB.db"));
    DrawStore store(path);
    const LotteryInfo info{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
    QList<DrawEntry> draws;
    // The factor 7 shares no divisor with 1000, so all 1000 numbers occur before one repeats; i =
    // 150 gives 1050 % 1000, stored as 050.
    for (int i = 0; i < 10000; ++i)
        draws.append(
            {QString::number(2000000 + i), QStringLiteral("%1").arg(i * 7 % 1000, 3, 10, QLatin1Char('0'))});
    if (ready(state, DrawStore::createDatabase(path)) && ready(state, store.addLottery(info)))
        ready(state, store.appendDraws(info, draws));
    for (auto _ : state) {
        const Result<DrawHistory> h = Load_Lottery(store, {info.name, QString(), 0, 0});
        // SkipWithError does not leave a running loop by itself, hence the break.
        if (!ready(state, h))
            break;
        benchmark::DoNotOptimize(h->draws.size());
    }
    store.closeThreadConnection();
}
BENCHMARK(BM_LoadLottery10000)->Unit(benchmark::kMillisecond);

// The same history with a date and a test number for every draw, as a
// history filled by downloads over the years would have: what the details
// kept beside the lines cost.
static void BM_LoadLottery10000WithDates(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MDB.db"));
    DrawStore store(path);
    const LotteryInfo info{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
    QList<DrawRecord> draws;
    const QDate first(2000, 1, 1);
    for (int i = 0; i < 10000; ++i) {
        const QString number = QStringLiteral("%1").arg(i * 7 % 1000, 3, 10, QLatin1Char('0'));
        draws.append({QString::number(2000000 + i), number, first.addDays(i).toString(Qt::ISODate), number});
    }
    if (ready(state, DrawStore::createDatabase(path)) && ready(state, store.addLottery(info)))
        ready(state, store.appendDrawRecords(info, draws));
    for (auto _ : state) {
        const Result<DrawHistory> h = Load_Lottery(store, {info.name, QString(), 0, 0});
        if (!ready(state, h))
            break;
        benchmark::DoNotOptimize(h->details.size());
    }
    store.closeThreadConnection();
}
BENCHMARK(BM_LoadLottery10000WithDates)->Unit(benchmark::kMillisecond);

// Storing a whole imported history in one transaction.
static void BM_AppendDraws10000(benchmark::State &state)
{
    QList<DrawEntry> draws;
    for (int i = 0; i < 10000; ++i)
        draws.append({QString::number(2000000 + i), QStringLiteral("123")});
    // Every iteration needs an empty database, so creating and removing the folder is part of the
    // measured time.
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MDB.db"));
        DrawStore store(path);
        const LotteryInfo info{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
        const bool stored = ready(state, DrawStore::createDatabase(path)) &&
                            ready(state, store.addLottery(info)) &&
                            ready(state, store.appendDraws(info, draws));
        // Closed before the break, so that a failed iteration also lets go of the file before its
        // folder is deleted.
        store.closeThreadConnection();
        if (!stored)
            break;
    }
}
BENCHMARK(BM_AppendDraws10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
