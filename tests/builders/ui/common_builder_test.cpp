#include "builders/ui/common_builder.h"

#include "builders/ui/value_chooser_window.h"
#include "chooser_edit_support.h"
#include "common/ui/flag_columns.h"
#include "common/ui/grid_drawing.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "session/draw_grid.h"
#include "support/builder_controls.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "support/value_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Builders;

namespace {

using TestSupport::control;
using TestSupport::onNextModal;

class CommonBuilderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // The window is given this folder, so its files must be there before it is built. A failed
        // assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(folder.copyBuilt({u"0.bmp"_s, u"1.bmp"_s}));
        builder =
            std::make_unique<TF_GuoL_FuZhu>(TestSupport::valuePictures(), drawGrid, folder.path(), chooser);
    }

    template <typename T> T *child(const QString &name) const
    {
        T *w = builder->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void clickCell(const QString &grid, int row, int col)
    {
        auto *g = child<StringGrid>(grid);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
    }
    // Runs the window modally as the filter window does; act drives it.
    void run(const std::function<void()> &act)
    {
        onNextModal([act](QWidget *) { act(); });
        builder->exec();
    }
    QString status(int panel) const
    {
        return (panel == 0 ? TestSupport::conditionStatus(*builder) : TestSupport::toleranceStatus(*builder))
            ->text();
    }
    // The entry list of 定位复式 or 号码组, and its 添加 / 修改 as clicked.
    QTreeWidget *entryList(ConditionKind kind) const
    {
        return child<QTreeWidget>(kind == ConditionKind::PositionEntries ? u"Tj_08_Grid_4"_s
                                                                         : u"Tj_09_Grid_3"_s);
    }
    void addOrModifyEntry(ConditionKind kind, bool modify) const
    {
        const bool positions = kind == ConditionKind::PositionEntries;
        const QString add = positions ? u"Con_Tj_Cmd_1_08_01_08"_s : u"Con_Tj_Cmd_1_09_01_06"_s;
        const QString change = positions ? u"Con_Tj_Cmd_1_08_01_09"_s : u"Con_Tj_Cmd_1_09_01_07"_s;
        child<QPushButton>(modify ? change : add)->click();
    }
    // 快速选择 of 和值, chosen as the user does.
    void chooseSumQuickPick(int item) const
    {
        auto *quick = child<QComboBox>(u"tmp_He_zhi"_s);
        quick->setCurrentIndex(item);
        emit quick->activated(item);
    }
    QStringList listNumbers(ConditionKind kind) const
    {
        QStringList out;
        QTreeWidget *list = entryList(kind);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(0));
        return out;
    }

    TestSupport::TempFolder folder;
    Msg::Recorder messages;
    GridData drawGrid; // no lottery shown: every group counts as shown
    // Outlives the window that opens it, because members are destroyed in reverse order and the
    // window is declared after it.
    TF_TjcanShu chooser;
    std::unique_ptr<TF_GuoL_FuZhu> builder;
};

