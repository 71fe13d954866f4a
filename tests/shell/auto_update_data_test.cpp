/*
 * Runs Auto_update_Data against a local HTTP server and a database in a temporary folder, then
 * checks what was stored and which signals came. A request names a lottery, its last known issue,
 * the database, a folder for the downloaded copy and the server. The work finishes on the event
 * loop, so each test calls waitFor before looking at outcomes. Lines up to the last known issue
 * are skipped, newer ones are added, and newDrawsStored follows only if something was added.
 */
#include "common/text_file.h"
#include "shell/auto_update_data.h"
#include "store/draw_management.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using TestSupport::HttpTestServer;

namespace {

const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};

class RefreshTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The database must exist before lotteries and draws go in. kPl3 starts with one draw and
        // kFc with none, which the expected lists count on.
        ASSERT_TRUE(DrawStore::createDatabase(dbPath()));
        ASSERT_TRUE(store.addLottery(kPl3));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("2024001"), QStringLiteral("123")));
        // These connections are made before waitFor adds its own. Qt runs slots in connection
        // order, so outcomes already holds the new entry when waitFor counts.
        QObject::connect(&refresher, &Auto_update_Data::finished,
                         [this](const RefreshOutcome &o) { outcomes.append(o); });
        QObject::connect(&refresher, &Auto_update_Data::newDrawsStored,
                         [this](const LotteryInfo &l) { reloaded.append(l.name); });
    }
    void TearDown() override { store.closeThreadConnection(); }
    QString dbPath() const { return dir.file(QStringLiteral("MDB.db")); }
    RefreshRequest request(const LotteryInfo &l, const QString &lastIssue, const QString &server) const
    {
        return {l, lastIssue, dbPath(), dir.path(), server};
    }
    // Waits (on the event loop, bounded) until n refreshes have finished.
    void waitFor(int n)
    {
        // n counts the refreshes since the fixture was set up, so a second wait passes 2. The loop
        // is the receiver of both connections, which end when it goes out of scope.
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&refresher, &Auto_update_Data::finished, &loop, [&] {
            if (outcomes.size() >= n)
                loop.quit();
        });
        guard.start(30000);
        // Without this check, a refresh that had already finished would leave the loop running
        // until the guard fires after 30 seconds.
        if (outcomes.size() < n)
            loop.exec();
        ASSERT_GE(outcomes.size(), n);
    }
    // A failed load reads as an empty list.
    QStringList stored(const LotteryInfo &l) { return store.loadDraws(l).valueOr({}); }

    TestSupport::TempFolder dir;
    // Built from dbPath, which uses dir, so dir has to be declared first.
    DrawStore store{dbPath()};
    HttpTestServer server;
    Auto_update_Data refresher;
    QList<RefreshOutcome> outcomes;
    QStringList reloaded;
};

} // namespace

