#include "store/draw_history.h"

#include "attributes/get_fun_class.h"
#include "store/draw_text.h"

namespace {

QStringList lastPieces(const QStringList &draws)
{
    return draws.isEmpty() ? QStringList() : Get_Fun_Class::Split_Str(QStringLiteral(" "), draws.last());
}

// Keeps what is known of a record's draw; nothing for a draw without.
void keepDetails(QHash<qint64, DrawDetails> &details, const DrawRecord &record)
{
    if (record.date.isEmpty() && record.testNumber.isEmpty())
        return;
    if (const Result<qint64> issue = DrawStore::parseIssue(record.issue); issue)
        details.insert(*issue, {record.date, record.testNumber});
}

} // namespace

QString DrawHistory::lastIssue() const
{
    const QStringList p = lastPieces(draws);
    return p.isEmpty() ? QString() : p.first();
}

QString DrawHistory::lastNumber() const
{
    const QStringList p = lastPieces(draws);
    // The second piece is the number, as "123" in "2024001 123"; with fewer pieces there is none
    // to return.
    return p.size() < 2 ? QString() : p.at(1);
}

DrawDetails DrawHistory::detailsOf(const QString &issue) const
{
    if (details.isEmpty())
        return {};
    const Result<qint64> value = DrawStore::parseIssue(issue);
    return value ? details.value(*value) : DrawDetails();
}

QStringList DrawHistory::statusTexts() const
{
    const DrawDetails known = lastDetails();
    const QString last = QStringLiteral("第") + lastIssue() + QStringLiteral("期 ") + lastNumber() +
                         drawDetailsText(known.date, known.testNumber);
    return {lottery.name, last,
            QStringLiteral("共: ") + QString::number(draws.size()) + QStringLiteral(" 期")};
}

QList<DrawRecord> DrawHistory::records() const
{
    QList<DrawRecord> out;
    out.reserve(draws.size());
    for (const QString &line : draws) {
        const DrawText::DrawLine draw = DrawText::splitLine(line);
        const DrawDetails known = detailsOf(draw.issue);
        out.append({draw.issue, draw.number, known.date, known.testNumber});
    }
    return out;
}

Result<DrawHistory> Load_Lottery(DrawStore &store, const LotteryInfo &wanted)
{
    LotteryInfo info = wanted;
    if (info.category.isEmpty()) {
        const Result<std::optional<LotteryInfo>> found = store.lookupLottery(wanted.name);
        if (!found)
            return Failure(found.error());
        if (found->has_value()) {
            info = **found;
        } else {
            const Result<QList<LotteryInfo>> rows = store.listCatalogue();
            if (!rows)
                return Failure(rows.error());
            if (rows->isEmpty())
                return Failure(QStringLiteral("彩票列表为空, 请先新增彩票。"));
            info = rows->first();
        }
    }
    Result<DrawStore::DrawLines> read = store.loadDrawLines(info);
    if (!read)
        return Failure(read.error());
    DrawHistory history{info, std::move(read->lines)};
    for (const DrawRecord &d : std::as_const(read->detailed))
        keepDetails(history.details, d);
    return history;
}
