#include "builders/ui/attribute_builder.h"

#include "builders/digit_sets.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/screen_fit.h"
#include "common/ui/string_grid.h"
#include "session/draw_grid.h"
#include "support/builder_controls.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "support/value_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Builders;

namespace {

// Builds a stored row as prepareEdit takes it: switched on, one sub-condition, none tolerant and
// no range. The tolerant cell is a parameter because it is kept apart from the flags inside the
// content.
ConditionRow row(const QString &name, const QString &tolerant, const QString &content)
{
    return {u"1"_s, name, u"1|0|无设置"_s, u"1"_s, tolerant, content};
}

class AttributeBuilderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Tests show and hide windows; without this, closing the last visible one could make Qt
        // quit the application in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        // The latest draw 358, the one before it 157.
        buildDrawGrid(grid, {u"2024001 094"_s, u"2024002 157"_s, u"2024003 358"_s}, 3, Vennor::defaultSeeds(),
                      vennor);
        // Made after the grid is filled, since the pages compute their sets from its draws.
        builder = std::make_unique<TF_GuoL_FuZhu_2>(TestSupport::valuePictures(), grid);
    }

    // The digit-set pages' set edits and category combos, by name.
    struct SetsNames
    {
        ConditionKind kind;
        const char *edits[3];
        const char *combo;
    };
    static const SetsNames &setsNames(ConditionKind kind)
    {
        static const SetsNames names[] = {
            {ConditionKind::FuGeZhong, {"FuGeZh_Fu", "FuGeZh_Ge", "FuGeZh_Zh"}, "Vennor_FuGeZhong"},
            {ConditionKind::LinGuChuan, {"LinGuCh_Lin", "LinGuCh_Gu", "LinGuCh_Ch"}, "Vennor_LinGuChuan"},
            {ConditionKind::ReWenLeng, {"ReWenLin_Re", "ReWenLin_Wen", "ReWenLin_Lin"}, "Vennor_RWL"},
        };
        for (const SetsNames &n : names)
            if (n.kind == kind)
                return n;
        ADD_FAILURE() << "no digit-set page for kind " << kindNumber(kind);
        return names[0];
    }
    QStringList sets(ConditionKind kind) const
    {
        QStringList out;
        for (const char *name : setsNames(kind).edits)
            out.append(TestSupport::control<QLineEdit>(*builder, name)->text());
        return out;
    }
    QComboBox *categoryCombo(ConditionKind kind) const
    {
        return TestSupport::control<QComboBox>(*builder, setsNames(kind).combo);
    }
    static QStringList listOf(const DigitSets &s) { return {s.first, s.second, s.third}; }
    // Writes the row as "加入列表" does; the row or nothing.
    std::optional<ConditionRow> add()
    {
        TestSupport::addButton(*builder)->click();
        return builder->writtenRow();
    }

    GridData grid;
    VennorResult vennor;
    Msg::Recorder messages;
    // Declared last and therefore destroyed first, while the grid and the message recorder still
    // exist.
    std::unique_ptr<TF_GuoL_FuZhu_2> builder;
};

// On a screen of 960×540 (1920×1080 at scale 2) every page fits with its
// bottom row and status panels: a taller page scrolls, and all of it can
// be scrolled into view.
TEST_F(AttributeBuilderTest, APageTallerThanTheScreenScrolls)
{
    ScreenFit::setTestArea(QRect(0, 0, 960, 540));
    int scrolled = 0;
    for (int number = 10; number <= 18; ++number) {
        const ConditionKind kind = ConditionKind(number);
        SCOPED_TRACE(number);
        builder->prepareNew(kind, kindName(kind), {});
        builder->show();
        const QRect room = ScreenFit::room(builder.get());
        EXPECT_LE(builder->height(), room.height());
        EXPECT_LE(builder->width(), room.width());
        auto *scroll = builder->findChild<QScrollArea *>(u"PageScroll"_s);
        ASSERT_NE(scroll, nullptr);
        QWidget *page = TestSupport::kindPage(*builder, kind);
        EXPECT_GE(scroll->widget()->height(), page->geometry().bottom() + 1);
        EXPECT_LE(scroll->geometry().bottom(), TestSupport::addButton(*builder)->y());
        if (scroll->widget()->height() > scroll->viewport()->height()) {
            ++scrolled;
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            const QPoint bottom = page->mapTo(scroll->viewport(), QPoint(0, page->height() - 1));
            EXPECT_LT(bottom.y(), scroll->viewport()->height());
            // The scroll bar takes no room from the page.
            EXPECT_GE(scroll->viewport()->width(), page->geometry().right() + 1);
        }
        builder->hide();
    }
    EXPECT_GT(scrolled, 0);
    ScreenFit::setTestArea({});
    builder->prepareNew(ConditionKind(10), kindName(ConditionKind(10)), {});
    EXPECT_EQ(builder->height(), 10 + TestSupport::kindPage(*builder, ConditionKind(10))->height() + 8 +
                                     TestSupport::addButton(*builder)->height() + 4 +
                                     TestSupport::statusBar(*builder)->height());
}

