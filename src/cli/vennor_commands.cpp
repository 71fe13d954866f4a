#include "cli/vennor_commands.h"

#include "attributes/vennor.h"
#include "cli/arguments.h"
#include "common/text_file.h"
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

bool loadGrid(const Arguments &args, GridInput &in, QString &error)
{
    if (!readDrawFile(args, in.digitCount, in.draws, error))
        return false;

    QStringList seeds = Vennor::defaultSeeds();
    if (args.options.contains(QStringLiteral("seeds"))) {
        const QString path = args.options.value(QStringLiteral("seeds"));
        QStringList seedLines;
        if (!TextFile::readLines(path, seedLines, &error))
            return false;
        seeds.clear();
        for (const QString &s : seedLines)
            if (!s.trimmed().isEmpty())
                seeds.append(s.trimmed());
    }
    Show_Draws(in.grid, in.draws, in.digitCount, seeds, in.vennor);
    return true;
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

// Every row of the main grid, then the last value of every level and the
// six forecasts.
int cmdGrid(const QStringList &argList)
{
    Arguments args;
    QString error;
    GridInput in;
    if (!parseArguments(argList, {QStringLiteral("digits"), QStringLiteral("seeds")}, args, error) ||
        !loadGrid(args, in, error))
        return fail(kGridUsage, error);
    QString out;
    for (int r = 0; r < in.grid.rowCount(); ++r)
        out += rowText(in.grid, r);
    out += fields(QStringLiteral("LAST"), in.vennor.Vennor_Last, vennorLevelCount(kVennorGroups));
    out += fields(QStringLiteral("FORECAST"), in.vennor.Vennor_Forecast, kVennorGroups);
    writeOut(out);
    return 0;
}

// The forecast row after the user picked one digit in a Vennor group.
int cmdWhatIf(const QStringList &argList)
{
    Arguments args;
    QString error;
    GridInput in;
    int group = 0, pos = 0, digit = 0;
    const QStringList known = {QStringLiteral("digits"), QStringLiteral("seeds"), QStringLiteral("group"),
                               QStringLiteral("pos"), QStringLiteral("digit")};
    if (!parseArguments(argList, known, args, error) ||
        !intOption(args, QStringLiteral("group"), 1, kVennorGroups, 0, group, error) ||
        !intOption(args, QStringLiteral("pos"), 1, DrawGrid::kGroupWidth, 0, pos, error) ||
        !intOption(args, QStringLiteral("digit"), 0, 9, -1, digit, error) || !loadGrid(args, in, error))
        return fail(kWhatIfUsage, error);
    if (pos > in.digitCount)
        return fail(kWhatIfUsage,
                    QStringLiteral("--pos must not exceed the digit count %1").arg(in.digitCount));
    if (in.draws.isEmpty())
        return fail(kWhatIfUsage,
                    QStringLiteral("no draws in %1: there is nothing to forecast").arg(args.file));
    DrawGrid::applyForecastPick(in.grid, in.vennor, Group_First_Col(group) + pos - 1, digit);
    writeOut(rowText(in.grid, DrawGrid::forecastRow(in.grid)));
    return 0;
}

} // namespace Cli
