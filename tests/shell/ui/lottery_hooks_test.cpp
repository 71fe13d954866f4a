// The main window together with the lottery selection, the draw entry and
// the background refresh, as a user meets them.
#include "common/ini_file.h"
#include "common/ui/msg.h"
#include "shell/ui/lottery_hooks.h"
#include "shell/ui/main_window.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// qWaitFor returns as soon as its condition holds, so this limit costs time only when a wait
// fails.
constexpr int kWaitMs = 30000;
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 1, 3};
const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 2, 3};

// Call this before the step that opens a modal dialog. The zero-length timer stays queued while
// the caller runs on and fires inside the dialog's own event loop, where the dialog is the active
// modal widget. act must also bring the dialog to its end, or the call that opened it does not
// return.
void onNextModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

class LotteryHooksTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Tests close and destroy their windows in one process; without this Qt would try to quit
        // the application along with the last window.
        QApplication::setQuitOnLastWindowClosed(false);
        const QString built = TestSupport::builtProgramFolder();
        for (const QString &dir : {QStringLiteral("Qiu"), QStringLiteral("Image")})
            ASSERT_TRUE(QFile::link(built + dir, folder.file(dir)));
        QDir().mkpath(folder.file(QStringLiteral("Data")));
        QString error;
        ASSERT_TRUE(DrawStore::createDatabase(folder.file(QStringLiteral("Data/MDB.db")), &error));
        DrawStore store(folder.file(QStringLiteral("Data/MDB.db")));
        ASSERT_TRUE(store.addLottery(kPl3));
        ASSERT_TRUE(store.addLottery(kFc));
        // The last stored issue is 2024002, which makes 2024003 the next one in the tests below.
        ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2024001"), QStringLiteral("123")},
                                             {QStringLiteral("2024002"), QStringLiteral("456")}}));
        ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("2024001"), QStringLiteral("777")}}));
        ASSERT_TRUE(store.addSeed(QStringLiteral("00000")));
        // The window opens the same database file later, so the connection used for filling it is
        // closed first.
        store.closeThreadConnection();
        IniFile ini(folder.file(QStringLiteral("Sys_Set.ini")));
        ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), kPl3.name);
        ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("版本号"), QStringLiteral("1.0"));
        ini.writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"), server.baseUrl());
        // The answer equals the version written to the settings above, so a start without further
        // changes goes on to Running instead of handing over.
        server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "1.0");
    }

    TF_Main &start()
    {
        main = std::make_unique<TF_Main>(folder.path());
        // Plugged in before show(), so that the hooks are in place when the start gets to the
        // background refresh. Server files and settings have to be prepared before start() is
        // called.
        installLotteryWindows(*main);
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return main->startStage() == TF_Main::StartStage::Running; }, kWaitMs));
        return *main;
    }
    QWidget *notice() const { return main->findChild<QWidget *>(QStringLiteral("ShiShi_update_hint")); }

    // Members are destroyed in reverse order: the window goes first, while the recorder, the
    // server and the folder still exist.
    TestSupport::TempFolder folder;
    TestSupport::HttpTestServer server;
    Msg::Recorder messages;
    std::unique_ptr<TF_Main> main;
};

} // namespace

TEST_F(LotteryHooksTest, ANewDrawOnTheServerReachesTheGridWithoutUserAction)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 456\r\n2024003 789\r\n");
    TF_Main &w = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.history().draws.size() == 3; }, kWaitMs));
    EXPECT_EQ(w.history().draws.last(), QStringLiteral("2024003 789"));
    // Three rows stand above the draws and three below. Three draws make 9 rows with the draws in
    // rows 3 to 5, so the newest is in row 9 - 4 = 5.
    EXPECT_EQ(w.drawGrid().cell(w.drawGrid().rowCount() - 4, 0), QStringLiteral("2024003"));
    EXPECT_EQ(w.statusText(2), QStringLiteral("共: 3 期"));
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(LotteryHooksTest, NothingNewShowsNothing)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 456\r\n");
    TF_Main &w = start();
    // A refresh without new draws leaves nothing on screen to wait for, so the wait is for its
    // request to arrive at the server.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.targets().contains(QStringLiteral("down/体彩排列3.txt")); }, kWaitMs));
    QTest::qWait(200); // let a (wrong) reload show if it were coming
    EXPECT_EQ(w.history().draws.size(), 2);
    EXPECT_FALSE(notice()->isVisible());
}

