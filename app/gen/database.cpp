#include "attributes/vennor.h"
#include "common/text_file.h"
#include "generator.h"
#include "store/draw_store.h"
#include "store/draw_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Gen {

namespace {

struct ShippedLottery
{
    LotteryInfo info;
    const char *historyFile; // under DATA_DIR/draws/
};

bool loadHistory(const QString &file, int digits, QList<DrawEntry> &draws, QString *error)
{
    QStringList lines;
    if (!TextFile::readLines(file, lines, error))
        return false;
    const DrawText::ParseResult parsed = DrawText::parse(lines, digits);
    if (!parsed.ok()) {
        if (error)
            *error = file + QStringLiteral(": ") + parsed.error;
        return false;
    }
    for (const QString &line : parsed.lines) {
        const DrawText::DrawLine d = DrawText::splitLine(line);
        qint64 issue = 0;
        if (!DrawStore::parseIssue(d.issue, issue, error))
            return false;
        draws.append({d.issue, d.number});
    }
    return true;
}

} // namespace

bool writeDatabase(const QString &programDir, const QString &dataDir, QString *error)
{
    const QString path = programDir + QStringLiteral("Data/MDB.db");
    if (QFileInfo::exists(path))
        return true; // the user's draws are never replaced by a rebuild
    QDir().mkpath(programDir + QStringLiteral("Data"));
    // Build beside the final name and rename at the end, so an interrupted
    // build never leaves a half-filled database that would then be kept.
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    if (!DrawStore::createDatabase(temp, error))
        return false;
    bool ok = true;
    {
        DrawStore store(temp);
        const ShippedLottery lotteries[] = {
            {{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3}, "fc3d.txt"},
            {{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3}, "pl3.txt"},
            {{QStringLiteral("体彩排列5"), QStringLiteral("体彩"), 3, 5}, "pl5.txt"},
        };
        for (const ShippedLottery &l : lotteries) {
            QList<DrawEntry> draws;
            const QString file = dataDir + QStringLiteral("/draws/") + QLatin1String(l.historyFile);
            ok = store.addLottery(l.info)
                 && (!QFileInfo::exists(file) || loadHistory(file, l.info.digits, draws, error))
                 && store.appendDraws(l.info, draws);
            if (!ok)
                break;
        }
        for (const QString &seed : Vennor::defaultSeeds())
            ok = ok && store.addSeed(seed);

        QStringList help;
        if (ok && TextFile::readLines(dataDir + QStringLiteral("/chart_help.tsv"), help, error)) {
            for (const QString &line : std::as_const(help)) {
                if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
                    continue;
                const qsizetype tab = line.indexOf(QLatin1Char('\t'));
                if (tab <= 0)
                    continue;
                QString text = line.mid(tab + 1);
                text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
                ok = ok && store.setChartHelp(line.left(tab), text);
            }
        } else {
            ok = false;
        }
        if (!ok && error && error->isEmpty())
            *error = store.lastError();
        store.closeThreadConnection();
    }
    if (!ok || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (error && error->isEmpty())
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace Gen
