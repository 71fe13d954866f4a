// The windows as the program makes and connects them: the creation order,
// the lottery selection, the draw entry and the background refresh as a
// user meets them, printing, and the shutdown.
#include "root/ui/composition_root.h"

#include "charts/ui/chart_window.h"
#include "common/ui/string_grid.h"

#include "common/ini_file.h"
#include "common/ui/msg.h"
#include "filter/condition_file.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/set_dialogs.h"
#include "filter/ui/set_pages.h"
#include "print/ui/print_window.h"
#include "session/draw_grid.h"
#include "session/session.h"
#include "shell/ui/main_window.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"
#include "support/http_test_server.h"
#include "support/modal.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kWaitMs = 30000;
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 1, 3};
const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 2, 3};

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
        ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), kPl3.name);
        ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("版本号"), QStringLiteral("1.0"));
        ini.writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"), server.baseUrl());
        server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "1.0");
    }

    // The windows made and connected, not shown.
    CompositionRoot &make()
    {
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
    void click(const char *button) const
    {
        auto *b = root->mainWindow().findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    TestSupport::TempFolder folder;
    TestSupport::HttpTestServer server;
    Msg::Recorder messages;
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
}

TEST_F(CompositionRootTest, NothingNewShowsNothing)
{
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 456\r\n");
    start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.targets().contains(QStringLiteral("down/体彩排列3.txt")); }, kWaitMs));
    QTest::qWait(200); // let a (wrong) reload show if it were coming
    EXPECT_EQ(session->history().draws.size(), 2);
    EXPECT_FALSE(notice()->isVisible());
}

TEST_F(CompositionRootTest, ChoosingALotteryLoadsItAndRefreshesIt)
{
    server.setBody(QStringLiteral("down/福彩3D.txt"), "2024001 777\n2024002 888\n");
    start();
    onNextModal([](QWidget *d) {
        auto *select = qobject_cast<TF_SelectCP *>(d);
        ASSERT_NE(select, nullptr);
        select->lotteryList->setCurrentItem(select->lotteryList->topLevelItem(1));
        select->openSelectedLottery();
    });
    click("Select_Btn");
    EXPECT_EQ(session->history().lottery.name, kFc.name);
    EXPECT_EQ(IniFile(folder.file(QStringLiteral("Sys_Set.ini")))
                  .readString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname")),
              kFc.name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->history().draws.size() == 2; }, kWaitMs));
    EXPECT_EQ(session->history().draws.last(), QStringLiteral("2024002 888"));
}

TEST_F(CompositionRootTest, NewDrawFromTheToolBarIsStoredAndShown)
{
    start();
    onNextModal([](QWidget *d) {
        auto *entry = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->issueEdit->text(), QStringLiteral("2024003"));
        entry->numberEdit->setText(QStringLiteral("321"));
        entry->storeDraw();
    });
    click("Add_Btn");
    EXPECT_EQ(session->history().draws.last(), QStringLiteral("2024003 321"));
    EXPECT_EQ(root->mainWindow().statusText(1), QStringLiteral("第2024003期 321"));
    EXPECT_EQ(session->store().loadDraws(session->history().lottery).valueOr({}).size(), 3);
}

TEST_F(CompositionRootTest, ChangesInTheDrawManagementRebuildTheGrid)
{
    start();
    onNextModal([](QWidget *d) {
        auto *gl = qobject_cast<TF_DataGL *>(d);
        ASSERT_NE(gl, nullptr);
        gl->deleteSelectedDraw(); // the last draw is current
        gl->accept();
    });
    click("Data_Btn");
    EXPECT_EQ(session->history().draws, QStringList{QStringLiteral("2024001 123")});
    EXPECT_EQ(root->mainWindow().statusText(2), QStringLiteral("共: 1 期"));
    EXPECT_EQ(session->drawGrid().rowCount(), 1 + 6);
}

