#pragma once

#include "backtest/backtest.h"
#include "common/grid_data.h"
#include "common/result.h"
#include "filter/filter_run.h"

#include <QList>
#include <QString>
#include <QStringList>

// 方案跟踪: the player's saved schemes (condition files) followed draw by
// draw. For each tracked scheme: how it did on the newest draw (made on
// that draw's eve, as the backtest makes it), its current run of kept or
// missed draws, its keep rate over the last 30 and the last 100 draws with
// the chance that random lists of the same sizes keep as many
// (Backtest::keepChance), its mean bets, and the bets it gives for the next
// draw (the filter run over the whole history, with the rows that follow
// the draws renewed from the newest ones, as the filter window renews
// them).
namespace Tracking {

// The list file in the data folder.
inline constexpr char16_t kListFileName[] = u"FangAnGenZong.txt";
// The draws the long figures cover, and the short ones (the newest of
// those, from the same run).
inline constexpr int kLongDraws = 100;
inline constexpr int kShortDraws = 30;

// One tracked scheme: a condition file, the name it is shown under and the
// 总容错 it is bet with (a condition file does not hold one).
struct TrackedScheme
{
    QString name;
    QString path; // absolute
    TotalTolerance total;

    bool operator==(const TrackedScheme &other) const
    {
        return name == other.name && path == other.path && total.enabled == other.total.enabled &&
               (!total.enabled || (total.beg == other.total.beg && total.end == other.total.end));
    }
};

// The list file: a caption line, then one line per scheme,
//   name TAB 总容错 ("不用" or "B-E") TAB path
// GBK with CR LF. Read whole or not at all: a missing file is an empty
// list; a file whose first line is not the caption, or with a line that is
// not three such fields, is refused with a message naming the line, so
// that nothing is ever written over a list the program cannot read.
Result<QList<TrackedScheme>> readTrackedList(const QString &path);
// Atomic (QSaveFile); refuses names and paths GBK cannot hold or that hold
// a TAB or a line break, before anything is written.
Status writeTrackedList(const QString &path, const QList<TrackedScheme> &schemes);
// The caption line, as the file starts.
QString trackedListCaption();

// The name a scheme is shown under when the player gives none: its file
// name without the extension.
QString schemeNameOf(const QString &path);

// What the tracking shows of one scheme.
struct SchemeFigures
{
    TrackedScheme scheme;
    // Empty when the figures are good; else why they could not be made
    // (the file could not be read, the backtest refused it), ready to show.
    QString error;

    Backtest::Report report;        // the run over the last kLongDraws draws
    Backtest::Summary shortSummary; // its newest kShortDraws draws
    // The current run: kept > 0 draws in a row up to the newest, or missed.
    int keptRun = 0;
    int missedRun = 0;
    int nextBets = 0; // the bets for the next draw

    bool ok() const { return error.isEmpty(); }
    // The newest tested draw; only when ok().
    const Backtest::DrawResult &lastDraw() const { return report.draws.last(); }
};

struct Options
{
    int longDraws = kLongDraws;
    int shortDraws = kShortDraws;
    // The lottery of the draw grid: the rows that follow its draws are
    // made again on every eve and renewed from the newest draws for the
    // next one (followsDrawsOf; empty: of any lottery); fixed
    // rows are tested and bet as written.
    QString lottery = {};
};

// The figures of one scheme over drawGrid, the main draw grid of the whole
// history (as buildDrawGrid builds it). Reads the scheme's file; never
// fails as a whole: a failure is the figures' error.
SchemeFigures figuresOf(const TrackedScheme &scheme, const GridData &drawGrid, const Options &options = {});
// The same for rows already read.
SchemeFigures figuresOfRows(const TrackedScheme &scheme, const ConditionList &rows, const GridData &drawGrid,
                            const Options &options = {});
QList<SchemeFigures> figuresOfAll(const QList<TrackedScheme> &schemes, const GridData &drawGrid,
                                  const Options &options = {});

// The table of the tracking window: captions, and one scheme's texts in
// their order. A scheme whose figures could not be made shows its name and
// the reason in the second column, the others empty.
enum Column {
    ColName,
    ColLastBets,
    ColLastResult,
    ColRun,
    ColShortRate,
    ColShortChance,
    ColLongRate,
    ColLongChance,
    ColMeanBets,
    ColNextBets,
    ColCount
};
QStringList tableCaptions(const Options &options = {});
QStringList tableFields(const SchemeFigures &figures);

// "中" or "未中"; "中（容错: 第2条）" for a draw kept only by 总容错.
QString resultText(const Backtest::DrawResult &draw);
// "连中 3 期", "连错 2 期".
QString runText(const SchemeFigures &figures);
// "25/30 83.3%".
QString rateText(const Backtest::Summary &summary);
// A chance of luck in a cell: "42.2%", and "3.0% 好于随机" at 5 % or below
// (Backtest::chanceReading's line); the window's tool tip reads it whole.
QString chanceCell(double chance);

// The newest draws of a scheme (at most kShortDraws, newest last), as the
// window's lower table shows them: issue, number, 中/未中, bets, reason.
QStringList recentCaptions();
QList<QStringList> recentRows(const SchemeFigures &figures, int count = kShortDraws);

// The status bar's note after new draws: "方案跟踪: 3/5 个方案保留了
// 2027003 期", counting the schemes whose figures were made on the newest
// draw; "，1 个方案无法计算" is added for those that could not be.
// Empty when no scheme is tracked.
QString noteText(const QList<SchemeFigures> &figures);

// The report of one scheme for the exports (Backtest::reportLines and
// writeBacktestWorkbook): its heading names the scheme and the lottery.
Backtest::Report exportReport(const SchemeFigures &figures, const QString &lottery);

} // namespace Tracking
