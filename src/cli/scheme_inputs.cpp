#include "cli/scheme_inputs.h"

#include "cli/arguments.h"

#include "attributes/vennor.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/number_sets.h"
#include "store/draw_text.h"
#include "tools/number_file.h"

namespace Cli {

int readSchemeInputs(const QStringList &args, const QStringList &ownOptions, const QString &usage,
                     SchemeInputs &in)
{
    const QStringList known =
        QStringList{QStringLiteral("bets"), QStringLiteral("total"), QStringLiteral("draws"),
                    QStringLiteral("digits"), QStringLiteral("seeds")} +
        ownOptions;
    QString error;
    if (!parseArguments(args, known, in.arguments, error, QStringLiteral("missing condition file")))
        return fail(usage, error);
    const QMap<QString, QString> &options = in.arguments.options;

    if (options.contains(QStringLiteral("total"))) {
        const std::optional<std::pair<int, int>> range =
            toleranceRange(options.value(QStringLiteral("total")));
        if (!range)
            return fail(usage, QStringLiteral("--total must be two whole numbers 0-100 joined by '-'"));
        in.total = TotalTolerance{true, range->first, range->second};
    }
    const QString digitsText = options.value(QStringLiteral("digits"), QStringLiteral("3"));
    if (digitsText != QLatin1String("3") && digitsText != QLatin1String("5"))
        return fail(usage, QStringLiteral("--digits must be 3 or 5"));
    in.digitCount = digitsText.toInt();

    ConditionFileReport report;
    if (!Load_Condition_File(in.arguments.file, in.rows, &error, &report))
        return failure(error);
    if (report.skippedCount() > 0) {
        QStringList lines;
        for (int line : report.skippedBlocks)
            lines.append(QString::number(line));
        writeErr(QStringLiteral("numyra-cli: %1: %2 (fewer than five fields after Begin_Tianjiao at %3 %4)\n")
                     .arg(in.arguments.file, report.message(),
                          lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                          lines.join(QStringLiteral(", "))));
    }

    in.bets = allNumberTexts();
    if (options.contains(QStringLiteral("bets"))) {
        const QString path = options.value(QStringLiteral("bets"));
        Result<QStringList> read = Read_Number_File(path);
        if (!read)
            return failure(read.error());
        // A file with no number in it (empty, or in an encoding we do not
        // read, such as UTF-16) is a wrong file, not an empty bet list: the
        // run would print nothing and look like one that kept nothing.
        if (read->isEmpty())
            return failure(QStringLiteral("投注文件 %1 中没有号码").arg(path));
        in.bets = std::move(*read);
        in.betsGiven = true;
    }

    in.seeds = Vennor::defaultSeeds();
    if (options.contains(QStringLiteral("seeds"))) {
        QStringList seedLines;
        if (!TextFile::readLines(options.value(QStringLiteral("seeds")), seedLines, &error))
            return failure(error);
        in.seeds.clear();
        for (const QString &s : seedLines)
            if (!s.trimmed().isEmpty())
                in.seeds.append(s.trimmed());
    }
    if (options.contains(QStringLiteral("draws"))) {
        const QString path = options.value(QStringLiteral("draws"));
        QStringList lines;
        if (!TextFile::readLines(path, lines, &error))
            return failure(error);
        const DrawText::ParseResult parsed = DrawText::parse(lines, in.digitCount);
        if (!parsed.ok())
            return failure(path + QStringLiteral(": ") + parsed.error);
        in.draws = parsed.lines;
    }
    return 0;
}

} // namespace Cli
