// The windows as the program makes and connects them: the creation order,
// the lottery selection, the draw entry and the background refresh as a
// user meets them, printing, and the shutdown.
#include "root/ui/composition_root.h"

#include "backtest/ui/backtest_window.h"
#include "builders/builder_choices.h"
#include "builders/ui/builder_window.h"
#include "builders/ui/common_builder.h"
#include "builders/ui/value_chooser_window.h"
#include "charts/ui/chart_window.h"
#include "charts/ui/quick_locate.h"
#include "charts/ui/statistics_page.h"
#include "common/ui/string_grid.h"

#include "common/ini_file.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/shell_open.h"
#include "filter/condition_file.h"
#include "filter/ui/bet_list_panel.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/set_dialogs.h"
#include "print/ui/print_window.h"
#include "session/draw_grid.h"
#include "session/session.h"
#include "shell/background_refresh.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "store/draw_sources.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"
#include "support/builder_controls.h"
#include "support/controls.h"
#include "support/http_test_server.h"
#include "support/modal.h"
#include "support/test_support.h"
#include "tools/ui/set_statistics_window.h"
#include "tools/ui/stake_plan_window.h"
#include "tracking/scheme_tracker.h"
#include "tracking/tracking.h"
#include "tracking/ui/scheme_tracking_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so the long limit
// costs time just in a failing run.
constexpr int kWaitMs = 30000;
// This lottery is stored first and named in Sys_Set.ini, so it is the one loaded at the start. kFc
// is the second entry in the selection list.
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 1, 3};
const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 2, 3};

using TestSupport::control;
using TestSupport::onNextModal;

class CompositionRootTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(folder.copyBuilt({QStringLiteral("0.bmp"), QStringLiteral("1.bmp")}));
        const QString built = TestSupport::builtProgramFolder();
        for (const QString &dir : {QStringLiteral("Qiu"), QStringLiteral("Image")})
            ASSERT_TRUE(QFile::link(built + dir, folder.file(dir)));
        QDir().mkpath(folder.file(QStringLiteral("Data")));
        ASSERT_TRUE(DrawStore::createDatabase(folder.file(QStringLiteral("Data/MDB.db"))));
        DrawStore store(folder.file(QStringLiteral("Data/MDB.db")));
        ASSERT_TRUE(store.addLottery(kPl3));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2024001"), QStringLiteral("123")},
                                             {QStringLiteral("2024002"), QStringLiteral("456")}}));
        ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("2024001"), QStringLiteral("777")}}));
        ASSERT_TRUE(store.addSeed(QStringLiteral("00000")));
        store.closeThreadConnection();
        IniFile ini(folder.file(QStringLiteral("Sys_Set.ini")));
        ASSERT_TRUE(ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), kPl3.name).ok());
        ASSERT_TRUE(
            ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("版本号"), QStringLiteral("1.0"))
                .ok());
        ASSERT_TRUE(
            ini.writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"), server.baseUrl()).ok());
        // The draws come from the test's server, as the data server's lists.
        for (const LotteryInfo &l : {kPl3, kFc})
            ASSERT_TRUE(ini.writeString(kSourcesSection, l.name,
                                        sourceListText({dataServerSource(l.name, server.baseUrl())})));
        server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "1.0");
    }

    // The windows made and connected, not shown.
    CompositionRoot &make()
    {
        // The old root goes first because it was built on the old session. Replacing the session
        // while the root still lived would leave it with a dangling reference.
        root.reset();
        session = std::make_unique<Session>(folder.path());
        root = std::make_unique<CompositionRoot>(*session);
        return *root;
    }

    TF_Main &start()
    {
        TF_Main &main = make().mainWindow();
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return main.startStage() == TF_Main::StartStage::Running; }, kWaitMs));
        return main;
    }
    QWidget *notice() const
    {
        return root->mainWindow().findChild<QWidget *>(QStringLiteral("ShiShi_update_hint"));
    }
    // The action of the main window's 工具 menu with this text.
    void trigger(const QString &item) const
    {
        for (QAction *menu : root->mainWindow().menuBar()->actions())
            if (menu->menu())
                for (QAction *a : menu->menu()->actions())
                    if (a->text() == item) {
                        a->trigger();
                        return;
                    }
        FAIL() << "no menu item " << item.toStdString();
    }
    // 选择彩票, and in its list the second lottery (福彩3D).
    void chooseSecondLottery() const
    {
        onNextModal([](QWidget *d) {
            auto *select = qobject_cast<TF_SelectCP *>(d);
            ASSERT_NE(select, nullptr);
            control<QTreeWidget>(*select, "ListView_Tj")
                ->setCurrentItem(control<QTreeWidget>(*select, "ListView_Tj")->topLevelItem(1));
            select->openSelectedLottery();
        });
        click("Select_Btn");
    }
    void click(const char *button) const
    {
        auto *b = root->mainWindow().findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    TestSupport::TempFolder folder;
    TestSupport::HttpTestServer server;
    Msg::Recorder messages;
    // Members are destroyed in reverse order, so the root goes before the session it uses, and
    // both go before the message recorder, the server and the folder.
    std::unique_ptr<Session> session;
    std::unique_ptr<CompositionRoot> root;
};

} // namespace

TEST_F(CompositionRootTest, ANewDrawOnTheServerReachesTheGridWithoutUserAction)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 456\r\n2024003 789\r\n");
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->history().draws.size() == 3; }, kWaitMs));
    EXPECT_EQ(session->history().draws.last(), QStringLiteral("2024003 789"));
    EXPECT_EQ(session->drawGrid().cell(DrawGrid::newestDrawRow(session->drawGrid()), 0),
              QStringLiteral("2024003"));
    EXPECT_EQ(root->mainWindow().statusText(2), QStringLiteral("共: 3 期"));
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
    // The status bar says what the refresh did.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->mainWindow().refreshStatus().isEmpty(); }, kWaitMs));
    EXPECT_EQ(root->mainWindow().refreshStatus(), QStringLiteral("新增 1 期"));
}

// A database that refuses the downloaded draws is told once per run, not
// at every refresh.
TEST_F(CompositionRootTest, DrawsThatCannotBeStoredAreToldOnce)
{
    // The tables stay readable but new rows are refused, so the download succeeds and the storing
    // fails.
    ASSERT_TRUE(TestSupport::refuseNewRows(folder.file(QStringLiteral("Data/MDB.db"))));
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 456\r\n2024003 789\r\n");
    // The second lottery gets a new draw too, so that its refresh meets the same refusal and has
    // reason for a second message.
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\r\n2024002 888\r\n");
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(
        messages.shown[0].text.startsWith(QStringLiteral("体彩排列3 的新开奖数据已下载, 但无法存入数据库")))
        << messages.shown[0].text.toStdString();

    chooseSecondLottery();
    // The request proves that the second refresh has begun. Without it, a single message could
    // just mean that nothing had happened yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.targets().contains(QStringLiteral("down/福彩3D.txt")); },
                                kWaitMs));
    QTest::qWait(300); // a second message would show meanwhile
    EXPECT_EQ(messages.shown.size(), 1);
    // The second lottery still has its one stored draw: data that could not be stored is not shown
    // either.
    EXPECT_EQ(session->history().draws.size(), 1);
}

