#include "charts/ui/quick_locate.h"
#include "charts/ui/statistics_page.h"
#include "common/ui/full_screen.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"
#include "support/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::control;

namespace {

// Hundreds 0 … 9 (百位号: 10 values); 大小组选 in its four forms.
const QStringList kRange = {u"1 000"_s, u"2 155"_s, u"3 211"_s, u"4 355"_s, u"5 411"_s,
                            u"6 555"_s, u"7 600"_s, u"8 700"_s, u"9 800"_s, u"10 900"_s};

// The order of the members matters: page is built from stats, so stats must be declared before it.
// Destruction runs backwards, so page also goes before the object it was given.
class StatisticsPageTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        stats.Load_Range(kRange);
        page.setQuickLocate(&locate);
        page.resize(900, 330);
        page.show();
        // A fatal failure here makes GoogleTest skip the test body, so no clicks are sent to a
        // window that has not appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    // Finds by object name and gives null when nothing matches. The tests use the pointer
    // directly, so the names passed must be those the page sets.
    QCheckBox *box(const char *name) { return page.findChild<QCheckBox *>(QLatin1String(name)); }

    Msg::Recorder msgs;
    MissingStats::Statistics stats;
    StatisticsPage page{stats};
    TF_LeiXinDWei locate;
};

} // namespace

TEST_F(StatisticsPageTest, TickingShowsInTheTabCaptionAndTheButtonsActOnTheActiveTab)
{
    box("Tj_1_01")->setChecked(true);
    box("Tj_1_08")->setChecked(true);
    box("Tj_1_13")->setChecked(true);
    EXPECT_EQ(control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->tabText(0), u"(一)常用参数 (3条)"_s);
    EXPECT_TRUE(box("Tj_1_13")->font().bold());
    EXPECT_FALSE(box("Tj_1_02")->font().bold());

    control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->setCurrentIndex(3);
    control<QPushButton>(page, "B_All_1")->click();
    EXPECT_EQ(control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->tabText(3), u"(四)高级参数 (3条)"_s);
    EXPECT_EQ(page.tickedNames(), (QStringList{u"百位号"_s, u"大小组选"_s, u"和值"_s, u"偏态二细分"_s,
                                               u"偏态三细分"_s, u"偏态细分"_s}));
    control<QPushButton>(page, "B_nulAll_1")->click();
    EXPECT_EQ(control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->tabText(3), u"(四)高级参数 (0条)"_s);
    EXPECT_EQ(page.tickedNames().size(), 3);
}

TEST_F(StatisticsPageTest, NothingTickedIsSaidAndTheTableStays)
{
    control<QPushButton>(page, "Exec_Tu")->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, u"请选择统计的条件名称!"_s);
    EXPECT_EQ(msgs.shown[0].caption, u"提示"_s);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->rowCount(), 2);
}

TEST_F(StatisticsPageTest, AQueryFillsTheTableAndQuickLocateScrollsToABlock)
{
    QList<bool> running;
    QObject::connect(&page, &StatisticsPage::queryRunning, [&](bool on) { running.append(on); });
    for (const char *name : {"Tj_1_01", "Tj_1_08", "Tj_1_13"})
        box(name)->setChecked(true);
    control<QPushButton>(page, "Exec_Tu")->click();
    EXPECT_EQ(running, (QList<bool>{true, false}));
    const QList<MissingStats::Tj_Inf> &r = stats.Stat_Results();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].values.size(), 10);
    EXPECT_EQ(r[1].values.size(), 4);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->rowCount(), stats.rowCount());
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(13, 0), u"名称"_s);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(13, 14), u"直选注数"_s);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(14, 14), r[1].values[0].cells().last());

    control<QPushButton>(page, "Btn_Find")->click();
    ASSERT_TRUE(locate.isVisible());
    ASSERT_EQ(control<QListWidget>(locate, "Lei_Xin")->count(), 3);
    EXPECT_EQ(control<QListWidget>(locate, "Lei_Xin")->item(2)->text(), u"和值"_s);
    QTest::mouseClick(control<QListWidget>(locate, "Lei_Xin")->viewport(), Qt::LeftButton, {},
                      control<QListWidget>(locate, "Lei_Xin")
                          ->visualItemRect(control<QListWidget>(locate, "Lei_Xin")->item(2))
                          .center());
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->topRow(),
              18); // 12 rows for the first block, 6 for the second
    QTest::mouseClick(control<QListWidget>(locate, "Lei_Xin")->viewport(), Qt::LeftButton, {},
                      control<QListWidget>(locate, "Lei_Xin")
                          ->visualItemRect(control<QListWidget>(locate, "Lei_Xin")->item(0))
                          .center());
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->topRow(), 0);

    // A new query with fewer items: the list follows.
    box("Tj_1_08")->setChecked(false);
    box("Tj_1_13")->setChecked(false);
    control<QPushButton>(page, "Exec_Tu")->click();
    EXPECT_EQ(control<QListWidget>(locate, "Lei_Xin")->count(), 1);
}