TEST_F(AttributeBuilderTest, EachKindShowsOnlyItsPage)
{
    const char *pages[] = {"P_Cmd_2_01", "P_Cmd_2_02", "P_Cmd_2_03", "P_Cmd_2_04", "P_Cmd_2_05",
                           "P_Cmd_2_06", "P_Cmd_2_07", "P_Cmd_2_08", "P_Cmd_2_10"};
    builder->show();
    for (int number = 10; number <= 18; ++number) {
        const ConditionKind kind = ConditionKind(number);
        builder->prepareNew(kind, kindName(kind), {});
        for (int other = 10; other <= 18; ++other)
            EXPECT_EQ(TestSupport::kindPage(*builder, ConditionKind(other))->isVisible(), other == number)
                << number << " " << other;
        EXPECT_EQ(TestSupport::kindPage(*builder, kind)->objectName(), QLatin1String(pages[number - 10]));
        EXPECT_EQ(TestSupport::kindPage(*builder, kind)->pos(), QPoint(11, 10));
        EXPECT_EQ(builder->width(), TestSupport::kindPage(*builder, kind)->width() + 30);
        EXPECT_EQ(builder->height(), 10 + TestSupport::kindPage(*builder, kind)->height() + 8 +
                                         TestSupport::addButton(*builder)->height() + 4 +
                                         TestSupport::statusBar(*builder)->height());
        const bool range = number != 12 && number != 13;
        EXPECT_EQ(TestSupport::rangeCheck(*builder)->isVisible(), range) << number;
        EXPECT_EQ(builder->findChild<QLabel *>(u"Label13"_s)->isVisible(), range) << number;
    }
    EXPECT_NE(builder->findChild<StringGrid *>(u"Tj_01_Grid_1"_s), nullptr);
    EXPECT_NE(builder->findChild<StringGrid *>(u"Tj_02_Grid_1"_s), nullptr);
    builder->hide();
}

TEST_F(AttributeBuilderTest, PagesShowTheSetsOfTheLatestDraws)
{
    builder->prepareNew(ConditionKind::FuGeZhong, u"复隔中"_s, {});
    EXPECT_EQ(sets(ConditionKind::FuGeZhong), (QStringList{u"358"_s, u"17"_s, u"02469"_s}));
    builder->prepareNew(ConditionKind::LinGuChuan, u"邻孤传"_s, {});
    EXPECT_EQ(sets(ConditionKind::LinGuChuan), (QStringList{u"24679"_s, u"01"_s, u"358"_s}));
    builder->prepareNew(ConditionKind::ReWenLeng, u"热温冷"_s, {});
    EXPECT_EQ(sets(ConditionKind::ReWenLeng), listOf(reWenLeng({u"094"_s, u"157"_s, u"358"_s})));

    // Another category: at once the sets of its series.
    categoryCombo(ConditionKind::FuGeZhong)->setCurrentIndex(2);
    EXPECT_EQ(sets(ConditionKind::FuGeZhong), listOf(fuGeZhong(*drawSeries(grid, 2))));
    EXPECT_NE(sets(ConditionKind::FuGeZhong), (QStringList{u"358"_s, u"17"_s, u"02469"_s}));

    // A category the grid does not show: said, the sets stay, and the
    // combo goes back to the category they are of.
    const QStringList before = sets(ConditionKind::FuGeZhong);
    categoryCombo(ConditionKind::FuGeZhong)->setCurrentIndex(7);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, u"Vennor7 的号码未在开奖号码表中显示，无法计算码集"_s);
    EXPECT_EQ(sets(ConditionKind::FuGeZhong), before);
    EXPECT_EQ(categoryCombo(ConditionKind::FuGeZhong)->currentIndex(), 2);
}