TEST_F(CompositionRootTest, NothingNewShowsNothing)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 456\r\n");
    start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.targets().contains(QStringLiteral("down/体彩排列3.txt")); }, kWaitMs));
    QTest::qWait(200); // let a (wrong) reload show if it were coming
    EXPECT_EQ(session->history().draws.size(), 2);
    EXPECT_EQ(notice(), nullptr); // made only to be shown
    EXPECT_EQ(root->mainWindow().refreshStatus(), QStringLiteral("已是最新 (2024002)"));
}

// A refresh that fails shows no box; the status bar says why, and how far
// the draws go.
TEST_F(CompositionRootTest, AFailedRefreshIsToldInTheStatusBarOnly)
{
    server.setStatus(QStringLiteral("down/体彩排列3.txt"), 403);
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->mainWindow().refreshStatus().isEmpty(); }, kWaitMs));
    const QString told = root->mainWindow().refreshStatus();
    EXPECT_TRUE(told.startsWith(QStringLiteral("更新失败: 列表 "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("403"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral(" — 最新一期 2024002"))) << told.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
    // Tried again no sooner than ten minutes later.
    const QDateTime due = root->backgroundRefresh().nextDue();
    EXPECT_GE(QDateTime::currentDateTimeUtc().secsTo(due), 9 * 60);
}

// A start that loads no lottery (an empty catalogue, a database that does
// not open) says why in a box that is not hidden under the splash, which
// stays on top of every window: the splash is gone when the box shows. It
// refreshes nothing: no list is asked for a lottery without a name,
// nothing is stored, and the status bar says nothing of a refresh.
class NoLotteryTest : public CompositionRootTest
{
  protected:
    // Records, with each box, whether the splash was still on screen.
    struct SplashWatch : Msg::Recorder
    {
        bool show(QWidget *parent, Msg::Icon icon, const QString &caption, const QString &text,
                  Msg::Buttons buttons) override
        {
            splashShown.append(splash && splash->isVisible());
            return Recorder::show(parent, icon, caption, text, buttons);
        }
        QPointer<QWidget> splash;
        QList<bool> splashShown;
    };

    void expectNoRefresh()
    {
        server.setBody(QStringLiteral("down/.txt"), "2024001 123\r\n2024002 456\r\n");
        TF_Main &main = make().mainWindow();
        SplashWatch watch;
        watch.splash = new TF_LoginPic(folder.path());
        watch.splash->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(watch.splash));
        main.setSplash(watch.splash);
        main.show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return main.startStage() == TF_Main::StartStage::Running; }, kWaitMs));
        ASSERT_FALSE(watch.shown.isEmpty()); // the start said why no lottery is shown
        EXPECT_EQ(watch.splashShown, QList<bool>(watch.shown.size(), false));
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.splash.isNull(); }, kWaitMs));
        messages.shown = watch.shown;

        EXPECT_TRUE(session->history().lottery.name.isEmpty());
        // The start's refresh was asked for and refused at once.
        EXPECT_FALSE(root->refresher().isBusy());
        EXPECT_FALSE(root->backgroundRefresh().nextDue().isValid());
        EXPECT_TRUE(main.refreshStatus().isEmpty()) << main.refreshStatus().toStdString();
        for (const QString &target : server.targets())
            EXPECT_FALSE(target.startsWith(QStringLiteral("down/"))) << target.toStdString();
    }
    QString database() const { return folder.file(QStringLiteral("Data/MDB.db")); }
};

TEST_F(NoLotteryTest, AnEmptyCatalogue)
{
    {
        DrawStore store(database());
        ASSERT_TRUE(store.deleteLottery(kPl3));
        ASSERT_TRUE(store.deleteLottery(kFc));
        store.closeThreadConnection();
    }
    expectNoRefresh();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("彩票列表为空, 请先新增彩票。")});
    DrawStore store(database());
    EXPECT_TRUE(store.loadDraws(LotteryInfo{}).valueOr({QStringLiteral("?")}).isEmpty());
    store.closeThreadConnection();
}

TEST_F(NoLotteryTest, ADatabaseThatDoesNotOpen)
{
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_TRUE(folder.write(QStringLiteral("Data/MDB.db"), QByteArray(4096, 'x')));
    expectNoRefresh();
}

TEST_F(CompositionRootTest, ChoosingALotteryLoadsItAndRefreshesIt)
{
    // Bare line feeds here, where other tests send carriage returns too: the download must be
    // understood in both forms.
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\n2024002 888\n");
    start();
    chooseSecondLottery();
    // Name and settings are checked without waiting, so the choice has to take effect before the
    // dialog call returns. The new draw comes later through the refresh.
    EXPECT_EQ(session->history().lottery.name, kFc.name);
    EXPECT_EQ(IniFile(folder.file(QStringLiteral("Sys_Set.ini")))
                  .readString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname")),
              kFc.name);
    // One draw is in the database. The second can only come from the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->history().draws.size() == 2; }, kWaitMs));
    EXPECT_EQ(session->history().draws.last(), QStringLiteral("2024002 888"));
}

