#include "cli/vennor_commands.h"

#include "attributes/vennor.h"
#include "cli/arguments.h"
#include "cli/output.h"
#include "session/draw_grid.h"

namespace Cli {

namespace {

// What both commands need: the draws, the digit count and the seeds,
// turned into the main grid.
struct GridInput
{
    int digitCount = 3;
    QStringList draws;
    GridData grid;
    VennorResult vennor;
};

Result<GridInput> loadGrid(const Arguments &args)
{
    GridInput in;
    const Result<int> digitCount = digitsOption(args);
    if (!digitCount)
        return Failure(digitCount.error());
    in.digitCount = *digitCount;
    Result<QStringList> draws = readDrawFile(args.file(), in.digitCount);
    if (!draws)
        return Failure(draws.error());
    in.draws = std::move(*draws);
    const Result<QStringList> seeds = seedsOption(args);
    if (!seeds)
        return Failure(seeds.error());
    buildDrawGrid(in.grid, in.draws, in.digitCount, *seeds, in.vennor);
    return in;
}

QString rowText(const GridData &grid, int row)
{
    QString line;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            line += u'\t';
        line += grid.cell(row, c);
    }
    return line + u'\n';
}

// A list padded to a fixed field count, so that the output has the same
// shape when no analysis could be built (a lottery without draws).
QString fields(const QString &label, QStringList values, int count)
{
    while (values.size() < count)
        values.append(QString());
    return label + u'\t' + values.join(u'\t') + u'\n';
}

const QString kGridUsage = QStringLiteral("usage: numyra-cli grid DRAWS [--digits 3|5] [--seeds FILE]\n");
const QString kWhatIfUsage = QStringLiteral(
    "usage: numyra-cli whatif DRAWS --group 1-6 --pos 1-d --digit 0-9 [--digits 3|5] [--seeds FILE]\n");

} // namespace

const QString &gridUsage()
{
    return kGridUsage;
}

const QString &whatIfUsage()
{
    return kWhatIfUsage;
}

// Every row of the main grid, then the last value of every level and the
// six forecasts.
int cmdGrid(const Arguments &args)
{
    const Result<GridInput> in = loadGrid(args);
    if (!in)
        return fail(kGridUsage, in.error());
    for (int r = 0; r < in->grid.rowCount() && !outputFailed(); ++r)
        writeOut(rowText(in->grid, r));
    writeOut(fields(QStringLiteral("LAST"), in->vennor.Vennor_Last, vennorLevelCount(kVennorGroups)));
    writeOut(fields(QStringLiteral("FORECAST"), in->vennor.Vennor_Forecast, kVennorGroups));
    return 0;
}

// The forecast row after the user picked one digit in a Vennor group.
int cmdWhatIf(const Arguments &args)
{
    const Result<int> group = intOption(args, QStringLiteral("group"), 1, kVennorGroups, 0);
    if (!group)
        return fail(kWhatIfUsage, group.error());
    const Result<int> pos = intOption(args, QStringLiteral("pos"), 1, DrawGrid::kGroupWidth, 0);
    if (!pos)
        return fail(kWhatIfUsage, pos.error());
    const Result<int> digit = intOption(args, QStringLiteral("digit"), 0, 9, 0);
    if (!digit)
        return fail(kWhatIfUsage, digit.error());
    Result<GridInput> in = loadGrid(args);
    if (!in)
        return fail(kWhatIfUsage, in.error());
    if (*pos > in->digitCount)
        return fail(kWhatIfUsage,
                    QStringLiteral("--pos must not exceed the digit count %1").arg(in->digitCount));
    if (in->draws.isEmpty())
        return fail(kWhatIfUsage,
                    QStringLiteral("no draws in %1: there is nothing to forecast").arg(args.file()));
    // The pick is refused only for a column outside the groups, which the
    // checks above rule out.
    (void)DrawGrid::applyForecastPick(in->grid, in->vennor, Group_First_Col(*group) + *pos - 1, *digit);
    writeOut(rowText(in->grid, DrawGrid::forecastRow(in->grid)));
    return 0;
}

} // namespace Cli