TEST_F(AttributeBuilderTest, ARefusedCategoryIsNeverWrittenWithAnotherCategorysSets)
{
    for (const ConditionKind kind :
         {ConditionKind::FuGeZhong, ConditionKind::LinGuChuan, ConditionKind::ReWenLeng}) {
        messages.shown.clear();
        builder->prepareNew(kind, kindName(kind), {});
        categoryCombo(kind)->setCurrentIndex(1);
        const QStringList ofVennor1 = sets(kind);
        categoryCombo(kind)->setCurrentIndex(12);
        EXPECT_EQ(messages.texts(), QStringList{u"Vennor12 的号码未在开奖号码表中显示，无法计算码集"_s});
        EXPECT_EQ(categoryCombo(kind)->currentText(), u"Vennor1"_s) << kindName(kind).toStdString();
        TestSupport::pageSub(*builder, kind, 0).main->click();
        TestSupport::pageSub(*builder, kind, 0).boxes[1]->click();
        const std::optional<ConditionRow> written = add();
        ASSERT_TRUE(written.has_value()) << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(written->content.endsWith(ofVennor1.join(u'^') + u"%1"_s))
            << written->content.toStdString();
    }
}

TEST_F(AttributeBuilderTest, ARowIsWrittenFromTheControls)
{
    builder->prepareNew(ConditionKind::FuGeZhong, u"复隔中"_s, {});
    TestSupport::pageSub(*builder, ConditionKind::FuGeZhong, 0).main->click();
    TestSupport::pageSub(*builder, ConditionKind::FuGeZhong, 0).boxes[1]->click();
    TestSupport::pageSub(*builder, ConditionKind::FuGeZhong, 0).boxes[2]->click();
    EXPECT_EQ(TestSupport::conditionStatus(*builder)->text(), u"条件: 1条"_s);
    std::optional<ConditionRow> written = add();
    ASSERT_TRUE(written.has_value()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(written->content, u"复码个数~1 2~1~0&358^17^02469%0"_s);

    // The radio pair of 合值大小: 大数 by default, 小数 when chosen.
    builder->prepareNew(ConditionKind::SumTail, u"合值"_s, {});
    TestSupport::pageSub(*builder, ConditionKind::SumTail, 1).main->click();
    EXPECT_TRUE(TestSupport::pageSub(*builder, ConditionKind::SumTail, 1).radios[0]->isChecked());
    TestSupport::pageSub(*builder, ConditionKind::SumTail, 1).radios[1]->click();
    TestSupport::pageSub(*builder, ConditionKind::SumTail, 1).drop->click();
    TestSupport::pageSub(*builder, ConditionKind::SumTail, 1).tolerant->click();
    written = add();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->content, u"合值大小~小数~0~1&"_s);
    EXPECT_EQ(written->counts, u"1|1|无设置"_s);

    // 群号 counts N only; its 容错 box is the row's flag.
    builder->prepareNew(ConditionKind::OrderCode, u"群号"_s, {});
    TestSupport::pageSub(*builder, ConditionKind::OrderCode, 0).main->click();
    EXPECT_EQ(TestSupport::toleranceStatus(*builder)->text(), u"容错: 0个"_s);
    TestSupport::pageSub(*builder, ConditionKind::OrderCode, 0).tolerant->click();
    // Not "0个" while 容错 is ticked: the whole row is tolerant.
    EXPECT_EQ(TestSupport::toleranceStatus(*builder)->text(), u"容错: 整条"_s);
    written = add();
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(messages.texts().last(), u"请限定 群号 条件值"_s);
    TestSupport::pageSub(*builder, ConditionKind::OrderCode, 0).boxes[5]->click();
    written = add();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->content, u"群号~5号~1~1&"_s);
    EXPECT_EQ(written->tolerant, u"1"_s);
}