TEST_F(RefreshTest, NewDrawIsStoredAndSignalled)
{
    // Windows line ends, a blank line and digits set apart by spaces must all be accepted; 4 5 6
    // is stored as 456.
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 4 5 6\r\n\r\n");
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    waitFor(1);
    EXPECT_EQ(outcomes[0].stored, 1);
    EXPECT_EQ(reloaded, QStringList{kPl3.name});
    EXPECT_EQ(stored(kPl3), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 456")}));
    // The name travels percent-encoded and arrives intact.
    EXPECT_EQ(server.targets(), QStringList{QStringLiteral("down/体彩排列3.txt")});
    EXPECT_EQ(drawListUrl(QStringLiteral("http://h/"), kPl3.name).toString(QUrl::FullyEncoded),
              QStringLiteral("http://h/down/%E4%BD%93%E5%BD%A9%E6%8E%92%E5%88%973.txt"));
    // The list is kept as the last download.
    EXPECT_FALSE(dir.read(QStringLiteral("~tmp_m.txt")).isEmpty());
}

TEST_F(RefreshTest, KnownDrawsOnlyStoreNothingAndSignalNothing)
{
    // 2024000 is not in the database either, but it is older than the last known issue and so is
    // not added.
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024000 999\n2024001 123\n");
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    waitFor(1);
    EXPECT_TRUE(outcomes[0].downloaded);
    EXPECT_EQ(outcomes[0].stored, 0);
    EXPECT_TRUE(reloaded.isEmpty());
    EXPECT_EQ(stored(kPl3).size(), 1);
}

// The network failing is silent; new draws the database refuses are not.
TEST_F(RefreshTest, DrawsTheDatabaseRefusesAreReported)
{
    store.closeThreadConnection();
    ASSERT_TRUE(TestSupport::refuseNewRows(dbPath()));
    QStringList reported;
    QObject::connect(
        &refresher, &Auto_update_Data::storeFailed,
        [&](const LotteryInfo &l, const QString &message) { reported.append(l.name + message); });
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\n2024002 456\n");
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    waitFor(1);
    EXPECT_EQ(outcomes[0].stored, 0);
    EXPECT_TRUE(reloaded.isEmpty());
    ASSERT_EQ(reported.size(), 1);
    // The message itself begins with the lottery's name and the slot above puts the name in front,
    // hence twice.
    EXPECT_TRUE(reported[0].startsWith(kPl3.name + kPl3.name +
                                       QStringLiteral(" 的新开奖数据已下载, 但无法存入数据库")))
        << reported[0].toStdString();
    EXPECT_TRUE(reported[0].contains(QStringLiteral("read-only"))) << reported[0].toStdString();
    EXPECT_EQ(stored(kPl3), QStringList{QStringLiteral("2024001 123")});
}

// The draws still go into the database; the lost copy is not kept quiet.
TEST_F(RefreshTest, ACopyOfTheListThatCannotBeWrittenIsReported)
{
    QStringList reported;
    QObject::connect(&refresher, &Auto_update_Data::storeFailed,
                     [&](const LotteryInfo &, const QString &message) { reported.append(message); });
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\n2024002 456\n");
    TextFile::failWritesForTests(dir.file(QStringLiteral("~tmp_m.txt")));
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    waitFor(1);
    // Reset before the checks, because the setting is not part of the fixture and an ASSERT that
    // returns early would leave it on for the next test.
    TextFile::failWritesForTests({});
    EXPECT_EQ(outcomes[0].stored, 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("无法保存下载的开奖数据副本")));
    EXPECT_TRUE(reported[0].contains(QStringLiteral("~tmp_m.txt: 磁盘空间不足")))
        << reported[0].toStdString();
}

TEST_F(RefreshTest, ABadLineIsNeverStored)
{
    // "3 8 1" is one number; a line with a wrong digit count stops there.
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024002 3 8 1\n2024003 12\n2024004 555\n");
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    waitFor(1);
    // 2024004 is well formed but stays out as well: reading ends at the first bad line, and what
    // came before it is kept.
    EXPECT_EQ(stored(kPl3), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 381")}));
    EXPECT_FALSE(outcomes[0].error.isEmpty());
    // A bad line counts as a problem of the list, not of the database.
    EXPECT_TRUE(outcomes[0].storeError.isEmpty());
}

TEST_F(RefreshTest, UnreachableServerIsTriedThreeTimesSilently)
{
    server.setStatus(QStringLiteral("down/体彩排列3.txt"), 404);
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    waitFor(1);
    EXPECT_EQ(outcomes[0].attempts, 3);
    EXPECT_FALSE(outcomes[0].downloaded);
    EXPECT_EQ(server.targets().size(), 3);
    EXPECT_TRUE(reloaded.isEmpty());
    EXPECT_EQ(stored(kPl3).size(), 1);

    // No server at all: the same, without hanging.
    QString closedPort;
    {
        // The server is destroyed at the end of the block, which leaves an address where nothing
        // listens.
        HttpTestServer gone;
        closedPort = gone.baseUrl();
    }
    refresher.start(request(kPl3, QStringLiteral("2024001"), closedPort));
    waitFor(2);
    EXPECT_EQ(outcomes[1].attempts, 3);
}

TEST_F(RefreshTest, RequestsRunOneAfterAnotherEachForItsLottery)
{
    server.setResponse(QStringLiteral("down/体彩排列3.txt"),
                       {200, "2024002 222\n", HttpTestServer::Mode::Normal, 300, -1});
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\n");
    refresher.start(request(kPl3, QStringLiteral("2024001"), server.baseUrl()));
    // An empty last issue means that no draw is known, so the first line of the list is new.
    refresher.start(request(kFc, QString(), server.baseUrl()));
    EXPECT_TRUE(refresher.isBusy());
    waitFor(2);
    EXPECT_EQ(outcomes[0].lottery.name, kPl3.name);
    EXPECT_EQ(outcomes[1].lottery.name, kFc.name);
    // The second download started only after the first had finished.
    EXPECT_EQ(server.targets(),
              (QStringList{QStringLiteral("down/体彩排列3.txt"), QStringLiteral("down/福彩3D.txt")}));
    // Both lotteries use issue 2024001, one with 123 and the other with 777, and each keeps its
    // own.
    EXPECT_EQ(stored(kFc), QStringList{QStringLiteral("2024001 777")});
    EXPECT_EQ(reloaded, (QStringList{kPl3.name, kFc.name}));
}