// With every history rebuilt on the session's worker, each way new draws
// come (the start, 新增奖号, a lottery switch and the refresh that follows
// it) reaches the main window's grid through the session alone, once the
// worker is done.
TEST_F(CompositionRootTest, NewDrawsReachTheMainWindowThroughTheSessionsWorker)
{
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\n2024002 888\n");
    make();
    session->setWorkerRebuildDraws(1);
    TF_Main &main = start();
    const GridData &shown = main.drawGridWidget()->data();
    const auto newest = [&] {
        const int row = DrawGrid::newestDrawRow(shown);
        QString line = shown.cell(row, 0);
        line.append(u' ');
        for (int c = 1; c <= 3; ++c)
            line.append(shown.cell(row, c));
        return line;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isRebuilding(); }, kWaitMs));
    EXPECT_EQ(DrawGrid::drawCount(shown), 2);
    EXPECT_EQ(newest(), QStringLiteral("2024002 456"));

    const QString offered = QString::number(QDate::currentDate().year()) + QStringLiteral("001");
    onNextModal([&](QWidget *d) {
        auto *entry = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(entry, nullptr);
        control<QLineEdit>(*entry, "K_Haom")->setText(QStringLiteral("321"));
        entry->storeDraw();
    });
    click("Add_Btn");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isRebuilding(); }, kWaitMs));
    EXPECT_EQ(newest(), offered + QStringLiteral(" 321"));

    chooseSecondLottery();
    ASSERT_TRUE(QTest::qWaitFor([&] { return newest() == QStringLiteral("2024002 888"); }, kWaitMs));
    EXPECT_EQ(DrawGrid::drawCount(shown), 2);
    EXPECT_EQ(session->history().lottery.name, kFc.name);
    EXPECT_EQ(main.statusText(2), QStringLiteral("共: 2 期"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(CompositionRootTest, NewDrawFromTheToolBarIsStoredAndShown)
{
    start();
    // The last draw, 2024002, is of an earlier year: the offer is the first
    // issue of this year.
    const QString offered = QString::number(QDate::currentDate().year()) + QStringLiteral("001");
    onNextModal([&](QWidget *d) {
        auto *entry = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(control<QLineEdit>(*entry, "Qhao")->text(), offered);
        control<QLineEdit>(*entry, "K_Haom")->setText(QStringLiteral("321"));
        entry->storeDraw();
    });
    click("Add_Btn");
    EXPECT_EQ(session->history().draws.last(), offered + QStringLiteral(" 321"));
    EXPECT_EQ(root->mainWindow().statusText(1), QStringLiteral("第") + offered + QStringLiteral("期 321"));
    EXPECT_EQ(session->store().loadDraws(session->history().lottery).valueOr({}).size(), 3);
}

// The dates and test numbers go through the draw management and back: the
// status bar shows those of the draw that is the newest afterwards.
TEST_F(CompositionRootTest, ChangesInTheDrawManagementRebuildTheGrid)
{
    {
        DrawStore store(folder.file(QStringLiteral("Data/MDB.db")));
        ASSERT_TRUE(store.clearLottery(kPl3));
        ASSERT_TRUE(store.appendDrawRecords(kPl3, {{QStringLiteral("2024001"), QStringLiteral("123"),
                                                    QStringLiteral("2024-01-01"), QStringLiteral("012")},
                                                   {QStringLiteral("2024002"), QStringLiteral("456"),
                                                    QStringLiteral("2024-01-02"), QString()}}));
        store.closeThreadConnection();
    }
    start();
    EXPECT_EQ(root->mainWindow().statusText(1), QStringLiteral("第2024002期 456  2024-01-02"));
    onNextModal([](QWidget *d) {
        auto *gl = qobject_cast<TF_DataGL *>(d);
        ASSERT_NE(gl, nullptr);
        EXPECT_EQ(control<StringGrid>(*gl, "View_SG")->cell(1, TF_DataGL::DateCol),
                  QStringLiteral("2024-01-01"));
        gl->deleteSelectedDraw(); // the last draw is current
        gl->accept();
    });
    click("Data_Btn");
    EXPECT_EQ(session->history().draws, QStringList{QStringLiteral("2024001 123")});
    EXPECT_EQ(root->mainWindow().statusText(1), QStringLiteral("第2024001期 123  2024-01-01  试机号 012"));
    EXPECT_EQ(root->mainWindow().statusText(2), QStringLiteral("共: 1 期"));
    EXPECT_EQ(session->drawGrid().rowCount(), 1 + 6);
}

TEST_F(CompositionRootTest, AnUnfinishedUpdateSkipsOneHandOverThenRetries)
{
    IniFile ini(folder.file(QStringLiteral("Sys_Set.ini")));
    // Records that an update to 2.0 was begun and not finished, the same version the server offers
    // below.
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("未完成升级版本"), QStringLiteral("2.0"))
            .ok());
    server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "2.0\r\n");
    TF_Main &w = start();
    EXPECT_EQ(w.startStage(), TF_Main::StartStage::Running);
    // The offered version equals the unfinished one, so this start neither announces the update
    // nor hands over, and it clears the record. With the record gone, the next start offers it
    // again.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(ini.readString(QStringLiteral("软件版本号"), QStringLiteral("未完成升级版本")).isEmpty());
    w.close();

    ShellOpen::Recorder opened; // stands for the updater program
    // Uses make and show instead of start, because start waits for Running and this run ends in
    // HandedOver.
    TF_Main &again = make().mainWindow();
    again.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return again.startStage() == TF_Main::StartStage::HandedOver; }, kWaitMs));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("软件有新版本,准备为您更新!")});
}

// The start makes the main window alone: every other window waits for its
// first use, and the working copy of the conditions is left on disk as it
// is, even one the filter window could not read, until that window is made.
TEST_F(CompositionRootTest, TheStartMakesNoWindowButTheMainWindow)
{
    // Starts with two bytes that no condition text begins with here, so reading it as conditions
    // would fail and leave a trace in the message list or a .bad file.
    const QByteArray unreadable = QByteArrayLiteral("\xff\xfe not conditions");
    ASSERT_TRUE(folder.write(QStringLiteral("~tmp_tj.ag"), unreadable));
    TF_Main &main = start(); // painted, checked for a release, refreshed
    // The windows are children of the main window, so a null result means that none of that type
    // has been made yet.
    EXPECT_EQ(main.findChild<TF_Jiaoji_Frm *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_TjcanShu *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_TuBiao *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_LeiXinDWei *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_ZuHaoSuoShui *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_VennorConvert *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_print *>(), nullptr);
    EXPECT_EQ(main.findChild<BuilderWindow *>(), nullptr);

    main.close();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
    // Closing must not write conditions when the filter window was not made. Saving an empty list
    // here would destroy the user's working copy.
    EXPECT_EQ(folder.read(QStringLiteral("~tmp_tj.ag")), unreadable);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("~tmp_tj.ag.bad"))));
    // Looked up again after closing, because the shutdown itself could have made a window while
    // trying to save or release it.
    EXPECT_EQ(main.findChild<TF_ZuHaoSuoShui *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_TuBiao *>(), nullptr);
}

// Made on first use, each window comes after those it relies on: the base
// dialog before the filter window that names its sets with it, the
// generator only when the bet list asks for it, quick locate with the
// chart window, the value chooser with the first builder that uses it.
TEST_F(CompositionRootTest, WindowsMadeOnFirstUseComeAfterThoseTheyRelyOn)
{
    CompositionRoot &r = make();
    TF_Main &main = r.mainWindow();
    TF_ZuHaoSuoShui &filter = r.filterWindow();
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(&r.filterWindow(), &filter);
    const QObjectList children = main.children();
    const qsizetype base = children.indexOf(&r.baseDialog());
    EXPECT_GE(base, 0);
    EXPECT_LT(base, children.indexOf(&filter));
    EXPECT_FALSE(r.baseDialog().isVisible());
    EXPECT_EQ(main.findChild<TF_VennorConvert *>(), nullptr);
    EXPECT_EQ(main.findChild<TF_TuBiao *>(), nullptr);

    // 生成开奖号码 under the bet list makes the generator and opens it.
    filter.setBetNumbers({QStringLiteral("123")});
    TF_VennorConvert *shown = nullptr;
    onNextModal([&](QWidget *d) {
        shown = qobject_cast<TF_VennorConvert *>(d);
        d->close();
    });
    TestSupport::control<QPushButton>(filter, "bsSkinSpeedButton1")->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, &r.drawNumberDialog());
    EXPECT_EQ(shown->parent(), &main);

    // Quick locate belongs to the chart window, whose modality would
    // otherwise block it.
    EXPECT_EQ(r.quickLocate().parent(), &r.chartWindow());
    EXPECT_EQ(r.chartWindow().parent(), &main);
    EXPECT_FALSE(r.quickLocate().isVisible());
    EXPECT_EQ(main.findChild<TF_TjcanShu *>(), nullptr);
    r.commonBuilder();
    EXPECT_EQ(main.findChild<TF_TjcanShu *>(), &r.valueChooser());
    EXPECT_LT(main.children().indexOf(&r.valueChooser()), main.children().indexOf(&r.commonBuilder()));

    // 打印 under the bet list reaches the print window, which refuses an
    // empty list.
    filter.setBetNumbers({});
    filter.findChild<QPushButton *>(QStringLiteral("Tou_zhu_Cmd_06"))->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有可打印的组合!")});
}

