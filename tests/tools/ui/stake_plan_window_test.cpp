#include "common/file_names.h"
#include "common/ui/msg.h"
#include "common/ui/shell_open.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/test_support.h"
#include "tools/ui/stake_plan_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::control;
using TestSupport::onNextModal;

namespace {

constexpr int kWaitMs = 20000;
const QString kDataFolder = u"/srv/numyra/"_s;

class StakePlanWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        w = std::make_unique<StakePlanWindow>([this] { return lottery; }, kDataFolder);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void settings(const QString &cost, const QString &prize, const QString &issues, const QString &rate)
    {
        control<QComboBox>(*w, "Cmd_0")->setCurrentText(cost);
        control<QComboBox>(*w, "Cmd_1")->setCurrentText(prize);
        control<QLineEdit>(*w, "Cmd_2")->setText(issues);
        control<QComboBox>(*w, "Bfb")->setCurrentText(rate);
    }
    bool finished()
    {
        return QTest::qWaitFor([&] { return !w->isComputing(); }, kWaitMs);
    }
    QStringList listRow(int row) const
    {
        QStringList out;
        for (int c = 0; c < StakePlanWindow::ColumnCount; ++c)
            out.append(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItem(row)->text(c));
        return out;
    }
    // Double-clicks a row and answers the multiple dialog.
    void changeRow(int row, const QString &answer, bool ok = true)
    {
        onNextModal([answer, ok](QWidget *dialog) {
            auto *form = qobject_cast<MultipleDialog *>(dialog);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), u"请输入倍数"_s);
            control<QComboBox>(*form, "Bei_s")->setCurrentText(answer);
            (ok ? control<QPushButton>(*form, "Btn_Ok") : control<QPushButton>(*form, "Btn_Cancel"))->click();
        });
        w->changeMultiple(row);
    }

    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    QString lottery = u"福彩3D"_s;
    std::unique_ptr<StakePlanWindow> w;
};

TEST_F(StakePlanWindowTest, RefusedSettingsFocusTheirControl)
{
    settings(u"2"_s, QString(), u"15"_s, u"10"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    settings(u"2"_s, u"160"_s, u"15"_s, u"1o"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].text, u"请正确输入不能为空!"_s);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::None);
    EXPECT_EQ(msgs.shown[1].text, u"百分比设置有错!"_s);
    EXPECT_EQ(msgs.shown[1].icon, Msg::Icon::Critical);
    EXPECT_EQ(msgs.shown[1].caption, u"提示"_s);
    EXPECT_TRUE(w->focusWidget() == control<QComboBox>(*w, "Bfb") ||
                w->focusWidget() == control<QComboBox>(*w, "Bfb")->lineEdit());
    EXPECT_EQ(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), 0);
}

TEST_F(StakePlanWindowTest, QueryListsThePlan)
{
    settings(u"2"_s, u"160"_s, u"3"_s, u"10"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    ASSERT_TRUE(finished());
    ASSERT_EQ(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), 3);
    EXPECT_EQ(listRow(0), (QStringList{u"1"_s, u"1"_s, u"2"_s, u"2"_s, u"160"_s, u"158"_s, u"7900%"_s}));
    EXPECT_EQ(listRow(2), (QStringList{u"3"_s, u"1"_s, u"2"_s, u"6"_s, u"160"_s, u"154"_s, u"2567%"_s}));
    EXPECT_EQ(w->windowTitle(), u"投注方案"_s);
    EXPECT_FALSE(control<QPushButton>(*w, "Btn_Stop")->isVisible());
    EXPECT_TRUE(control<QPushButton>(*w, "Btn_Close")->isVisible());
}

