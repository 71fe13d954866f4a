#include "common/text_file.h"
#include "shell/auto_update_data.h"
#include "shell/background_refresh.h"
#include "store/draw_management.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QTimeZone>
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
        ASSERT_TRUE(DrawStore::createDatabase(dbPath()));
        ASSERT_TRUE(store.addLottery(kPl3));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("2024001"), QStringLiteral("123")));
        QObject::connect(&refresher, &Auto_update_Data::finished,
                         [this](const RefreshOutcome &o) { outcomes.append(o); });
        QObject::connect(&refresher, &Auto_update_Data::newDrawsStored,
                         [this](const LotteryInfo &l) { reloaded.append(l.name); });
    }
    void TearDown() override { store.closeThreadConnection(); }
    QString dbPath() const { return dir.file(QStringLiteral("MDB.db")); }
    // The lottery's draw list on a data server (the 列表 format).
    RefreshRequest request(const LotteryInfo &l, const QString &dataServer) const
    {
        return {l,
                {{SourceFormat::List, drawListUrl(dataServer, l.name).toString(), {}, {}}},
                dbPath(),
                dir.path()};
    }
    // Waits (on the event loop, bounded) until n refreshes have finished.
    void waitFor(int n)
    {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&refresher, &Auto_update_Data::finished, &loop, [&] {
            if (outcomes.size() >= n)
                loop.quit();
        });
        guard.start(30000);
        if (outcomes.size() < n)
            loop.exec();
        ASSERT_GE(outcomes.size(), n);
    }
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
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 4 5 6\r\n\r\n");
    refresher.start(request(kPl3, server.baseUrl()));
    waitFor(1);
    EXPECT_EQ(outcomes[0].report.added.size(), 1);
    EXPECT_EQ(outcomes[0].report.statusText(), QStringLiteral("新增 1 期"));
    EXPECT_EQ(reloaded, QStringList{kPl3.name});
    EXPECT_EQ(stored(kPl3), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 456")}));
    // The name travels percent-encoded and arrives intact.
    EXPECT_EQ(server.targets(), QStringList{QStringLiteral("down/体彩排列3.txt")});
    EXPECT_EQ(drawListUrl(QStringLiteral("http://h/"), kPl3.name).toString(QUrl::FullyEncoded),
              QStringLiteral("http://h/down/%E4%BD%93%E5%BD%A9%E6%8E%92%E5%88%973.txt"));
    // The new draws are kept as the last download.
    EXPECT_EQ(dir.read(QStringLiteral("~tmp_m.txt")), QByteArray("2024002 456\r\n"));
}

TEST_F(RefreshTest, KnownDrawsOnlyStoreNothingAndSignalNothing)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024000 999\n2024001 123\n");
    refresher.start(request(kPl3, server.baseUrl()));
    waitFor(1);
    EXPECT_FALSE(outcomes[0].report.failed());
    EXPECT_TRUE(outcomes[0].report.added.isEmpty());
    EXPECT_EQ(outcomes[0].report.statusText(), QStringLiteral("已是最新 (2024001)"));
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
    refresher.start(request(kPl3, server.baseUrl()));
    waitFor(1);
    EXPECT_TRUE(outcomes[0].report.added.isEmpty());
    EXPECT_TRUE(reloaded.isEmpty());
    ASSERT_EQ(reported.size(), 1);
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
    TestSupport::failWrites(dir.file(QStringLiteral("~tmp_m.txt")));
    refresher.start(request(kPl3, server.baseUrl()));
    waitFor(1);
    TestSupport::failWrites({});
    EXPECT_EQ(outcomes[0].report.added.size(), 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("无法保存下载的开奖数据副本")));
    EXPECT_TRUE(reported[0].contains(QStringLiteral("~tmp_m.txt: 磁盘空间不足")))
        << reported[0].toStdString();
}

// A list with a line of the wrong digit count is refused whole: not even
// the good lines before it are stored, since the answer cannot be trusted.
TEST_F(RefreshTest, AnAnswerWithABadLineIsNeverStored)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024002 3 8 1\n2024003 12\n2024004 555\n");
    refresher.start(request(kPl3, server.baseUrl()));
    waitFor(1);
    EXPECT_EQ(stored(kPl3), QStringList{QStringLiteral("2024001 123")});
    EXPECT_TRUE(outcomes[0].report.failed());
    EXPECT_EQ(outcomes[0].report.sourceFailures.size(), 1);
    EXPECT_TRUE(outcomes[0].report.storeError.isEmpty());
}

// Each source is asked once; a refresh that fails says so in its outcome
// and nowhere else (the window puts it in the status bar).
TEST_F(RefreshTest, AnUnreachableServerFailsOnceAndSilently)
{
    QStringList reported;
    QObject::connect(&refresher, &Auto_update_Data::storeFailed,
                     [&](const LotteryInfo &, const QString &message) { reported.append(message); });
    server.setStatus(QStringLiteral("down/体彩排列3.txt"), 404);
    refresher.start(request(kPl3, server.baseUrl()));
    waitFor(1);
    EXPECT_TRUE(outcomes[0].report.failed());
    EXPECT_EQ(server.targets().size(), 1);
    EXPECT_TRUE(outcomes[0].report.statusText().startsWith(QStringLiteral("更新失败: ")))
        << outcomes[0].report.statusText().toStdString();
    EXPECT_TRUE(outcomes[0].report.statusText().endsWith(QStringLiteral("最新一期 2024001")));

    // No server at all: the same, without hanging.
    QString closedPort;
    {
        HttpTestServer gone;
        closedPort = gone.baseUrl();
    }
    refresher.start(request(kPl3, closedPort));
    waitFor(2);
    EXPECT_TRUE(outcomes[1].report.failed());
    EXPECT_TRUE(reloaded.isEmpty());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(stored(kPl3).size(), 1);
}

