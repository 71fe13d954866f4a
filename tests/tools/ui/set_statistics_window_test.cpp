#include "common/text_file.h"
#include "common/ui/flag_columns.h"
#include "common/ui/msg.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/test_support.h"
#include "tools/ui/set_statistics_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using TestSupport::control;

namespace {

class SetStatisticsWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.copyBuilt({u"0.bmp"_s, u"1.bmp"_s}));
        session = std::make_unique<Session>(dir.path());
        w = std::make_unique<TF_Jhentool>(*session);
    }
    void type(const QString &name, const QString &numbers)
    {
        control<QLineEdit>(*w, "Jiao_ji_Add_Txt")->setText(name);
        control<QPlainTextEdit>(*w, "Hm_PanelValue")->setPlainText(numbers);
        control<QPushButton>(*w, "Panel_Add")->click();
    }
    QStringList resultLines() const
    {
        return TextFile::splitLines(control<QPlainTextEdit>(*w, "Jiao_Ji_JieGuo")->toPlainText());
    }
    // A click on the picture of a flag cell.
    void clickFlag(int row, int column)
    {
        QTreeWidget *list = control<QTreeWidget>(*w, "Jiao_Ji_ListView");
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseMove(list->viewport(), cell.center());
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Members die in reverse order: first the window, then the session it refers to, then the
    // recorders, and the folder last.
    TestSupport::TempFolder dir;
    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    std::unique_ptr<Session> session;
    std::unique_ptr<TF_Jhentool> w;
};

TEST_F(SetStatisticsWindow, TypedSetsAndTheirMessages)
{
    EXPECT_EQ(w->windowTitle(), u"集合统计"_s);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->isModal());

    type(QString(), u"123"_s);
    type(u"a"_s, u"1 2"_s);
    type(u"a,b"_s, u"123"_s);
    EXPECT_EQ(msgs.texts(), (QStringList{u"请输入集合名称!"_s, u"输入错误 输入的号码不够组成正确号码!"_s,
                                         u"集合名称不能含有逗号、花括号或换行!"_s}));
    EXPECT_TRUE(w->sets().isEmpty());

    type(u"a"_s, u"123 456\n7 8 9"_s);
    type(u"a"_s, u"111"_s);
    EXPECT_EQ(msgs.texts().last(), u"集合名称重复!"_s);
    ASSERT_EQ(w->sets().size(), 1);
    EXPECT_EQ(w->sets()[0].numbers, (QStringList{u"123"_s, u"456"_s, u"789"_s}));
    QTreeWidgetItem *row = control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(0);
    EXPECT_EQ(row->text(TF_Jhentool::ColIndex), u"1"_s);
    EXPECT_EQ(row->text(TF_Jhentool::ColUse), u"1"_s);
    EXPECT_EQ(row->text(TF_Jhentool::ColCount), u"3"_s);
    EXPECT_EQ(row->text(TF_Jhentool::ColKeep), u"1"_s);
    EXPECT_EQ(row->text(TF_Jhentool::ColTolerant), u"0"_s);
    // Nothing is written into the program folder for typed numbers.
    EXPECT_FALSE(QFile::exists(dir.file(u"~tmp.txt"_s)));
}

TEST_F(SetStatisticsWindow, OperationChoiceRulesTheToleranceAndTheFlags)
{
    EXPECT_TRUE(control<QRadioButton>(*w, "RadioButton_JiaoJi")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*w, "RadioButton_JiaoJi")->font().bold());
    EXPECT_TRUE(control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->isEnabled());
    EXPECT_FALSE(control<QSpinBox>(*w, "JJi_ECuo_BegValue")->isEnabled());
    EXPECT_EQ(control<QComboBox>(*w, "JiaoJi_List")->currentText(), u"10"_s);

    control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->click();
    EXPECT_TRUE(control<QSpinBox>(*w, "JJi_ECuo_BegValue")->isEnabled() &&
                control<QSpinBox>(*w, "JJi_ECuo_EndValue")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->font().bold());
    control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->click();
    EXPECT_FALSE(control<QSpinBox>(*w, "JJi_ECuo_BegValue")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->font().bold());

    control<QRadioButton>(*w, "RadioButton_BingJi")->click();
    EXPECT_TRUE(control<QRadioButton>(*w, "RadioButton_BingJi")->font().bold());
    EXPECT_FALSE(control<QRadioButton>(*w, "RadioButton_JiaoJi")->font().bold());
    EXPECT_FALSE(control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->isEnabled() ||
                 control<QSpinBox>(*w, "JJi_ECuo_BegValue")->isEnabled());
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->columnWidth(TF_Jhentool::ColKeep), 0);
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->columnWidth(TF_Jhentool::ColTolerant), 0);

    // 交集 enables the spin edits whatever the check box says.
    control<QRadioButton>(*w, "RadioButton_JiaoJi")->click();
    EXPECT_FALSE(control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*w, "Jiao_Ji_ErrCuo")->isEnabled() &&
                control<QSpinBox>(*w, "JJi_ECuo_BegValue")->isEnabled() &&
                control<QSpinBox>(*w, "JJi_ECuo_EndValue")->isEnabled());
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->columnWidth(TF_Jhentool::ColKeep), 35);
}

