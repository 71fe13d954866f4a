#include "builders/ui/value_chooser_window.h"

#include "common/ui/msg.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/print_to.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using TestSupport::control;
using TestSupport::onNextModal;

TEST(ValueChooserWindowTest, PreTicksCountsAndTicksARange)
{
    TF_TjcanShu chooser;
    chooser.Fill_Chooser(0, 99, {}, true, u"07 13"_s);
    ASSERT_EQ(control<QListWidget>(chooser, "M_List")->count(), 100);
    EXPECT_EQ(chooser.items().first(), u"00"_s);
    EXPECT_EQ(chooser.tickedItems(), (QStringList{u"07"_s, u"13"_s}));
    EXPECT_EQ(control<QLabel>(chooser, "Label3")->text(), u"2 条"_s);
    EXPECT_EQ(control<QComboBox>(chooser, "box_Beg_M")->count(), 100);

    control<QComboBox>(chooser, "box_Beg_M")->setCurrentText(u"03"_s);
    EXPECT_EQ(chooser.tickedItems(), (QStringList{u"07"_s, u"13"_s})); // one combo alone changes nothing
    control<QComboBox>(chooser, "box_End_m")->setCurrentText(u"05"_s);
    EXPECT_EQ(chooser.tickedItems(), (QStringList{u"03"_s, u"04"_s, u"05"_s}));
    EXPECT_EQ(control<QLabel>(chooser, "Label3")->text(), u"3 条"_s);

    control<QPushButton>(chooser, "Btn_02")->click();
    EXPECT_EQ(chooser.tickedItems().size(), 97);
    control<QPushButton>(chooser, "Btn_03")->click();
    EXPECT_EQ(control<QLabel>(chooser, "Label3")->text(), u"0 条"_s);
    control<QPushButton>(chooser, "Btn_01")->click();
    EXPECT_EQ(control<QLabel>(chooser, "Label3")->text(), u"100 条"_s);

    // Ticking by hand counts too.
    control<QListWidget>(chooser, "M_List")->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(control<QLabel>(chooser, "Label3")->text(), u"99 条"_s);
}

// Every box shows its value beside it, the signed differences -9 … 9 too.
TEST(ValueChooserWindowTest, EveryBoxShowsItsValue)
{
    TF_TjcanShu chooser;
    chooser.Fill_Chooser(-9, 9, {}, false, u"-3"_s);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    const QImage shot = control<QListWidget>(chooser, "M_List")->viewport()->grab().toImage();
    if (qEnvironmentVariableIsSet("NUMYRA_SHOT"))
        shot.save(qEnvironmentVariable("NUMYRA_SHOT"));
    const QFontMetrics fm(control<QListWidget>(chooser, "M_List")->font());
    ASSERT_EQ(control<QListWidget>(chooser, "M_List")->count(), 19);
    for (int i = 0; i < control<QListWidget>(chooser, "M_List")->count(); ++i) {
        QListWidgetItem *item = control<QListWidget>(chooser, "M_List")->item(i);
        const QRect cell = control<QListWidget>(chooser, "M_List")->visualItemRect(item);
        ASSERT_FALSE(cell.isEmpty()) << i;
        // The text beside the box: dark pixels about as wide as the value's
        // text (the box itself is drawn light).
        const qreal ratio = shot.devicePixelRatio();
        int left = cell.right(), right = cell.left();
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(shot.pixel(QPoint(x, y) * ratio)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GE(right - left + 1, fm.horizontalAdvance(item->text()) / 2) << item->text().toStdString();
    }
}

TEST(ValueChooserWindowTest, ConfirmCancelAndCtrlQ)
{
    Msg::Recorder messages;
    TF_TjcanShu chooser;
    // Nothing ticked: refused, the window stays; then ticked and confirmed.
    onNextModal([&](QWidget *w) {
        ASSERT_EQ(w, &chooser);
        control<QPushButton>(chooser, "Btn_Ok")->click();
        EXPECT_TRUE(chooser.isVisible());
        control<QListWidget>(chooser, "M_List")->item(12)->setCheckState(Qt::Checked); // "3"
        control<QListWidget>(chooser, "M_List")->item(6)->setCheckState(Qt::Checked);  // "-3"
        control<QPushButton>(chooser, "Btn_Ok")->click();
    });
    EXPECT_EQ(chooser.choose(-9, 9, {}, false, {}), u"-3 3"_s);
    EXPECT_EQ(messages.texts(), QStringList{u"请选择值!"_s});
    EXPECT_EQ(messages.shown.first().caption, u"提示"_s);

    onNextModal([&](QWidget *) { control<QPushButton>(chooser, "Btn_Close")->click(); });
    EXPECT_EQ(chooser.choose(0, 9, {}, false, u"1 2"_s), QString());

    onNextModal([&](QWidget *) { QTest::keyClick(&chooser, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(chooser.choose(0, 9, {}, false, u"1 2"_s), QString());
    EXPECT_FALSE(chooser.isVisible());
}

} // namespace