TEST_F(CommonBuilderTest, EachKindShowsOnlyItsPageAndKeepsTheBottomRowInPlace)
{
    const char *pages[] = {"PCTj_Cmd_1_01", "PCTj_Cmd_1_02", "PCTj_Cmd_1_03", "PCTj_Cmd_1_04",
                           "PCTj_Cmd_1_05", "PCTj_Cmd_1_06", "PCTj_Cmd_1_07", "PCTj_Cmd_1_08",
                           "PCTj_Cmd_1_09", "PCTj_Cmd_1_10", "PCTj_Cmd_1_11"};
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 24, 25};
    for (int i = 0; i < 11; ++i) {
        const ConditionKind kind = ConditionKind(kinds[i]);
        builder->prepareNew(kind, kindName(kind), {});
        builder->show();
        QTabWidget *page = TestSupport::kindPage(*builder, kind);
        EXPECT_EQ(page->objectName(), QLatin1String(pages[i]));
        for (QTabWidget *other : builder->findChildren<QTabWidget *>())
            EXPECT_EQ(other->isVisible(), other == page) << pages[i];
        EXPECT_EQ(page->pos(), QPoint(11, 10));
        // No empty strip: the bottom row right under the page, the status
        // panels right under the bottom row.
        const int bar = TestSupport::statusBar(*builder)->y();
        EXPECT_EQ(bar + TestSupport::statusBar(*builder)->height(), builder->height()) << pages[i];
        EXPECT_EQ(builder->width(), page->width() + 30) << pages[i];
        const int row = TestSupport::addButton(*builder)->y();
        EXPECT_EQ(row, page->geometry().bottom() + 1 + 8) << pages[i];
        EXPECT_EQ(row + TestSupport::addButton(*builder)->height() + 4, bar) << pages[i];
        EXPECT_EQ(TestSupport::addButton(*builder)->pos(), QPoint(builder->width() - 195, row));
        EXPECT_EQ(TestSupport::closeButton(*builder)->pos(), QPoint(builder->width() - 110, row));
        EXPECT_EQ(TestSupport::rangeCheck(*builder)->y(), row + 4);
        const bool single = kinds[i] == 1 || kinds[i] == 6 || kinds[i] == 25;
        EXPECT_EQ(TestSupport::rangeCheck(*builder)->isVisible(), !single) << pages[i];
        EXPECT_EQ(control<QLabel>(*builder, "Label12")->isVisible(), !single);
        // The page's controls fit inside the page: nothing clipped.
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w->isVisible() && w->parentWidget() && w->parentWidget()->isVisible()) {
                EXPECT_TRUE(page->rect().contains(QRect(w->mapTo(page, QPoint(0, 0)), w->size())))
                    << pages[i] << " " << w->objectName().toStdString();
            }
        }
        EXPECT_EQ(builder->windowTitle(), kindName(kind));
        EXPECT_EQ(TestSupport::addButton(*builder)->text(), u"加入列表"_s);
        builder->hide();
    }
}

TEST_F(CommonBuilderTest, MiddleDigitsExcludedAreWrittenAsOneSubCondition)
{
    builder->prepareNew(ConditionKind::SortedDigits, u"顺序排序"_s, {});
    run([&] {
        // The grid answers only with its main box.
        EXPECT_FALSE(child<StringGrid>(u"Tj_02_Grid_2"_s)->isEnabled());
        EXPECT_FALSE(child<QPushButton>(u"Shong_xu_2_All"_s)->isEnabled());
        child<QCheckBox>(u"PCTj_Cmd_1_02_02"_s)->click();
        EXPECT_TRUE(child<StringGrid>(u"Tj_02_Grid_2"_s)->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(u"PCTj_Cmd_1_02_02"_s)->font().bold());
        child<QPushButton>(u"Shong_xu_2_NuAll"_s)->click();
        for (int c : {3, 4, 5})
            clickCell(u"Tj_02_Grid_2"_s, 0, c);
        child<QRadioButton>(u"PCTj_Cmd_1_02_02_2"_s)->click();
        EXPECT_EQ(status(0), u"条件: 1条"_s);
        EXPECT_EQ(status(1), u"容错: 0个"_s);
        TestSupport::addButton(*builder)->click();
    });
    ASSERT_TRUE(builder->writtenRow().has_value()) << messages.texts().join(u'|').toStdString();
    const ConditionRow r = *builder->writtenRow();
    EXPECT_EQ(r,
              (ConditionRow{u"1"_s, u"顺序排序"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"中间号~3 4 5~0~0&"_s}));
    EXPECT_FALSE(builder->isVisible());
}

