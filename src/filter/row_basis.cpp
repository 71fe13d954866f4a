#include "filter/row_basis.h"

#include "filter/condition_kind.h"
#include "session/draw_grid.h"

QString newestIssue(const GridData &drawGrid)
{
    if (DrawGrid::drawCount(drawGrid) <= 0)
        return QString();
    return drawGrid.cell(DrawGrid::newestDrawRow(drawGrid), 0).trimmed();
}

bool readsDraws(const ConditionRow &row)
{
    const std::optional<ConditionKind> kind = Kind_Of_Name(row.name);
    if (!kind)
        return false;
    const ConditionKindFacts &facts = kindFacts(*kind);
    if (facts.readsDrawGrid)
        return true;
    if (!facts.hasSetsPiece())
        return false;
    return !facts.setsNeedCategory || splitSetsPiece(row.content).category.has_value();
}

bool followsDrawsOf(const ConditionRow &row, const QString &lottery)
{
    return row.basis.follows && row.basis.recorded() && (lottery.isEmpty() || row.basis.lottery == lottery) &&
           readsDraws(row);
}

SetsPiece splitSetsPiece(const QString &content)
{
    qsizetype end = content.size();
    while (end > 0 && (content.at(end - 1) == u'&' || content.at(end - 1).isSpace()))
        --end;
    const qsizetype start = content.lastIndexOf(u'&', end - 1) + 1;
    const QString piece = content.mid(start, end - start);
    SetsPiece out;
    out.head = content.left(start);
    const qsizetype percent = piece.indexOf(u'%');
    out.tail = (percent < 0 ? QString() : piece.mid(percent)) + content.mid(end);
    if (percent >= 0) {
        bool ok = false;
        const int category = piece.mid(percent + 1).trimmed().toInt(&ok);
        out.category = ok ? category : 0;
    }
    return out;
}

BasisMark basisMark(const ConditionRow &row, const QString &lottery, const QString &newest)
{
    if (lottery.isEmpty() || !readsDraws(row))
        return {};
    const RowBasis &b = row.basis;
    if (!b.recorded()) {
        // 已出号码 reads the grid shown when it runs: nothing to say.
        if (!hasSetsPiece(*Kind_Of_Name(row.name)))
            return {};
        return {QStringLiteral("未记录期号"), QStringLiteral("未记录"),
                QStringLiteral("这一行的码集没有记录基于哪一期的开奖（较早版本保存的条件），"
                               "不随最新开奖更新：过滤和回测都按它所写的码集。\n"
                               "要改用最新开奖的码集，请修改这一行并勾选“随最新开奖更新”。")};
    }
    if (b.lottery != lottery) {
        QString tip = QStringLiteral("这一行是 %1 的条件（基于 %1 第 %2 期），当前彩种是 %3。\n")
                          .arg(b.lottery, b.issue, lottery);
        tip += hasSetsPiece(*Kind_Of_Name(row.name))
                   ? QStringLiteral("它的码集不随 %1 的开奖更新：过滤和回测都按它所写的码集。").arg(lottery)
                   : QStringLiteral("已出号码读的是当前彩种的开奖号码。");
        return {QStringLiteral("来自") + b.lottery, b.lottery, tip};
    }
    if (newest.isEmpty() || b.issue == newest)
        return {};
    const QString text = QStringLiteral("基于 %1 期").arg(b.issue);
    const QString cell = b.issue + u'期';
    if (b.follows)
        return {text, cell,
                QStringLiteral("这一行随最新开奖更新，但无法按第 %1 期的开奖算出它的码集，"
                               "仍用第 %2 期的码集。")
                    .arg(newest, b.issue)};
    return {text, cell,
            QStringLiteral("固定条件：码集取自第 %1 期及以前的开奖，不随最新开奖（第 %2 期）更新，"
                           "过滤和回测都按它所写的码集。\n"
                           "要改用最新开奖的码集，请修改这一行并勾选“随最新开奖更新”。")
                .arg(b.issue, newest)};
}