// Windows first opened after another lottery was chosen show that lottery:
// the chart window its draws, the filter window runs over its grid.
TEST_F(CompositionRootTest, WindowsOpenedLaterShowTheCurrentLottery)
{
    TF_Main &main = start();
    // Chosen before a chart or filter window exists, so those windows cannot have been told of the
    // change and must read the current lottery when they are made.
    chooseSecondLottery();
    ASSERT_EQ(session->history().lottery.name, kFc.name);
    ASSERT_EQ(main.findChild<TF_TuBiao *>(), nullptr);

    StringGrid *grid = main.drawGridWidget();
    // Row 0 is the grid's heading row, and column 1 holds a chart word. Clicking it makes and
    // opens the chart window.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 1).center());
    TF_TuBiao &chart = root->chartWindow();
    ASSERT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.drawList(), QStringList{QStringLiteral("2024001 777")});
    EXPECT_EQ(chart.statusText(0), kFc.name);
    chart.close();

    click("Filter_Btn");
    TF_ZuHaoSuoShui &filter = root->filterWindow();
    ASSERT_TRUE(filter.isVisible());
    // 已出号码 of the last draw, not kept: the newest draw of 福彩3D goes,
    // that of 体彩排列3 stays.
    filter.setConditions({{QStringLiteral("1"), QStringLiteral("已出号码"), QStringLiteral("1|0|无设置"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("已出号码~1^0~0~0&%0")}});
    // 777 is the newest draw of the chosen lottery and 456 that of the first one. If the filter
    // still ran over the old grid, 456 would go and 777 would stay.
    filter.setBetNumbers({QStringLiteral("123"), QStringLiteral("456"), QStringLiteral("777")});
    filter.findChild<QPushButton *>(QStringLiteral("Guo_Lv_Btn"))->click();
    EXPECT_EQ(filter.betNumbers(), (QStringList{QStringLiteral("123"), QStringLiteral("456")}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
}

// The chart words of the draw grid open the chart window, maximised, on
// the series of their group; its "Vennor缩水" shows the filter window.
TEST_F(CompositionRootTest, ChartWordsOpenTheChartWindow)
{
    TF_Main &main = start();
    CompositionRoot &r = *root;
    EXPECT_EQ(main.findChild<TF_TuBiao *>(), nullptr);

    StringGrid *grid = main.drawGridWidget();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 1).center());
    ASSERT_NE(main.findChild<TF_TuBiao *>(), nullptr);
    TF_TuBiao &chart = r.chartWindow();
    EXPECT_EQ(chart.parent(), &main);
    ASSERT_TRUE(chart.isVisible());
    EXPECT_TRUE(chart.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(chart.drawList(), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 456")}));
    EXPECT_EQ(chart.findChild<QLabel *>(QStringLiteral("Label9"))->text(), QStringLiteral("开奖号码"));
    EXPECT_EQ(chart.page(), TF_TuBiao::Page::Charts);
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("『Numyra』图表分析"));

    // The statistics query the series over the range; quick locate follows
    // them and closes with the window.
    chart.showPage(TF_TuBiao::Page::Statistics);
    StatisticsPage &stats = *chart.statisticsPage();
    stats.setTicked(QStringLiteral("百位号"), true);
    ASSERT_TRUE(stats.runQuery());
    ASSERT_EQ(chart.statistics().Stat_Results().size(), 1);
    EXPECT_EQ(chart.statistics().drawCount(), 2);
    // 1 and 4 came; the eight other digits follow, never seen.
    ASSERT_EQ(chart.statistics().Stat_Results()[0].values.size(), 10);
    EXPECT_EQ(chart.statistics().Stat_Results()[0].values[1].occurrences, 1);
    EXPECT_EQ(chart.statistics().Stat_Results()[0].values[2].occurrences, 0);
    control<QPushButton>(stats, "Btn_Find")->click();
    ASSERT_TRUE(r.quickLocate().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.quickLocate()));
    // A click there reaches the table although the chart window is modal.
    QListWidget *items = control<QListWidget>(r.quickLocate(), "Lei_Xin");
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(0)).center());
    EXPECT_TRUE(items->item(0)->isSelected());
    chart.close();
    EXPECT_FALSE(r.quickLocate().isVisible());

    // "遗漏" over the first Vennor group: its series, on the statistics page.
    const int missingWord = Group_First_Col(1) + 3;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, missingWord).center());
    ASSERT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.findChild<QLabel *>(QStringLiteral("Label9"))->text(), QStringLiteral("Vennor1"));
    EXPECT_EQ(chart.page(), TF_TuBiao::Page::Statistics);
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("『Numyra』遗漏查询"));

    chart.findChild<QPushButton *>(QStringLiteral("btn_SuoShui"))->click();
    EXPECT_TRUE(r.filterWindow().isVisible());
}

TEST_F(CompositionRootTest, TheFilterWindowIsShownFromTheToolBar)
{
    CompositionRoot &r = make();
    EXPECT_EQ(r.mainWindow().findChild<TF_ZuHaoSuoShui *>(), nullptr);
    // The main window is not shown in this test. A button's click function works on a hidden
    // window as long as the button is enabled.
    click("Filter_Btn");
    EXPECT_TRUE(r.filterWindow().isVisible());
}

// The builders, the base dialog and the print window belong to the main
// window but are opened from the filter window: each stays above the
// filter window (its transient parent), so the main window never comes
// between, and the filter window is active again once it closes.
TEST_F(CompositionRootTest, DialogsOpenedFromTheFilterWindowStayAboveIt)
{
    TF_Main &main = start();
    click("Filter_Btn");
    TF_ZuHaoSuoShui &filter = root->filterWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filter));
    filter.setBetNumbers({QStringLiteral("123"), QStringLiteral("456")});
    const struct
    {
        const char *button;
        const char *dialog;
    } cases[] = {{"Tj_Cmd_1_01", "BuilderWindow"},
                 {"Tou_zhu_Cmd_D0", "TF_Jiaoji_Frm"},
                 {"Tou_zhu_Cmd_06", "TF_print"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        QWindow *above = nullptr;
        bool opened = false;
        onNextModal([&](QWidget *d) {
            opened = d->inherits(c.dialog);
            above = d->windowHandle()->transientParent();
            // The player looks at the draw grid meanwhile.
            main.activateWindow();
            d->close();
        });
        filter.findChild<QPushButton *>(QLatin1String(c.button))->click();
        EXPECT_TRUE(opened);
        EXPECT_EQ(above, filter.windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &filter; }));
    }
}

TEST_F(CompositionRootTest, OnePrintWindowIsMadeOnFirstUseAndKept)
{
    CompositionRoot &r = make();
    EXPECT_EQ(r.mainWindow().findChild<TF_print *>(), nullptr);
    TF_print &first = r.printWindow();
    EXPECT_EQ(first.parent(), &r.mainWindow());
    // Addresses are compared, so a second window with equal contents would fail.
    EXPECT_EQ(&r.printWindow(), &first);
}

