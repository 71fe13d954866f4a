#include "shell/ui/update_notice.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// "自动更新提示" over the draw grid: every pixel of the notice is its own,
// its caption included, none the grid's beneath.
TEST(UpdateNoticeTest, TheCaptionIsDrawnOnTheNoticesBackground)
{
    QWidget grid;
    grid.resize(600, 400);
    QPalette red = grid.palette();
    red.setColor(QPalette::Window, Qt::red);
    grid.setPalette(red);
    grid.setAutoFillBackground(true);
    UpdateNotice notice(&grid);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    notice.showCentred();
    ASSERT_TRUE(notice.isVisible());

    const QImage picture = grid.grab().toImage();
    // For a person to look at: written only when NUMYRA_NOTICE_SHOT names a file.
    if (const QString shot = qEnvironmentVariable("NUMYRA_NOTICE_SHOT"); !shot.isEmpty())
        picture.save(shot);
    const QRect area = notice.geometry();
    int gridPixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) == QColor(Qt::red))
                ++gridPixels;
    EXPECT_EQ(gridPixels, 0);
}

} // namespace
