#pragma once

#include "common/result.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the numyra-cli commands share: the arguments, the options several
// of them read, the draw file itself and the way a command reports.
namespace Cli {

void writeErr(const QString &text);

// Whether a locale name ("zh_CN.UTF-8", "C", "en_GB.UTF-8@euro") asks for
// English: C, POSIX and the English locales do.
bool isEnglishLocale(const QString &name);
// Whether the usage texts are English: the locale the environment names
// for messages (LC_ALL, else LC_MESSAGES, else LANG) asks for English, or
// none is named, which is the C locale. Read once per process.
bool usageInEnglish();
// The usage text in the language usageInEnglish() chooses.
const QString &usageIn(const QString &chinese, const QString &english);

// "numyra-cli: message" and the usage on stderr; returns exit status 2.
int fail(const QString &usage, const QString &message);
// "numyra-cli: message" alone, for a refusal that is not about usage.
int failure(const QString &message);

// What a command (or one operation of a command with several) takes: its
// positional arguments in order, the options it reads and those of them it
// cannot do without. Anything else on its command line is refused.
struct Syntax
{
    QString command;         // "chart", "sets union": named in the refusals
    QStringList positionals; // what each one is ("draw file", "NUMBER")
    QStringList options;     // without the leading "--"
    QStringList required;    // among options
    QStringList flags;       // options without a value, without the leading "--"
    // The last positional argument may be given again and again (track's
    // schemes); it is still required once.
    bool repeatsLast = false;
};

// The positional arguments and the --name value options of a command line.
struct Arguments
{
    QStringList positionals;
    QMap<QString, QString> options;
    QStringList flags; // the flags given

    bool flag(const QString &name) const { return flags.contains(name); }
    // The first positional argument: the file most commands read.
    QString file() const { return positionals.value(0); }
    bool has(const QString &name) const { return options.contains(name); }
    QString value(const QString &name) const { return options.value(name); }
};

// args read by syntax: an option it does not take, an option without its
// value, an option or flag given twice, a positional argument too many or one missing and
// a missing required option are refused with the reason.
Result<Arguments> parseArguments(const QStringList &args, const Syntax &syntax);

// A whole-number option in [low, high]; fallback when absent (an option
// without one is required and checked by parseArguments).
Result<int> intOption(const Arguments &args, const QString &name, int low, int high, int fallback);

// --last N, the same range for every command that takes it: how many of the
// newest draws to use, 1 … kMaxLastDraws; nothing when absent. A file with
// fewer draws is used whole.
inline constexpr int kMaxLastDraws = 1'000'000;
Result<std::optional<int>> lastOption(const Arguments &args);

// --digits 3|5, 3 when absent.
Result<int> digitsOption(const Arguments &args);

// --seeds FILE: the Vennor seed numbers, one a line; the shipped ones when
// absent.
Result<QStringList> seedsOption(const Arguments &args);

// "BEG-END" of a tolerance: two whole numbers 0-100 (the range of the
// spin edits) joined by '-'; BEG above END is accepted as the spin edits
// accept it.
std::optional<std::pair<int, int>> toleranceRange(const QString &text);

// The draws of a draw file ("issue number" lines, oldest first) of a
// lottery with digitCount digits.
Result<QStringList> readDrawFile(const QString &path, int digitCount);

// A draw file without a single draw, for a command that has nothing to work
// on then; what names what there is nothing of ("画图", "统计").
QString tooFewDrawsMessage(const QString &path, const QString &what);

} // namespace Cli
