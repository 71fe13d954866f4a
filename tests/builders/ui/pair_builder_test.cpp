#include "builders/ui/pair_builder.h"

#include "builders/ui/value_chooser_window.h"
#include "chooser_edit_support.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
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
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Builders;

namespace {

using TestSupport::control;
using TestSupport::onNextModal;

class PairBuilderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        showDraws({u"2024001 157"_s, u"2024002 358"_s});
        builder = std::make_unique<TF_GuoL_FuZhu_3>(TestSupport::valuePictures(), grid, chooser);
    }
    void showDraws(const QStringList &draws)
    {
        buildDrawGrid(grid, draws, 3, Vennor::defaultSeeds(), vennor);
    }
    QStringList sets() const
    {
        QStringList out;
        for (const char *name : {"Fugezh_Fu", "Fugezh_Ge", "Fugezh_zh"})
            out.append(TestSupport::control<QLineEdit>(*builder, name)->text());
        return out;
    }
    std::optional<ConditionRow> add()
    {
        TestSupport::addButton(*builder)->click();
        return builder->writtenRow();
    }

    // The builder is declared last and so destroyed first, while the grid and the chooser passed
    // to its constructor still exist.
    GridData grid;
    VennorResult vennor;
    Msg::Recorder messages;
    TF_TjcanShu chooser;
    std::unique_ptr<TF_GuoL_FuZhu_3> builder;
};

TEST_F(PairBuilderTest, EachKindShowsOnlyItsPageWithTheInKindTolerance)
{
    builder->show();
    for (int number = 19; number <= 23; ++number) {
        const ConditionKind kind = ConditionKind(number);
        builder->prepareNew(kind, kindName(kind), {});
        for (int other = 19; other <= 23; ++other)
            EXPECT_EQ(TestSupport::kindPage(*builder, ConditionKind(other))->isVisible(), other == number);
        EXPECT_EQ(TestSupport::kindPage(*builder, kind)->objectName(),
                  u"P_Cmd_3_0"_s + QString::number(number - 18));
        EXPECT_TRUE(TestSupport::rangeCheck(*builder)->isVisible());
        EXPECT_EQ(builder->width(), TestSupport::kindPage(*builder, kind)->width() + 30);
    }
    builder->hide();
    EXPECT_NE(builder->findChild<QLabel *>(u"Label_Hint_21"_s), nullptr);
}

// Each value edit offers its own range in the chooser; what is ticked
// replaces the text, 取消 keeps it.
TEST_F(PairBuilderTest, ValueEditsOfferTheirRanges)
{
    struct Range
    {
        int kind, sub;
        int count;
        const char *first, *last;
    };
    const Range ranges[] = {{19, 0, 19, "0", "18"}, {19, 3, 19, "0", "18"},  {20, 1, 10, "0", "9"},
                            {21, 0, 10, "0", "9"},  {21, 1, 45, "01", "89"}, {22, 0, 10, "0", "9"},
                            {22, 2, 19, "-9", "9"}, {22, 5, 10, "0", "9"}};
    for (const Range &r : ranges) {
        builder->prepareNew(ConditionKind(r.kind), kindName(ConditionKind(r.kind)), {});
        onNextModal([&](QWidget *w) {
            ASSERT_EQ(w, &chooser);
            const QStringList items = chooser.items();
            ASSERT_EQ(items.size(), r.count) << r.kind << "/" << r.sub;
            EXPECT_EQ(items.first(), QLatin1String(r.first));
            EXPECT_EQ(items.last(), QLatin1String(r.last));
            control<QPushButton>(chooser, "Btn_Close")->click();
        });
        builder->chooseValues(ConditionKind(r.kind), r.sub);
    }

    builder->prepareNew(ConditionKind::PairDifferences, u"位差"_s, {});
    QLineEdit *edit = TestSupport::pageSub(*builder, ConditionKind::PairDifferences, 1).edit;
    edit->setText(u"-3 3"_s);
    onNextModal([&](QWidget *) {
        EXPECT_EQ(chooser.tickedItems(), (QStringList{u"-3"_s, u"3"_s}));
        control<QListWidget>(chooser, "M_List")->item(9)->setCheckState(Qt::Checked); // "0"
        control<QPushButton>(chooser, "Btn_Ok")->click();
    });
    builder->chooseValues(ConditionKind::PairDifferences, 1);
    EXPECT_EQ(edit->text(), u"-3 0 3"_s);
    TestSupport::pageSub(*builder, ConditionKind::PairDifferences, 1).main->click();
    TestSupport::pageSub(*builder, ConditionKind::PairDifferences, 1).drop->click();
    const std::optional<ConditionRow> written = add();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->content, u"百-十~-3 0 3~0~0&"_s);
}

// The user entering an edit opens the chooser; focus coming back with the
// window does not.
TEST_F(PairBuilderTest, EnteringAValueEditOpensTheChooser)
{
    builder->prepareNew(ConditionKind::PairSumTails, u"位合"_s, {});
    TestSupport::pageSub(*builder, ConditionKind::PairSumTails, 0).main->click();
    QLineEdit *edit = TestSupport::pageSub(*builder, ConditionKind::PairSumTails, 0).edit;
    TestSupport::enterChooserEdit(edit, chooser, 7);
    EXPECT_EQ(edit->text(), u"7"_s);
}

