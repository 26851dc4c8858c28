#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where windows may go: the screens' available areas.
namespace Screens {

// The available area of every screen.
QList<QRect> available();

// The bounds a window takes so that a person can reach it: its own when enough of it shows on
// one of the areas (at least 100 x 40 pixels of it, or all of it when it is smaller), else
// moved onto the area nearest to it, and made smaller where it is larger than that area. With
// no area known the bounds stay as they are.
QRect reachable(const QRect& bounds, const QList<QRect>& areas = available());

// The available area of the screen that shows the point, else of the primary screen; empty
// when there is no screen.
QRect availableAt(const QPoint& point);
// The available area of the primary screen; empty when there is no screen.
QRect primaryAvailable();

// What a window manager may put around a window before it shows it: a title bar and borders.
// Used until the window manager tells the real ones.
inline constexpr QMargins kFrameGuess{4, 32, 4, 4};

// The place and size of a window shown for the first time, as move() and resize() take them:
// its frame at the top left of the area, its inside of `size`, made smaller where the frame
// (`size` grown by `frame`) would not fit in the area. With no area the size is kept.
QRect firstPlace(QSize size, const QMargins& frame, const QRect& area);

}  // namespace Screens
