#include "builders/row_renewal.h"

#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "filter/filter_run.h"
#include "session/draw_grid.h"

namespace Builders {

namespace {

// The sets of a digit-set row made on the eve of the next draw: from the
// latest numbers of its category, which must all be whole, as a backtest
// needs them for a draw it tests.
Result<QString> renewedContent(const ConditionRow &row, const ConditionKindFacts &facts, const GridData &grid)
{
    const SetsPiece piece = splitSetsPiece(row.content);
    const Result<QStringList> series = drawSeries(grid, piece.category.value_or(0));
    if (!series)
        return Failure(series.error());
    const qsizetype draws = series->size();
    if (draws < facts.setsLeastBefore)
        return Failure(QStringLiteral("开奖号码太少，无法计算码集"));
    const QStringList latest = series->mid(std::max<qsizetype>(0, draws - facts.setsLatest));
    for (const QString &number : latest)
        if (!numberOf(number))
            return Failure(QStringLiteral("最近几期的号码不全，无法计算码集"));
    const std::optional<Result<DigitSets>> sets = computeSets(facts.sets, latest);
    if (!sets)
        return Failure(QStringLiteral("开奖号码太少，无法计算码集"));
    if (!*sets)
        return Failure(sets->error());
    return QString(piece.head + (*sets)->joined() + piece.tail);
}

} // namespace

RowRenewal renewFollowingRows(ConditionList &rows, const QString &lottery, const GridData &drawGrid)
{
    RowRenewal renewal;
    const QString issue = newestIssue(drawGrid);
    if (issue.isEmpty())
        return renewal;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ConditionRow &row = rows[i];
        if (!followsDrawsOf(row, lottery))
            continue;
        const ConditionKindFacts &facts = kindFacts(*Kind_Of_Name(row.name));
        QString content = row.content;
        if (facts.hasSetsPiece()) {
            Result<QString> renewed = renewedContent(row, facts, drawGrid);
            if (!renewed) {
                renewal.unrenewed.append(QStringLiteral("第%1条条件：").arg(i + 1) + renewed.error());
                continue;
            }
            content = std::move(*renewed);
        }
        if (content == row.content && row.basis.issue == issue)
            continue;
        row.content = std::move(content);
        row.basis.issue = issue;
        renewal.changed.append(int(i));
    }
    return renewal;
}

} // namespace Builders