TEST_F(StakePlanWindowTest, StopKeepsTheRowsSoFarAndTheWindowAnswers)
{
    // Every issue needs about 200 times the multiple of the one before, one
    // attempt per multiple: the fifth would take minutes.
    settings(u"2"_s, u"3"_s, u"5"_s, u"50"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    EXPECT_EQ(w->windowTitle(), u"正确处理如果时间过长请单击停止..."_s);
    EXPECT_TRUE(control<QPushButton>(*w, "Btn_Stop")->isVisible());
    EXPECT_FALSE(control<QPushButton>(*w, "Btn_Close")->isVisible());
    // The event loop runs while it computes: rows arrive between slices.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount() >= 2; },
                                kWaitMs));
    ASSERT_GE(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), 2);
    ASSERT_TRUE(w->isComputing());
    control<QPushButton>(*w, "Btn_Stop")->click();
    const int rows = control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount();
    EXPECT_FALSE(w->isComputing());
    EXPECT_EQ(w->windowTitle(), u"投注方案"_s);
    EXPECT_FALSE(control<QPushButton>(*w, "Btn_Stop")->isVisible());
    EXPECT_TRUE(control<QPushButton>(*w, "Btn_Close")->isVisible());
    QTest::qWait(50);
    EXPECT_EQ(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), rows);
    EXPECT_EQ(w->rows().size(), rows);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Esc while it computes stops the plan with the window.
    control<QPushButton>(*w, "Btn_Query")->click();
    ASSERT_TRUE(w->isComputing());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isComputing());
}

TEST_F(StakePlanWindowTest, AnOverflowStopsWithTheMessage)
{
    settings(u"100000000000000000"_s, u"300000000000000000"_s, u"99"_s, u"10"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    ASSERT_TRUE(finished());
    EXPECT_EQ(msgs.texts(), QStringList{u"分析自动停止!"_s});
    EXPECT_GT(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), 0);
    EXPECT_LT(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), 99);
    EXPECT_EQ(w->windowTitle(), u"投注方案"_s);
}

