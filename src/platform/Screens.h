#pragma once

#include <QList>
#include <QRect>

// Where windows may go: the screens' available areas.
namespace Screens {

// The available area of every screen.
QList<QRect> available();

// The bounds a window takes so that a person can reach it: its own when enough of it shows on
// one of the areas (at least 100 x 40 pixels of it, or all of it when it is smaller), else
// moved onto the area nearest to it, and made smaller where it is larger than that area. With
// no area known the bounds stay as they are.
QRect reachable(const QRect& bounds, const QList<QRect>& areas = available());

}  // namespace Screens
