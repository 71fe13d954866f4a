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

const QString kGridUsage =
    QStringLiteral("usage: numyra-cli grid DRAWS [--digits 3|5] [--seeds FILE]\n"
                   "  DRAWS     the draw history (\"issue number\" lines, oldest first)\n"
                   "  --digits  the digit count of the draws, 3 or 5 (default 3)\n"
                   "  --seeds   the Vennor seed numbers, one a line; the shipped ones when absent\n"
                   "Prints every row of the main grid (the draws and the six Vennor groups),\n"
                   "then LAST, the last value of every level, and FORECAST, the six forecasts.\n");
const QString kGridUsageChinese =
    QStringLiteral("用法: numyra-cli grid 开奖.txt [--digits 3|5] [--seeds 文件]\n"
                   "  开奖.txt  开奖历史 (每行 \"期号 号码\", 从旧到新)\n"
                   "  --digits  开奖号码的位数, 3 或 5 (默认 3)\n"
                   "  --seeds   Vennor 种子号码, 每行一个; 不给时用自带的种子\n"
                   "输出主表格的每一行 (开奖号码和六组 Vennor), 然后是 LAST (每一级最后的数值)\n"
                   "和 FORECAST (六组的预测)。\n");
const QString kWhatIfUsage = QStringLiteral(
    "usage: numyra-cli whatif DRAWS --group 1-6 --pos 1-d --digit 0-9 [--digits 3|5] [--seeds FILE]\n"
    "  DRAWS     the draw history (\"issue number\" lines, oldest first)\n"
    "  --group   the Vennor group picked in, 1-6\n"
    "  --pos     the position picked, 1 to the digit count\n"
    "  --digit   the digit picked, 0-9\n"
    "  --digits  the digit count of the draws, 3 or 5 (default 3)\n"
    "  --seeds   the Vennor seed numbers, one a line; the shipped ones when absent\n"
    "Prints the forecast row (下期预测) after that digit was picked in the group.\n");
const QString kWhatIfUsageChinese = QStringLiteral(
    "用法: numyra-cli whatif 开奖.txt --group 1-6 --pos 1-d --digit 0-9 [--digits 3|5] [--seeds 文件]\n"
    "  开奖.txt  开奖历史 (每行 \"期号 号码\", 从旧到新)\n"
    "  --group   选数字的 Vennor 组, 1-6\n"
    "  --pos     选数字的位, 1 到开奖号码的位数\n"
    "  --digit   选定的数字, 0-9\n"
    "  --digits  开奖号码的位数, 3 或 5 (默认 3)\n"
    "  --seeds   Vennor 种子号码, 每行一个; 不给时用自带的种子\n"
    "输出在该组这一位选定这个数字后的预测行 (下期预测)。\n");

} // namespace

const QString &gridUsage()
{
    return usageIn(kGridUsageChinese, kGridUsage);
}

const QString &whatIfUsage()
{
    return usageIn(kWhatIfUsageChinese, kWhatIfUsage);
}

// Every row of the main grid, then the last value of every level and the
// six forecasts.
int cmdGrid(const Arguments &args)
{
    const Result<GridInput> in = loadGrid(args);
    if (!in)
        return fail(gridUsage(), in.error());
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
        return fail(whatIfUsage(), group.error());
    const Result<int> pos = intOption(args, QStringLiteral("pos"), 1, DrawGrid::kGroupWidth, 0);
    if (!pos)
        return fail(whatIfUsage(), pos.error());
    const Result<int> digit = intOption(args, QStringLiteral("digit"), 0, 9, 0);
    if (!digit)
        return fail(whatIfUsage(), digit.error());
    Result<GridInput> in = loadGrid(args);
    if (!in)
        return fail(whatIfUsage(), in.error());
    if (*pos > in->digitCount)
        return fail(whatIfUsage(),
                    QStringLiteral("--pos must not exceed the digit count %1").arg(in->digitCount));
    if (in->draws.isEmpty())
        return fail(whatIfUsage(),
                    QStringLiteral("no draws in %1: there is nothing to forecast").arg(args.file()));
    // The pick is refused only for a column outside the groups, which the
    // checks above rule out.
    (void)DrawGrid::applyForecastPick(in->grid, in->vennor, Group_First_Col(*group) + *pos - 1, *digit);
    writeOut(rowText(in->grid, DrawGrid::forecastRow(in->grid)));
    return 0;
}

} // namespace Cli