TEST_F(CommonBuilderTest, RefusalsKeepTheWindowOpenAndWriteNothing)
{
    builder->prepareNew(ConditionKind::BigSmall, u"大小参数"_s, {});
    run([&] {
        TestSupport::addButton(*builder)->click();
        child<QCheckBox>(u"PCTj_Cmd_1_03_01"_s)->click();
        TestSupport::addButton(*builder)->click();
        EXPECT_TRUE(builder->isVisible());
        TestSupport::closeButton(*builder)->click();
    });
    EXPECT_FALSE(builder->writtenRow().has_value());
    EXPECT_EQ(messages.texts(), (QStringList{u"请选择条件"_s, u"请限定 组选大小 条件值"_s}));

    // 本级容错 above the tolerant count, then within it.
    messages.shown.clear();
    builder->prepareNew(ConditionKind::Positions, u"定位号码"_s, {});
    run([&] {
        for (const char *name : {"PCTj_Cmd_1_07_01", "PCTj_Cmd_1_07_02"})
            child<QCheckBox>(QLatin1String(name))->setChecked(true);
        child<QPushButton>(u"DingWei_Grid_B_All"_s)->click();
        clickCell(u"Tj_07_Grid_2"_s, 0, 5); // 十位 5: a row that rejects numbers
        child<QCheckBox>(u"PCTj_Cmd_1_07_01_Err"_s)->click();
        TestSupport::rangeCheck(*builder)->click();
        EXPECT_TRUE(TestSupport::rangeEnd(*builder)->isEnabled());
        TestSupport::rangeEnd(*builder)->setValue(2);
        TestSupport::addButton(*builder)->click();
        TestSupport::rangeEnd(*builder)->setValue(1);
        TestSupport::addButton(*builder)->click();
    });
    EXPECT_EQ(messages.texts(),
              QStringList{u"请检查您设置的本级容错,容错最大值为: 2个  允许容错的条件为：1 个"_s});
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->counts, u"2|1|0-1"_s);
}

// 本级容错 is shared by the pages of the window, yet each kind keeps its
// own between openings; a row that can reject no number is not added.
TEST_F(CommonBuilderTest, InKindToleranceIsEachKindsOwnAndRowsThatRejectNothingAreRefused)
{
    builder->prepareNew(ConditionKind::Positions, u"定位号码"_s, {});
    run([&] {
        child<QCheckBox>(u"PCTj_Cmd_1_07_01"_s)->setChecked(true);
        clickCell(u"Tj_07_Grid_1"_s, 0, 1);
        child<QCheckBox>(u"PCTj_Cmd_1_07_01_Err"_s)->click();
        TestSupport::rangeCheck(*builder)->click();
        TestSupport::rangeEnd(*builder)->setValue(1);
        // Its only sub-condition is tolerated inside 0-1: it rejects nothing.
        TestSupport::addButton(*builder)->click();
        EXPECT_TRUE(builder->isVisible());
        child<QCheckBox>(u"PCTj_Cmd_1_07_02"_s)->setChecked(true);
        clickCell(u"Tj_07_Grid_2"_s, 0, 5);
        TestSupport::addButton(*builder)->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{u"此条件不会过滤任何号码"_s});
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->counts, u"2|1|0-1"_s);

    // Another kind opened fresh, after a row with its range was built and
    // after one was edited, shows its own 本级容错 and writes without it.
    const ConditionList rows = {
        {u"1"_s, u"定位号码"_s, u"1|1|0-1"_s, u"1"_s, u"0"_s, u"百位~1~1~1&十位~5~1~0&"_s}};
    for (const bool edited : {false, true}) {
        if (edited)
            builder->prepareEdit(ConditionKind::Positions, rows, 0);
        builder->prepareNew(ConditionKind::SortedDigits, u"顺序排序"_s, rows);
        EXPECT_FALSE(TestSupport::rangeCheck(*builder)->isChecked()) << edited;
        EXPECT_FALSE(TestSupport::rangeEnd(*builder)->isEnabled()) << edited;
        EXPECT_EQ(TestSupport::rangeBeg(*builder)->value(), 0) << edited;
        EXPECT_EQ(TestSupport::rangeEnd(*builder)->value(), 0) << edited;
    }
    messages.shown.clear();
    run([&] {
        child<QCheckBox>(u"PCTj_Cmd_1_02_01"_s)->setChecked(true);
        clickCell(u"Tj_02_Grid_1"_s, 0, 2);
        TestSupport::addButton(*builder)->click();
    });
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->counts, u"1|0|无设置"_s);

    // The first kind still has what it was left with.
    builder->prepareNew(ConditionKind::Positions, u"定位号码"_s, rows);
    EXPECT_TRUE(TestSupport::rangeCheck(*builder)->isChecked());
    EXPECT_TRUE(TestSupport::rangeEnd(*builder)->isEnabled());
    EXPECT_EQ(TestSupport::rangeEnd(*builder)->value(), 1);
}

