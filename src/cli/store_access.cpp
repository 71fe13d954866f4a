#include "cli/store_access.h"

#include "common/settings_keys.h"
#include "store/draw_history.h"

namespace Cli {

Result<DataStore> openDataStore()
{
    Result<AppFolders> folders = AppFolders::settle(AppFolders::system());
    if (!folders)
        return Failure(folders.error());
    const QString data = folders->dataFolder();
    DataStore opened{*folders, IniFile(data + kSettingsFileName), DrawStore(data + kDatabaseFileName)};
    if (const Status ready = opened.store.open(); !ready)
        return Failure(ready.error());
    return opened;
}

Result<LotteryInfo> chosenLottery(DataStore &data, const QString &name)
{
    if (name.isEmpty()) {
        // What Numyra would open at its start.
        const QString current = data.settings.readString(kLotterySection, kLotteryKey, kDefaultLottery);
        const Result<std::optional<LotteryInfo>> found = data.store.lookupLottery(current);
        if (!found)
            return Failure(found.error());
        if (found->has_value())
            return **found;
        const Result<QList<LotteryInfo>> rows = data.store.listCatalogue();
        if (!rows)
            return Failure(rows.error());
        if (rows->isEmpty())
            return Failure(QStringLiteral("彩票列表为空, 请先新增彩票。"));
        return rows->first();
    }
    const Result<std::optional<LotteryInfo>> found = data.store.lookupLottery(name);
    if (!found)
        return Failure(found.error());
    if (!found->has_value())
        return Failure(QStringLiteral("数据库中没有彩票 \"%1\"").arg(name));
    return **found;
}

} // namespace Cli
