#include "common/ini_file.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/shell_open.h"
#include "print/ui/print_window.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using TestSupport::control;
using TestSupport::TempFolder;

namespace {

// The digits run on from one item to the next, and 012 has a leading zero, so a lost zero or a
// swapped item shows in the printed text. Seven is no multiple of three, which leaves a short last
// line in the layout test.
const QStringList kSeven = {u"123"_s, u"456"_s, u"789"_s, u"012"_s, u"345"_s, u"678"_s, u"901"_s};

// Three draws, the newest with the given issue text.
QStringList drawGrid(const QString &newestIssue)
{
    // An entry is the issue, a space and the number, with the newest draw last. The window's title
    // is built from that last issue.
    return {u"2024121 121"_s, u"2024122 122"_s, newestIssue + u" 123"_s};
}

using TestSupport::onNextModal;

class PrintWindow : public ::testing::Test
{
  protected:
    // A session in the test's folder showing the lottery with these draws
    // (none for nullptr).
    Session &env(const QStringList *draws, const QString &lottery = u"福彩3D"_s, QString folder = {})
    {
        // Only a null folder falls back to the temporary one. Holding the sessions by pointer
        // keeps earlier references valid when a second call makes the vector grow.
        sessions.push_back(std::make_unique<Session>(folder.isNull() ? dir.path() : folder));
        LotteryInfo info;
        info.name = lottery;
        // A null pointer and an empty list both arrive here as an empty draw list, so a session
        // always has a lottery name to show.
        sessions.back()->showHistory({info, draws ? *draws : QStringList()});
        return *sessions.back();
    }

    TempFolder dir;
    // Declared after the folder and destroyed before it. The windows are locals of the tests, so
    // they are gone before the sessions they refer to.
    std::vector<std::unique_ptr<Session>> sessions;
    Msg::Recorder msgs;
    ShellOpen::Recorder shell;
};

} // namespace

TEST_F(PrintWindow, ControlsStartWithTheirDefaults)
{
    TF_print w(env(nullptr));
    EXPECT_EQ(w.windowTitle(), u"数据打印"_s);
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), u"打印注数："_s);

    const struct
    {
        QComboBox *combo;
        bool editable;
        QStringList items;
        QString current;
    } combos[] = {
        {control<QComboBox>(w, "Cmd_txt_01"), true, {u"-"_s, u","_s, u" "_s}, u","_s},
        {control<QComboBox>(w, "Cmd_txt_02"),
         false,
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s},
         u"6"_s},
        {control<QComboBox>(w, "Cmd_txt_03"), true, {u"5"_s, u"10"_s, u"15"_s, u"20"_s, u"1000"_s}, u"5"_s},
    };
    for (const auto &c : combos) {
        QStringList items;
        for (int i = 0; i < c.combo->count(); ++i)
            items.append(c.combo->itemText(i));
        EXPECT_EQ(items, c.items) << c.combo->objectName().toStdString();
        EXPECT_EQ(c.combo->isEditable(), c.editable) << c.combo->objectName().toStdString();
        EXPECT_EQ(c.combo->currentText(), c.current) << c.combo->objectName().toStdString();
    }

    EXPECT_EQ(control<QCheckBox>(w, "Xu_hao")->text(), u"标记序号"_s);
    EXPECT_FALSE(control<QCheckBox>(w, "Xu_hao")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(w, "Xu_hao")->font().bold());
    control<QCheckBox>(w, "Xu_hao")->setChecked(true);
    EXPECT_TRUE(control<QCheckBox>(w, "Xu_hao")->font().bold());
    control<QCheckBox>(w, "Xu_hao")->setChecked(false);
    EXPECT_FALSE(control<QCheckBox>(w, "Xu_hao")->font().bold());

    EXPECT_EQ(control<QPushButton>(w, "bsSkinSpeedButton2")->text(), u"打印"_s);
    EXPECT_EQ(control<QPushButton>(w, "bsSkinSpeedButton1")->text(), u"取消"_s);
}

TEST_F(PrintWindow, ShowingSetsTheCountAndTheNextIssueTitle)
{
    const QStringList numeric = drawGrid(u"2024123"_s);
    const QStringList text = drawGrid(u"开奖号码"_s);
    const QStringList tooSmall;
    const struct
    {
        const char *what;
        const QStringList *grid;
        QString title;
    } cases[] = {
        {"numeric newest issue", &numeric, u"福彩3D 第2024124 期投注结果"_s},
        {"text in the issue cell", &text, u"福彩3D 第1 期投注结果"_s},
        {"grid without draw rows", &tooSmall, u"福彩3D 第1 期投注结果"_s},
        {"no grid", nullptr, u"福彩3D 第1 期投注结果"_s},
    };
    for (const auto &c : cases) {
        TF_print w(env(c.grid));
        w.setNumbers(kSeven.mid(0, 3));
        w.show();
        EXPECT_EQ(control<QLabel>(w, "Label4")->text(), u"共：3注"_s) << c.what;
        EXPECT_EQ(control<QLineEdit>(w, "Print_Title")->text(), c.title) << c.what;
    }

    // Every showing starts from the current list and draws.
    TF_print w(env(&numeric));
    w.show();
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), u"共：0注"_s);
    w.hide();
    control<QLineEdit>(w, "Print_Title")->setText(u"改过的标题"_s);
    w.setNumbers(kSeven);
    w.show();
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), u"共：7注"_s);
    EXPECT_EQ(control<QLineEdit>(w, "Print_Title")->text(), u"福彩3D 第2024124 期投注结果"_s);
}