TEST_F(StakePlanWindowTest, ChangingIssueTwoToTwentyRecomputesFromThere)
{
    settings(u"2"_s, u"160"_s, u"5"_s, u"10"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    ASSERT_TRUE(finished());
    const QStringList before = listRow(1);

    changeRow(1, u"20"_s, false);
    changeRow(1, u"0"_s);
    EXPECT_EQ(listRow(1), before);
    EXPECT_FALSE(w->isComputing());

    changeRow(1, u"20"_s);
    EXPECT_EQ(w->windowTitle(), u"正在分析请稍等一下"_s);
    ASSERT_TRUE(finished());
    ASSERT_EQ(control<QTreeWidget>(*w, "Lv_gxr")->topLevelItemCount(), 5);
    EXPECT_EQ(listRow(1), (QStringList{u"2"_s, u"20"_s, u"40"_s, u"42"_s, u"3200"_s, u"3158"_s, u"7519%"_s}));
    EXPECT_EQ(listRow(2), (QStringList{u"3"_s, u"20"_s, u"40"_s, u"82"_s, u"3200"_s, u"3118"_s, u"3802%"_s}));
    EXPECT_EQ(listRow(4)[3], u"162"_s);
    EXPECT_EQ(w->windowTitle(), u"投注方案"_s);
}

TEST_F(StakePlanWindowTest, RowDrawing)
{
    using S = StakePlanWindow::CellStyle;
    const auto style = [](int column, bool last, bool negative, const QString &text) {
        return StakePlanWindow::cellStyle(column, last, negative, text);
    };
    // The issue column ignores the negative flag: grey text and no background of its own.
    const S issue = style(StakePlanWindow::ColIssue, false, true, u"1"_s);
    EXPECT_EQ(issue.text, QColor(128, 128, 128));
    EXPECT_FALSE(issue.bold);
    EXPECT_FALSE(issue.background.isValid());
    EXPECT_EQ(issue.pointSize, 10);

    const S negativeMultiple = style(StakePlanWindow::ColMultiple, false, true, u"3"_s);
    EXPECT_EQ(negativeMultiple.background, QColor(255, 128, 128));
    EXPECT_EQ(negativeMultiple.text, QColor(Qt::black));
    EXPECT_TRUE(negativeMultiple.bold);
    EXPECT_EQ(style(StakePlanWindow::ColCost, false, true, u"6"_s).text, QColor(Qt::blue));
    EXPECT_EQ(style(StakePlanWindow::ColCost, false, false, u"6"_s).background, QColor(231, 237, 254));
    EXPECT_EQ(style(StakePlanWindow::ColTotal, false, false, u"6"_s).text, QColor(0, 128, 0));
    EXPECT_EQ(style(StakePlanWindow::ColTotal, true, false, u"6"_s).text, QColor(Qt::blue));
    EXPECT_EQ(style(StakePlanWindow::ColPrize, true, false, u"6"_s).text, QColor(0, 64, 128));
    EXPECT_EQ(style(StakePlanWindow::ColProfit, true, false, u"6"_s).text, QColor(189, 0, 0));
    EXPECT_EQ(style(StakePlanWindow::ColProfit, false, false, u"6"_s).text, QColor(51, 129, 170));
    // Both calls differ only in the text, so the percentage in the cell picks the colour.
    EXPECT_EQ(style(StakePlanWindow::ColRate, false, false, u"7900%"_s).text, QColor(Qt::blue));
    EXPECT_EQ(style(StakePlanWindow::ColRate, false, false, u"50%"_s).text, QColor(Qt::black));
    EXPECT_EQ(style(StakePlanWindow::ColRate, false, true, u"0%"_s).background, QColor(255, 128, 128));
}

// The window is kept while the user switches lotteries: the title follows.
TEST_F(StakePlanWindowTest, TheReportTitleNamesTheLotteryShownNow)
{
    EXPECT_EQ(w->reportTitle(), u"福彩3D 倍投计划表"_s);
    lottery = u"体彩排列3"_s;
    EXPECT_EQ(w->reportTitle(), u"体彩排列3 倍投计划表"_s);
}

TEST_F(StakePlanWindowTest, TheReportIsWrittenAndHandedToTheDesktop)
{
    TestSupport::TempFolder dir;
    ShellOpen::Recorder shell;
    settings(u"2"_s, u"160"_s, u"3"_s, u"10"_s);
    control<QPushButton>(*w, "Btn_Query")->click();
    ASSERT_TRUE(finished());
    dialogs.saveAnswers = {dir.file(u"plan"_s), dir.file(u"plan2.xlsx"_s)};
    control<QPushButton>(*w, "Btn_Excel")->click();
    // Offered where files stay, not in the temporary folder.
    ASSERT_EQ(dialogs.offered.size(), 1);
    EXPECT_EQ(dialogs.offered[0], QDir(savingFolder(kDataFolder)).filePath(u"倍投计划表.xlsx"_s));
    EXPECT_FALSE(dialogs.offered[0].startsWith(QDir::tempPath()));
    ASSERT_EQ(shell.opened, QStringList{dir.file(u"plan.xlsx"_s)});
    EXPECT_TRUE(dir.read(u"plan.xlsx"_s).startsWith("PK"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Nothing can open it: the message, and the file stays.
    shell.fails = true;
    control<QPushButton>(*w, "Btn_Excel")->click();
    EXPECT_EQ(msgs.texts(),
              QStringList{u"没有找到可以打开此文件的程序。文件保存在：\n"_s +
                          QDir::toNativeSeparators(dir.file(u"plan2.xlsx"_s)) +
                          u"\n请用表格程序（如 WPS 表格、LibreOffice Calc 或 Microsoft Excel）打开它："_s
                          u"在文件管理器中找到该文件，右键选择“打开方式”。"_s});
    EXPECT_TRUE(QFile::exists(dir.file(u"plan2.xlsx"_s)));
}

} // namespace
