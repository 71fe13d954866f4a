#include "cli/stats_command.h"

#include "charts/missing_stats.h"
#include "cli/arguments.h"
#include "cli/output.h"

#include <QCoreApplication>

namespace Cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: numyra-cli stats DRAWS --items NAME[,NAME...] [--digits 3|5] [--last N]\n"
                   "  --items   the items of the 遗漏查询, comma-separated\n"
                   "  --digits  the digit count of the draws, 3 or 5 (default 3)\n"
                   "  --last    count over the last N draws only, 1-1000000 (default: all draws)\n"
                   "Prints per item its name, the header row and one row per value, TAB-separated;\n"
                   "the values that never came in the range come last.\n");
const QString kUsageChinese =
    QStringLiteral("用法: numyra-cli stats 开奖.txt --items 项目[,项目...] [--digits 3|5] [--last N]\n"
                   "  --items   遗漏查询的项目, 以逗号分隔 (例如 和值,跨度)\n"
                   "  --digits  开奖号码的位数, 3 或 5 (默认 3)\n"
                   "  --last    只统计最近 N 期, 1-1000000 (默认: 全部)\n"
                   "每个项目输出它的名称、表头和每个取值一行, 以 TAB 分隔;\n"
                   "范围内没有出现过的取值排在最后。\n");

} // namespace

const QString &statsUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

// The statistics table of a query over the draws of a file: per item its
// name, the header row and one row per value, TAB-joined.
int cmdStats(const Arguments &args)
{
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return fail(statsUsage(), last.error());
    const Result<int> digitCount = digitsOption(args);
    if (!digitCount)
        return fail(statsUsage(), digitCount.error());
    Result<QStringList> read = readDrawFile(args.file(), *digitCount);
    if (!read)
        return fail(statsUsage(), read.error());
    QStringList draws = std::move(*read);

    QList<int> types;
    for (const QString &name : args.value(QStringLiteral("items")).split(QLatin1Char(','))) {
        const int type = MissingStats::offeredType(name.trimmed());
        if (type == 0)
            return fail(statsUsage(), QStringLiteral("unknown item '%1'").arg(name.trimmed()));
        types.append(type);
    }
    // Statistics of no draw would print every count as zero, as if
    // nothing had been drawn.
    if (draws.isEmpty())
        return failure(tooFewDrawsMessage(args.file(), QStringLiteral("统计")));
    if (*last && **last < draws.size())
        draws = draws.mid(draws.size() - **last);

    // The theoretical counts the chart window reads: the table of the
    // program folder this program lies in.
    Result<MissingStats::TheoryCounts> theory =
        MissingStats::TheoryCounts::ofProgramFolder(QCoreApplication::applicationDirPath() + u'/');
    if (!theory)
        return fail(statsUsage(), theory.error());
    MissingStats::Statistics statistics(std::move(*theory));
    statistics.Load_Range(draws);
    statistics.query(types);

    for (const MissingStats::Tj_Inf &item : statistics.Stat_Results()) {
        if (outputFailed())
            break;
        writeOut(item.name + u'\n');
        for (const QStringList &row : MissingStats::Render_Block(item))
            writeOut(row.join(u'\t') + u'\n');
    }
    return 0;
}

} // namespace Cli
