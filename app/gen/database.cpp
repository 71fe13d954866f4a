#include "attributes/vennor.h"
#include "common/settings_keys.h"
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

// Parses the whole file before building any entry, so one bad line rejects the history instead of
// shortening it. Parser errors get the file name in front, because the caller handles several
// files.
Result<QList<DrawEntry>> loadHistory(const QString &file, int digits)
{
    const Result<QStringList> lines = TextFile::readLines(file);
    if (!lines)
        return Failure(lines.error());
    const DrawText::ParseResult parsed = DrawText::parse(*lines, digits);
    if (!parsed.ok())
        return Failure(file + QStringLiteral(": ") + parsed.error);
    QList<DrawEntry> draws;
    for (const QString &line : parsed.lines) {
        const DrawText::DrawLine d = DrawText::splitLine(line);
        // The parsed number is dropped: this call only proves that the issue text is valid, and
        // the entry keeps the text itself.
        if (const Result<qint64> issue = DrawStore::parseIssue(d.issue); !issue)
            return Failure(issue.error());
        draws.append({d.issue, d.number});
    }
    return draws;
}

// The shipped catalogue with its draws, the seed numbers and the chart help.
Status fill(DrawStore &store, const QString &dataDir)
{
    const ShippedLottery lotteries[] = {
        {{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3}, "fc3d.txt"},
        {{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3}, "pl3.txt"},
        {{QStringLiteral("体彩排列5"), QStringLiteral("体彩"), 3, 5}, "pl5.txt"},
    };
    for (const ShippedLottery &l : lotteries) {
        if (Status added = store.addLottery(l.info); !added)
            return added;
        QList<DrawEntry> draws;
        const QString file = dataDir + QStringLiteral("/draws/") + QLatin1String(l.historyFile);
        // A missing history is allowed. The lottery is still added, with an empty list of draws,
        // whereas a file that exists but cannot be parsed stops the fill.
        if (QFileInfo::exists(file)) {
            Result<QList<DrawEntry>> history = loadHistory(file, l.info.digits);
            if (!history)
                return Failure(history.error());
            draws = std::move(*history);
        }
        if (Status stored = store.appendDraws(l.info, draws); !stored)
            return stored;
    }
    for (const QString &seed : Vennor::defaultSeeds()) {
        if (Status added = store.addSeed(seed); !added)
            return added;
    }

    // Unlike a draw history, the help file is required: failing to read it fails the whole
    // database.
    const Result<QStringList> help = TextFile::readLines(dataDir + QStringLiteral("/chart_help.tsv"));
    if (!help)
        return Failure(help.error());
    for (const QString &line : *help) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab (-1) and lines whose key before the tab is empty (0).
        if (tab <= 0)
            continue;
        QString text = line.mid(tab + 1);
        // A help text occupies one line of the file, so its line breaks are written there as a
        // backslash and an n, and become real CR LF pairs here.
        text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        if (Status added = store.setChartHelp(line.left(tab), text); !added)
            return added;
    }
    return success();
}

} // namespace

Status writeDatabase(const QString &programDir, const QString &dataDir)
{
    const QString path = programDir + kDatabaseFileName;
    if (QFileInfo::exists(path))
        return success(); // the user's draws are never replaced by a rebuild
    QDir().mkpath(programDir + QStringLiteral("Data"));
    // Build beside the final name and rename at the end, so an interrupted
    // build never leaves a half-filled database that would then be kept.
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    if (Status created = DrawStore::createDatabase(temp); !created)
        return created;
    Status filled;
    {
        DrawStore store(temp);
        filled = fill(store, dataDir);
        store.closeThreadConnection();
    }
    if (filled && QFile::rename(temp, path))
        return success();
    QFile::remove(temp);
    return filled ? Failure(QStringLiteral("无法写入 %1").arg(path)) : filled;
}

} // namespace Gen