// A working copy that could not be read at start is kept aside: the
// shutdown writes the empty list without touching the kept copy.
TEST_F(CompositionRootTest, ShutdownAfterAnUnreadableWorkingCopyKeepsTheCopyAside)
{
    // Split literals: a letter after "\x00" would count as a hex digit.
    const QByteArray garbage("\xff\xfe\x00"
                             "B\x00"
                             "e\x01\x02not conditions",
                             22);
    ASSERT_TRUE(folder.write(QStringLiteral("~tmp_tj.ag"), garbage));
    TF_Main &w = start();
    // The working copy is read when this window is made, not at the start, so this line causes the
    // message checked next.
    root->filterWindow();
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("~tmp_tj.ag.bad")));

    w.close();
    // The unreadable list counts as empty and is written as an empty file. The original bytes must
    // be found unchanged under the .bad name.
    EXPECT_EQ(folder.read(QStringLiteral("~tmp_tj.ag")), QByteArray());
    EXPECT_EQ(folder.read(QStringLiteral("~tmp_tj.ag.bad")), garbage);
}

// At shutdown the conditions are saved to the working copy first, then the
// session and the filter window let go of what they hold.
TEST_F(CompositionRootTest, ShutdownSavesTheConditionsThenReleases)
{
    TF_Main &w = start();
    TF_ZuHaoSuoShui &filter = root->filterWindow();
    filter.appendCondition({QStringLiteral("1"), QStringLiteral("和值"), QStringLiteral("1|0|无设置"),
                            QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("和值~6~1~0&")});
    filter.setBetNumbers({QStringLiteral("123")});
    onNextModal([](QWidget *d) { TestSupport::control<QPushButton>(*d, "Btn_Ok")->click(); });
    TestSupport::control<QPushButton>(filter, "Tou_zhu_Cmd_D0")->click();
    QTreeWidget *bases = TestSupport::control<QTreeWidget>(filter, "Jiao_Ji_ListView");
    ASSERT_EQ(bases->topLevelItemCount(), 1);
    QFile::remove(folder.file(QStringLiteral("~tmp_tj.ag")));
    ASSERT_FALSE(session->history().draws.isEmpty());

    w.close();
    const Result<ConditionFileContents> read = readConditionFile(folder.file(QStringLiteral("~tmp_tj.ag")));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const ConditionList &saved = read->rows;
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(session->history().draws.isEmpty());
    EXPECT_EQ(bases->topLevelItemCount(), 0);
}

// The window manager's close button reaches the window as a close event on
// its platform window, not through 退出; the shutdown is the same.
TEST_F(CompositionRootTest, TheWindowManagersCloseRunsTheSameShutdown)
{
    TF_Main &w = start();
    root->filterWindow().appendCondition({QStringLiteral("1"), QStringLiteral("和值"),
                                          QStringLiteral("1|0|无设置"), QStringLiteral("1"),
                                          QStringLiteral("0"), QStringLiteral("和值~6~1~0&")});
    // Removes the copy written while editing, so that finding the file again proves that this kind
    // of close saves as well.
    QFile::remove(folder.file(QStringLiteral("~tmp_tj.ag")));
    // The platform window exists once the main window has been shown. The event below is sent to
    // it and not to the widget.
    ASSERT_NE(w.windowHandle(), nullptr);

    QCloseEvent request;
    QApplication::sendEvent(w.windowHandle(), &request);
    // Accepted means that the window agreed to close. An ignored event would leave it open.
    EXPECT_TRUE(request.isAccepted());
    EXPECT_FALSE(w.isVisible());
    const Result<ConditionFileContents> read = readConditionFile(folder.file(QStringLiteral("~tmp_tj.ag")));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const ConditionList &saved = read->rows;
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(session->history().draws.isEmpty());
}

// --- the common-parameter builder, as the filter window opens it -----------

namespace {

using namespace Builders;

// One condition kind, the object name of the filter window's button that opens its builder, and a
// function that turns the kind's default choices into the ones to be tested.
struct RoundTripCase
{
    ConditionKind kind;
    const char *button;
    std::function<void(Choices &)> choose;
};

// GoogleTest finds this function by the type's namespace and uses it to name the case in its
// output. Without it the raw bytes of the struct would be printed.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.button;
}

// The choices as the window reports them, with grid values trimmed.
Choices normalised(Choices c)
{
    // Works on its own copy, so the caller's choices stay as they were. Spaces around the values
    // carry no meaning and must not count as a difference.
    for (SubChoice &s : c.subs)
        s.values = s.values.trimmed();
    return c;
}

void expectSameChoices(const Choices &a, const Choices &b, const char *what)
{
    const Choices x = normalised(a);
    const Choices y = normalised(b);
    // ASSERT, because the loop indexes both lists and would run past the end of the shorter one.
    ASSERT_EQ(x.subs.size(), y.subs.size()) << what;
    for (int i = 0; i < x.subs.size(); ++i) {
        EXPECT_EQ(x.subs[i].checked, y.subs[i].checked) << what << " sub " << i;
        EXPECT_EQ(x.subs[i].keep, y.subs[i].keep) << what << " sub " << i;
        EXPECT_EQ(x.subs[i].tolerant, y.subs[i].tolerant) << what << " sub " << i;
        // Compared as standard strings so that a failure prints readable text.
        EXPECT_EQ(x.subs[i].values.toStdString(), y.subs[i].values.toStdString()) << what << " sub " << i;
        EXPECT_EQ(x.subs[i].boxes, y.subs[i].boxes) << what << " sub " << i;
        EXPECT_EQ(x.subs[i].once, y.subs[i].once) << what << " sub " << i;
    }
    EXPECT_EQ(x.entries, y.entries) << what;
    EXPECT_EQ(x.rangeOn, y.rangeOn) << what;
    // The bounds are compared just when the range is switched on. With it off, they may differ
    // without changing the condition.
    if (x.rangeOn) {
        EXPECT_EQ(x.rangeBeg, y.rangeBeg) << what;
        EXPECT_EQ(x.rangeEnd, y.rangeEnd) << what;
    }
    EXPECT_EQ(x.category, y.category) << what;
}

// Joins the program folder fixture with the case parameter, so each kind gets a fresh folder,
// session and set of windows.
class BuilderRoundTripTest : public CompositionRootTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

} // namespace