TEST_F(CommonBuilderTest, RecentDrawsRefuseASecondVennorCategory)
{
    const ConditionList rows = {
        {u"1"_s, u"和值"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"和值~1~1~0&"_s},
        {u"1"_s, u"复隔中"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"形态~a~1~0&01^2^3%3"_s},
    };
    VennorResult vennor;
    buildDrawGrid(drawGrid, {u"2024001 123"_s, u"2024002 456"_s}, 3, Vennor::defaultSeeds(), vennor);
    builder->prepareNew(ConditionKind::RecentDraws, u"已出号码"_s, rows);
    run([&] {
        EXPECT_TRUE(child<QRadioButton>(u"PCTj_Cmd_1_11_01_3"_s)->isChecked()); // 排除 by default
        EXPECT_EQ(child<QComboBox>(u"Vennor_LeiBie1"_s)->currentText(), u"开奖号码"_s);
        EXPECT_EQ(child<QComboBox>(u"PCTj_Cmd_1_11_01_1"_s)->currentText(), QString());
        child<QCheckBox>(u"PCTj_Cmd_1_11_01"_s)->click();
        child<QComboBox>(u"PCTj_Cmd_1_11_01_1"_s)->setCurrentText(u"30"_s);
        TestSupport::addButton(*builder)->click();
        child<QComboBox>(u"Vennor_LeiBie1"_s)->setCurrentIndex(3);
        TestSupport::addButton(*builder)->click();
    });
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, u"条件区不允许有不同的Vennor参数"_s);
    EXPECT_EQ(messages.shown[0].text, u"您的过滤条件区已经存在其它Vennor参数 条件序号2 为Vennor3"_s);
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->content, u"已出号码~30^3~0~0&%3"_s);
}

TEST_F(CommonBuilderTest, RecentDrawsRefuseWhatTheyCannotDo)
{
    // A grid that shows two draws and Vennor1 … Vennor6.
    VennorResult vennor;
    buildDrawGrid(drawGrid, {u"2024001 123"_s, u"2024002 456"_s}, 3, Vennor::defaultSeeds(), vennor);
    QComboBox *periods = nullptr;
    QComboBox *category = nullptr;
    builder->prepareNew(ConditionKind::RecentDraws, u"已出号码"_s, {});
    run([&] {
        periods = child<QComboBox>(u"PCTj_Cmd_1_11_01_1"_s);
        category = child<QComboBox>(u"Vennor_LeiBie1"_s);
        child<QCheckBox>(u"PCTj_Cmd_1_11_01"_s)->click();
        for (const QString &text : {QString(), u"12a"_s, u"1.5"_s, u"-3"_s, u"0"_s}) {
            periods->setCurrentText(text);
            TestSupport::addButton(*builder)->click();
        }
        periods->setCurrentText(u" 12 "_s);
        for (int shownNot : {7, 18}) {
            category->setCurrentIndex(shownNot);
            TestSupport::addButton(*builder)->click();
        }
        EXPECT_TRUE(builder->isVisible());
        category->setCurrentIndex(6);
        TestSupport::addButton(*builder)->click();
    });
    const auto notWhole = [](const QString &p) -> QString {
        return u"已出号码的期数“"_s + p + u"”不是正整数，请输入近几期的期数，例如 10"_s;
    };
    EXPECT_EQ(messages.texts(), (QStringList{u"请限定 已出号码 条件值"_s, notWhole(u"12a"_s),
                                             notWhole(u"1.5"_s), notWhole(u"-3"_s), notWhole(u"0"_s),
                                             u"Vennor7 的号码未在开奖号码表中显示，无法过滤已出号码"_s,
                                             u"Vennor18 的号码未在开奖号码表中显示，无法过滤已出号码"_s}));
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->content, u"已出号码~12^6~0~0&%6"_s);

    // A row of a category beyond the grid, written before, still loads.
    const ConditionList rows = {
        {u"1"_s, u"已出号码"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"已出号码~30^12~0~0&%12"_s}};
    builder->prepareEdit(ConditionKind::RecentDraws, rows, 0);
    EXPECT_EQ(category->currentText(), u"Vennor12"_s);
    EXPECT_EQ(periods->currentText(), u"30"_s);
}

