#include "store/draw_history.h"
#include "store/draw_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Loading a lottery with a long history, as at every start and lottery switch.
static void BM_LoadLottery10000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MDB.db"));
    QString error;
    DrawStore::createDatabase(path, &error);
    DrawStore store(path);
    const LotteryInfo info{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
    store.addLottery(info);
    QList<DrawEntry> draws;
    for (int i = 0; i < 10000; ++i)
        draws.append({QString::number(2000000 + i), QStringLiteral("%1").arg(i * 7 % 1000, 3, 10, QLatin1Char('0'))});
    store.appendDraws(info, draws);
    for (auto _ : state) {
        DrawHistory h;
        Load_Lottery(store, {info.name, QString(), 0, 0}, h, &error);
        benchmark::DoNotOptimize(h.draws.size());
    }
    store.closeThreadConnection();
}
BENCHMARK(BM_LoadLottery10000)->Unit(benchmark::kMillisecond);

// Storing a whole imported history in one transaction.
static void BM_AppendDraws10000(benchmark::State &state)
{
    QList<DrawEntry> draws;
    for (int i = 0; i < 10000; ++i)
        draws.append({QString::number(2000000 + i), QStringLiteral("123")});
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MDB.db"));
        QString error;
        DrawStore::createDatabase(path, &error);
        DrawStore store(path);
        const LotteryInfo info{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
        store.addLottery(info);
        benchmark::DoNotOptimize(store.appendDraws(info, draws));
        store.closeThreadConnection();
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