TEST_F(PrintWindow, TitleTakesTwentyTypedCharactersButKeepsALongerOwnTitle)
{
    const QStringList grid = drawGrid(u"2024123"_s);
    TF_print w(env(&grid, u"排列3"_s));
    w.show();
    const QString title = u"排列3 第2024124 期投注结果"_s; // 18 characters
    ASSERT_EQ(control<QLineEdit>(w, "Print_Title")->text(), title);
    control<QLineEdit>(w, "Print_Title")->end(false);
    QTest::keyClicks(control<QLineEdit>(w, "Print_Title"), u"abcd"_s);
    EXPECT_EQ(control<QLineEdit>(w, "Print_Title")->text(), title + u"ab"_s);

    const QString longName = u"某某省体育彩票排列三组选"_s;
    TF_print wide(env(&grid, longName));
    wide.show();
    const QString longTitle = longName + u" 第2024124 期投注结果"_s;
    ASSERT_GT(longTitle.size(), TF_print::kTitleMaxTyped);
    EXPECT_EQ(control<QLineEdit>(wide, "Print_Title")->text(), longTitle);
    control<QLineEdit>(wide, "Print_Title")->end(false);
    QTest::keyClick(control<QLineEdit>(wide, "Print_Title"), Qt::Key_X);
    EXPECT_EQ(control<QLineEdit>(wide, "Print_Title")->text(), longTitle);
    QTest::keyClick(control<QLineEdit>(wide, "Print_Title"), Qt::Key_Backspace);
    QTest::keyClick(control<QLineEdit>(wide, "Print_Title"), Qt::Key_X);
    EXPECT_EQ(control<QLineEdit>(wide, "Print_Title")->text(), longTitle.chopped(1));
}

TEST_F(PrintWindow, SeparatorTakesATypedCharacterOnlyWhenEmpty)
{
    TF_print w(env(nullptr));
    w.show();
    QLineEdit *edit = control<QComboBox>(w, "Cmd_txt_01")->lineEdit();
    edit->setFocus();
    edit->end(false);
    ASSERT_EQ(control<QComboBox>(w, "Cmd_txt_01")->currentText(), u","_s);

    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), u","_s) << "typing over a held character";
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), u","_s) << "Backspace counts as typing";
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), u","_s) << "a selection does not help either";

    edit->home(false);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString()) << "Delete clears it";
    QTest::keyClicks(edit, u"*#"_s);
    EXPECT_EQ(edit->text(), u"*"_s) << "one character when empty, no second";

    // Choosing from the list replaces it.
    control<QComboBox>(w, "Cmd_txt_01")->showPopup();
    QAbstractItemView *list = control<QComboBox>(w, "Cmd_txt_01")->view();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(control<QComboBox>(w, "Cmd_txt_01")->currentText(), u" "_s);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(control<QComboBox>(w, "Cmd_txt_01")->currentText(), u","_s) << "arrow keys pick list items";
    EXPECT_EQ(control<QComboBox>(w, "Cmd_txt_01")->count(), 3);
}

TEST_F(PrintWindow, GroupFieldTakesDigitsOnly)
{
    TF_print w(env(nullptr));
    w.show();
    QLineEdit *edit = control<QComboBox>(w, "Cmd_txt_03")->lineEdit();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, u"a1-2."_s);
    EXPECT_EQ(control<QComboBox>(w, "Cmd_txt_03")->currentText(), u"12"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(control<QComboBox>(w, "Cmd_txt_03")->count(), 5) << "Enter does not add to the list";
}