TEST_F(SetStatisticsWindow, FlagsToggleOnlyWithIntersection)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    type(u"a"_s, u"123"_s);
    clickFlag(0, TF_Jhentool::ColKeep);
    EXPECT_EQ(w->sets()[0].keep, u"0"_s);
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(0)->text(TF_Jhentool::ColKeep),
              u"0"_s);
    control<QRadioButton>(*w, "RadioButton_BingJi")->click();
    clickFlag(0, TF_Jhentool::ColUse);
    EXPECT_EQ(w->sets()[0].use, u"1"_s);
    control<QRadioButton>(*w, "RadioButton_JiaoJi")->click();
    clickFlag(0, TF_Jhentool::ColUse);
    EXPECT_EQ(w->sets()[0].use, u"0"_s);
}

TEST_F(SetStatisticsWindow, RunShowsTheResultWithItsCount)
{
    control<QPushButton>(*w, "Btn_Run")->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"集合列表中没有数据!"_s});

    type(u"a"_s, u"001 002 003"_s);
    type(u"b"_s, u"003 004 001"_s);
    control<QPushButton>(*w, "Btn_Run")->click();
    EXPECT_EQ(resultLines(), QStringList{u"001 003 "_s});
    EXPECT_EQ(control<QGroupBox>(*w, "GroupBox_JieGuo")->title(), u"共: (2)"_s);

    control<QRadioButton>(*w, "RadioButton_BingJi")->click();
    control<QComboBox>(*w, "JiaoJi_List")->setCurrentText(u"1"_s);
    control<QPushButton>(*w, "Btn_Run")->click();
    EXPECT_EQ(resultLines(), (QStringList{u"001"_s, u"002"_s, u"003"_s, u"004"_s}));
    EXPECT_EQ(control<QGroupBox>(*w, "GroupBox_JieGuo")->title(), u"共: (4)"_s);

    // Selecting a set shows its numbers.
    control<QTreeWidget>(*w, "Jiao_Ji_ListView")
        ->setCurrentItem(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(1));
    EXPECT_EQ(w->shownNumbers(), (QStringList{u"003"_s, u"004"_s, u"001"_s}));

    // No set in use for the intersection: the message, the result stays.
    control<QRadioButton>(*w, "RadioButton_JiaoJi")->click();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    clickFlag(0, TF_Jhentool::ColUse);
    clickFlag(1, TF_Jhentool::ColUse);
    msgs.shown.clear();
    control<QPushButton>(*w, "Btn_Run")->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"请选择要交集的组合"_s});
    EXPECT_EQ(control<QGroupBox>(*w, "GroupBox_JieGuo")->title(), u"共: (3)"_s);
}

TEST_F(SetStatisticsWindow, FindByButtonAndEnter)
{
    control<QPushButton>(*w, "Find_Btn")->click();
    type(u"甲"_s, u"123 456"_s);
    type(u"乙"_s, u"123"_s);
    control<QLineEdit>(*w, "Find_Hm")->setText(u"123"_s);
    QTest::keyClick(control<QLineEdit>(*w, "Find_Hm"), Qt::Key_Return);
    EXPECT_EQ(TextFile::splitLines(control<QPlainTextEdit>(*w, "Find_JieGuo")->toPlainText()),
              (QStringList{u"您要查找的号码：123"_s, QString(), u"存在于下列集合中："_s, QString(),
                           u"[甲], [乙]"_s}));
    control<QLineEdit>(*w, "Find_Hm")->setText(u"999"_s);
    control<QPushButton>(*w, "Find_Btn")->click();
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].text, u"请正确输入要查询的号码!"_s);
    EXPECT_EQ(msgs.shown[1].caption, u"提醒"_s);
}