// Composed in the builder, saved to a condition file, loaded again and
// opened with "修改当前条件": the same choices, and "保存修改" writes the
// same six cells.
TEST_P(BuilderRoundTripTest, ARowComesBackAsItWasComposed)
{
    const RoundTripCase &c = GetParam();
    CompositionRoot &r = make();
    TF_ZuHaoSuoShui &filter = r.filterWindow();
    filter.show();

    Choices composed = defaultChoices(c.kind);
    c.choose(composed);
    onNextModal([&](QWidget *w) {
        auto *builder = qobject_cast<BuilderWindow *>(w);
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->windowTitle(), kindName(c.kind));
        builder->showChoices(composed);
        TestSupport::addButton(*builder)->click();
        if (builder->isVisible()) // refused: close, so that the test goes on
            builder->reject();
    });
    filter.findChild<QPushButton *>(QLatin1String(c.button))->click();
    ASSERT_EQ(filter.conditions().size(), 1) << messages.texts().join(u'|').toStdString();
    const ConditionRow written = filter.conditions().first();
    EXPECT_EQ(written.name, kindName(c.kind));
    // The working copy holds it at once.
    EXPECT_TRUE(folder.read(QStringLiteral("~tmp_tj.ag")).contains(TextFile::encodeGbk(kindName(c.kind))));

    const QString scheme = folder.file(QStringLiteral("scheme.ag"));
    ASSERT_TRUE(filter.Save_Condition_File(scheme));
    filter.findChild<QAction *>(QStringLiteral("N17"))->trigger(); // 删除所有行, answered 是
    messages.shown.clear();
    ASSERT_TRUE(filter.Load_Condition_File(scheme));
    ASSERT_EQ(filter.conditions().size(), 1);

    // The builder is left in another state before the row is edited.
    BuilderWindow &builder = *r.builderFor(c.kind);
    builder.prepareNew(c.kind, kindName(c.kind), {});
    builder.showChoices(defaultChoices(c.kind));

    auto *list = filter.findChild<QTreeWidget *>(QStringLiteral("ListView_Tj"));
    ASSERT_NE(list, nullptr);
    list->setCurrentItem(list->topLevelItem(0));
    onNextModal([&](QWidget *w) {
        ASSERT_EQ(w, &builder);
        EXPECT_EQ(TestSupport::addButton(builder)->text(), QStringLiteral("保存修改"));
        expectSameChoices(builder.choices(), composed, c.button);
        TestSupport::addButton(builder)->click();
        if (builder.isVisible())
            builder.reject();
    });
    filter.findChild<QAction *>(QStringLiteral("Edit_Tj_Selct"))->trigger(); // 修改当前条件
    ASSERT_EQ(filter.conditions().size(), 1);
    EXPECT_EQ(filter.conditions().first(), written);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BuilderRoundTripTest,
    ::testing::Values(
        RoundTripCase{ConditionKind::GroupType, "Tj_Cmd_1_01",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[0].keep = false;
                          c.subs[0].tolerant = true;
                          c.subs[0].boxes = {true, true, true, false, true, false, true, true};
                      }},
        RoundTripCase{ConditionKind::SortedDigits, "Tj_Cmd_1_02",
                      [](Choices &c) {
                          c.subs[0] = {true, true, true, QStringLiteral("0 1"), {}};
                          c.subs[2] = {true, false, true, QStringLiteral("9"), {}};
                          c.rangeOn = true;
                          c.rangeBeg = 1;
                          c.rangeEnd = 2;
                      }},
        RoundTripCase{
            ConditionKind::BigSmall, "Tj_Cmd_1_03",
            [](Choices &c) {
                c.subs[0] = {true, true, false, {}, {true, false, false, true}};
                c.subs[1] = {true, false, true, {}, {false, true, false, false, false, true, false, true}};
            }},
        RoundTripCase{
            ConditionKind::OddEven, "Tj_Cmd_1_04",
            [](Choices &c) {
                c.subs[1] = {true, true, false, {}, {true, false, false, false, false, false, false, true}};
            }},
        RoundTripCase{ConditionKind::PrimeComposite, "Tj_Cmd_1_05",
                      [](Choices &c) {
                          c.subs[0] = {true, false, false, {}, {false, true, true, false}};
                      }},
        RoundTripCase{ConditionKind::Sum, "Tj_Cmd_1_06",
                      [](Choices &c) {
                          c.subs[0] = {true, true, true, QStringLiteral("9 10 11 27"), {}};
                      }},
        RoundTripCase{ConditionKind::Positions, "Tj_Cmd_1_07",
                      [](Choices &c) {
                          c.subs[0] = {true, true, false, QStringLiteral("1 2 3"), {}};
                          c.subs[1] = {true, true, true, QStringLiteral("0"), {}};
                          c.subs[2] = {true, false, true, QStringLiteral("8 9"), {}};
                          c.rangeOn = true;
                          c.rangeBeg = 0;
                          c.rangeEnd = 1;
                      }},
        RoundTripCase{ConditionKind::PositionEntries, "Tj_Cmd_1_08",
                      [](Choices &c) {
                          c.entries = {{QStringLiteral("1"), QStringLiteral("012/345/678"),
                                        QStringLiteral("23"), QStringLiteral("1"), QStringLiteral("0")},
                                       {QStringLiteral("0"), QStringLiteral("89/0123/5"), QStringLiteral("3"),
                                        QStringLiteral("0"), QStringLiteral("1")}};
                      }},
        RoundTripCase{ConditionKind::DigitGroups, "Tj_Cmd_1_09",
                      [](Choices &c) {
                          c.entries = {{QStringLiteral("1"), QStringLiteral("0123"), QStringLiteral("12"),
                                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
                                       {QStringLiteral("1"), QStringLiteral("789"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
                          c.rangeOn = true;
                          c.rangeBeg = 0;
                          c.rangeEnd = 1;
                      }},
        RoundTripCase{ConditionKind::TwoDigitCodes, "Tj_Cmd_1_24",
                      [](Choices &c) {
                          c.subs[0] = {true, true, false, QStringLiteral("01 23 45"), {}};
                          c.subs[3] = {true, false, true, QStringLiteral("00 19"), {}};
                      }},
        RoundTripCase{ConditionKind::RecentDraws, "Tj_Cmd_1_25",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[0].values = QStringLiteral("30");
                          // 保留: the grid shows no draws yet, so 排除 would
                          // reject nothing and be refused.
                          c.subs[0].keep = true;
                          c.subs[0].tolerant = true;
                          c.category = 2;
                      }},
        RoundTripCase{ConditionKind::SumTail, "Tj_Cmd_2_01",
                      [](Choices &c) {
                          c.subs[0] = {true, true, false, QStringLiteral("1 6"), {}};
                          c.subs[1] = {true, false, true, {}, {false, true}};
                          c.subs[5] = {true, true, true, {}, {true, false, true}};
                          c.rangeOn = true;
                          c.rangeBeg = 1;
                          c.rangeEnd = 2;
                      }},
        RoundTripCase{ConditionKind::Span, "Tj_Cmd_2_02",
                      [](Choices &c) {
                          c.subs[2] = {true, true, false, {}, {true, false}};
                          c.subs[4] = {true, false, false, {}, {false, true, false}};
                      }},
        RoundTripCase{ConditionKind::OrderCode, "Tj_Cmd_2_03",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[0].tolerant = true;
                          c.subs[0].boxes[0] = c.subs[0].boxes[5] = true;
                      }},
        RoundTripCase{ConditionKind::Runs, "Tj_Cmd_2_04",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[0].keep = false;
                          c.subs[0].boxes[0] = c.subs[0].boxes[4] = true;
                      }},
        RoundTripCase{ConditionKind::Routes, "Tj_Cmd_2_05",
                      [](Choices &c) {
                          c.subs[2].checked = c.subs[2].tolerant = c.subs[2].boxes[1] = true;
                          c.subs[4].checked = c.subs[4].boxes[26] = c.subs[4].boxes[0] = true;
                          c.subs[5].checked = c.subs[5].boxes[2] = true;
                      }},
        RoundTripCase{ConditionKind::BigMiddleSmall, "Tj_Cmd_2_06",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[3].checked = c.subs[3].boxes[1] = true;
                          c.subs[4].checked = c.subs[4].boxes[5] = true;
                      }},
        RoundTripCase{ConditionKind::FuGeZhong, "Tj_Cmd_2_07",
                      [](Choices &c) {
                          c.subs[0].checked = c.subs[0].boxes[1] = c.subs[0].boxes[2] = true;
                          c.subs[5].checked = c.subs[5].boxes[3] = true;
                          c.subs[5].keep = false;
                      }},
        RoundTripCase{ConditionKind::LinGuChuan, "Tj_Cmd_2_08",
                      [](Choices &c) {
                          c.subs[4].checked = c.subs[4].boxes[4] = true;
                          c.category = 2;
                      }},
        RoundTripCase{ConditionKind::ReWenLeng, "Tj_Cmd_2_09",
                      [](Choices &c) {
                          // Without draws every digit is 冷: 形态 b holds for
                          // no number, so the row rejects some.
                          c.subs[1].checked = c.subs[1].boxes[0] = c.subs[1].tolerant = true;
                          c.subs[3].checked = c.subs[3].boxes[1] = true;
                      }},
        RoundTripCase{ConditionKind::PairSums, "Tj_Cmd_3_01",
                      [](Choices &c) {
                          c.subs[0] = {true, true, false, QStringLiteral("9 10"), {}};
                          c.subs[3].checked = true;
                          c.subs[3].values = QStringLiteral("3 4 5");
                          c.subs[3].boxes = {true, true, false, true};
                          c.subs[3].once = false;
                      }},
        RoundTripCase{ConditionKind::PairSumTails, "Tj_Cmd_3_02",
                      [](Choices &c) {
                          c.subs[1] = {true, false, true, QStringLiteral("0 9"), {}};
                      }},
        RoundTripCase{ConditionKind::AnyPairSumTails, "Tj_Cmd_3_03",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[0].values = QStringLiteral("2 5");
                          c.subs[0].boxes = {false, true, false, false};
                          c.subs[1] = {true, true, false, QStringLiteral("01 89"), {}};
                          c.subs[2].checked = c.subs[2].boxes[4] = true;
                          c.subs[3].checked = c.subs[3].boxes[1] = true;
                          c.category = 3;
                      }},
        RoundTripCase{ConditionKind::PairDifferences, "Tj_Cmd_3_04",
                      [](Choices &c) {
                          c.subs[0].checked = true;
                          c.subs[0].values = QStringLiteral("0 1");
                          c.subs[0].boxes = {false, false, true, false};
                          c.subs[1] = {true, false, false, QStringLiteral("-3 0 3"), {}};
                          c.subs[4] = {true, true, true, QStringLiteral("2"), {}};
                      }},
        RoundTripCase{ConditionKind::Skew, "Tj_Cmd_4_01", [](Choices &c) {
                          c.subs[0] = {true, true, false, {}, {false, true}};
                          c.subs[1].checked = c.subs[1].boxes[1] = true;
                          c.subs[2].checked = c.subs[2].boxes[11] = c.subs[2].boxes[15] = true;
                      }}));
