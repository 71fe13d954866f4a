#include "cli/draws_command.h"

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/store_access.h"

namespace Cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: numyra-cli draws [--lottery NAME] [--last N]\n"
                   "  --lottery  the lottery as named in Numyra (default: the current one of Numyra)\n"
                   "  --last     only the newest N draws, 1-1000000 (default: all draws)\n"
                   "Prints the draws of Numyra's database, oldest first, one a line:\n"
                   "issue TAB date TAB number TAB test number (a field is empty where unknown).\n");
const QString kUsageChinese = QStringLiteral("用法: numyra-cli draws [--lottery 彩种] [--last N]\n"
                                             "  --lottery  Numyra 中的彩种名称 (默认: Numyra 当前的彩种)\n"
                                             "  --last     只输出最新的 N 期, 1-1000000 (默认: 全部)\n"
                                             "输出 Numyra 数据库中的开奖号码, 从旧到新每期一行:\n"
                                             "期号 TAB 日期 TAB 号码 TAB 试机号 (不知道的栏空着)。\n");

} // namespace

const QString &drawsUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdDraws(const Arguments &args)
{
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return fail(drawsUsage(), last.error());
    Result<DataStore> data = openDataStore();
    if (!data)
        return failure(data.error());
    // The connection is closed whatever the outcome.
    const auto status = [&]() -> int {
        const Result<LotteryInfo> lottery = chosenLottery(*data, args.value(QStringLiteral("lottery")));
        if (!lottery)
            return fail(drawsUsage(), lottery.error());
        const Result<QList<DrawRecord>> draws =
            *last ? data->store.newestDraws(*lottery, **last) : data->store.loadDrawRecords(*lottery);
        if (!draws)
            return failure(draws.error());
        for (const DrawRecord &d : *draws) {
            if (outputFailed())
                break;
            writeOut(d.issue + u'\t' + d.date + u'\t' + d.number + u'\t' + d.testNumber + u'\n');
        }
        return 0;
    }();
    data->store.closeThreadConnection();
    return status;
}

} // namespace Cli