TEST_F(LotteryHooksTest, ChoosingALotteryLoadsItAndRefreshesIt)
{
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\n2024002 888\n");
    TF_Main &w = start();
    onNextModal([](QWidget *d) {
        auto *select = qobject_cast<TF_SelectCP *>(d);
        ASSERT_NE(select, nullptr);
        select->lotteryList->setCurrentItem(select->lotteryList->topLevelItem(1));
        select->openSelectedLottery();
    });
    w.hooks().selectLottery();
    EXPECT_EQ(w.history().lottery.name, kFc.name);
    EXPECT_EQ(IniFile(folder.file(QStringLiteral("Sys_Set.ini")))
                  .readString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname")),
              kFc.name);
    // The database holds one draw of this lottery; the second comes from the refresh that follows
    // the choice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.history().draws.size() == 2; }, kWaitMs));
    EXPECT_EQ(w.history().draws.last(), QStringLiteral("2024002 888"));
}

TEST_F(LotteryHooksTest, NewDrawFromTheToolBarIsStoredAndShown)
{
    TF_Main &w = start();
    onNextModal([](QWidget *d) {
        auto *entry = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->issueEdit->text(), QStringLiteral("2024003"));
        entry->numberEdit->setText(QStringLiteral("321"));
        entry->storeDraw();
    });
    w.hooks().addDraw();
    EXPECT_EQ(w.history().draws.last(), QStringLiteral("2024003 321"));
    EXPECT_EQ(w.statusText(1), QStringLiteral("第2024003期 321"));
    QStringList stored;
    // Read back from the database, because the history checked above is the copy in memory.
    w.store().loadDraws(w.history().lottery, stored);
    EXPECT_EQ(stored.size(), 3);
}

TEST_F(LotteryHooksTest, ChangesInTheDrawManagementRebuildTheGrid)
{
    TF_Main &w = start();
    onNextModal([](QWidget *d) {
        auto *gl = qobject_cast<TF_DataGL *>(d);
        ASSERT_NE(gl, nullptr);
        gl->deleteSelectedDraw(); // the last draw is current
        gl->accept();
    });
    w.hooks().manageData();
    EXPECT_EQ(w.history().draws, QStringList{QStringLiteral("2024001 123")});
    EXPECT_EQ(w.statusText(2), QStringLiteral("共: 1 期"));
    EXPECT_EQ(w.drawGrid().rowCount(), 1 + 6);
}

TEST_F(LotteryHooksTest, AnUnfinishedUpdateSkipsOneHandOverThenRetries)
{
    IniFile ini(folder.file(QStringLiteral("Sys_Set.ini")));
    // The mark names the very version the server offers. The first start therefore skips the
    // hand-over and clears the mark; the second finds no mark and hands over.
    ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("未完成升级版本"), QStringLiteral("2.0"));
    server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "2.0\r\n");
    TF_Main &w = start();
    EXPECT_EQ(w.startStage(), TF_Main::StartStage::Running);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(ini.readString(QStringLiteral("软件版本号"), QStringLiteral("未完成升级版本")).isEmpty());
    w.close();

    // start() does not fit here, because it waits for Running and this window is expected to end
    // in HandedOver.
    main = std::make_unique<TF_Main>(folder.path());
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->startStage() == TF_Main::StartStage::HandedOver; }, kWaitMs));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("软件有新版本,准备为您更新!")});
}
