#include "cli/sets_command.h"

#include "cli/arguments.h"
#include "cli/output.h"

#include "tools/set_statistics.h"

namespace Cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: numyra-cli sets intersect FILE.NMY [--tolerance BEG-END]\n"
    "       numyra-cli sets union FILE.NMY\n"
    "       numyra-cli sets find FILE.NMY NUMBER\n"
    "  intersect    the numbers 000-999 the sets in use let through (交集), ascending\n"
    "  --tolerance  check 容错 with this range (0-100 each); unchecked when absent\n"
    "  union        every number of the sets in use once, in order of first appearance (并集)\n"
    "  find         the sets in use that hold NUMBER\n");
const QString kUsageChinese =
    QStringLiteral("用法: numyra-cli sets intersect 集合.NMY [--tolerance B-E]\n"
                   "      numyra-cli sets union 集合.NMY\n"
                   "      numyra-cli sets find 集合.NMY 号码\n"
                   "  intersect    使用中的集合放过的号码 000-999 (交集), 从小到大\n"
                   "  --tolerance  按这个范围检查容错 (各为 0-100); 不给时不检查\n"
                   "  union        使用中的集合的每个号码各一次, 按第一次出现的顺序 (并集)\n"
                   "  find         含有这个号码的使用中的集合\n");

void printLines(const QStringList &lines)
{
    for (const QString &l : lines)
        writeOut(l + u'\n');
}

} // namespace

const QString &setsUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdSetsIntersect(const Arguments &args)
{
    SetTolerance tolerance;
    if (args.has(QStringLiteral("tolerance"))) {
        const std::optional<std::pair<int, int>> range =
            toleranceRange(args.value(QStringLiteral("tolerance")));
        if (!range)
            return fail(setsUsage(),
                        QStringLiteral("--tolerance must be two whole numbers 0-100 joined by '-'"));
        tolerance = SetTolerance{true, range->first, range->second};
    }
    const Result<SetCollection> sets = loadSetList(args.file());
    if (!sets)
        return failure(sets.error());
    const Result<QStringList> result = intersectSets(*sets, tolerance);
    if (!result)
        return failure(result.error());
    printLines(*result);
    return 0;
}

int cmdSetsUnion(const Arguments &args)
{
    const Result<SetCollection> sets = loadSetList(args.file());
    if (!sets)
        return failure(sets.error());
    printLines(unionSets(*sets));
    return 0;
}

int cmdSetsFind(const Arguments &args)
{
    const Result<SetCollection> sets = loadSetList(args.file());
    if (!sets)
        return failure(sets.error());
    // Index 1 is the NUMBER after the file; the command's table row lists both positionals. The
    // text goes on unchecked, and a bad one comes back as BadNumber.
    const SetFindOutcome found = findInSets(*sets, args.positionals.at(1));
    switch (found.status) {
    case SetFindOutcome::Status::Found: printLines(found.lines); return 0;
    // Not finding the number is an answer, not a failure.
    case SetFindOutcome::Status::NotFound: printLines({found.message}); return 0;
    case SetFindOutcome::Status::BadNumber:
    case SetFindOutcome::Status::NoSets: return failure(found.message);
    }
    // The switch has no default, so a compiler can warn when a new status is not handled. This
    // line covers a value outside the listed ones.
    return failure(found.message);
}

} // namespace Cli