// A new row follows the draws and records the lottery and the newest issue;
// an edited following row takes the newest sets of its category, an edited
// fixed row (one of an older file too) keeps the sets it was written with
// and its basis until 随最新开奖更新 is ticked.
TEST_F(AttributeBuilderTest, RowsRecordTheirBasisAndFixedRowsKeepTheirSets)
{
    const ConditionKind kind = ConditionKind::FuGeZhong;
    builder->setLottery(u"福彩3D"_s);
    const QStringList newest = listOf(fuGeZhong(*drawSeries(grid, 3)));
    QCheckBox *follow = TestSupport::followCheck(*builder, kind);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->objectName(), u"Follow_Draws_16"_s);
    EXPECT_EQ(follow->text(), u"随最新开奖更新"_s);

    builder->prepareNew(kind, kindName(kind), {});
    EXPECT_TRUE(follow->isChecked());
    TestSupport::pageSub(*builder, kind, 3).main->click();
    TestSupport::pageSub(*builder, kind, 3).boxes[0]->click();
    std::optional<ConditionRow> written = add();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->basis, (RowBasis{u"福彩3D"_s, u"2024003"_s, true}));

    const RowBasis old{u"福彩3D"_s, u"2024001"_s, false};
    const struct
    {
        const char *what;
        RowBasis basis;
        QStringList shown;
        RowBasis writtenBasis;
    } cases[] = {
        {"following", {u"福彩3D"_s, u"2024001"_s, true}, newest, {u"福彩3D"_s, u"2024003"_s, true}},
        {"fixed", old, {u"999"_s, u"888"_s, u"777"_s}, old},
        {"of an older file", {}, {u"999"_s, u"888"_s, u"777"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ConditionRow stored = row(u"复隔中"_s, u"0"_s, u"形态~a~1~0&999^888^777%3"_s);
        stored.basis = c.basis;
        builder->prepareEdit(kind, {stored}, 0);
        EXPECT_EQ(TestSupport::addButton(*builder)->text(), u"保存修改"_s);
        EXPECT_EQ(categoryCombo(kind)->currentText(), u"Vennor3"_s);
        EXPECT_EQ(follow->isChecked(), c.basis.follows);
        EXPECT_EQ(sets(kind), c.shown);
        EXPECT_TRUE(TestSupport::pageSub(*builder, kind, 3).main->isChecked());
        written = add();
        ASSERT_TRUE(written);
        EXPECT_EQ(written->basis, c.writtenBasis);
        EXPECT_EQ(written->content.section(u'&', -1), c.shown.join(u'^') + u"%3"_s);
    }
    // Ticked, the fixed row takes the newest sets and follows from now on.
    ConditionRow stored = row(u"复隔中"_s, u"0"_s, u"形态~a~1~0&999^888^777%3"_s);
    stored.basis = old;
    builder->prepareEdit(kind, {stored}, 0);
    EXPECT_TRUE(TestSupport::basisLabel(*builder, kind)->text().contains(u"2024001"_s));
    follow->click();
    EXPECT_EQ(sets(kind), newest);
    EXPECT_TRUE(TestSupport::basisLabel(*builder, kind)->text().contains(u"2024003"_s));
    written = add();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->basis, (RowBasis{u"福彩3D"_s, u"2024003"_s, true}));
}

TEST_F(AttributeBuilderTest, EditingSetsOnlyTheLoadedSubConditionsFlags)
{
    builder->prepareNew(ConditionKind::OrderCode, u"群号"_s, {});
    ASSERT_TRUE(TestSupport::pageSub(*builder, ConditionKind::OrderCode, 0).keep->isChecked());
    builder->prepareEdit(ConditionKind::Runs, {row(u"连号"_s, u"0"_s, u"连号~顺子~0~0&"_s)}, 0);
    EXPECT_TRUE(TestSupport::pageSub(*builder, ConditionKind::Runs, 0).drop->isChecked());
    EXPECT_TRUE(TestSupport::pageSub(*builder, ConditionKind::Runs, 0).boxes[1]->isChecked());
    EXPECT_TRUE(TestSupport::pageSub(*builder, ConditionKind::OrderCode, 0)
                    .keep->isChecked()); // the 群号 page is not touched

    builder->prepareEdit(ConditionKind::Routes, {row(u"012路"_s, u"0"_s, u"2路个数~1~1~1&"_s)}, 0);
    EXPECT_TRUE(TestSupport::pageSub(*builder, ConditionKind::Routes, 2).tolerant->isChecked());
    EXPECT_FALSE(TestSupport::pageSub(*builder, ConditionKind::Routes, 0).tolerant->isChecked());
    EXPECT_FALSE(TestSupport::pageSub(*builder, ConditionKind::BigMiddleSmall, 2).tolerant->isChecked());
    EXPECT_EQ(TestSupport::toleranceStatus(*builder)->text(), u"容错: 1个"_s);

    // "＆.222" is written as "222".
    TestSupport::pageSub(*builder, ConditionKind::Routes, 4).main->click();
    TestSupport::pageSub(*builder, ConditionKind::Routes, 4).boxes.last()->click();
    EXPECT_EQ(TestSupport::pageSub(*builder, ConditionKind::Routes, 4).boxes.last()->text(), u"＆.222"_s);
    TestSupport::addButton(*builder)->click();
    ASSERT_TRUE(builder->writtenRow().has_value());
    EXPECT_EQ(builder->writtenRow()->content, u"2路个数~1~1~1&直选排列~222~1~0&"_s);
}

} // namespace
