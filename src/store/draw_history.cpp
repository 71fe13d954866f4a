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
    return p.size() < 2 ? QString() : p.at(1);
}

QStringList DrawHistory::statusTexts() const
{
    return {lottery.name, QStringLiteral("第") + lastIssue() + QStringLiteral("期 ") + lastNumber(),
            QStringLiteral("共: ") + QString::number(draws.size()) + QStringLiteral(" 期")};
}

bool Load_Lottery(DrawStore &store, const LotteryInfo &wanted, DrawHistory &history, QString *error)
{
    LotteryInfo info = wanted;
    if (info.category.isEmpty()) {
        bool found = false;
        if (!store.lookupLottery(wanted.name, info, found)) {
            if (error)
                *error = store.lastError();
            return false;
        }
        if (!found) {
            QList<LotteryInfo> rows;
            if (!store.listCatalogue(rows)) {
                if (error)
                    *error = store.lastError();
                return false;
            }
            if (rows.isEmpty()) {
                if (error)
                    *error = QStringLiteral("彩票列表为空, 请先新增彩票。");
                return false;
            }
            info = rows.first();
        }
    }
    QStringList lines;
    if (!store.loadDraws(info, lines)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    history.lottery = info;
    history.draws = std::move(lines);
    return true;
}
