/*
 * Loads a lottery with its draws and derives the status texts from the last line. Load_Lottery
 * settles which lottery to use and then reads its rows; the members split the last line on each
 * call, so they follow changes to draws.
 */
#include "store/draw_history.h"

#include "attributes/get_fun_class.h"

namespace {

QStringList lastPieces(const QStringList &draws)
{
    return draws.isEmpty() ? QStringList() : Get_Fun_Class::Split_Str(QStringLiteral(" "), draws.last());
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

QStringList DrawHistory::statusTexts() const
{
    return {lottery.name, QStringLiteral("第") + lastIssue() + QStringLiteral("期 ") + lastNumber(),
            QStringLiteral("共: ") + QString::number(draws.size()) + QStringLiteral(" 期")};
}

Result<DrawHistory> Load_Lottery(DrawStore &store, const LotteryInfo &wanted)
{
    LotteryInfo info = wanted;
    // A filled category marks a complete record, whose id and digits are used without a lookup.
    if (info.category.isEmpty()) {
        const Result<std::optional<LotteryInfo>> found = store.lookupLottery(wanted.name);
        if (!found)
            return Failure(found.error());
        if (found->has_value()) {
            // Two layers are unwrapped: the Result says whether the query ran, the optional
            // whether a row matched.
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
    Result<QStringList> lines = store.loadDraws(info);
    if (!lines)
        return Failure(lines.error());
    return DrawHistory{info, std::move(*lines)};
}