TEST_F(CompositionRootTest, AnUnfinishedUpdateSkipsOneHandOverThenRetries)
{
    IniFile ini(folder.file(QStringLiteral("Sys_Set.ini")));
    ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("未完成升级版本"), QStringLiteral("2.0"));
    server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "2.0\r\n");
    TF_Main &w = start();
    EXPECT_EQ(w.startStage(), TF_Main::StartStage::Running);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(ini.readString(QStringLiteral("软件版本号"), QStringLiteral("未完成升级版本")).isEmpty());
    w.close();

    TF_Main &again = make().mainWindow();
    again.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return again.startStage() == TF_Main::StartStage::HandedOver; }, kWaitMs));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("软件有新版本,准备为您更新!")});
}

TEST_F(CompositionRootTest, LongLivedWindowsAreMadeAtStartInOrder)
{
    CompositionRoot &r = make();
    EXPECT_FALSE(r.baseDialog().isVisible());
    EXPECT_FALSE(r.drawNumberDialog().isVisible());
    EXPECT_FALSE(r.filterWindow().isVisible());
    // The base dialog before the filter window, the generator after it.
    const QObjectList children = r.mainWindow().children();
    const qsizetype base = children.indexOf(&r.baseDialog());
    const qsizetype filter = children.indexOf(&r.filterWindow());
    const qsizetype generator = children.indexOf(&r.drawNumberDialog());
    EXPECT_GE(base, 0);
    EXPECT_LT(base, filter);
    EXPECT_LT(filter, generator);

    // 打印 under the bet list reaches the print window, which refuses an
    // empty list.
    r.filterWindow().findChild<QPushButton *>(QStringLiteral("Tou_zhu_Cmd_06"))->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有可打印的组合!")});
}

// The chart words of the draw grid open the chart window, maximised, on
// the series of their group; its "Vennor缩水" shows the filter window.
TEST_F(CompositionRootTest, ChartWordsOpenTheChartWindow)
{
    TF_Main &main = start();
    CompositionRoot &r = *root;
    const QObjectList children = main.children();
    EXPECT_LT(children.indexOf(&r.chartWindow()), children.indexOf(&r.filterWindow()));
    EXPECT_EQ(r.chartWindow().parent(), &main);

    StringGrid *grid = main.drawGridWidget();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 1).center());
    TF_TuBiao &chart = r.chartWindow();
    ASSERT_TRUE(chart.isVisible());
    EXPECT_TRUE(chart.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(chart.drawList(), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 456")}));
    EXPECT_EQ(chart.findChild<QLabel *>(QStringLiteral("Label9"))->text(), QStringLiteral("开奖号码"));
    EXPECT_EQ(chart.page(), TF_TuBiao::Page::Charts);
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("『Numyra』图表分析"));
    chart.close();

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
    click("Filter_Btn");
    EXPECT_TRUE(r.filterWindow().isVisible());
}

TEST_F(CompositionRootTest, OnePrintWindowIsMadeOnFirstUseAndKept)
{
    CompositionRoot &r = make();
    EXPECT_EQ(r.mainWindow().findChild<TF_print *>(), nullptr);
    TF_print &first = r.printWindow();
    EXPECT_EQ(first.parent(), &r.mainWindow());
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
    root->filterWindow();
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("~tmp_tj.ag.bad")));

    w.close();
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
    filter.sets().Add_Intersection_Base(QStringLiteral("D0"), QStringLiteral("开奖号码"),
                                        {QStringLiteral("123")});
    QFile::remove(folder.file(QStringLiteral("~tmp_tj.ag")));
    ASSERT_FALSE(session->history().draws.isEmpty());

    w.close();
    ConditionList saved;
    ASSERT_TRUE(Load_Condition_File(folder.file(QStringLiteral("~tmp_tj.ag")), saved));
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(session->history().draws.isEmpty());
    EXPECT_TRUE(filter.sets().bases().isEmpty());
}
