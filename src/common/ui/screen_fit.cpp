#include "common/ui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace ScreenFit {

namespace {

QRect g_testArea;

QRect availableArea(const QWidget *window)
{
    if (!g_testArea.isEmpty())
        return g_testArea;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame the window manager puts around window. Before a window is first
// mapped its own frame is not known yet; the frame of another window of the
// program that is neither maximised nor full screen is the best guess, as
// one window manager draws them all. Without any, a title bar of 32 device
// pixels, borders of 4 and a bottom edge of 8 (some window managers draw a
// handle there).
QMargins frameOf(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins own = handle->frameMargins();
        if (!own.isNull())
            return own;
    }
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    QMargins largest;
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        // A maximised window loses its borders under some window managers.
        if (!other->isVisible() || (other->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            continue;
        const QMargins m = other->frameMargins();
        if (m.top() > largest.top())
            largest = m;
    }
    if (!largest.isNull())
        return largest;
    const qreal ratio = std::max<qreal>(1.0, window->devicePixelRatioF());
    const int side = qCeil(4 / ratio);
    return {side, qCeil(32 / ratio), side, qCeil(8 / ratio)};
}

bool fits(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow: return false;
    default: break;
    }
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

class Fitter : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            fit(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

QRect fitted(const QRect &wanted, const QMargins &frame, const QSize &minimum, const QRect &area)
{
    if (!area.isValid())
        return wanted;
    const QRect room = area.marginsRemoved(frame);
    QSize size = wanted.size().boundedTo(room.size()).expandedTo(minimum);
    QRect result(wanted.topLeft(), size);
    // Right and bottom edges first, then left and top, so that a window
    // larger than the room keeps its title bar and left edge on screen.
    if (result.right() > room.right())
        result.moveRight(room.right());
    if (result.bottom() > room.bottom())
        result.moveBottom(room.bottom());
    if (result.left() < room.left())
        result.moveLeft(room.left());
    if (result.top() < room.top())
        result.moveTop(room.top());
    return result;
}

QRect room(const QWidget *window)
{
    const QRect area = availableArea(window);
    return area.isValid() ? area.marginsRemoved(frameOf(window)) : QRect();
}

void setTestArea(const QRect &area)
{
    g_testArea = area;
}

void fit(QWidget *window)
{
    if (!window || !fits(window))
        return;
    const QRect now = window->geometry();
    const QRect target = fitted(now, frameOf(window), window->minimumSize(), availableArea(window));
    // A window nobody has placed is placed after this: a dialog centres
    // itself over its parent (keeping inside the screen) unless it has
    // been moved, and the window manager places the others. It only
    // shrinks here.
    if (!window->testAttribute(Qt::WA_Moved)) {
        if (target.size() != now.size())
            window->resize(target.size());
        return;
    }
    // The geometry without frame, even where it is unchanged: a window
    // moved before its first show has its frame placed there, its client
    // lower by the title bar, and so possibly off the bottom.
    window->setGeometry(target);
}

QObject *install(QApplication &app)
{
    auto *fitter = new Fitter(&app);
    app.installEventFilter(fitter);
    return fitter;
}

} // namespace ScreenFit
