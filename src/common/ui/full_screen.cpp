#include "common/ui/full_screen.h"

#include "common/ui/string_grid.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

FullScreenTool::FullScreenTool(QDialog *fullScreen)
    // No minimise, maximise or close buttons where the window manager
    // honours that: they do nothing a player wants (minimised, it would
    // hide the way back) and take the room of the title.
    : QWidget(fullScreen, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FullScreen_Tool"));
    setWindowTitle(QStringLiteral("全屏显示"));
    setFixedSize(kWidth, kHeight);
    m_exit = new QPushButton(QStringLiteral("退出全屏"), this);
    m_exit->setObjectName(QStringLiteral("Exit_FullScreen_Btn"));
    m_exit->setGeometry((kWidth - 97) / 2, 8, 97, 25);
    QPalette pal = m_exit->palette();
    pal.setColor(QPalette::ButtonText, Qt::blue);
    m_exit->setPalette(pal);
    connect(m_exit, &QPushButton::clicked, fullScreen, &QDialog::accept);
}

void FullScreenTool::release()
{
    m_released = true;
}

void FullScreenTool::closeEvent(QCloseEvent *event)
{
    if (m_released)
        event->accept();
    else
        event->ignore();
}

void runFullScreen(StringGrid *grid, QWidget *home, QWidget *picker, QWidget *pickerHome,
                   const std::function<void()> &shown)
{
    if (!grid || !home)
        return;
    QLayout *homeLayout = home->layout();
    // Stays -1 when the grid is not directly in a layout; insertWidget() with a negative index
    // appends at the end.
    const int homeIndex = homeLayout ? homeLayout->indexOf(grid) : -1;
    const QRect homeGeometry = grid->geometry();
    if (homeLayout)
        homeLayout->removeWidget(grid);

    QDialog fullScreen(home->window(), Qt::Window | Qt::FramelessWindowHint);
    fullScreen.setObjectName(QStringLiteral("FullScreen_Window"));
    fullScreen.setWindowTitle(home->window()->windowTitle());
    auto *layout = new QVBoxLayout(&fullScreen);
    layout->setContentsMargins(0, 0, 0, 0);
    grid->setParent(&fullScreen);
    layout->addWidget(grid);
    // setParent() hides a widget, so the grid has to be shown again after each move.
    grid->show();

    // Read before the picker is reparented, because that would hide it.
    const bool pickerShown = picker && picker->isVisible();
    const QRect pickerGeometry = picker ? picker->geometry() : QRect();
    if (picker) {
        picker->setParent(&fullScreen);
        picker->setVisible(pickerShown);
        picker->raise();
    }

    const QScreen *screen = home->screen() ? home->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    fullScreen.setGeometry(area);
    fullScreen.setWindowState(Qt::WindowMaximized);

    auto *tool = new FullScreenTool(&fullScreen);
    // QRect::right() is the last pixel inside, hence the + 1: an area 1920 wide starting at 0 puts
    // the tool at 1919 + 1 - 30 - 146 = 1744.
    tool->move(area.right() + 1 - 30 - FullScreenTool::kWidth, area.top() + 20);
    tool->show();
    // The zero timer fires only once exec() below runs the event loop.
    if (shown)
        QTimer::singleShot(0, &fullScreen, shown);

    fullScreen.exec();
    // The picker returns as the user left it: opened or closed meanwhile.
    // (The closed window hides its children, so ask for their own state.)
    const bool pickerOpen = picker && !picker->isHidden();

    tool->release();
    tool->close();
    layout->removeWidget(grid);
    if (auto *box = qobject_cast<QBoxLayout *>(homeLayout)) {
        grid->setParent(home);
        box->insertWidget(homeIndex, grid);
    } else if (homeLayout) {
        grid->setParent(home);
        homeLayout->addWidget(grid);
    } else {
        grid->setParent(home);
        grid->setGeometry(homeGeometry);
    }
    grid->show();
    // Sizes settle now, so the caller can scroll and place by them.
    if (homeLayout)
        homeLayout->activate();
    if (picker) {
        picker->setParent(pickerHome ? pickerHome : home->window());
        // The old geometry comes back even if the picker was moved meanwhile; only its visibility
        // carries over.
        picker->setGeometry(pickerGeometry);
        picker->setVisible(pickerOpen);
        picker->raise();
    }
}
