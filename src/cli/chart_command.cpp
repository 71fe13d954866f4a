#include "cli/chart_command.h"

#include "cli/arguments.h"

#include "charts/chart_grid.h"
#include "charts/slant_chart.h"

namespace Cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: numyra-cli chart DRAWS --chart K [--digits 3|5] [--last N]\n"
                   "  --chart   the chart number, 1-28, 30-36 or 38; 39-41 with --digits 5\n"
                   "  --digits  the digit count of the draws, 3 or 5 (default 3)\n"
                   "  --last    build over the last N draws only (default: all draws)\n");

int usageError(const QString &message)
{
    return fail(kUsage, message);
}

bool wholeNumber(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

int cmdChart(const QStringList &args)
{
    Arguments arguments;
    QString error;
    if (!parseArguments(args, {QStringLiteral("chart"), QStringLiteral("digits"), QStringLiteral("last")},
                        arguments, error))
        return usageError(error);
    if (!arguments.options.contains(QStringLiteral("chart")))
        return usageError(QStringLiteral("missing option --chart"));
    const QString chartText = arguments.options.value(QStringLiteral("chart"));
    const QString digitsText = arguments.options.value(QStringLiteral("digits"), QStringLiteral("3"));
    const QString lastText = arguments.options.value(QStringLiteral("last"));
    int chart = 0;
    if (!wholeNumber(chartText, 1, 1000, chart) || !Charts::canBuild(chart))
        return usageError(QStringLiteral("unknown chart '%1'").arg(chartText));
    if (digitsText != QLatin1String("3") && digitsText != QLatin1String("5"))
        return usageError(QStringLiteral("--digits must be 3 or 5"));
    if (Charts::isSlantChart(chart) && digitsText != QLatin1String("5"))
        return usageError(
            QStringLiteral("chart %1 is a slant-line chart of five-digit lotteries: it needs --digits 5")
                .arg(chart));
    int last = 0;
    if (!lastText.isNull() && !wholeNumber(lastText, 1, 1 << 30, last))
        return usageError(QStringLiteral("--last must be a whole number of at least 1"));

    int digitCount = 3;
    QStringList draws;
    if (!readDrawFile(arguments, digitCount, draws, error))
        return usageError(error);

    const int count = int(draws.size());
    const std::optional<GridData> grid =
        Charts::Build_Chart(chart, draws, Charts::lastDrawsRange(count, last));
    if (!grid)
        return usageError(QStringLiteral("chart %1 could not be built").arg(chart));
    QString out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->colCount(); ++c) {
            if (c > 0)
                out += u'\t';
            out += grid->cell(r, c);
        }
        out += u'\n';
    }
    writeOut(out);
    return 0;
}

} // namespace Cli
