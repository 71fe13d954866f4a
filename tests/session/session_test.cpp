#include "session/session.h"

#include "session/draw_grid.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts a signal's emissions.
template <typename Signal> std::shared_ptr<int> countOf(Session &session, Signal signal)
{
    // The counter is shared because the connected lambda outlives this call; caller and connection
    // each hold a reference. Only emissions after the call count, so the place of the call decides
    // whether the first rebuild is included.
    auto count = std::make_shared<int>(0);
    QObject::connect(&session, signal, [count] { ++*count; });
    return count;
}

// Line i holds issue first + i and (i * 37) % 1000 padded to three digits, so the second line is
// "2024002 037".
QStringList draws(int count, int first = 2024001)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(first + i) + u' ' +
                     u"%1"_s.arg((i * 37) % 1000, 3, 10, QLatin1Char('0')));
    return lines;
}

LotteryInfo lottery(const QString &name, int digits = 3)
{
    LotteryInfo info;
    info.name = name;
    info.digits = digits;
    return info;
}

class SessionTest : public ::testing::Test
{
  protected:
    // Declared before session, which is built from its path; destruction runs in reverse, so the
    // folder outlasts the session.
    TestSupport::TempFolder folder;
    Session session{folder.path()};
};

TEST_F(SessionTest, ShowingAHistoryRebuildsTheGridAndSaysSo)
{
    QStringList order;
    QObject::connect(&session, &Session::lotteryChanged, [&](const LotteryInfo &l) { order.append(l.name); });
    QObject::connect(&session, &Session::drawsChanged, [&] { order.append(u"draws"_s); });

    // Before anything is shown the grid holds its captions.
    EXPECT_EQ(DrawGrid::drawCount(session.drawGrid()), 0);

    session.showHistory({lottery(u"福彩3D"_s), draws(5)});
    EXPECT_EQ(order, (QStringList{u"福彩3D"_s, u"draws"_s}));
    const GridData &grid = session.drawGrid();
    EXPECT_EQ(DrawGrid::drawCount(grid), 5);
    EXPECT_EQ(grid.cell(DrawGrid::newestDrawRow(grid), 0), u"2024005"_s);
    EXPECT_EQ(session.vennor().drawCount, 5);

    order.clear();
    session.showDraws(draws(7));
    EXPECT_EQ(order, QStringList{u"draws"_s}) << "the lottery stays";
    EXPECT_EQ(session.history().lottery.name, u"福彩3D"_s);
    EXPECT_EQ(DrawGrid::drawCount(session.drawGrid()), 7);
}

