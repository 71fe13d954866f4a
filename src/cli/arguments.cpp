#include "cli/arguments.h"

#include "attributes/vennor.h"
#include "common/text_file.h"
#include "store/draw_text.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

namespace Cli {

// Adds no line break, so the text passed in has to bring its own.
void writeErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

bool isEnglishLocale(const QString &name)
{
    // The language part: before the codeset and the modifier.
    const QString language = name.section(u'.', 0, 0).section(u'@', 0, 0);
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

bool usageInEnglish()
{
    static const bool english = [] {
        for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const QByteArray value = qgetenv(variable);
            if (!value.isEmpty())
                return isEnglishLocale(QString::fromLocal8Bit(value));
        }
        return true;
    }();
    return english;
}

const QString &usageIn(const QString &chinese, const QString &english)
{
    return usageInEnglish() ? english : chinese;
}

// The usage follows directly after the message's line break and has to end with its own.
int fail(const QString &usage, const QString &message)
{
    writeErr(QStringLiteral("numyra-cli: ") + message + u'\n' + usage);
    return 2;
}

// With an empty usage the output ends right after the message, but the exit status is the same 2
// as for a usage error.
int failure(const QString &message)
{
    return fail(QString(), message);
}

namespace {

// For the names "chart" and "digits" this gives "it takes --chart, --digits".
QString optionList(const QStringList &names)
{
    if (names.isEmpty())
        return QStringLiteral("it takes no options");
    QStringList dashed;
    for (const QString &n : names)
        dashed.append(QStringLiteral("--") + n);
    return QStringLiteral("it takes ") + dashed.join(QStringLiteral(", "));
}

// One side of a tolerance range. Spaces around it are dropped, so "10 - 20" works as a whole;
// "007" gives 7, "101" and an empty side give nothing.
std::optional<int> toleranceBound(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    // toInt alone would let a sign such as "+5" through. With digits only and three at most, the
    // conversion below cannot fail or overflow.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int v = text.toInt();
    return v <= 100 ? std::optional<int>(v) : std::nullopt;
}

} // namespace

Result<Arguments> parseArguments(const QStringList &args, const Syntax &syntax)
{
    Arguments out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (syntax.flags.contains(name)) {
                if (out.flags.contains(name))
                    return Failure(QStringLiteral("option '%1' given twice").arg(a));
                out.flags.append(name);
                continue;
            }
            if (!syntax.options.contains(name))
                return Failure(QStringLiteral("unknown option '%1' for %2 (%3)")
                                   .arg(a, syntax.command, optionList(syntax.options + syntax.flags)));
            if (i + 1 >= args.size())
                return Failure(QStringLiteral("option '%1' needs a value").arg(a));
            if (out.options.contains(name))
                return Failure(QStringLiteral("option '%1' given twice").arg(a));
            out.options.insert(name, args.at(++i));
        } else if (out.positionals.size() < syntax.positionals.size() || syntax.repeatsLast) {
            out.positionals.append(a);
        } else {
            return Failure(QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (out.positionals.size() < syntax.positionals.size())
        return Failure(QStringLiteral("missing ") + syntax.positionals.at(out.positionals.size()));
    for (const QString &name : syntax.required)
        if (!out.options.contains(name))
            return Failure(QStringLiteral("missing option --") + name);
    return out;
}

// The fallback is returned without a range check, so a caller may pass one outside low to high.
// Text that is no number, or too large for an int, is refused with the same message as a value out
// of range.
Result<int> intOption(const Arguments &args, const QString &name, int low, int high, int fallback)
{
    if (!args.has(name))
        return fallback;
    bool ok = false;
    const int value = args.value(name).toInt(&ok);
    if (!ok || value < low || value > high)
        return Failure(
            QStringLiteral("--%1 must be a whole number from %2 to %3").arg(name).arg(low).arg(high));
    return value;
}

Result<std::optional<int>> lastOption(const Arguments &args)
{
    const QString name = QStringLiteral("last");
    if (!args.has(name))
        return std::optional<int>();
    // Absence was dealt with above, so the fallback 0 is never returned from here.
    const Result<int> last = intOption(args, name, 1, kMaxLastDraws, 0);
    if (!last)
        return Failure(last.error());
    return std::optional<int>(*last);
}

Result<int> digitsOption(const Arguments &args)
{
    // Compared as text, so "03" is refused although its value would fit.
    const QString text = args.options.value(QStringLiteral("digits"), QStringLiteral("3"));
    if (text != QLatin1String("3") && text != QLatin1String("5"))
        return Failure(QStringLiteral("--digits must be 3 or 5"));
    return text.toInt();
}

Result<QStringList> seedsOption(const Arguments &args)
{
    const QString name = QStringLiteral("seeds");
    if (!args.has(name))
        return Vennor::defaultSeeds();
    const Result<QStringList> lines = TextFile::readLines(args.value(name));
    if (!lines)
        return Failure(lines.error());
    // Blank lines are skipped, and the rest is not checked for being numbers here. A file with
    // blank lines only gives an empty list, not the default seeds.
    QStringList seeds;
    for (const QString &s : *lines)
        if (!s.trimmed().isEmpty())
            seeds.append(s.trimmed());
    return seeds;
}

std::optional<std::pair<int, int>> toleranceRange(const QString &text)
{
    // Splits at the first dash: "10-20" gives 10 and 20. "-5-10" fails on its empty left side,
    // "1-2-3" on the dash left in "2-3".
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    const std::optional<int> beg = toleranceBound(QStringView(text).left(dash));
    const std::optional<int> end = toleranceBound(QStringView(text).mid(dash + 1));
    if (!beg || !end)
        return std::nullopt;
    return std::pair(*beg, *end);
}

Result<QStringList> readDrawFile(const QString &path, int digitCount)
{
    const Result<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return Failure(lines.error());
    // A parse error gets the path put in front here, while a read error is passed on as it came.
    const DrawText::ParseResult parsed = DrawText::parse(*lines, digitCount);
    if (!parsed.ok())
        return Failure(path + QStringLiteral(": ") + parsed.error);
    return parsed.lines;
}

QString tooFewDrawsMessage(const QString &path, const QString &what)
{
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return QStringLiteral("%1: 开奖号码太少，没有可以%2的期").arg(path, what);
}

} // namespace Cli
