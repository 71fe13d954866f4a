#include "cli/chart_command.h"

#include "charts/chart_grid.h"
#include "charts/slant_chart.h"
#include "common/text_file.h"
#include "store/draw_text.h"

#include <cstdio>

namespace Cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: numyra-cli chart DRAWS --chart K [--digits 3|5] [--last N]\n"
                   "  --chart   the chart number, 1-28, 30-36 or 38; 39-41 with --digits 5\n"
                   "  --digits  the digit count of the draws, 3 or 5 (default 3)\n"
                   "  --last    build over the last N draws only (default: all draws)\n");

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int fail(const QString &message)
{
    write(stderr, QStringLiteral("numyra-cli: ") + message + u'\n' + kUsage);
    return 2;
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
    QString drawsPath, chartText, digitsText = QStringLiteral("3"), lastText;
    bool chartGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            if (!drawsPath.isEmpty())
                return fail(QStringLiteral("unexpected argument '%1'").arg(a));
            drawsPath = a;
            continue;
        }
        if (i + 1 >= args.size())
            return fail(QStringLiteral("option '%1' needs a value").arg(a));
        const QString value = args.at(++i);
        if (a == QLatin1String("--chart")) {
            chartText = value;
            chartGiven = true;
        } else if (a == QLatin1String("--digits")) {
            digitsText = value;
        } else if (a == QLatin1String("--last")) {
            lastText = value;
        } else {
            return fail(QStringLiteral("unknown option '%1'").arg(a));
        }
    }
    if (drawsPath.isEmpty())
        return fail(QStringLiteral("missing draw file"));
    if (!chartGiven)
        return fail(QStringLiteral("missing option --chart"));
    int chart = 0;
    if (!wholeNumber(chartText, 1, 1000, chart) || !Charts::canBuild(chart))
        return fail(QStringLiteral("unknown chart '%1'").arg(chartText));
    if (digitsText != QLatin1String("3") && digitsText != QLatin1String("5"))
        return fail(QStringLiteral("--digits must be 3 or 5"));
    if (Charts::isSlantChart(chart) && digitsText != QLatin1String("5"))
        return fail(
            QStringLiteral("chart %1 is a slant-line chart of five-digit lotteries: it needs --digits 5")
                .arg(chart));
    int last = 0;
    if (!lastText.isNull() && !wholeNumber(lastText, 1, 1 << 30, last))
        return fail(QStringLiteral("--last must be a whole number of at least 1"));

    QStringList lines;
    QString error;
    if (!TextFile::readLines(drawsPath, lines, &error))
        return fail(error);
    const DrawText::ParseResult parsed = DrawText::parse(lines, digitsText.toInt());
    if (!parsed.ok())
        return fail(drawsPath + QStringLiteral(": ") + parsed.error);

    const int count = int(parsed.lines.size());
    const std::optional<GridData> grid =
        Charts::Build_Chart(chart, parsed.lines, Charts::lastDrawsRange(count, last));
    if (!grid)
        return fail(QStringLiteral("chart %1 could not be built").arg(chart));
    QString out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->colCount(); ++c) {
            if (c > 0)
                out += u'\t';
            out += grid->cell(r, c);
        }
        out += u'\n';
    }
    write(stdout, out);
    return 0;
}

} // namespace Cli
