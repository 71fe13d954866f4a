#include "cli/scheme_inputs.h"

#include "cli/arguments.h"

#include "builders/row_renewal.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/number_file.h"
#include "filter/number_sets.h"

namespace Cli {

int readSchemeInputs(const Arguments &args, const QString &usage, SchemeInputs &in)
{
    if (args.has(QStringLiteral("total"))) {
        const std::optional<std::pair<int, int>> range = toleranceRange(args.value(QStringLiteral("total")));
        if (!range)
            return fail(usage, QStringLiteral("--total must be two whole numbers 0-100 joined by '-'"));
        in.total = TotalTolerance{true, range->first, range->second};
    }
    const Result<int> digits = digitsOption(args);
    if (!digits)
        return fail(usage, digits.error());
    in.digitCount = *digits;

    Result<ConditionFileContents> conditions = readConditionFile(args.file());
    if (!conditions)
        return failure(conditions.error());
    in.rows = std::move(conditions->rows);
    if (const ConditionFileReport &report = conditions->report; report.skippedCount() > 0) {
        QStringList lines;
        for (int line : report.skippedBlocks)
            lines.append(QString::number(line));
        writeErr(QStringLiteral("numyra-cli: %1: %2 (fewer than five fields after Begin_Tianjiao at %3 %4)\n")
                     .arg(args.file(), report.message(),
                          lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                          lines.join(QStringLiteral(", "))));
    }

    in.bets = allNumberTexts();
    if (args.has(QStringLiteral("bets"))) {
        const QString path = args.value(QStringLiteral("bets"));
        Result<QStringList> read = Read_Number_File(path);
        if (!read)
            return failure(read.error());
        // A file without a single three-digit number (empty, only letters,
        // binary, or in an encoding we do not read, such as UTF-16) is a
        // wrong file, not an empty bet list: the run would print nothing
        // and look like one that kept nothing.
        if (numberSetOf(*read).none())
            return failure(QStringLiteral("投注文件 %1 中没有号码").arg(path));
        in.bets = std::move(*read);
        in.betsGiven = true;
    }

    Result<QStringList> seeds = seedsOption(args);
    if (!seeds)
        return failure(seeds.error());
    in.seeds = std::move(*seeds);
    if (args.has(QStringLiteral("draws"))) {
        Result<QStringList> draws = readDrawFile(args.value(QStringLiteral("draws")), in.digitCount);
        if (!draws)
            return failure(draws.error());
        in.draws = std::move(*draws);
    }
    in.lottery = args.value(QStringLiteral("lottery")).trimmed();
    return 0;
}

void renewFollowingRows(SchemeInputs &in, const GridData &drawGrid)
{
    for (const QString &message : Builders::renewFollowingRows(in.rows, in.lottery, drawGrid).unrenewed)
        writeErr(QStringLiteral("numyra-cli: ") + message + QStringLiteral("（按所写码集）\n"));
}

} // namespace Cli
