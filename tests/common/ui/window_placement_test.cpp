// Where windows open: inside the screen's available area (ScreenFit), and
// dialogs above the window they were opened from, which is active again
// once they close (centre.h).
#include "common/ui/centre.h"
#include "common/ui/screen_fit.h"
#include "support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using TestSupport::onNextModal;

struct FitCase
{
    const char *what;
    QRect wanted;
    QSize minimum;
    QRect expected;
};

// Scale 2 on 1920×1080 leaves 960×540; a title bar of 15 and borders of 2.
const QRect kArea(0, 0, 960, 540);
const QMargins kFrame(2, 15, 2, 2);

TEST(ScreenFitTest, AWindowShrinksIntoTheAreaWithItsTitleBarOnScreen)
{
    const FitCase cases[] = {
        {"fits as it is", {100, 100, 400, 300}, {0, 0}, {100, 100, 400, 300}},
        // The main window at scale 2: 893×620 centred, taller than the room.
        {"too tall", {33, -40, 893, 620}, {0, 0}, {33, 15, 893, 523}},
        // 集合统计: its title bar above the screen.
        {"above the screen", {90, -57, 778, 676}, {300, 200}, {90, 15, 778, 523}},
        {"past the right edge", {900, 100, 171, 257}, {171, 257}, {787, 100, 171, 257}},
        {"past the left edge", {-30, 100, 200, 100}, {0, 0}, {2, 100, 200, 100}},
        {"below the screen", {100, 400, 300, 200}, {0, 0}, {100, 338, 300, 200}},
        // A minimum larger than the room: the title bar and the left edge
        // stay reachable, the rest runs off.
        {"minimum too large", {-20, -20, 1000, 600}, {1000, 600}, {2, 15, 1000, 600}},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScreenFit::fitted(c.wanted, kFrame, c.minimum, kArea), c.expected);
    }
}

TEST(ScreenFitTest, EveryWindowShownFitsTheScreen)
{
    // Removed at the end: the other tests of this program place windows
    // themselves.
    std::unique_ptr<QObject> fitter(ScreenFit::install(*qApp));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget large;
    large.setGeometry(area.left() - 50, area.top() - 80, area.width() + 300, area.height() + 200);
    large.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
    EXPECT_TRUE(area.contains(large.frameGeometry()))
        << large.frameGeometry().x() << "," << large.frameGeometry().y();
    EXPECT_GE(large.geometry().top(), area.top());

    // A dialog nobody placed still centres itself over its parent, as Qt
    // does once it is shown; one too large for the screen is shrunk first.
    QWidget parent;
    parent.setGeometry(area.left() + 100, area.top() + 100, 400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    for (const QSize size : {QSize(200, 100), QSize(area.width() + 100, 120)}) {
        QDialog dialog(&parent);
        dialog.resize(size);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_LE(dialog.width(), area.width());
        EXPECT_TRUE(area.contains(dialog.geometry()));
        EXPECT_LE(std::abs(dialog.geometry().center().y() - parent.geometry().center().y()), 1);
        if (size.width() < area.width()) {
            EXPECT_LE(std::abs(dialog.geometry().center().x() - parent.geometry().center().x()), 1);
        }
    }

    // Maximised windows are the window manager's; popups are left alone.
    QWidget popup(nullptr, Qt::Popup);
    popup.setGeometry(area.right() - 10, area.top() + 10, 100, 100);
    popup.show();
    EXPECT_EQ(popup.geometry(), QRect(area.right() - 10, area.top() + 10, 100, 100));
}

// The dialog is owned by one window (as the main window owns the program's
// dialogs) and opened from another (the filter window).
TEST(DialogOverOpenerTest, TheDialogBelongsToItsOpenerWhichIsActiveAgainAfter)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("主窗口"));
    owner.setGeometry(50, 50, 400, 300);
    auto *opener = new QWidget(&owner, Qt::Window);
    opener->setGeometry(100, 100, 300, 200);
    auto *dialog = new QDialog(&owner);
    owner.show();
    opener->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opener));
    opener->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opener));

    QWindow *parentSeen = nullptr;
    bool activeSeen = false;
    onNextModal([&](QWidget *d) {
        parentSeen = d->windowHandle()->transientParent();
        activeSeen = QTest::qWaitForWindowActive(d);
        // Meanwhile the player clicks the owner (the main window).
        owner.activateWindow();
        static_cast<QDialog *>(d)->accept();
    });
    EXPECT_EQ(execOver(dialog, opener), QDialog::Accepted);
    EXPECT_EQ(parentSeen, opener->windowHandle());
    EXPECT_TRUE(activeSeen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == opener; }));
    // Still the owner's: it goes when the owner goes.
    EXPECT_EQ(dialog->parent(), &owner);

    // Opened from the owner next, it belongs to the owner again.
    onNextModal([&](QWidget *d) {
        parentSeen = d->windowHandle()->transientParent();
        static_cast<QDialog *>(d)->reject();
    });
    owner.activateWindow();
    EXPECT_EQ(execOver(dialog, &owner), QDialog::Rejected);
    EXPECT_EQ(parentSeen, owner.windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }));
}

} // namespace
