#include "cli/update_command.h"

#include "cli/output.h"
#include "cli/store_access.h"
#include "common/server_urls.h"
#include "store/draw_update.h"

#include <QEventLoop>

namespace Cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: numyra-cli update [--lottery NAME]\n"
                   "  fetches the lottery's draws newer than the newest stored one from its sources\n"
                   "  (Sys_Set.ini [数据源], else the built-in ones) into the database of the data folder\n"
                   "  --lottery  the lottery's name (default: the current one of the settings)\n"
                   "  prints each added draw on stdout (issue TAB date TAB number TAB test number) and\n"
                   "  on stderr what happened: the source, any gap, conflict or failed source\n");
const QString kUsageChinese =
    QStringLiteral("用法: numyra-cli update [--lottery 彩种]\n"
                   "  从彩种的数据源 (Sys_Set.ini 的 [数据源], 没有时用自带的数据源) 取得比已存的最新一期\n"
                   "  更新的开奖号码, 存入数据文件夹的数据库 (同 网上更新)\n"
                   "  --lottery  彩种名称 (默认: 设置中的当前彩种)\n"
                   "  每个新增的期写到标准输出 (期号 TAB 日期 TAB 号码 TAB 试机号), 经过 (数据源、\n"
                   "  缺期、不一致或失败的数据源) 写到标准错误输出\n");

} // namespace

const QString &updateUsage()
{
    return usageIn(kUsageChinese, kUsage);
}

int cmdUpdate(const Arguments &args)
{
    Result<DataStore> data = openDataStore();
    if (!data)
        return failure(data.error());
    const Result<LotteryInfo> lottery = chosenLottery(*data, args.value(QStringLiteral("lottery")));
    if (!lottery) {
        data->store.closeThreadConnection();
        return fail(updateUsage(), lottery.error());
    }
    const Result<QList<DrawSource>> sources =
        sourcesFor(data->settings, lottery->name, dataServerBaseUrl(data->settings));
    if (!sources) {
        data->store.closeThreadConnection();
        writeErr(QStringLiteral("numyra-cli: ") + sources.error() + u'\n');
        return 4;
    }

    DrawUpdate update;
    DrawUpdateReport report;
    QEventLoop loop;
    QObject::connect(&update, &DrawUpdate::progress, [](const QString &text) { writeErr(text + u'\n'); });
    QObject::connect(&update, &DrawUpdate::finished, &loop, [&](const DrawUpdateReport &r) {
        report = r;
        loop.quit();
    });
    update.start({*lottery, *sources, data->store.path(), true});
    loop.exec();
    data->store.closeThreadConnection();

    for (const DrawRecord &d : std::as_const(report.added)) {
        if (outputFailed())
            break;
        writeOut(QStringList{d.issue, d.date, d.number, d.testNumber}.join(u'\t') + u'\n');
    }
    // stdout holds only the draws, for scripts; the story is for the
    // person reading the terminal.
    writeErr(report.details() + u'\n');
    if (report.failed())
        return report.storeError.isEmpty() ? 4 : 1;
    return 0;
}

} // namespace Cli