TEST_F(CommonBuilderTest, GroupTypeNestsItsBoxesAndLoadsAStoredRow)
{
    builder->prepareNew(ConditionKind::GroupType, u"组选类型"_s, {});
    auto *pairRun = child<QCheckBox>(u"Tz_L_ZuSan_Lian"_s);
    auto *pair = child<QCheckBox>(u"Tz_L_ZuSan"_s);
    auto *six = child<QCheckBox>(u"Tz_L_ZuLiu"_s);
    EXPECT_FALSE(pair->isEnabled());
    child<QCheckBox>(u"Tz_L_Baozj"_s)->click();
    EXPECT_TRUE(pair->isEnabled());
    EXPECT_FALSE(pairRun->isEnabled());
    EXPECT_TRUE(pairRun->isChecked()); // the default
    pair->click();
    EXPECT_TRUE(pairRun->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(u"Tz_L_ShunZi"_s)->isEnabled());
    six->click();
    EXPECT_TRUE(child<QCheckBox>(u"Tz_L_ShunZi"_s)->isEnabled());
    EXPECT_EQ(status(0), u"条件: 1条"_s);

    const ConditionList rows = {
        {u"0"_s, u"组选类型"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"组选类型~豹子号 组三_不连~1~1&"_s}};
    builder->prepareEdit(ConditionKind::GroupType, rows, 0);
    EXPECT_TRUE(child<QCheckBox>(u"Tz_L_Baozi"_s)->isChecked());
    EXPECT_TRUE(pair->isChecked());
    EXPECT_TRUE(child<QCheckBox>(u"Tz_L_ZuSan_BuLian"_s)->isChecked());
    EXPECT_FALSE(pairRun->isChecked());
    EXPECT_FALSE(six->isChecked());
    EXPECT_FALSE(child<QCheckBox>(u"Tz_L_Baozj_Err"_s)->isChecked()); // the row's 容错 cell is "0"
    EXPECT_EQ(TestSupport::addButton(*builder)->text(), u"保存修改"_s);
    run([&] { TestSupport::addButton(*builder)->click(); });
    ASSERT_TRUE(builder->writtenRow().has_value());
    // Saving switches the row on again.
    EXPECT_EQ(builder->writtenRow()->use, u"1"_s);
    EXPECT_EQ(builder->writtenRow()->content, u"组选类型~豹子号 组三_不连~1~0&"_s);
}

TEST_F(CommonBuilderTest, SumGridQuickPicksAndBulkButtons)
{
    builder->prepareNew(ConditionKind::Sum, u"和值"_s, {});
    auto *grid = child<StringGrid>(u"Tj_06_Grid_1"_s);
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->colCount(); ++c)
            if (!grid->cell(r, c).isEmpty())
                values.append(grid->cell(r, c).mid(1));
    EXPECT_EQ(values.size(), 28);
    EXPECT_EQ(values.last(), u"27"_s);
    child<QCheckBox>(u"PCTj_Cmd_1_06_01"_s)->click();
    chooseSumQuickPick(2); // 0路
    EXPECT_EQ(Collect_Y_Cells(*grid, u" "_s), u"0 3 6 9 12 15 18 21 24 27 "_s);
    chooseSumQuickPick(0); // 奇数 replaces the selection
    EXPECT_TRUE(Collect_Y_Cells(*grid, u" "_s).startsWith(u"1 3 5 "_s));
    child<QPushButton>(u"SpeedButton3"_s)->click();
    EXPECT_EQ(Collect_Y_Cells(*grid, u" "_s), QString());
    child<QPushButton>(u"SpeedButton4"_s)->click();
    EXPECT_EQ(Collect_Y_Cells(*grid, QString()).size(), 10 + 2 * 18);
    EXPECT_TRUE(grid->cell(1, 13).isEmpty()); // beyond 27 stays empty
}