TEST_F(SetStatisticsWindow, CollectionFilesAndResultFiles)
{
    control<QPushButton>(*w, "Btn_Save")->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"集合列表没有可保存的记录"_s});

    ASSERT_TRUE(dir.write(u"大底.txt"_s, "111 222\r\n"));
    dialogs.openAnswers = {dir.file(u"大底.txt"_s), dir.file(u"大底.txt"_s)};
    control<QPushButton>(*w, "Btn_Add")->click();
    control<QPushButton>(*w, "Btn_Add")->click();
    ASSERT_EQ(w->sets().size(), 2);
    EXPECT_EQ(w->sets()[1].name, u"大底(1)"_s);

    dialogs.saveAnswers = {dir.file(u"list"_s)};
    control<QPushButton>(*w, "Btn_Save")->click();
    ASSERT_TRUE(QFile::exists(dir.file(u"list.NMY"_s)));

    // A damaged file changes nothing.
    ASSERT_TRUE(dir.write(u"bad.NMY"_s, "{1,a,1}\r\n123 \r\n"));
    msgs.shown.clear();
    dialogs.openAnswers = {dir.file(u"bad.NMY"_s)};
    control<QPushButton>(*w, "Btn_Open")->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(w->sets().size(), 2);

    control<QPushButton>(*w, "Btn_Clear")->click();
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItemCount(), 0);
    dialogs.openAnswers = {dir.file(u"list.NMY"_s)};
    control<QPushButton>(*w, "Btn_Open")->click();
    ASSERT_EQ(w->sets().size(), 2);
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(1)->text(TF_Jhentool::ColName),
              u"大底(1)"_s);

    control<QPushButton>(*w, "Btn_Run")->click();
    dialogs.saveAnswers = {dir.file(u"out"_s), dir.file(u"out.lst"_s)};
    control<QPushButton>(*w, "JieGuo_Save")->click();
    control<QPushButton>(*w, "JieGuo_Save")->click();
    EXPECT_EQ(dir.read(u"out.txt"_s), QByteArray("111 222 \r\n"));
    EXPECT_EQ(dir.read(u"out.lst"_s), QByteArray("111 222 \r\n"));

    QSignalSpy printed(w.get(), &TF_Jhentool::printRequested);
    control<QPushButton>(*w, "JieGuo_Print")->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0][0].toStringList(), (QStringList{u"111"_s, u"222"_s}));

    control<QTreeWidget>(*w, "Jiao_Ji_ListView")
        ->setCurrentItem(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(0));
    control<QPushButton>(*w, "Btn_Delete")->click();
    ASSERT_EQ(w->sets().size(), 1);
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(0)->text(TF_Jhentool::ColIndex),
              u"1"_s);
    EXPECT_EQ(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->topLevelItem(0)->text(TF_Jhentool::ColName),
              u"大底(1)"_s);
}

TEST_F(SetStatisticsWindow, ResizeGivesTheUpperPanelAndTheResultHalfOfWhatIsLeft)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    for (int height : {676, 801}) {
        w->resize(778, height);
        const int h = (height - 350) / 2;
        EXPECT_EQ(control<QWidget>(*w, "Panel_Top")->height(), h);
        EXPECT_EQ(control<QGroupBox>(*w, "GroupBox_JieGuo")->height(), h);
        EXPECT_EQ(control<QWidget>(*w, "Panel_Bottom")->y(),
                  control<QGroupBox>(*w, "GroupBox_JieGuo")->geometry().bottom() + 1 + 20);
        EXPECT_EQ(control<QWidget>(*w, "Panel_Bottom")->x(), 0);
    }
    // As short as a screen of 540 allows: the upper panel keeps what its
    // controls need and the list gives way, still showing rows.
    w->resize(778, 500);
    EXPECT_EQ(w->minimumHeight(), 500);
    EXPECT_EQ(w->height(), 500);
    EXPECT_GE(control<QWidget>(*w, "Panel_Top")->height(),
              control<QWidget>(*w, "Panel_Top")->minimumSizeHint().height());
    EXPECT_EQ(control<QGroupBox>(*w, "GroupBox_JieGuo")->height(),
              control<QWidget>(*w, "Panel_Top")->height());
    EXPECT_GE(control<QTreeWidget>(*w, "Jiao_Ji_ListView")->height(), 80);
    EXPECT_EQ(control<QWidget>(*w, "Panel_Bottom")->geometry().bottom(), 500 - 6 - 1);
}

} // namespace
