#include "cli/chart_command.h"

#include "cli/arguments.h"
#include "cli/output.h"

#include "charts/chart_catalogue.h"

namespace Cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: numyra-cli chart DRAWS --chart K [--digits 3|5] [--last N]\n"
                   "  --chart   the chart number, 1-28, 30-36 or 38; 39-41 with --digits 5\n"
                   "  --digits  the digit count of the draws, 3 or 5 (default 3)\n"
                   "  --last    build over the last N draws only, 1-1000000 (default: all draws)\n"
                   "Prints every row of the chart as the chart window shows it, cells TAB-separated.\n");
const QString kUsageChinese =
    QStringLiteral("用法: numyra-cli chart 开奖.txt --chart K [--digits 3|5] [--last N]\n"
                   "  --chart   图表编号, 1-28、30-36 或 38; 39-41 要加 --digits 5\n"
                   "  --digits  开奖号码的位数, 3 或 5 (默认 3)\n"
                   "  --last    只用最近 N 期, 1-1000000 (默认: 全部)\n"
                   "按图表窗口中的样子输出该图表的每一行, 各格以 TAB 分隔。\n");

} // namespace

const QString &chartUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdChart(const Arguments &args)
{
    const QString chartText = args.value(QStringLiteral("chart"));
    bool isNumber = false;
    const int chart = chartText.toInt(&isNumber);
    if (!isNumber || chart < 1 || !Charts::canBuild(chart))
        return fail(chartUsage(), QStringLiteral("unknown chart '%1'").arg(chartText));
    const Result<int> digitCount = digitsOption(args);
    if (!digitCount)
        return fail(chartUsage(), digitCount.error());
    if (Charts::entryOf(chart)->fiveDigitsOnly && *digitCount != 5)
        return fail(
            chartUsage(),
            QStringLiteral("chart %1 is a slant-line chart of five-digit lotteries: it needs --digits 5")
                .arg(chart));
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return fail(chartUsage(), last.error());

    const Result<QStringList> draws = readDrawFile(args.file(), *digitCount);
    if (!draws)
        return fail(chartUsage(), draws.error());
    // The chart window has nothing to chart either: an empty chart would
    // look like a history in which nothing was drawn.
    if (draws->isEmpty())
        return failure(tooFewDrawsMessage(args.file(), QStringLiteral("画图")));

    const int count = int(draws->size());
    const std::optional<GridData> grid =
        Charts::buildChartGrid(chart, *draws, Charts::lastDrawsRange(count, last->value_or(0)));
    if (!grid)
        return failure(QStringLiteral("chart %1 could not be built").arg(chart));
    for (int r = 0; r < grid->rowCount() && !outputFailed(); ++r) {
        QString line;
        for (int c = 0; c < grid->colCount(); ++c) {
            if (c > 0)
                line += u'\t';
            line += grid->cell(r, c);
        }
        writeOut(line + u'\n');
    }
    return 0;
}

} // namespace Cli