TEST_F(PrintWindow, PrintWritesTheLayoutAndSettingsThenStartsPrint)
{
    ASSERT_TRUE(dir.write(u"Sys_Set.ini"_s, "[DangQianCp]\r\nCpname=x\r\n"));
    const QStringList grid = drawGrid(u"2024123"_s);
    TF_print w(env(&grid));
    w.setNumbers(kSeven);
    w.show();
    control<QComboBox>(w, "Cmd_txt_02")
        ->setCurrentIndex(control<QComboBox>(w, "Cmd_txt_02")->findText(u"3"_s));
    control<QComboBox>(w, "Cmd_txt_03")->setEditText(u"2"_s);
    QTest::mouseClick(control<QPushButton>(w, "bsSkinSpeedButton2"), Qt::LeftButton);

    EXPECT_EQ(dir.read(u"print_data.txt"_s),
              QByteArray("   1,2,3   4,5,6   7,8,9\r\n   0,1,2   3,4,5   6,7,8\r\n\r\n   9,0,1\r\n"));
    const IniFile settings(dir.file(u"Sys_Set.ini"_s));
    EXPECT_EQ(settings.readString(u"print_param"_s, u"title"_s), u"福彩3D 第2024124 期投注结果"_s);
    EXPECT_EQ(settings.readInteger(u"print_param"_s, u"Zhushu"_s, -1), 7);
    EXPECT_EQ(settings.readString(u"DangQianCp"_s, u"Cpname"_s), u"x"_s);
    EXPECT_EQ(shell.opened, QStringList{dir.path() + u"Print"_s});
    EXPECT_TRUE(w.isVisible()) << "the window stays open";
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Another layout, the edited title and numbering, printed again.
    control<QLineEdit>(w, "Print_Title")->setText(u"我的号码"_s);
    control<QComboBox>(w, "Cmd_txt_01")->setEditText(QString());
    control<QComboBox>(w, "Cmd_txt_03")->setEditText(QString());
    control<QCheckBox>(w, "Xu_hao")->setChecked(true);
    w.setNumbers(kSeven.mid(0, 2));
    ASSERT_TRUE(w.printClicked());
    EXPECT_EQ(dir.read(u"print_data.txt"_s), QByteArray("     1: 123     2: 456\r\n"));
    EXPECT_EQ(settings.readString(u"print_param"_s, u"title"_s), u"我的号码"_s);
    EXPECT_EQ(settings.readInteger(u"print_param"_s, u"Zhushu"_s, -1), 2);
    EXPECT_EQ(shell.opened.size(), 2);
}

TEST_F(PrintWindow, FailedWriteIsShownAndPrintIsNotStarted)
{
    // The folder gone/ is not created, so writing the print data fails before a program start is
    // tried.
    TF_print w(env(nullptr, u"福彩3D"_s, dir.path() + u"gone/"_s));
    w.setNumbers(kSeven);
    EXPECT_FALSE(w.printClicked());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Critical);
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(PrintWindow, PrintThatCannotStartIsShown)
{
    TF_print w(env(nullptr));
    w.setNumbers(kSeven);
    // The messages are cleared at the end so that the next call can expect exactly one again. A
    // failed ASSERT leaves only this lambda, not the test.
    const auto expectRefused = [&](const char *what) {
        EXPECT_FALSE(w.printClicked()) << what;
        ASSERT_EQ(msgs.shown.size(), 1) << what;
        EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Critical) << what;
        EXPECT_TRUE(msgs.shown[0].text.contains(u"无法启动打印程序"_s)) << what;
        EXPECT_TRUE(msgs.shown[0].text.contains(dir.path() + u"Print"_s)) << what;
        msgs.shown.clear();
    };
    {
        // The real desktop path: no Print program in the folder.
        ShellOpen::Recorder real(true);
        expectRefused("missing program");
        EXPECT_EQ(real.opened, QStringList{dir.path() + u"Print"_s});
    }
    // A program that is there but does not start.
    ShellOpen::Recorder refusing;
    refusing.fails = true;
    expectRefused("program that does not start");
    EXPECT_EQ(refusing.opened.size(), 1);
}

TEST_F(PrintWindow, BetListPrintNeedsNumbersMemoPrintDoesNot)
{
    TF_print w(env(nullptr));
    bool modalSeen = false;
    QTimer::singleShot(0, [&modalSeen] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modalSeen = true;
            m->close();
        }
    });
    EXPECT_FALSE(Show_Print_Window(w, {}, nullptr));
    EXPECT_EQ(msgs.texts(), QStringList{u"没有可打印的组合!"_s});
    EXPECT_EQ(msgs.shown[0].caption, u"提示"_s);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Information);
    QApplication::processEvents();
    EXPECT_FALSE(modalSeen);
    EXPECT_FALSE(w.isVisible());

    QString label;
    onNextModal([&label, &w](QWidget *m) {
        EXPECT_EQ(m, &w);
        label = control<QLabel>(w, "Label4")->text();
        QTest::mouseClick(control<QPushButton>(w, "bsSkinSpeedButton1"), Qt::LeftButton);
    });
    EXPECT_TRUE(Show_Print_Window(w, kSeven.mid(0, 2), nullptr));
    EXPECT_EQ(label, u"共：2注"_s);
    EXPECT_EQ(w.numbers(), kSeven.mid(0, 2));
    EXPECT_FALSE(w.isVisible());

    onNextModal([&label, &w](QWidget *) {
        label = control<QLabel>(w, "Label4")->text();
        w.reject();
    });
    showPrintNumbers(w, {});
    EXPECT_EQ(label, u"共：0注"_s);
    EXPECT_EQ(msgs.shown.size(), 1);
}