TEST_F(StatisticsPageTest, HeaderClicksSortABlockOneWayThenTheOther)
{
    box("Tj_1_01")->setChecked(true);
    box("Tj_1_08")->setChecked(true);
    control<QPushButton>(page, "Exec_Tu")->click();
    page.sortByHeader(1, 0); // 百位号 by its values
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(2, 0), u"9"_s);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(11, 0), u"0"_s);
    page.sortByHeader(1, 0);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(2, 0), u"0"_s);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(1, 0), u"名称"_s); // the header stays

    // The values of 大小组选 are not numbers: no hand, no hint, no sort.
    emit control<StringGrid>(page, "Ms_Grid")->mouseMovedOverCell(13, 0, QPoint(5, 5));
    EXPECT_FALSE(control<QLabel>(page, "Grid_Hint")->isVisible());
    emit control<StringGrid>(page, "Ms_Grid")->mouseMovedOverCell(13, 1, QPoint(5, 5));
    EXPECT_TRUE(control<QLabel>(page, "Grid_Hint")->isVisible());
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->viewport()->cursor().shape(), Qt::PointingHandCursor);
    emit control<StringGrid>(page, "Ms_Grid")->mouseMovedOverCell(14, 1, QPoint(5, 5));
    EXPECT_FALSE(control<QLabel>(page, "Grid_Hint")->isVisible());
}

// One direction for the whole table, flipped at each sort: a new query
// does not start it again.
TEST_F(StatisticsPageTest, OneSortDirectionForTheTableFlippedAtEachSort)
{
    box("Tj_1_01")->setChecked(true);
    control<QPushButton>(page, "Exec_Tu")->click();
    page.sortByHeader(1, 0);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(2, 0), u"9"_s);
    control<QPushButton>(page, "Exec_Tu")->click();
    page.sortByHeader(1, 0);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(2, 0), u"0"_s);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(11, 0), u"9"_s);
    page.sortByHeader(1, 0);
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->cell(2, 0), u"9"_s);
}

// 全屏查看: quick locate goes, the table fills the screen and comes back
// to its place.
TEST_F(StatisticsPageTest, TheTableGoesFullScreenAndComesBack)
{
    box("Tj_1_01")->setChecked(true);
    control<QPushButton>(page, "Exec_Tu")->click();
    control<QPushButton>(page, "Btn_Find")->click();
    ASSERT_TRUE(locate.isVisible());
    // Taken before it leaves the page for the full screen.
    StringGrid *table = control<StringGrid>(page, "Ms_Grid");
    QWidget *home = table->parentWidget();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = table->window() != &page && !locate.isVisible();
        QWidget *full = table->window();
        QTest::mouseClick(full->findChild<FullScreenTool *>()->exitButton(), Qt::LeftButton);
    });
    control<QPushButton>(page, "Btn_Screen")->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(table->parentWidget(), home);
    EXPECT_EQ(table->cell(0, 0), u"百位号"_s);
}
