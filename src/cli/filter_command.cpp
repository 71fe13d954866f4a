#include "cli/filter_command.h"

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/scheme_inputs.h"

#include "attributes/vennor.h"
#include "filter/filter_run.h"
#include "session/draw_grid.h"

namespace Cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: numyra-cli filter CONDITIONS.ag [--bets FILE] [--total BEG-END] [--draws DRAWS] [--digits d]\n"
    "                         [--seeds FILE] [--lottery NAME]\n"
    "  CONDITIONS.ag  a condition file\n"
    "  --bets         the bet list, a number text file; the 1000 numbers 000-999 when absent\n"
    "  --total        check 总容错 with this range (0-100 each); unchecked when absent\n"
    "  --draws        the draw history (\"issue number\" lines, oldest first) whose main grid\n"
    "                 已出号码 conditions read; a lottery without draws when absent\n"
    "  --digits       the digit count of the draws, 3 or 5 (default 3)\n"
    "  --seeds        the Vennor seed numbers, one a line; the shipped ones when absent\n"
    "  --lottery      the lottery the draws are of: rows that follow the draws of another are\n"
    "                 left as written; when absent the draws are taken as every such row's\n"
    "Rows that follow the latest draws (随最新开奖更新) get their digit sets from the newest draws\n"
    "first, as the filter window renews them. Prints the entries that pass, one per line, in\n"
    "list order.\n");

} // namespace

const QString &filterUsage()
{
    return kUsage;
}

int cmdFilter(const Arguments &args)
{
    SchemeInputs in;
    if (const int status = readSchemeInputs(args, kUsage, in))
        return status;
    // The main grid as the main window shows it; without --draws, that of a
    // lottery without draws.
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, in.draws, in.digitCount, in.seeds, vennor);
    renewFollowingRows(in, grid);

    const FilterOutcome outcome = filterNumbers(in.rows, in.bets, in.total, grid);
    if (outcome.status != FilterOutcome::Status::Done)
        return failure(outcome.message());
    if (outcome.unreadable > 0)
        writeErr(QStringLiteral("numyra-cli: ") + outcome.message() + u'\n');
    for (const QString &n : outcome.kept)
        writeOut(n + u'\n');
    return 0;
}

} // namespace Cli
