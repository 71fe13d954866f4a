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

} // namespace

const QString &drawsUsage()
{
    return kUsage;
}

int cmdDraws(const Arguments &args)
{
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return fail(kUsage, last.error());
    Result<DataStore> data = openDataStore();
    if (!data)
        return failure(data.error());
    // The connection is closed whatever the outcome.
    const auto status = [&]() -> int {
        const Result<LotteryInfo> lottery = chosenLottery(*data, args.value(QStringLiteral("lottery")));
        if (!lottery)
            return fail(kUsage, lottery.error());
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