// Until a worker's grid is shown, or a long time has passed.
bool rebuilt(const Session &session)
{
    QDeadlineTimer deadline(30000);
    while (session.isRebuilding() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !session.isRebuilding();
}

// Whether grid shows what the history's grid made at once shows, cell by
// cell.
bool showsAsMadeAtOnce(const GridData &grid, const QStringList &lines, const QStringList &seeds)
{
    GridData expected;
    VennorResult vennor;
    buildDrawGrid(expected, lines, 3, seeds, vennor);
    if (grid.rowCount() != expected.rowCount() || grid.colCount() != expected.colCount())
        return false;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            if (grid.cell(r, c) != expected.cell(r, c))
                return false;
    return true;
}

// A long history is rebuilt on a worker: the call returns at once with the
// previous grid still shown, and the new one comes whole, with one
// drawsChanged(), as if it had been made at once.
TEST_F(SessionTest, ALongHistoryIsRebuiltOffTheCallersThread)
{
    session.showHistory({lottery(u"福彩3D"_s), draws(5)});
    session.setWorkerRebuildDraws(1000);
    const auto changed = countOf(session, &Session::drawsChanged);
    QList<int> progress;
    QObject::connect(&session, &Session::rebuildProgress, [&](int percent) { progress.append(percent); });

    session.showDraws(draws(2000));
    EXPECT_TRUE(session.isRebuilding());
    EXPECT_EQ(DrawGrid::drawCount(session.drawGrid()), 5);
    EXPECT_EQ(session.history().draws.size(), 2000);
    EXPECT_EQ(*changed, 0);

    ASSERT_TRUE(rebuilt(session));
    EXPECT_EQ(*changed, 1);
    EXPECT_EQ(session.vennor().drawCount, 2000);
    EXPECT_TRUE(showsAsMadeAtOnce(session.drawGrid(), draws(2000), session.seeds()));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
}

// A change arriving during a worker's rebuild supersedes it: the older
// grid is never shown, only the newest history's, whether that one is
// long (another worker) or short (made at once).
TEST_F(SessionTest, AChangeDuringARebuildSupersedesIt)
{
    session.setWorkerRebuildDraws(1000);
    const auto changed = countOf(session, &Session::drawsChanged);
    QStringList shown;
    QObject::connect(&session, &Session::drawsChanged, [&] {
        shown.append(session.drawGrid().cell(DrawGrid::newestDrawRow(session.drawGrid()), 0));
    });

    // Long, then long.
    session.showHistory({lottery(u"体彩排列3"_s), draws(2000)});
    session.showDraws(draws(1500, 2025001));
    ASSERT_TRUE(rebuilt(session));
    EXPECT_EQ(shown, QStringList{u"2026500"_s});
    EXPECT_TRUE(showsAsMadeAtOnce(session.drawGrid(), draws(1500, 2025001), session.seeds()));

    // Long, then short: the short one shows at once; the long one's worker
    // ends unseen before the next long history's grid comes.
    session.showDraws(draws(2000));
    session.showDraws(draws(3, 2025001));
    EXPECT_FALSE(session.isRebuilding());
    EXPECT_EQ(DrawGrid::drawCount(session.drawGrid()), 3);
    EXPECT_EQ(session.vennor().drawCount, 3);
    session.showDraws(draws(1200, 2027001));
    ASSERT_TRUE(rebuilt(session));
    EXPECT_EQ(shown, (QStringList{u"2026500"_s, u"2025003"_s, u"2028200"_s}));
    EXPECT_EQ(*changed, 3);
    EXPECT_TRUE(showsAsMadeAtOnce(session.drawGrid(), draws(1200, 2027001), session.seeds()));
}

// A session that ends during a worker's rebuild waits for the worker and
// hears nothing more from it.
TEST_F(SessionTest, ASessionEndingDuringARebuildWaitsForItsWorker)
{
    auto ending = std::make_unique<Session>(folder.path());
    ending->setWorkerRebuildDraws(1000);
    const auto changed = countOf(*ending, &Session::drawsChanged);
    ending->showHistory({lottery(u"体彩排列3"_s), draws(3000)});
    ending->release();
    ending.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(*changed, 0);
}

TEST_F(SessionTest, ForecastPicksChangeTheSharedGrid)
{
    session.showHistory({lottery(u"福彩3D"_s), draws(20)});
    const auto changed = countOf(session, &Session::forecastChanged);
    // Group 2 begins at column 1 + 2 * 5 = 11, and with 20 draws the forecast is on row 23.
    const int col = Group_First_Col(2); // Vennor2, hundreds
    const int row = DrawGrid::forecastRow(session.drawGrid());

    ASSERT_TRUE(session.pickForecast(col, 7));
    EXPECT_EQ(session.drawGrid().cell(row, col), u"7"_s);
    // The pick also fills the winning-number group at the same position.
    EXPECT_FALSE(session.drawGrid().cell(row, Group_First_Col(0)).isEmpty());
    ASSERT_TRUE(session.clearForecastPick(col));
    EXPECT_TRUE(session.drawGrid().cell(row, col).isEmpty());
    EXPECT_EQ(*changed, 2);

    // Not a pickable column: nothing changes, nothing is said.
    EXPECT_FALSE(session.pickForecast(0, 7));
    EXPECT_EQ(*changed, 2);
}

TEST_F(SessionTest, AFailedLoadChangesNothing)
{
    session.showHistory({lottery(u"福彩3D"_s), draws(4)});
    // Connected after the first rebuild, so the count stays 0 unless the failed load causes
    // another.
    const auto rebuilt = countOf(session, &Session::drawsChanged);

    // No database in the folder.
    const Status opened = session.openDatabase();
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().contains(u"MDB.db"_s)) << opened.error().toStdString();
    const Status loaded = session.Load_Lottery(lottery(u"体彩排列3"_s));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.error().isEmpty());
    EXPECT_EQ(session.history().lottery.name, u"福彩3D"_s);
    EXPECT_EQ(session.history().draws.size(), 4);
    EXPECT_EQ(*rebuilt, 0);
}

// A database whose seed table cannot be read still opens its draws, but
// says so: the Vennor columns are then computed without seeds.
TEST_F(SessionTest, UnreadableSeedsAreReportedAndTheDrawsStillOpen)
{
    QDir().mkpath(folder.file(u"Data"_s));
    const QString path = folder.file(u"Data/MDB.db"_s);
    {
        DrawStore store(path);
        ASSERT_TRUE(DrawStore::createDatabase(path));
        ASSERT_TRUE(store.addLottery(lottery(u"福彩3D"_s)));
        ASSERT_TRUE(store.addSeed(u"12345"_s));
        // The store's connection is closed before a second one changes the tables. The end of the
        // block then destroys db before removeDatabase runs, which warns that the connection is
        // still in use while a QSqlDatabase copy exists.
        store.closeThreadConnection();
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"drop"_s);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(u"DROP TABLE Delault_Table"_s));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"drop"_s);

    const Status opened = session.openDatabase();
    // A failed Status here does not mean a closed database: the store is open and a lottery still
    // loads.
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().startsWith(u"无法读取 Vennor 的种子号码"_s)) << opened.error().toStdString();
    EXPECT_TRUE(session.isStoreOpen());
    EXPECT_TRUE(session.seeds().isEmpty());
    EXPECT_TRUE(session.Load_Lottery(lottery(u"福彩3D"_s)));
}

TEST_F(SessionTest, ReleaseLeavesEmptyButReadableState)
{
    session.showHistory({lottery(u"福彩3D"_s), draws(4)});
    session.release();
    EXPECT_TRUE(session.history().draws.isEmpty());
    EXPECT_TRUE(session.seeds().isEmpty());
    // The grid stays readable for a window that closes late.
    EXPECT_GE(session.drawGrid().rowCount(), DrawGrid::rowCountFor(0));
}

} // namespace