TEST_F(CommonBuilderTest, TwoDigitEditsAreFilledByTheChooser)
{
    builder->prepareNew(ConditionKind::TwoDigitCodes, u"二码过滤"_s, {});
    child<QCheckBox>(u"PCTj_Cmd_1_10_04"_s)->click();
    auto *edit = child<QLineEdit>(u"PCTj_Cmd_1_10_04_Edit"_s);
    edit->setText(u"12"_s);
    onNextModal([&](QWidget *w) {
        ASSERT_EQ(w, &chooser);
        EXPECT_EQ(chooser.items().size(), 55);
        EXPECT_EQ(chooser.tickedItems(), QStringList{u"12"_s});
        control<QListWidget>(chooser, "M_List")->item(1)->setCheckState(Qt::Checked); // "01"
        control<QPushButton>(chooser, "Btn_Ok")->click();
    });
    builder->chooseValues(ConditionKind::TwoDigitCodes, 3);
    EXPECT_EQ(edit->text(), u"01 12"_s);

    // 取消 leaves the text as it was.
    onNextModal([&](QWidget *) {
        EXPECT_EQ(chooser.items().size(), 100);
        control<QPushButton>(chooser, "Btn_Close")->click();
    });
    child<QCheckBox>(u"PCTj_Cmd_1_10_01"_s)->click();
    child<QLineEdit>(u"PCTj_Cmd_1_10_01_Edit"_s)->setText(u"07"_s);
    builder->chooseValues(ConditionKind::TwoDigitCodes, 0);
    EXPECT_EQ(child<QLineEdit>(u"PCTj_Cmd_1_10_01_Edit"_s)->text(), u"07"_s);
    EXPECT_EQ(status(0), u"条件: 2条"_s);
}

// Entering an edit opens the chooser; focus coming back with the window
// does not.
TEST_F(CommonBuilderTest, EnteringATwoDigitEditOpensTheChooser)
{
    builder->prepareNew(ConditionKind::TwoDigitCodes, u"二码过滤"_s, {});
    child<QCheckBox>(u"PCTj_Cmd_1_10_02"_s)->click();
    auto *edit = child<QLineEdit>(u"PCTj_Cmd_1_10_02_Edit"_s);
    TestSupport::enterChooserEdit(edit, chooser, 5);
    EXPECT_EQ(edit->text(), u"05"_s);
}

TEST_F(CommonBuilderTest, EscapeClosesWithoutWriting)
{
    builder->prepareNew(ConditionKind::Sum, u"和值"_s, {});
    // Escape has to end the modal run by itself, as act does nothing else to close the window.
    run([&] { QTest::keyClick(builder.get(), Qt::Key_Escape); });
    EXPECT_FALSE(builder->isVisible());
    EXPECT_FALSE(builder->writtenRow().has_value());
}

// --- entry lists ----------------------------------------------------------

