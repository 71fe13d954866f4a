/*
 * Checks the value chooser as a filled list, as a painted window and as a modal dialog.
 * Fill_Chooser sets up the values and the initial ticks, and the buttons, the range combos and
 * ticking by hand then change the same list, with the count label following. choose() runs the
 * dialog and returns the ticked values as text, or an empty string when it is dismissed.
 */
#include "builders/ui/value_chooser_window.h"

#include "common/ui/msg.h"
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

using TestSupport::onNextModal;

TEST(ValueChooserWindowTest, PreTicksCountsAndTicksARange)
{
    TF_TjcanShu chooser;
    // The fourth argument pads values to two digits, so 7 is listed and matched as 07.
    chooser.Fill_Chooser(0, 99, {}, true, u"07 13"_s);
    ASSERT_EQ(chooser.valueList->count(), 100);
    EXPECT_EQ(chooser.items().first(), u"00"_s);
    EXPECT_EQ(chooser.tickedItems(), (QStringList{u"07"_s, u"13"_s}));
    EXPECT_EQ(chooser.countLabel->text(), u"2 条"_s);
    EXPECT_EQ(chooser.rangeStart->count(), 100);

    chooser.rangeStart->setCurrentText(u"03"_s);
    EXPECT_EQ(chooser.tickedItems(), (QStringList{u"07"_s, u"13"_s})); // one combo alone changes nothing
    chooser.rangeEnd->setCurrentText(u"05"_s);
    // Completing the range replaces the earlier ticks: 07 and 13 are gone.
    EXPECT_EQ(chooser.tickedItems(), (QStringList{u"03"_s, u"04"_s, u"05"_s}));
    EXPECT_EQ(chooser.countLabel->text(), u"3 条"_s);

    chooser.invertButton->click();
    // Three of the 100 values were ticked, so inverting leaves 97.
    EXPECT_EQ(chooser.tickedItems().size(), 97);
    chooser.selectNoneButton->click();
    EXPECT_EQ(chooser.countLabel->text(), u"0 条"_s);
    chooser.selectAllButton->click();
    EXPECT_EQ(chooser.countLabel->text(), u"100 条"_s);

    // Ticking by hand counts too.
    chooser.valueList->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(chooser.countLabel->text(), u"99 条"_s);
}

// Every box shows its value beside it, the signed differences -9 … 9 too.
TEST(ValueChooserWindowTest, EveryBoxShowsItsValue)
{
    TF_TjcanShu chooser;
    chooser.Fill_Chooser(-9, 9, {}, false, u"-3"_s);
    chooser.show();
    // The item rectangles and the grabbed picture are meaningful only once the window has been
    // laid out and painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    const QImage shot = chooser.valueList->viewport()->grab().toImage();
    if (qEnvironmentVariableIsSet("NUMYRA_SHOT"))
        shot.save(qEnvironmentVariable("NUMYRA_SHOT"));
    const QFontMetrics fm(chooser.valueList->font());
    ASSERT_EQ(chooser.valueList->count(), 19);
    for (int i = 0; i < chooser.valueList->count(); ++i) {
        QListWidgetItem *item = chooser.valueList->item(i);
        // Given in viewport coordinates, which is why the viewport and not the whole list was
        // grabbed.
        const QRect cell = chooser.valueList->visualItemRect(item);
        ASSERT_FALSE(cell.isEmpty()) << i;
        // The text beside the box: dark pixels about as wide as the value's
        // text (the box itself is drawn light).
        const qreal ratio = shot.devicePixelRatio();
        // The bounds start crossed over, so a cell without dark pixels fails: for x from 0 to 49
        // the width comes out as 0 - 49 + 1 = -48.
        int left = cell.right(), right = cell.left();
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(shot.pixel(QPoint(x, y) * ratio)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Half the advance is enough, because the drawn strokes are narrower than the space the
        // font reserves for them.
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
        chooser.okButton->click();
        EXPECT_TRUE(chooser.isVisible());
        // The row is the value plus 9. 3 is ticked before -3, yet the result below is in list
        // order.
        chooser.valueList->item(12)->setCheckState(Qt::Checked); // "3"
        chooser.valueList->item(6)->setCheckState(Qt::Checked);  // "-3"
        chooser.okButton->click();
    });
    EXPECT_EQ(chooser.choose(-9, 9, {}, false, {}), u"-3 3"_s);
    EXPECT_EQ(messages.texts(), QStringList{u"请选择值!"_s});
    EXPECT_EQ(messages.shown.first().caption, u"提示"_s);

    onNextModal([&](QWidget *) { chooser.cancelButton->click(); });
    // Cancelling yields an empty string, not the initial "1 2". A confirmed choice cannot be
    // empty, since confirming without a tick is refused, so callers can take empty as no change.
    EXPECT_EQ(chooser.choose(0, 9, {}, false, u"1 2"_s), QString());

    // Ctrl+Q must end the dialog just as cancelling does; otherwise choose() would not return.
    onNextModal([&](QWidget *) { QTest::keyClick(&chooser, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(chooser.choose(0, 9, {}, false, u"1 2"_s), QString());
    EXPECT_FALSE(chooser.isVisible());
}

} // namespace
