#include "cli/backtest_command.h"

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/scheme_inputs.h"

#include "attributes/vennor.h"
#include "backtest/backtest.h"
#include "session/draw_grid.h"

namespace Cli {

namespace {

// How many draws are tested without --last.
constexpr int kDefaultLastDraws = 100;

const QString kUsage = QStringLiteral(
    "usage: numyra-cli backtest CONDITIONS.ag --draws DRAWS [--last N] [--bets FILE] [--digits d]\n"
    "                           [--seeds FILE] [--total BEG-END] [--stake YUAN] [--prize YUAN]\n"
    "                           [--lottery NAME] [--by-tolerance | --by-row]\n"
    "  CONDITIONS.ag  a condition file\n"
    "  --draws        the draw history (\"issue number\" lines, oldest first)\n"
    "  --last         how many of the newest draws to test (default 100)\n"
    "  --bets         the base, a number text file; the 1000 numbers 000-999 when absent\n"
    "  --digits       the digit count of the draws, 3 or 5 (default 3); the first three are tested\n"
    "  --seeds        the Vennor seed numbers, one a line; the shipped ones when absent\n"
    "  --total        check 总容错 with this range (0-100 each); unchecked when absent\n"
    "  --stake        yuan per bet (default 2); --prize yuan for a straight hit (default 1040)\n"
    "  --lottery      the lottery the draws are of: rows that follow the draws of another are\n"
    "                 tested as written; when absent the draws are taken as every such row's\n"
    "For every tested draw, the scheme is made again from the draws before it (已出号码, and the\n"
    "digit sets of the 复隔中, 邻孤传, 热温冷 and 任意位合 rows that follow the latest draws; fixed\n"
    "rows are tested as written) and run. Prints one line per draw:\n"
    "  issue TAB number TAB 1 kept / 0 dropped TAB surviving bets TAB the rows that dropped it,\n"
    "  comma-joined (\"base\" first when the base did not hold it, \"total\" when only the total\n"
    "  tolerance's range did); in a scheme of Vennor category k (its rows' %k), each draw is tested\n"
    "  by its Vennor-k value, the number bet after converting with the eve's forecast, printed as a\n"
    "  sixth field\n"
    "then the summary: summary TAB tested=… TAB kept=… TAB keep_rate=… TAB mean_bets=… TAB lift=…\n"
    "  TAB longest_miss_run=… TAB cost=… TAB winnings=… TAB net=… TAB chance=…, the chance that\n"
    "  bet lists drawn at random, each the size of its draw's survivors, keep at least as many\n"
    "  draws (0 to 1, six digits)\n"
    "  --by-tolerance  instead: one line per 总容错 range B-E (0 <= B <= E <= the used rows marked\n"
    "                  容错), by B then E: B-E TAB draws kept TAB draws tested TAB summed bets;\n"
    "                  then the same for the run without 总容错: none TAB …\n"
    "  --by-row        instead: one line per used row, alone: row TAB kept TAB tested TAB summed bets\n"
    "Last, one line per used row that reads the draws: basis TAB row TAB rebuilt (made again per\n"
    "draw) or fixed (tested as written) TAB its lottery TAB the issue its values were taken from\n"
    "(both empty when the row recorded none).\n");
const QString kUsageChinese = QStringLiteral(
    "用法: numyra-cli backtest 方案.ag --draws 开奖.txt [--last N] [--bets 文件] [--digits d]\n"
    "                          [--seeds 文件] [--total B-E] [--stake 元] [--prize 元]\n"
    "                          [--lottery 彩种] [--by-tolerance | --by-row]\n"
    "  方案.ag        条件文件 (过滤窗口保存的 .ag 文件)\n"
    "  --draws        开奖历史 (每行 \"期号 号码\", 从旧到新)\n"
    "  --last         回测最近多少期 (默认 100)\n"
    "  --bets         底码, 号码文本文件; 不给时为 000-999 全部 1000 注\n"
    "  --digits       开奖号码的位数, 3 或 5 (默认 3); 回测前三位\n"
    "  --seeds        Vennor 种子号码, 每行一个; 不给时用自带的种子\n"
    "  --total        按这个范围检查总容错 (各为 0-100); 不给时不检查\n"
    "  --stake        每注金额, 元 (默认 2); --prize 直选奖金, 元 (默认 1040)\n"
    "  --lottery      开奖历史所属的彩种: 随其他彩种开奖更新的条件按所写的回测;\n"
    "                 不给时把开奖历史当作每个这样的条件自己的彩种\n"
    "每一期都用它之前的开奖重建方案 (已出号码, 以及随最新开奖更新的复隔中、邻孤传、热温冷和\n"
    "任意位合条件的码集; 固定的条件按所写的回测) 再过滤。每期输出一行:\n"
    "  期号 TAB 号码 TAB 1 保留 / 0 错杀 TAB 剩余注数 TAB 排除它的条件行, 以逗号连接\n"
    "  (底码中没有它时先写 \"base\", 只因总容错的范围而错杀时写 \"total\")\n"
    "最后是汇总: summary TAB tested=… TAB kept=… TAB keep_rate=… TAB mean_bets=… TAB lift=…\n"
    "  TAB longest_miss_run=… TAB cost=… TAB winnings=… TAB net=… TAB chance=…; chance 是每期\n"
    "  随机选与剩余注数同样多的号码时, 保留的期数不少于方案的机会 (0 到 1, 六位小数)\n"
    "  --by-tolerance  改为每个总容错范围 B-E 一行 (0 <= B <= E <= 标记容错的使用条件数),\n"
    "                  先按 B 再按 E: B-E TAB 保留期数 TAB 回测期数 TAB 注数合计;\n"
    "                  然后是不用总容错的一行: none TAB …\n"
    "  --by-row        改为每条使用的条件单独过滤一行: 行号 TAB 保留期数 TAB 回测期数 TAB 注数合计\n"
    "最后, 每条读开奖的使用条件一行: basis TAB 行号 TAB rebuilt (每期重建) 或 fixed (按所写回测)\n"
    "TAB 它的彩种 TAB 它的值所取自的期号 (没有记录时两者都为空)。\n");

// How each row that reads the draws was tested.
void writeBasisLines(const Backtest::Heading &heading)
{
    for (const Backtest::DrawRowTest &t : heading.drawRows)
        writeOut(QStringList{QStringLiteral("basis"), QString::number(t.rowNumber),
                             t.rebuilt ? QStringLiteral("rebuilt") : QStringLiteral("fixed"), t.basis.lottery,
                             t.basis.issue}
                     .join(u'\t') +
                 u'\n');
}

// The options of the run from the command line, or why one is refused.
Result<Backtest::Options> backtestOptions(const Arguments &args, const SchemeInputs &in, bool advice)
{
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return Failure(last.error());
    const Result<int> stake = intOption(args, QStringLiteral("stake"), 0, 1000000, 2);
    if (!stake)
        return Failure(stake.error());
    const Result<int> prize = intOption(args, QStringLiteral("prize"), 0, 100000000, 1040);
    if (!prize)
        return Failure(prize.error());
    Backtest::Options options;
    options.lastDraws = last->value_or(kDefaultLastDraws);
    options.stake = *stake;
    options.prize = *prize;
    options.total = in.total;
    options.lottery = in.lottery;
    if (in.betsGiven)
        options.base = numberSetOf(in.bets);
    options.advice = advice;
    // Those lines show no chance of luck.
    options.chances = !options.advice;
    return options;
}

// --by-tolerance and --by-row: one line per range or per row.
void writeAdviceLines(const Backtest::Advice &advice, bool byTolerance)
{
    const auto line = [](const QString &what, const Backtest::Summary &f) {
        writeOut(
            QStringList{what, QString::number(f.kept), QString::number(f.tested), QString::number(f.bets)}
                .join(u'\t') +
            u'\n');
    };
    if (byTolerance) {
        for (const Backtest::RangeFigures &f : advice.ranges)
            line(QStringLiteral("%1-%2").arg(f.range.beg).arg(f.range.end), f.summary);
        line(QStringLiteral("none"), advice.none.summary);
    } else {
        for (const Backtest::RowFigures &f : advice.rows)
            line(QString::number(f.rowNumber), f.summary);
    }
}

// One line per tested draw, then the summary.
void writeDrawLines(const Backtest::Report &report)
{
    const Backtest::Summary &s = report.summary;
    const int category = report.heading.category;
    for (const Backtest::DrawResult &d : report.draws) {
        if (outputFailed())
            break;
        QStringList fields{d.issue, d.number, d.kept ? QStringLiteral("1") : QStringLiteral("0"),
                           QString::number(d.bets), droppedField(d)};
        if (category > 0)
            fields.append(d.tested);
        writeOut(fields.join(u'\t') + u'\n');
    }
    writeOut(QStringList{QStringLiteral("summary"), QStringLiteral("tested=%1").arg(s.tested),
                         QStringLiteral("kept=%1").arg(s.kept),
                         QStringLiteral("keep_rate=%1").arg(s.keepRate, 0, 'f', 4),
                         QStringLiteral("mean_bets=%1").arg(s.meanBets, 0, 'f', 2),
                         QStringLiteral("lift=%1").arg(s.lift, 0, 'f', 3),
                         QStringLiteral("longest_miss_run=%1").arg(s.longestMissRun),
                         QStringLiteral("cost=%1").arg(s.cost), QStringLiteral("winnings=%1").arg(s.winnings),
                         QStringLiteral("net=%1").arg(s.net()),
                         QStringLiteral("chance=%1").arg(s.chance, 0, 'f', 6)}
                 .join(u'\t') +
             u'\n');
}

} // namespace

// The last field of a draw's line. It is empty for a kept draw, whose line then ends in a TAB, so
// each line has five fields. A draw missing from the base and dropped by rows 3 and 7 gives
// "base,3,7".
QString droppedField(const Backtest::DrawResult &d)
{
    if (d.kept)
        return QString();
    QStringList parts;
    if (!d.inBase)
        parts.append(QStringLiteral("base"));
    for (int row : d.droppedBy)
        parts.append(QString::number(row));
    // Reached with no parts only when the draw was dropped although the base held it and no row is
    // to blame, which leaves the total tolerance.
    if (parts.isEmpty())
        parts.append(QStringLiteral("total"));
    return parts.join(u',');
}

const QString &backtestUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdBacktest(const Arguments &args)
{
    const bool byTolerance = args.flag(QStringLiteral("by-tolerance"));
    const bool byRow = args.flag(QStringLiteral("by-row"));
    if (byTolerance && byRow)
        return fail(backtestUsage(), QStringLiteral("--by-tolerance and --by-row cannot be given together"));
    SchemeInputs in;
    if (const int status = readSchemeInputs(args, backtestUsage(), in))
        return status;
    const Result<Backtest::Options> options = backtestOptions(args, in, byTolerance || byRow);
    if (!options)
        return fail(backtestUsage(), options.error());
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, in.draws, in.digitCount, in.seeds, vennor);
    renewFollowingRows(in, grid);
    const Result<Backtest::Report> report = Backtest::runBacktest(in.rows, grid, *options);
    if (!report)
        return failure(report.error());

    const Backtest::Summary &s = report->summary;
    const int category = report->heading.category;
    if (category > 0)
        writeErr(QStringLiteral("numyra-cli: the draws are tested by their Vennor%1 values (the scheme's "
                                "category)\n")
                     .arg(category));
    if (s.planned < s.requested)
        writeErr(QStringLiteral("numyra-cli: %1 draws asked for, %2 can be tested\n")
                     .arg(s.requested)
                     .arg(s.planned));
    if (report->advice) {
        writeAdviceLines(*report->advice, byTolerance);
        writeBasisLines(report->heading);
        return 0;
    }
    writeDrawLines(*report);
    writeBasisLines(report->heading);
    return 0;
}

} // namespace Cli
