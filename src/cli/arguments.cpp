#include "cli/arguments.h"

#include "common/text_file.h"
#include "store/draw_text.h"

#include <cstdio>

namespace Cli {

void writeOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void writeErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int fail(const QString &usage, const QString &message)
{
    writeErr(QStringLiteral("numyra-cli: ") + message + u'\n' + usage);
    return 2;
}

int failure(const QString &message)
{
    return fail(QString(), message);
}

namespace {

std::optional<int> toleranceBound(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int v = text.toInt();
    return v <= 100 ? std::optional<int>(v) : std::nullopt;
}

} // namespace

std::optional<std::pair<int, int>> toleranceRange(const QString &text)
{
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    const std::optional<int> beg = toleranceBound(QStringView(text).left(dash));
    const std::optional<int> end = toleranceBound(QStringView(text).mid(dash + 1));
    if (!beg || !end)
        return std::nullopt;
    return std::pair(*beg, *end);
}

bool parseArguments(const QStringList &args, const QStringList &known, Arguments &out, QString &error,
                    const QString &missingFile)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (!known.contains(name)) {
                error = QStringLiteral("unknown option '%1'").arg(a);
                return false;
            }
            if (i + 1 >= args.size()) {
                error = QStringLiteral("option '%1' needs a value").arg(a);
                return false;
            }
            out.options.insert(name, args.at(++i));
        } else if (out.file.isEmpty()) {
            out.file = a;
        } else {
            error = QStringLiteral("unexpected argument '%1'").arg(a);
            return false;
        }
    }
    if (out.file.isEmpty()) {
        error = missingFile;
        return false;
    }
    return true;
}

bool intOption(const Arguments &args, const QString &name, int low, int high, int fallback, int &value,
               QString &error)
{
    if (!args.options.contains(name)) {
        if (fallback < low) {
            error = QStringLiteral("missing option --%1").arg(name);
            return false;
        }
        value = fallback;
        return true;
    }
    bool ok = false;
    value = args.options.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        error = QStringLiteral("--%1 must be a whole number from %2 to %3").arg(name).arg(low).arg(high);
        return false;
    }
    return true;
}

bool readDrawFile(const Arguments &args, int &digitCount, QStringList &draws, QString &error)
{
    const int digitsGiven = args.options.value(QStringLiteral("digits"), QStringLiteral("3")).toInt();
    if (args.options.contains(QStringLiteral("digits")) && digitsGiven != 3 && digitsGiven != 5) {
        error = QStringLiteral("--digits must be 3 or 5");
        return false;
    }
    digitCount = digitsGiven;

    QStringList lines;
    if (!TextFile::readLines(args.file, lines, &error))
        return false;
    const DrawText::ParseResult parsed = DrawText::parse(lines, digitCount);
    if (!parsed.ok()) {
        error = args.file + QStringLiteral(": ") + parsed.error;
        return false;
    }
    draws = parsed.lines;
    return true;
}

} // namespace Cli
