#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QApplication;
class QObject;
class QWidget;

// Every top-level window fits the screen it opens on: on a small or
// high-density screen (scale 2 on 1920×1080 leaves 960×540) a window laid
// out for a larger one would open with its status bar below the screen or
// its title bar above it, out of the mouse's reach. A window is shrunk to
// the screen's available area (never below its minimum size; windows whose
// minimum would not fit scroll or lay out smaller themselves) and moved so
// that its frame lies inside that area; when it is still too large, its
// title bar is the part that stays on screen.
namespace ScreenFit {

// The geometry (without frame) a window of geometry `wanted`, frame margins
// `frame` and minimum size `minimum` takes in the available area `area`.
QRect fitted(const QRect &wanted, const QMargins &frame, const QSize &minimum, const QRect &area);

// The room a window of that screen has inside the available area once its
// frame is added: where its geometry (without frame) may go.
QRect room(const QWidget *window);

// Fits window (a top-level widget about to be shown, or shown) to the
// available area of its screen. Maximised and full-screen windows, popups
// and tool tips are left as they are.
void fit(QWidget *window);

// For tests: the available area every window is fitted to instead of its
// screen's (a small screen); an empty rectangle goes back to the screens.
void setTestArea(const QRect &area);

// Fits every top-level window of app each time it is shown, after it has
// been placed (dialogs centre themselves over their parent first). Every
// program with windows installs it once at start. Returns the event
// filter, owned by app (deleting it ends the fitting).
QObject *install(QApplication &app);

} // namespace ScreenFit