TEST_F(PairBuilderTest, AnyPairValuesNeedCountsAndValues)
{
    builder->prepareNew(ConditionKind::PairSums, u"位和"_s, {});
    const TestSupport::PageSub s = TestSupport::pageSub(*builder, ConditionKind::PairSums, 3);
    EXPECT_TRUE(s.boxes[1]->isChecked()); // "1" by default
    EXPECT_TRUE(s.once->isChecked());
    s.main->click();
    EXPECT_TRUE(s.edit->isEnabled());
    s.edit->setText(u"9 10"_s);
    s.boxes[1]->click();
    EXPECT_FALSE(add().has_value());
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.last().text, u"条件 任意两码和 限定不合法"_s);
    s.boxes[1]->click();
    s.boxes[2]->click();
    s.many->click();
    const std::optional<ConditionRow> written = add();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->content, u"任意两码和~9 10^1 2 ^0~1~0&"_s);
}

TEST_F(PairBuilderTest, PairSumTailSetsAndTheCategory)
{
    builder->prepareNew(ConditionKind::AnyPairSumTails, u"任意位合"_s, {});
    EXPECT_EQ(sets(), (QStringList{u"138"_s, u"26"_s, u"04579"_s}));

    // Only the sums: the sets, no "%" and no category check.
    const ConditionList other = {
        {u"1"_s, u"复隔中"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"形态~a~1~0&01^2^3%3"_s}};
    builder->prepareNew(ConditionKind::AnyPairSumTails, u"任意位合"_s, other);
    TestSupport::pageSub(*builder, ConditionKind::AnyPairSumTails, 1).main->click();
    TestSupport::pageSub(*builder, ConditionKind::AnyPairSumTails, 1).edit->setText(u"01 89"_s);
    std::optional<ConditionRow> written = add();
    ASSERT_TRUE(written.has_value()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(written->content, u"任意位合二码~01 89~1~0&138^26^04579"_s);

    // A 复隔中-type condition carries the category and is checked.
    builder->prepareNew(ConditionKind::AnyPairSumTails, u"任意位合"_s, other);
    TestSupport::pageSub(*builder, ConditionKind::AnyPairSumTails, 3).main->click();
    TestSupport::pageSub(*builder, ConditionKind::AnyPairSumTails, 3).boxes[1]->click();
    EXPECT_FALSE(add().has_value());
    EXPECT_EQ(messages.shown.last().caption, u"条件区不允许有不同的Vennor参数"_s);
    TestSupport::control<QComboBox>(*builder, "Vennor_FuGeZhong")->setCurrentIndex(3);
    written = add();
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->content.endsWith(u"%3"_s)) << written->content.toStdString();
}

TEST_F(PairBuilderTest, FewerThanTwoDrawsLeaveTheSets)
{
    builder->prepareNew(ConditionKind::AnyPairSumTails, u"任意位合"_s, {});
    showDraws({u"2024001 358"_s});
    builder->prepareNew(ConditionKind::AnyPairSumTails, u"任意位合"_s, {});
    EXPECT_EQ(sets(), (QStringList{u"138"_s, u"26"_s, u"04579"_s}));
    EXPECT_TRUE(messages.shown.isEmpty());

    // A category the grid does not show: said, the sets stay.
    showDraws({u"2024001 157"_s, u"2024002 358"_s, u"2024003 000"_s});
    TestSupport::control<QComboBox>(*builder, "Vennor_FuGeZhong")->setCurrentIndex(9);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(u"Vennor9"_s));
    EXPECT_EQ(sets(), (QStringList{u"138"_s, u"26"_s, u"04579"_s}));
}

TEST_F(PairBuilderTest, EditingLoadsTheAnyPairValueAndTheSkewRadio)
{
    builder->prepareEdit(
        ConditionKind::PairSums,
        {{u"1"_s, u"位和"_s, u"1|0|1-1"_s, u"1"_s, u"0"_s, u"任意两码和~3 4 5^0 3 ^0~0~1&"_s}}, 0);
    const TestSupport::PageSub s = TestSupport::pageSub(*builder, ConditionKind::PairSums, 3);
    EXPECT_EQ(s.edit->text(), u"3 4 5"_s);
    EXPECT_TRUE(s.boxes[0]->isChecked());
    EXPECT_FALSE(s.boxes[1]->isChecked());
    EXPECT_TRUE(s.boxes[3]->isChecked());
    EXPECT_TRUE(s.many->isChecked());
    EXPECT_TRUE(s.drop->isChecked());
    EXPECT_TRUE(TestSupport::rangeCheck(*builder)->isChecked());
    EXPECT_FALSE(TestSupport::pageSub(*builder, ConditionKind::PairSums, 0).main->isChecked());

    builder->prepareEdit(ConditionKind::Skew,
                         {{u"1"_s, u"偏态"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"二细分~真正~1~0&"_s}}, 0);
    EXPECT_TRUE(TestSupport::pageSub(*builder, ConditionKind::Skew, 0).radios[1]->isChecked());
    EXPECT_EQ(TestSupport::pageSub(*builder, ConditionKind::Skew, 0).radios[1]->text(), u"V.真正"_s);
}

} // namespace