// 集合统计 from the 工具 menu: made on first use and kept, modeless; its
// 打印 opens the one print window with the result's numbers.
TEST_F(CompositionRootTest, SetStatisticsAreMadeOnFirstUseAndPrintThroughThePrintWindow)
{
    CompositionRoot &r = make();
    EXPECT_EQ(r.mainWindow().findChild<TF_Jhentool *>(), nullptr);
    trigger(QStringLiteral("集合统计"));
    TF_Jhentool *w = r.setStatisticsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    w->hide();
    trigger(QStringLiteral("集合统计"));
    EXPECT_EQ(r.setStatisticsWindow(), w);
    EXPECT_TRUE(w->isVisible());

    control<QPlainTextEdit>(*w, "Jiao_Ji_JieGuo")->setPlainText(QStringLiteral("123 456\n789 "));
    QStringList printed;
    onNextModal([&](QWidget *dialog) {
        auto *print = qobject_cast<TF_print *>(dialog);
        ASSERT_NE(print, nullptr);
        printed = print->numbers();
        dialog->close();
    });
    control<QPushButton>(*w, "JieGuo_Print")->click();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("123"), QStringLiteral("456"), QStringLiteral("789")}));
    EXPECT_EQ(&r.printWindow(), r.mainWindow().findChild<TF_print *>());
    w->close();
}

// 命令 → 方案回测 in the filter window opens the backtest, made once as the
// filter window's own tool window; it reads the filter's list when it runs.
TEST_F(CompositionRootTest, TheBacktestOpensFromTheFilterWindowsCommandMenu)
{
    CompositionRoot &r = make();
    TF_ZuHaoSuoShui &filter = r.filterWindow();
    EXPECT_EQ(r.backtestWindow(), nullptr);
    auto *menu = filter.findChild<QMenu *>(QStringLiteral("ListView_Tj_PopupMenu"));
    ASSERT_NE(menu, nullptr);
    auto *entry = menu->findChild<QAction *>(QStringLiteral("N28"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("方案回测"));
    EXPECT_TRUE(menu->actions().at(menu->actions().size() - 2)->isSeparator());
    EXPECT_EQ(menu->actions().last(), entry);

    entry->trigger();
    BacktestWindow *w = r.backtestWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->parentWidget(), &filter);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("方案回测"));
    w->close();
    entry->trigger();
    EXPECT_EQ(r.backtestWindow(), w);
    EXPECT_TRUE(w->isVisible());

    // The filter's empty list is what the run reads.
    filter.setConditions({});
    messages.shown.clear();
    control<QPushButton>(*w, "startButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isRunning(); }, kWaitMs));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有可供过滤的条件")});
    w->close();
}

