#include "cli/track_command.h"

#include "cli/arguments.h"
#include "cli/backtest_command.h"
#include "cli/output.h"

#include "attributes/vennor.h"
#include "session/draw_grid.h"
#include "tracking/tracking.h"

namespace Cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: numyra-cli track SCHEME.ag... --draws DRAWS [--last N] [--total BEG-END] [--digits d]\n"
    "                        [--seeds FILE] [--lottery NAME]\n"
    "  SCHEME.ag  one or more condition files\n"
    "  --draws    the draw history (\"issue number\" lines, oldest first)\n"
    "  --last     how many of the newest draws the long figures cover (default 100); the short\n"
    "             ones cover the newest 30 of them\n"
    "  --total    check 总容错 with this range (0-100 each) for every scheme; unchecked when absent\n"
    "  --digits   the digit count of the draws, 3 or 5 (default 3); the first three are tested\n"
    "  --seeds    the Vennor seed numbers, one a line; the shipped ones when absent\n"
    "  --lottery  the lottery the draws are of, as for backtest: rows that follow its draws are\n"
    "             made again on every eve and renewed from the newest draws for the next one\n"
    "Each scheme is backtested as numyra-cli backtest does (made again on the eve of every draw).\n"
    "Prints one line per scheme, in the order given:\n"
    "  scheme TAB newest tested issue TAB its number TAB its surviving bets TAB 1 kept / 0 dropped\n"
    "  TAB the rows that dropped it (\"base\", \"total\" as backtest) or, when kept, the rows marked\n"
    "  容错 that missed it, comma-joined TAB the current run (+k kept, -k dropped in a row)\n"
    "  TAB kept TAB tested TAB chance over the newest 30 TAB kept TAB tested TAB chance over --last\n"
    "  TAB mean bets over --last TAB the bets for the next draw (the filter over the whole history)\n"
    "  where chance is that of bet lists drawn at random, each the size of its draw's survivors,\n"
    "  keeping at least as many draws (0 to 1, six digits)\n");
const QString kUsageChinese = QStringLiteral(
    "用法: numyra-cli track 方案.ag... --draws 开奖.txt [--last N] [--total B-E] [--digits d]\n"
    "                       [--seeds 文件] [--lottery 彩种]\n"
    "  方案.ag    一个或多个条件文件\n"
    "  --draws    开奖历史 (每行 \"期号 号码\", 从旧到新)\n"
    "  --last     长期数字覆盖最近多少期 (默认 100); 短期数字取其中最近 30 期\n"
    "  --total    对每个方案按这个范围检查总容错 (各为 0-100); 不给时不检查\n"
    "  --digits   开奖号码的位数, 3 或 5 (默认 3); 回测前三位\n"
    "  --seeds    Vennor 种子号码, 每行一个; 不给时用自带的种子\n"
    "  --lottery  开奖历史所属的彩种, 同 backtest: 随它的开奖更新的条件逐期重建,\n"
    "             并按最新开奖更新后计算下期注数\n"
    "每个方案都像 numyra-cli backtest 一样回测 (每一期都用它之前的开奖重建)。按所给的顺序\n"
    "每个方案输出一行:\n"
    "  方案 TAB 最新回测的期号 TAB 号码 TAB 剩余注数 TAB 1 保留 / 0 错杀 TAB 排除它的条件行\n"
    "  (\"base\"、\"total\" 同 backtest), 保留时为没有通过的容错条件行, 以逗号连接 TAB 当前连续\n"
    "  (+k 连中 k 期, -k 连错 k 期) TAB 最近 30 期的保留期数 TAB 回测期数 TAB 机会 TAB --last\n"
    "  期的保留期数 TAB 回测期数 TAB 机会 TAB --last 期的平均注数 TAB 下期注数 (用全部开奖过滤)\n"
    "  机会是每期随机选与剩余注数同样多的号码时, 保留的期数不少于方案的机会 (0 到 1, 六位小数)\n");

QString rowsField(const Backtest::DrawResult &d)
{
    if (!d.kept)
        return droppedField(d);
    QStringList parts;
    for (int row : d.toleratedBy)
        parts.append(QString::number(row));
    return parts.join(u',');
}

} // namespace

const QString &trackUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdTrack(const Arguments &args)
{
    TotalTolerance total;
    if (args.has(QStringLiteral("total"))) {
        const std::optional<std::pair<int, int>> range = toleranceRange(args.value(QStringLiteral("total")));
        if (!range)
            return fail(trackUsage(),
                        QStringLiteral("--total must be two whole numbers 0-100 joined by '-'"));
        total = TotalTolerance{true, range->first, range->second};
    }
    const Result<int> digits = digitsOption(args);
    if (!digits)
        return fail(trackUsage(), digits.error());
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return fail(trackUsage(), last.error());
    const Result<QStringList> seeds = seedsOption(args);
    if (!seeds)
        return failure(seeds.error());
    const Result<QStringList> draws = readDrawFile(args.value(QStringLiteral("draws")), *digits);
    if (!draws)
        return failure(draws.error());

    Tracking::Options options;
    options.lottery = args.value(QStringLiteral("lottery")).trimmed();
    options.longDraws = last->value_or(Tracking::kLongDraws);
    options.shortDraws = std::min(Tracking::kShortDraws, options.longDraws);
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, *draws, *digits, *seeds, vennor);

    int status = 0;
    for (const QString &path : args.positionals) {
        if (outputFailed())
            break;
        const Tracking::SchemeFigures f =
            Tracking::figuresOf({Tracking::schemeNameOf(path), path, total}, grid, options);
        if (!f.ok()) {
            writeErr(QStringLiteral("numyra-cli: %1: %2\n").arg(path, f.error));
            status = 2;
            continue;
        }
        const Backtest::DrawResult &d = f.lastDraw();
        const Backtest::Summary &s = f.shortSummary;
        const Backtest::Summary &l = f.report.summary;
        writeOut(QStringList{path, d.issue, d.number, QString::number(d.bets),
                             d.kept ? QStringLiteral("1") : QStringLiteral("0"), rowsField(d),
                             f.keptRun > 0 ? QStringLiteral("+%1").arg(f.keptRun)
                                           : QStringLiteral("-%1").arg(f.missedRun),
                             QString::number(s.kept), QString::number(s.tested),
                             QString::number(s.chance, 'f', 6), QString::number(l.kept),
                             QString::number(l.tested), QString::number(l.chance, 'f', 6),
                             QString::number(l.meanBets, 'f', 2), QString::number(f.nextBets)}
                     .join(u'\t') +
                 u'\n');
    }
    return status;
}

} // namespace Cli
