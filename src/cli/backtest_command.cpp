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
    "                           [--by-tolerance | --by-row]\n"
    "  CONDITIONS.ag  a condition file\n"
    "  --draws        the draw history (\"issue number\" lines, oldest first)\n"
    "  --last         how many of the newest draws to test (default 100)\n"
    "  --bets         the base, a number text file; the 1000 numbers 000-999 when absent\n"
    "  --digits       the digit count of the draws, 3 or 5 (default 3); the first three are tested\n"
    "  --seeds        the Vennor seed numbers, one a line; the shipped ones when absent\n"
    "  --total        check 总容错 with this range (0-100 each); unchecked when absent\n"
    "  --stake        yuan per bet (default 2); --prize yuan for a straight hit (default 1040)\n"
    "For every tested draw, the scheme is made again from the draws before it (已出号码 and the\n"
    "digit sets of 复隔中, 邻孤传, 热温冷 and 任意位合) and run. Prints one line per draw:\n"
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
    "  --by-row        instead: one line per used row, alone: row TAB kept TAB tested TAB summed bets\n");

QString droppedField(const Backtest::DrawResult &d)
{
    if (d.kept)
        return QString();
    QStringList parts;
    if (!d.inBase)
        parts.append(QStringLiteral("base"));
    for (int row : d.droppedBy)
        parts.append(QString::number(row));
    if (parts.isEmpty())
        parts.append(QStringLiteral("total"));
    return parts.join(u',');
}

} // namespace

const QString &backtestUsage()
{
    return kUsage;
}

int cmdBacktest(const Arguments &args)
{
    const bool byTolerance = args.flag(QStringLiteral("by-tolerance"));
    const bool byRow = args.flag(QStringLiteral("by-row"));
    if (byTolerance && byRow)
        return fail(kUsage, QStringLiteral("--by-tolerance and --by-row cannot be given together"));
    SchemeInputs in;
    if (const int status = readSchemeInputs(args, kUsage, in))
        return status;
    const Result<std::optional<int>> last = lastOption(args);
    if (!last)
        return fail(kUsage, last.error());
    const Result<int> stake = intOption(args, QStringLiteral("stake"), 0, 1000000, 2);
    if (!stake)
        return fail(kUsage, stake.error());
    const Result<int> prize = intOption(args, QStringLiteral("prize"), 0, 100000000, 1040);
    if (!prize)
        return fail(kUsage, prize.error());
    Backtest::Options options;
    options.lastDraws = last->value_or(kDefaultLastDraws);
    options.stake = *stake;
    options.prize = *prize;
    options.total = in.total;
    if (in.betsGiven)
        options.base = numberSetOf(in.bets);
    options.advice = byTolerance || byRow;
    // Those lines show no chance of luck.
    options.chances = !options.advice;

    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, in.draws, in.digitCount, in.seeds, vennor);
    const Result<Backtest::Report> report = Backtest::runBacktest(in.rows, grid, options);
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
        const auto line = [](const QString &what, const Backtest::Summary &f) {
            writeOut(
                QStringList{what, QString::number(f.kept), QString::number(f.tested), QString::number(f.bets)}
                    .join(u'\t') +
                u'\n');
        };
        if (byTolerance) {
            for (const Backtest::RangeFigures &f : report->advice->ranges)
                line(QStringLiteral("%1-%2").arg(f.range.beg).arg(f.range.end), f.summary);
            line(QStringLiteral("none"), report->advice->none.summary);
        } else {
            for (const Backtest::RowFigures &f : report->advice->rows)
                line(QString::number(f.rowNumber), f.summary);
        }
        return 0;
    }
    for (const Backtest::DrawResult &d : report->draws) {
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
    return 0;
}

} // namespace Cli
