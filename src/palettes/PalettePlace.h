#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a palette goes the first time it shows, before it has stored bounds of its own.
namespace PalettePlace {

// Room kept between the main window and a palette beside it, between palettes in a column, and
// between a palette and the edges of the canvas it floats over.
inline constexpr int kGap = 8;

// The top left of the frame of a palette whose frame is `palette` in size. The screen's
// available area, the main window's frame, the canvas's visible area and the frames of the
// palettes already showing (`taken`) are all in screen coordinates.
//
// The palette goes beside the main window, to its right, where the screen has room, else over
// the right-hand side of the canvas, so it never covers the menu bar or the tool buttons. It
// goes in a column below the palettes already there, or at the top of the next column when
// that one is full: further right beside the window, further left over the canvas. Where no
// column has room it goes to the top of the first one, held inside the screen.
QPoint firstPlace(const QRect& screen, const QRect& mainFrame, const QRect& canvas, QSize palette,
                  const QList<QRect>& taken = {});

}  // namespace PalettePlace
