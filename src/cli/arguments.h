#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the numyra-cli commands that read a draw file share: the arguments,
// the draw file itself and the way a command reports.
namespace Cli {

void writeOut(const QString &text);
void writeErr(const QString &text);
// "numyra-cli: message" and the usage on stderr; returns exit status 2.
int fail(const QString &usage, const QString &message);
// "numyra-cli: message" alone, for a refusal that is not about usage.
int failure(const QString &message);

// "BEG-END" of a tolerance: two whole numbers 0-100 (the range of the
// spin edits) joined by '-'; BEG above END is accepted as the spin edits
// accept it.
std::optional<std::pair<int, int>> toleranceRange(const QString &text);

// One positional argument (the file a command reads: a draw, condition or
// set-list file) and --name value options.
struct Arguments
{
    QString file;
    QMap<QString, QString> options;
};

// Options outside known, an option without its value, a second positional
// argument and a missing one (error: missingFile) are refused.
bool parseArguments(const QStringList &args, const QStringList &known, Arguments &out, QString &error,
                    const QString &missingFile = QStringLiteral("missing draw file"));

// A whole-number option in [low, high]; when absent, fallback, or an error
// when fallback is below low (the option is required).
bool intOption(const Arguments &args, const QString &name, int low, int high, int fallback, int &value,
               QString &error);

// The draws of the file (args.file: "issue number", oldest first) with
// --digits 3|5 (default 3).
bool readDrawFile(const Arguments &args, int &digitCount, QStringList &draws, QString &error);

} // namespace Cli
