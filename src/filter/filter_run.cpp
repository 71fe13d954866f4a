#include "filter/filter_run.h"

#include "filter/tolerance.h"

namespace {

// An empty text is no flag, so a row with a blank cell is reported, not taken for switched off.
bool isFlag(const QString &s)
{
    return s == QLatin1String("1") || s == QLatin1String("0");
}

} // namespace

std::vector<RunCondition> prepareRunConditions(const ConditionList &rows, const GridData &drawGrid,
                                               QList<RowProblem> &problems)
{
    std::vector<RunCondition> prepared;
    prepared.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ConditionRow &row = rows.at(i);
        // The list draws every flag other than "0" as set; a row that looks
        // used must either run or be reported, never be passed over.
        if (row.use == QLatin1String("0"))
            continue;
        const int rowNumber = int(i) + 1;
        if (!isFlag(row.use) || !isFlag(row.keep) || !isFlag(row.tolerant)) {
            problems.append({rowNumber, {ConditionProblem::Kind::Flags, QString()}});
            continue;
        }
        const std::optional<ConditionKind> kind = Kind_Of_Name(row.name);
        if (!kind) {
            problems.append({rowNumber, {ConditionProblem::Kind::UnknownKind, row.name}});
            continue;
        }
        Result<PreparedCondition, ConditionProblem> test =
            PreparedCondition::prepare(*kind, rangeTextOf(row), row.content, drawGrid);
        if (!test) {
            problems.append({rowNumber, test.error()});
            continue;
        }
        prepared.push_back({rowNumber, row.keep == QLatin1String("1"), row.tolerant == QLatin1String("1"),
                            std::move(*test)});
    }
    if (!problems.isEmpty())
        prepared.clear();
    return prepared;
}

NumberSet numberSetOf(const QStringList &texts)
{
    NumberSet set;
    for (const QString &text : texts)
        if (const std::optional<int> n = numberOf(text))
            set.set(size_t(*n));
    return set;
}

bool passesConditions(const std::vector<RunCondition> &conditions, int number, const TotalTolerance &total)
{
    // With the total tolerance off any miss rejects, as with a range 0..0.
    ToleranceTally tally = total.enabled ? ToleranceTally(total.beg, total.end) : ToleranceTally();
    // With keep set, a number outside the test is a miss; with keep cleared, one inside it is.
    for (const RunCondition &c : conditions)
        if (!tally.add(c.test.holds(number) != c.keep, c.tolerant && total.enabled))
            return false;
    // The lower bound can only be judged after the last row: with a range of 1 to 2, a number
    // without a miss gets this far and fails here.
    return tally.accepted();
}

NumberSet passingNumbers(const std::vector<RunCondition> &conditions, const TotalTolerance &total)
{
    // A miss of a row that may not be tolerated (any row while 总容错 is
    // off) rejects; the tolerated misses are counted into the range.
    NumberSet strictPass;
    strictPass.set();
    std::vector<NumberSet> tolerantMisses;
    tolerantMisses.reserve(conditions.size());
    for (const RunCondition &c : conditions) {
        const NumberSet pass = c.keep ? c.test.numbers() : ~c.test.numbers();
        if (total.enabled && c.tolerant)
            tolerantMisses.push_back(~pass);
        else
            strictPass &= pass;
    }
    const int beg = total.enabled ? total.beg : 0;
    const int end = total.enabled ? total.end : 0;
    return toleratedWithin(strictPass, tolerantMisses, beg, end);
}

FilterOutcome filterNumbers(const ConditionList &rows, const QStringList &betList,
                            const TotalTolerance &total, const GridData &drawGrid)
{
    FilterOutcome out;
    if (rows.isEmpty()) {
        out.status = FilterOutcome::Status::NoConditions;
        out.kept = betList;
        return out;
    }
    const std::vector<RunCondition> conditions = prepareRunConditions(rows, drawGrid, out.problems);
    if (!out.problems.isEmpty()) {
        out.status = FilterOutcome::Status::BadConditions;
        out.kept = betList;
        return out;
    }
    if (conditions.empty()) {
        out.status = FilterOutcome::Status::NoneEnabled;
        out.kept = betList;
        return out;
    }
    // The survivors in their order: what the window keeps when it deletes
    // the rejected entries in place.
    const NumberSet passing = passingNumbers(conditions, total);
    out.kept.reserve(betList.size());
    for (const QString &entry : betList) {
        const std::optional<int> n = numberOf(entry);
        if (n && passing[size_t(*n)]) {
            out.kept.append(entry);
            continue;
        }
        ++out.removed;
        if (!n)
            ++out.unreadable;
    }
    if (out.removed == 0)
        out.kept = betList; // one list shared instead of a copy of every entry
    return out;
}

QString FilterOutcome::message() const
{
    switch (status) {
    case Status::NoConditions: return QStringLiteral("没有可供过滤的条件");
    case Status::NoneEnabled: return QStringLiteral("请选择条件");
    case Status::BadConditions: return badConditionsMessage(problems);
    case Status::Done: break;
    }
    if (unreadable > 0)
        return QStringLiteral("已删除 ") + QString::number(unreadable) +
               QStringLiteral(" 个不是三位数字的号码");
    return QString();
}

QString badConditionsMessage(const QList<RowProblem> &problems)
{
    QStringList texts;
    for (const RowProblem &p : problems)
        texts.append(describeProblem(p.rowNumber, p.problem));
    texts.append(QStringLiteral("请修改这些条件或取消使用后再过滤"));
    return texts.join(u'\n');
}

QString betCountText(qsizetype count)
{
    return QStringLiteral("共: ") + QString::number(count) + QStringLiteral(" 注");
}