TEST_F(CommonBuilderTest, PositionEntriesAreAddedModifiedDeletedAndCounted)
{
    builder->prepareNew(ConditionKind::PositionEntries, u"定位复式"_s, {});
    builder->show(); // clicks land on the laid-out grids
    QTreeWidget *list = entryList(ConditionKind::PositionEntries);
    addOrModifyEntry(ConditionKind::PositionEntries, true);
    addOrModifyEntry(ConditionKind::PositionEntries, false);
    child<QPushButton>(u"Tj_Cmd_1_08_01_B_AllSelect"_s)->click();
    child<QPushButton>(u"Tj_Cmd_1_08_01_S_AllSelect"_s)->click();
    addOrModifyEntry(ConditionKind::PositionEntries, false);
    child<QPushButton>(u"Tj_Cmd_1_08_01_G_AllSelect"_s)->click();
    addOrModifyEntry(ConditionKind::PositionEntries, false);
    EXPECT_EQ(messages.texts(), (QStringList{u"您没有选择可以修改的条件"_s, u"复式输入格式不正确!"_s,
                                             u"复式输入格式不正确!"_s, u"请设置中出位置!"_s}));
    EXPECT_EQ(list->topLevelItemCount(), 0);

    child<QCheckBox>(u"Con_Tj_Cmd_1_08_01_04"_s)->click(); // 3个位置正确
    addOrModifyEntry(ConditionKind::PositionEntries, false);
    child<QCheckBox>(u"Con_Tj_Cmd_1_08_01_03"_s)->click();
    child<QRadioButton>(u"Con_Tj_Cmd_1_08_01_06"_s)->click(); // 排除
    child<QCheckBox>(u"Con_Tj_Cmd_1_08_01_07"_s)->click();    // 容错
    addOrModifyEntry(ConditionKind::PositionEntries, false);
    EXPECT_EQ(listNumbers(ConditionKind::PositionEntries), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(list->topLevelItem(1)->text(2), u"0123456789/0123456789/0123456789"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(3), u"23"_s);
    EXPECT_EQ(status(0), u"条件: 2条"_s);
    EXPECT_EQ(status(1), u"容错: 1个"_s);

    // Selecting a row loads its entry; modifying it keeps its number.
    list->topLevelItem(0)->setText(2, u"012/345/678"_s);
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(Collect_Y_Cells(*child<StringGrid>(u"Tj_08_Grid_1"_s), QString()), u"012"_s);
    EXPECT_EQ(Collect_Y_Cells(*child<StringGrid>(u"Tj_08_Grid_2"_s), QString()), u"345"_s);
    EXPECT_EQ(Collect_Y_Cells(*child<StringGrid>(u"Tj_08_Grid_3"_s), QString()), u"678"_s);
    EXPECT_FALSE(child<QCheckBox>(u"Con_Tj_Cmd_1_08_01_03"_s)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(u"Con_Tj_Cmd_1_08_01_05"_s)->isChecked());
    list->setCurrentItem(list->topLevelItem(1));
    child<QPushButton>(u"Tj_Cmd_1_08_01_G_UnSelect"_s)->click();
    clickCell(u"Tj_08_Grid_3"_s, 0, 9);
    child<QPushButton>(u"Con_Tj_Cmd_1_08_01_09"_s)->click();
    EXPECT_EQ(listNumbers(ConditionKind::PositionEntries), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(list->topLevelItem(1)->text(2), u"0123456789/0123456789/9"_s);

    // A third entry; deleting the second leaves the numbers 1 and 3.
    addOrModifyEntry(ConditionKind::PositionEntries, false);
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    child<QPushButton>(u"Con_Tj_Cmd_1_08_01_10"_s)->click();
    EXPECT_EQ(listNumbers(ConditionKind::PositionEntries), (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(status(0), u"条件: 2条"_s);

    // Switched off by its flag picture: counted out, still written.
    list->clearSelection();
    const QRect cell = list->visualItemRect(list->topLevelItem(1));
    // The list's flag rules, a plain QObject child of it.
    FlagColumns *flags = nullptr;
    for (QObject *c : list->children())
        if (auto *f = dynamic_cast<FlagColumns *>(c))
            flags = f;
    ASSERT_NE(flags, nullptr);
    const QRect icon = flags->iconRect(1, cell);
    ASSERT_TRUE(flags->hover(icon.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, icon.center());
    EXPECT_EQ(list->topLevelItem(1)->text(1), u"0"_s);
    EXPECT_EQ(status(0), u"条件: 1条"_s);
    run([&] { TestSupport::addButton(*builder)->click(); });
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->content,
              u"按位复式~1^012/345/678^3~1~0&按位复式~0^0123456789/0123456789/9^23~0~1&"_s);
    EXPECT_EQ(builder->writtenRow()->counts, u"1|0|无设置"_s);

    // Every entry off: refused.
    messages.shown.clear();
    flags->hover(flags->iconRect(1, list->visualItemRect(list->topLevelItem(0))).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      flags->iconRect(1, list->visualItemRect(list->topLevelItem(0))).center());
    run([&] {
        TestSupport::addButton(*builder)->click();
        TestSupport::closeButton(*builder)->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{u"请选择条件"_s});
    child<QPushButton>(u"Con_Tj_Cmd_1_08_01_11"_s)->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(CommonBuilderTest, ModifyTakesTheFirstSelectedEntryInListOrder)
{
    builder->prepareNew(ConditionKind::DigitGroups, u"号码组"_s, {});
    builder->show();
    QTreeWidget *list = entryList(ConditionKind::DigitGroups);
    for (int c : {0, 1, 2})
        clickCell(u"Tj_09_Grid_1"_s, 0, c);
    clickCell(u"Tj_09_Grid_2"_s, 0, 1);
    for (int i = 0; i < 3; ++i)
        addOrModifyEntry(ConditionKind::DigitGroups, false);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The third picked first, then the second (as Ctrl+click does).
    list->clearSelection();
    list->topLevelItem(2)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    child<QPushButton>(u"SpeedButton1"_s)->click();
    clickCell(u"Tj_09_Grid_1"_s, 0, 9);
    addOrModifyEntry(ConditionKind::DigitGroups, true);
    EXPECT_EQ(list->topLevelItem(0)->text(2), u"012"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(2), u"9"_s);
    EXPECT_EQ(list->topLevelItem(2)->text(2), u"012"_s);
    EXPECT_EQ(listNumbers(ConditionKind::DigitGroups), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

TEST_F(CommonBuilderTest, GroupEntriesAndTheirRecords)
{
    builder->prepareNew(ConditionKind::DigitGroups, u"号码组"_s, {});
    builder->show();
    addOrModifyEntry(ConditionKind::DigitGroups, false);
    EXPECT_EQ(messages.texts(), QStringList{u"号码组输入格式不正确!"_s});
    for (int c : {0, 1, 2, 3})
        clickCell(u"Tj_09_Grid_1"_s, 0, c);
    for (int c : {1, 2})
        clickCell(u"Tj_09_Grid_2"_s, 0, c);
    child<QPushButton>(u"Con_Tj_Cmd_1_09_01_06"_s)->click();
    child<QRadioButton>(u"Con_Tj_Cmd_1_09_01_02"_s)->click(); // 重复数字算多个
    child<QPushButton>(u"Con_Tj_Cmd_1_09_01_06"_s)->click();
    EXPECT_EQ(listNumbers(ConditionKind::DigitGroups), (QStringList{u"1"_s, u"2"_s}));
    QTreeWidget *list = entryList(ConditionKind::DigitGroups);
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(child<QRadioButton>(u"Con_Tj_Cmd_1_09_01_01"_s)->isChecked());
    child<QPushButton>(u"SpeedButton1"_s)->click();
    clickCell(u"Tj_09_Grid_1"_s, 0, 9);
    child<QPushButton>(u"Con_Tj_Cmd_1_09_01_07"_s)->click();
    EXPECT_EQ(listNumbers(ConditionKind::DigitGroups), (QStringList{u"1"_s, u"2"_s}));
    run([&] { TestSupport::addButton(*builder)->click(); });
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->content, u"号码组~1^9^12^1~1~0&号码组~1^0123^12^0~1~0&"_s);

    // A stored row replaces the list, numbered from 1.
    const ConditionList rows = {{u"1"_s, u"号码组"_s, u"3|0|无设置"_s, u"1"_s, u"0"_s,
                                 u"号码组~1^5^1^1~1~0&号码组~1^6^1^1~1~0&号码组~0^7^1^1~1~0"_s}};
    builder->prepareEdit(ConditionKind::DigitGroups, rows, 0);
    EXPECT_EQ(listNumbers(ConditionKind::DigitGroups), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(status(0), u"条件: 2条"_s);
}

} // namespace
