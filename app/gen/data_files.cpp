#include "charts/missing_stats.h"
#include "charts/stat_items.h"
#include "common/ini_file.h"
#include "common/settings_keys.h"
#include "common/text_file.h"
#include "generator.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace Gen {

namespace {

// Numeric values sort by value ("-9" … "9", "0" … "27"), the rest by first
// appearance over 000 … 999, so each section reads naturally.
QStringList orderedKeys(const QStringList &firstSeen)
{
    // A single key that is not an integer leaves the whole section in first-seen order. By value
    // "9" comes before "10", which a text sort would reverse.
    bool allNumeric = true;
    for (const QString &k : firstSeen) {
        bool ok = false;
        k.toInt(&ok);
        allNumeric = allNumeric && ok;
    }
    QStringList keys = firstSeen;
    if (allNumeric)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return keys;
}

} // namespace

Status writeTheoreticalCounts(const QString &programDir)
{
    QStringList lines;
    lines << QStringLiteral("; 每个统计项目的每个取值在 000-999 全部 1000 注直选号码中出现的注数")
          << QStringLiteral("; (由 Numyra 构建时按号码属性逐一统计生成)");
    for (int type = 1; type <= 41; ++type) {
        if (type == 30)
            continue; // no value of its own
        QStringList firstSeen;
        QHash<QString, int> counts;
        for (int n = 0; n < 1000; ++n) {
            // The words a query matches: a number counts once for each value it has.
            for (const QString &w : MissingStats::itemWords(type, n)) {
                if (!counts.contains(w))
                    firstSeen.append(w);
                ++counts[w];
            }
        }
        lines << QString() << QLatin1Char('[') + StatItems::itemName(type) + QLatin1Char(']');
        for (const QString &k : orderedKeys(firstSeen))
            lines << k + QLatin1Char('=') + QString::number(counts.value(k));
    }
    return TextFile::writeLines(programDir + QStringLiteral("YiLouCanShu.ini"), lines);
}

Status writeHelp(const QString &programDir, const QString &dataDir)
{
    if (dataDir.isEmpty())
        return success();
    QFile source(dataDir + QStringLiteral("/help/Help.html"));
    if (!source.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("无法读取 %1").arg(source.fileName()));
    const QByteArray bytes = source.readAll();
    const QString target = programDir + QStringLiteral("Help.html");
    QFile old(target);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return success(); // unchanged: the file keeps its time
    return TextFile::writeBytes(target, bytes);
}

Status writeDefaultSettings(const QString &programDir)
{
    const QString path = programDir + kSettingsFileName;
    if (QFileInfo::exists(path))
        return success(); // the user's settings are never replaced
    const auto section = [](const QString &name) { return QStringLiteral("[%1]").arg(name); };
    const auto entry = [](const QString &key, const QString &value) {
        return QStringLiteral("%1=%2").arg(key, value);
    };
    const QStringList lines = {
        section(kLotterySection),
        entry(kLotteryKey, kDefaultLottery),
        QString(),
        section(kVersionSection),
        entry(kProductKey, kDefaultProduct),
        entry(kVersionKey, kDefaultVersion),
        entry(kUpdateListKey, kDefaultUpdateList),
        entry(kReleasePageKey, QString()),
        entry(kUpdatePublicKeyKey, kDefaultUpdatePublicKey),
    };
    return TextFile::writeLines(path, lines);
}

} // namespace Gen