TEST_F(RefreshTest, RequestsRunOneAfterAnotherEachForItsLottery)
{
    server.setResponse(QStringLiteral("down/体彩排列3.txt"),
                       {200, "2024002 222\n", HttpTestServer::Mode::Normal, 300, -1});
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\n");
    refresher.start(request(kPl3, server.baseUrl()));
    refresher.start(request(kFc, server.baseUrl()));
    EXPECT_TRUE(refresher.isBusy());
    waitFor(2);
    EXPECT_EQ(outcomes[0].lottery().name, kPl3.name);
    EXPECT_EQ(outcomes[1].lottery().name, kFc.name);
    // The second download started only after the first had finished.
    EXPECT_EQ(server.targets(),
              (QStringList{QStringLiteral("down/体彩排列3.txt"), QStringLiteral("down/福彩3D.txt")}));
    EXPECT_EQ(stored(kFc), QStringList{QStringLiteral("2024001 777")});
    EXPECT_EQ(reloaded, (QStringList{kPl3.name, kFc.name}));
}

// What each refresh did reaches the status bar, and a failed one is tried
// again ten minutes later, by the clock of the refresh.
TEST_F(RefreshTest, TheBackgroundRefreshTellsAndRetriesAFailure)
{
    QDateTime now(QDate(2027, 1, 4), QTime(9, 0), QTimeZone(8 * 3600));
    QString source = QStringLiteral("down/体彩排列3.txt");
    BackgroundRefresh background(
        [&]() -> Result<std::optional<RefreshRequest>> {
            return std::optional<RefreshRequest>(request(kPl3, server.baseUrl()));
        },
        nullptr, [&] { return now; });
    QStringList told;
    QObject::connect(&background, &BackgroundRefresh::statusChanged,
                     [&](const QString &text, const QString &) { told.append(text); });
    const auto waitForTold = [&](int n) {
        QEventLoop loop;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&background, &BackgroundRefresh::statusChanged, &loop, [&] {
            if (told.size() >= n)
                loop.quit();
        });
        guard.start(30000);
        if (told.size() < n)
            loop.exec();
        ASSERT_GE(told.size(), n);
    };

    server.setStatus(source, 500);
    background.refreshNow();
    waitForTold(1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("更新失败: "))) << told[0].toStdString();
    EXPECT_EQ(background.nextDue(), now.addSecs(600));

    server.setBody(source, "2024001 123\n2024002 456\n");
    background.refreshNow();
    waitForTold(2);
    EXPECT_EQ(told[1], QStringLiteral("新增 1 期"));
    // 排列3 draws at 21:25: the evening's first look.
    EXPECT_EQ(background.nextDue(), QDateTime(QDate(2027, 1, 4), QTime(21, 30), QTimeZone(8 * 3600)));

    // Sources that cannot be read from the settings: said, and nothing asked.
    BackgroundRefresh unreadable(
        []() -> Result<std::optional<RefreshRequest>> { return Failure(QStringLiteral("坏的数据源")); });
    QStringList unreadableTold;
    QObject::connect(&unreadable, &BackgroundRefresh::statusChanged,
                     [&](const QString &text, const QString &) { unreadableTold.append(text); });
    unreadable.refreshNow();
    EXPECT_EQ(unreadableTold, QStringList{QStringLiteral("更新失败: 坏的数据源")});

    // An update that ran in 数据管理 is told as a refresh of its own and
    // plans the next one.
    DrawUpdateReport manual;
    manual.lottery = kFc;
    manual.answered = QStringList{QStringLiteral("文本 x")};
    manual.added = {{QStringLiteral("2027001"), QStringLiteral("123"), QStringLiteral("2027-01-01"), {}}};
    manual.newest = manual.added.last();
    background.noteUpdate(manual);
    EXPECT_EQ(told.last(), QStringLiteral("新增 1 期"));
    EXPECT_EQ(background.nextDue(), QDateTime(QDate(2027, 1, 4), QTime(21, 20), QTimeZone(8 * 3600)));
    // A stopped one says nothing.
    manual.stopped = true;
    const qsizetype toldBefore = told.size();
    background.noteUpdate(manual);
    EXPECT_EQ(told.size(), toldBefore);

    // Switched off: nothing asked at all, and it says so.
    const qsizetype asked = server.requests().size();
    BackgroundRefresh off([&]() -> Result<std::optional<RefreshRequest>> {
        return std::optional<RefreshRequest>(request(kPl3, server.baseUrl()));
    });
    off.setEnabledCheck([] { return false; });
    QStringList offTold;
    QObject::connect(&off, &BackgroundRefresh::statusChanged,
                     [&](const QString &text, const QString &) { offTold.append(text); });
    off.refreshNow();
    EXPECT_EQ(offTold, QStringList{QStringLiteral("自动更新开奖数据已关闭")});
    EXPECT_FALSE(off.nextDue().isValid());
    EXPECT_FALSE(off.refresher().isBusy());
    EXPECT_EQ(server.requests().size(), asked);

    // No lottery shown: nothing asked, nothing planned, and the status line
    // of an earlier lottery cleared.
    BackgroundRefresh none(
        []() -> Result<std::optional<RefreshRequest>> { return std::optional<RefreshRequest>(); });
    QStringList noneTold;
    QObject::connect(&none, &BackgroundRefresh::statusChanged,
                     [&](const QString &text, const QString &) { noneTold.append(text); });
    none.refreshNow();
    EXPECT_EQ(noneTold, QStringList{QString()});
    EXPECT_FALSE(none.refresher().isBusy());
    EXPECT_FALSE(none.nextDue().isValid());
}
