#include "cli/stats_command.h"

#include "charts/missing_stats.h"
#include "cli/arguments.h"

#include <QCoreApplication>

namespace Cli {

namespace {

const QString kStatsUsage =
    QStringLiteral("usage: numyra-cli stats DRAWS --items NAME[,NAME...] [--digits 3|5] [--last N]\n");

} // namespace

// The statistics table of a query over the draws of a file: per item its
// name, the header row and one row per value, TAB-joined.
int cmdStats(const QStringList &argList)
{
    Arguments args;
    QString error;
    int digitCount = 3;
    int last = 0;
    QStringList draws;
    const QStringList known = {QStringLiteral("items"), QStringLiteral("digits"), QStringLiteral("last")};
    if (!parseArguments(argList, known, args, error) ||
        !intOption(args, QStringLiteral("last"), 1, 1'000'000, 1'000'000, last, error) ||
        !readDrawFile(args, digitCount, draws, error))
        return fail(kStatsUsage, error);
    if (!args.options.contains(QStringLiteral("items")))
        return fail(kStatsUsage, QStringLiteral("missing option --items"));

    QList<int> types;
    for (const QString &name : args.options.value(QStringLiteral("items")).split(QLatin1Char(','))) {
        const int type = MissingStats::offeredType(name.trimmed());
        if (type == 0)
            return fail(kStatsUsage, QStringLiteral("unknown item '%1'").arg(name.trimmed()));
        types.append(type);
    }
    if (last < draws.size())
        draws = draws.mid(draws.size() - last);

    // The theoretical counts the chart window reads: the table of the
    // program folder this program lies in.
    Result<MissingStats::TheoryCounts> theory =
        MissingStats::TheoryCounts::ofProgramFolder(QCoreApplication::applicationDirPath() + u'/');
    if (!theory)
        return fail(kStatsUsage, theory.error());
    MissingStats::Statistics statistics(std::move(*theory));
    statistics.Load_Range(draws);
    statistics.query(types);

    QString out;
    for (const MissingStats::Tj_Inf &item : statistics.Stat_Results()) {
        out += item.name + u'\n';
        for (const QStringList &row : MissingStats::Render_Block(item))
            out += row.join(u'\t') + u'\n';
    }
    writeOut(out);
    return 0;
}

} // namespace Cli
