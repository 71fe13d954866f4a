#include "cli/filter_command.h"

#include "cli/arguments.h"

#include "attributes/vennor.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_sets.h"
#include "session/draw_grid.h"
#include "store/draw_text.h"
#include "tools/number_file.h"

#include <QMap>
#include <cstdio>
#include <optional>

namespace Cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: numyra-cli filter CONDITIONS.ag [--bets FILE] [--total BEG-END] [--draws DRAWS] [--digits d]\n"
    "                         [--seeds FILE]\n"
    "  CONDITIONS.ag  a condition file\n"
    "  --bets         the bet list, a number text file; the 1000 numbers 000-999 when absent\n"
    "  --total        check 总容错 with this range (0-100 each); unchecked when absent\n"
    "  --draws        the draw history (\"issue number\" lines, oldest first) whose main grid\n"
    "                 已出号码 conditions read; a lottery without draws when absent\n"
    "  --digits       the digit count of the draws, 3 or 5 (default 3)\n"
    "  --seeds        the Vennor seed numbers, one a line; the shipped ones when absent\n"
    "Prints the entries that pass, one per line, in list order.\n");

int usageError(const QString &message)
{
    return fail(kUsage, message);
}

std::optional<TotalTolerance> totalOf(const QString &text)
{
    const std::optional<std::pair<int, int>> range = toleranceRange(text);
    if (!range)
        return std::nullopt;
    return TotalTolerance{true, range->first, range->second};
}

} // namespace

int cmdFilter(const QStringList &args)
{
    QString conditionsPath;
    QMap<QString, QString> options;
    const QStringList known = {QStringLiteral("bets"), QStringLiteral("total"), QStringLiteral("draws"),
                               QStringLiteral("digits"), QStringLiteral("seeds")};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.startsWith(QLatin1String("--"))) {
            if (!known.contains(a.mid(2)))
                return usageError(QStringLiteral("unknown option '%1'").arg(a));
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("option '%1' needs a value").arg(a));
            options.insert(a.mid(2), args.at(++i));
        } else if (conditionsPath.isEmpty()) {
            conditionsPath = a;
        } else {
            return usageError(QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (conditionsPath.isEmpty())
        return usageError(QStringLiteral("missing condition file"));

    TotalTolerance total;
    if (options.contains(QStringLiteral("total"))) {
        const std::optional<TotalTolerance> t = totalOf(options.value(QStringLiteral("total")));
        if (!t)
            return usageError(QStringLiteral("--total must be two whole numbers 0-100 joined by '-'"));
        total = *t;
    }
    const QString digitsText = options.value(QStringLiteral("digits"), QStringLiteral("3"));
    if (digitsText != QLatin1String("3") && digitsText != QLatin1String("5"))
        return usageError(QStringLiteral("--digits must be 3 or 5"));
    const int digitCount = digitsText.toInt();

    QString error;
    ConditionList rows;
    ConditionFileReport report;
    if (!Load_Condition_File(conditionsPath, rows, &error, &report))
        return failure(error);
    if (report.skippedCount() > 0) {
        QStringList lines;
        for (int line : report.skippedBlocks)
            lines.append(QString::number(line));
        writeErr(QStringLiteral("numyra-cli: %1: %2 (fewer than five fields after Begin_Tianjiao at %3 %4)\n")
                     .arg(conditionsPath, report.message(),
                          lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                          lines.join(QStringLiteral(", "))));
    }

    QStringList bets = allNumberTexts();
    if (options.contains(QStringLiteral("bets"))) {
        const QString path = options.value(QStringLiteral("bets"));
        Result<QStringList> read = Read_Number_File(path);
        if (!read)
            return failure(read.error());
        bets = std::move(*read);
        // A file with no number in it (empty, or in an encoding we do not
        // read, such as UTF-16) is a wrong file, not an empty bet list: the
        // run would print nothing and look like one that kept nothing.
        if (bets.isEmpty())
            return failure(QStringLiteral("投注文件 %1 中没有号码").arg(path));
    }

    QStringList seeds = Vennor::defaultSeeds();
    if (options.contains(QStringLiteral("seeds"))) {
        QStringList seedLines;
        if (!TextFile::readLines(options.value(QStringLiteral("seeds")), seedLines, &error))
            return failure(error);
        seeds.clear();
        for (const QString &s : seedLines)
            if (!s.trimmed().isEmpty())
                seeds.append(s.trimmed());
    }
    QStringList draws;
    if (options.contains(QStringLiteral("draws"))) {
        const QString path = options.value(QStringLiteral("draws"));
        QStringList lines;
        if (!TextFile::readLines(path, lines, &error))
            return failure(error);
        const DrawText::ParseResult parsed = DrawText::parse(lines, digitCount);
        if (!parsed.ok())
            return failure(path + QStringLiteral(": ") + parsed.error);
        draws = parsed.lines;
    }
    // The main grid as the main window shows it; without --draws, that of a
    // lottery without draws.
    GridData grid;
    VennorResult vennor;
    Show_Draws(grid, draws, digitCount, seeds, vennor);

    const FilterOutcome outcome = Run_Filter(rows, bets, total, grid);
    if (outcome.status != FilterOutcome::Status::Done)
        return failure(outcome.message());
    if (outcome.unreadable > 0)
        writeErr(QStringLiteral("numyra-cli: ") + outcome.message() + u'\n');
    QString out;
    out.reserve(outcome.kept.size() * 4);
    for (const QString &n : outcome.kept)
        out += n + u'\n';
    writeOut(out);
    return 0;
}

} // namespace Cli
