#include "cli/sets_command.h"

#include "cli/arguments.h"

#include "tools/set_statistics.h"

#include <cstdio>
#include <optional>

namespace Cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: numyra-cli sets intersect|union FILE.NMY [--tolerance BEG-END]\n"
    "       numyra-cli sets find FILE.NMY NUMBER\n"
    "  intersect    the numbers 000-999 the sets in use let through (交集), ascending\n"
    "  union        every number of the sets in use once, in order of first appearance (并集)\n"
    "  --tolerance  check 容错 with this range (0-100 each); unchecked when absent\n"
    "  find         the sets in use that hold NUMBER\n");

int usageError(const QString &message)
{
    return fail(kUsage, message);
}

std::optional<SetTolerance> toleranceOf(const QString &text)
{
    const std::optional<std::pair<int, int>> range = toleranceRange(text);
    if (!range)
        return std::nullopt;
    return SetTolerance{true, range->first, range->second};
}

void printLines(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + u'\n';
    writeOut(out);
}

} // namespace

int cmdSets(const QStringList &args)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("missing operation"));
    const QString operation = args.first();
    if (operation == u"find") {
        if (args.size() != 3)
            return usageError(QStringLiteral("find needs FILE.NMY and NUMBER"));
        const Result<SetCollection> sets = Load_Set_List(args[1]);
        if (!sets)
            return failure(sets.error());
        const SetFindOutcome found = Find_In_Sets(*sets, args[2]);
        switch (found.status) {
        case SetFindOutcome::Status::Found: printLines(found.lines); return 0;
        // Not finding the number is an answer, not a failure.
        case SetFindOutcome::Status::NotFound: printLines({found.message}); return 0;
        case SetFindOutcome::Status::BadNumber:
        case SetFindOutcome::Status::NoSets: return failure(found.message);
        }
        return failure(found.message);
    }
    if (operation != u"intersect" && operation != u"union")
        return usageError(QStringLiteral("unknown operation '%1'").arg(operation));

    Arguments arguments;
    QString error;
    if (!parseArguments(args.mid(1), {QStringLiteral("tolerance")}, arguments, error,
                        QStringLiteral("missing set-list file")))
        return usageError(error);
    SetTolerance tolerance;
    if (arguments.options.contains(QStringLiteral("tolerance"))) {
        const std::optional<SetTolerance> t =
            toleranceOf(arguments.options.value(QStringLiteral("tolerance")));
        if (!t)
            return usageError(QStringLiteral("--tolerance must be two whole numbers 0-100 joined by '-'"));
        tolerance = *t;
    }
    const QString &path = arguments.file;
    const Result<SetCollection> sets = Load_Set_List(path);
    if (!sets)
        return failure(sets.error());
    if (operation == u"union") {
        // The window ignores the tolerance for a union as well.
        printLines(Union_Sets(*sets));
        return 0;
    }
    const Result<QStringList> result = Intersect_Sets(*sets, tolerance);
    if (!result)
        return failure(result.error());
    printLines(*result);
    return 0;
}

} // namespace Cli
