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
const QString kUsageChinese = QStringLiteral(
    "用法: numyra-cli filter 方案.ag [--bets 文件] [--total B-E] [--draws 开奖.txt] [--digits d]\n"
    "                        [--seeds 文件] [--lottery 彩种]\n"
    "  方案.ag        条件文件 (过滤窗口保存的 .ag 文件)\n"
    "  --bets         投注列表, 号码文本文件; 不给时为 000-999 全部 1000 注\n"
    "  --total        按这个范围检查总容错 (各为 0-100); 不给时不检查\n"
    "  --draws        开奖历史 (每行 \"期号 号码\", 从旧到新), 已出号码条件读它的主表格;\n"
    "                 不给时按没有开奖的彩种\n"
    "  --digits       开奖号码的位数, 3 或 5 (默认 3)\n"
    "  --seeds        Vennor 种子号码, 每行一个; 不给时用自带的种子\n"
    "  --lottery      开奖历史所属的彩种: 随其他彩种开奖更新的条件按所写的用;\n"
    "                 不给时把开奖历史当作每个这样的条件自己的彩种\n"
    "随最新开奖更新的条件先按最新的开奖重算码集, 与过滤窗口相同。\n"
    "按列表顺序输出通过的号码, 每行一个。\n");

} // namespace

const QString &filterUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdFilter(const Arguments &args)
{
    SchemeInputs in;
    if (const int status = readSchemeInputs(args, filterUsage(), in))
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