// 应用 of the backtest's 容错分析 sets the filter window's 总容错 to the
// chosen range, or unchecks it for the run without.
TEST_F(CompositionRootTest, TheBacktestsApplySetsTheFiltersTotalTolerance)
{
    CompositionRoot &r = make();
    QStringList draws;
    for (int i = 0; i < 20; ++i)
        draws.append(QStringLiteral("%1 %2").arg(2024001 + i).arg((i * 137) % 1000, 3, 10, QLatin1Char('0')));
    session->showHistory({kPl3, draws});
    TF_ZuHaoSuoShui &filter = r.filterWindow();
    const ConditionRow low{
        QStringLiteral("1"),          QStringLiteral("和值"),
        QStringLiteral("1|0|无设置"), QStringLiteral("1"),
        QStringLiteral("1"),          QStringLiteral("和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13~1~0&")};
    ConditionRow middle = low;
    middle.content = QStringLiteral("和值~10 11 12 13 14 15 16 17~1~0&");
    filter.setConditions({low, middle});
    emit filter.backtestRequested();
    BacktestWindow *w = r.backtestWindow();
    ASSERT_NE(w, nullptr);
    control<QPushButton>(*w, "startButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isRunning(); }, kWaitMs));
    ASSERT_TRUE(w->report() && w->report()->advice);
    ASSERT_EQ(w->report()->advice->ranges.size(), 6); // 0-0, 0-1, 0-2, 1-1, 1-2, 2-2

    const auto *check = filter.findChild<QCheckBox *>(QStringLiteral("Z_RCuo"));
    const auto *from = filter.findChild<QSpinBox *>(QStringLiteral("Z_Err_Beg_m"));
    const auto *to = filter.findChild<QSpinBox *>(QStringLiteral("Z_Err_End_m"));
    ASSERT_TRUE(check && from && to);
    w->chooseRange(3);
    control<QPushButton>(*w, "applyButton")->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(from->isEnabled());
    EXPECT_EQ(from->value(), 1);
    EXPECT_EQ(to->value(), 1);

    w->chooseRange(6);
    control<QPushButton>(*w, "applyButton")->click();
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(from->isEnabled());
    w->close();
}

// 倍投计算 opens the stake plan modally; the window is kept with its
// settings, and its report is titled with the lottery shown at the time.
TEST_F(CompositionRootTest, TheStakePlanIsModalAndKept)
{
    start();
    StakePlanWindow *seen = nullptr;
    onNextModal([&](QWidget *dialog) {
        seen = qobject_cast<StakePlanWindow *>(dialog);
        ASSERT_NE(seen, nullptr);
        control<QLineEdit>(*seen, "Cmd_2")->setText(QStringLiteral("7"));
        EXPECT_EQ(seen->reportTitle(), QStringLiteral("体彩排列3 倍投计划表"));
        dialog->close();
    });
    trigger(QStringLiteral("倍投计算"));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(root->stakePlanWindow(), seen);
    chooseSecondLottery();
    ASSERT_EQ(session->history().lottery.name, kFc.name);
    onNextModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog, seen);
        EXPECT_EQ(control<QLineEdit>(*seen, "Cmd_2")->text(), QStringLiteral("7"));
        EXPECT_EQ(seen->reportTitle(), QStringLiteral("福彩3D 倍投计划表"));
        dialog->close();
    });
    trigger(QStringLiteral("倍投计算"));
}

// 方案跟踪 from the 工具 menu, made once and kept; 跟踪此方案 in the filter
// window saves the list under a name and tracks that file with the
// filter's 总容错; 投注 and 回测 load a tracked scheme into the filter
// window, 回测 running the backtest on it.
TEST_F(CompositionRootTest, SchemeTrackingTakesSchemesFromTheFilterWindowAndHandsThemBack)
{
    CompositionRoot &r = make();
    QStringList draws;
    for (int i = 0; i < 20; ++i)
        draws.append(QStringLiteral("%1 %2").arg(2024001 + i).arg((i * 137) % 1000, 3, 10, QLatin1Char('0')));
    session->showHistory({kPl3, draws});
    EXPECT_EQ(r.schemeTrackingWindow(), nullptr);
    trigger(QStringLiteral("方案跟踪"));
    SchemeTrackingWindow *w = r.schemeTrackingWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->parentWidget(), &r.mainWindow());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("方案跟踪"));
    w->close();

    TF_ZuHaoSuoShui &filter = r.filterWindow();
    const ConditionRow sums{
        QStringLiteral("1"),          QStringLiteral("和值"),
        QStringLiteral("1|0|无设置"), QStringLiteral("1"),
        QStringLiteral("1"),          QStringLiteral("和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13~1~0&")};
    filter.setConditions({sums});
    filter.setTotalTolerance({true, 0, 1});
    Dialogs::Recorder dialogs;
    dialogs.saveAnswers = {folder.file(QStringLiteral("我的方案"))};
    auto *menu = filter.findChild<QMenu *>(QStringLiteral("ListView_Tj_PopupMenu"));
    ASSERT_NE(menu, nullptr);
    auto *entry = menu->findChild<QAction *>(QStringLiteral("Track_Scheme"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("跟踪此方案"));
    entry->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    const QString saved = folder.file(QStringLiteral("我的方案.ag"));
    // The file holds the list as the filter window saves it.
    const ConditionList savedRows = readConditionFile(saved).value().rows;
    ASSERT_EQ(savedRows.size(), 1);
    EXPECT_EQ(savedRows.at(0).name, sums.name);
    ASSERT_EQ(r.schemeTracker().schemes().size(), 1);
    const Tracking::TrackedScheme tracked = r.schemeTracker().schemes().at(0);
    EXPECT_EQ(tracked.name, QStringLiteral("我的方案"));
    EXPECT_EQ(tracked.path, saved);
    EXPECT_TRUE(tracked.total.enabled);
    EXPECT_EQ(tracked.total.end, 1);
    EXPECT_EQ(r.schemeTrackingWindow(), w);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(control<QTableWidget>(*w, "schemeTable")->rowCount(), 1);
    EXPECT_EQ(control<QTableWidget>(*w, "schemeTable")->item(0, 0)->text(), QStringLiteral("我的方案"));
    // The list file is in the data folder.
    EXPECT_EQ(Tracking::readTrackedList(folder.file(QString::fromUtf16(Tracking::kListFileName))).value(),
              r.schemeTracker().schemes());

    filter.setConditions({});
    filter.setTotalTolerance({});
    w->selectScheme(0);
    control<QPushButton>(*w, "betButton")->click();
    EXPECT_EQ(filter.conditions(), savedRows);
    EXPECT_TRUE(filter.totalTolerance().enabled);
    EXPECT_TRUE(filter.isVisible());

    filter.setConditions({});
    control<QPushButton>(*w, "backtestButton")->click();
    EXPECT_EQ(filter.conditions(), savedRows);
    BacktestWindow *backtest = r.backtestWindow();
    ASSERT_NE(backtest, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !backtest->isRunning() && backtest->report(); }, kWaitMs));
    EXPECT_EQ(backtest->report()->summary.tested, 19);
    EXPECT_TRUE(backtest->report()->heading.total.enabled);
    backtest->close();
    w->close();
    filter.close();
}

// After the start, new draws renew the tracked schemes' figures by
// themselves, and the status bar says how many kept the newest draw.
TEST_F(CompositionRootTest, NewDrawsRenewTheTrackedSchemesAndTheStatusBarSaysHowTheyDid)
{
    ASSERT_TRUE(writeConditionFile(
        folder.file(QStringLiteral("low.ag")),
        {{QStringLiteral("1"), QStringLiteral("和值"), QStringLiteral("1|0|无设置"), QStringLiteral("1"),
          QStringLiteral("0"), QStringLiteral("和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13~1~0&")}}));
    ASSERT_TRUE(
        Tracking::writeTrackedList(folder.file(QString::fromUtf16(Tracking::kListFileName)),
                                   {{QStringLiteral("小和值"), folder.file(QStringLiteral("low.ag")), {}}}));
    TF_Main &main = start();
    // The start's draws: 2024002 is 456, a sum of 15.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.trackingNote().isEmpty(); }, kWaitMs));
    EXPECT_EQ(main.trackingNote(), QStringLiteral("方案跟踪: 0/1 个方案保留了 2024002 期"));
    auto *panel = main.findChild<QLabel *>(QStringLiteral("Tracking_Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());

    QStringList draws = session->history().draws;
    draws.append(QStringLiteral("2024003 120"));
    session->showDraws(draws);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return main.trackingNote() == QStringLiteral("方案跟踪: 1/1 个方案保留了 2024003 期"); },
        kWaitMs))
        << main.trackingNote().toStdString();
}
