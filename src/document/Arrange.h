#pragma once

#include <QPointF>
#include <utility>
#include <vector>

#include "document/CanvasObject.h"
#include "document/MapSettings.h"

// Where objects go when they are lined up, spread out, snapped to the grid, laid out as a
// slalom or turned as a group. Each function only works out places; the callers make them an
// edit of the map through MapDocument. An object's middle is (Left + Width / 2, Top +
// Height / 2) in whole pixels, so that a snapped or centred object sits exactly on its line.
namespace Arrange {

using Place = std::pair<qint64, qint64>;  // Left, Top
using Places = std::vector<Place>;

enum class Align { Left, Centre, Right, Top, Middle, Bottom };
enum class Spread { Horizontally, Vertically, AlongLine };

qint64 middleX(const CanvasObject& object);
qint64 middleY(const CanvasObject& object);

// The places that line the objects up on the edge or middle of the box around them all, in
// the order of the objects.
Places aligned(const std::vector<CanvasObjectRef>& objects, Align how);

// The places that spread the objects' middles evenly. Horizontally and vertically, the
// objects furthest out stay and the others keep their order between them. Along the line,
// the first and the last object stay and the others go onto the line between their middles,
// in the order they lie along it. In the order of the objects.
Places spread(const std::vector<CanvasObjectRef>& objects, Spread how);

// The grid as the canvas draws it: columns at x = i * steps + horizStart, rows at
// y = i * steps. A grid of fewer than 10 pixels a step is not drawn and snaps nothing.
struct Grid {
    qint64 steps = 0;
    qint64 horizStart = 0;
    bool snaps() const { return steps >= 10; }
};
Grid gridOf(const MapSettings& settings);

// The nearest column and row.
qint64 snapX(const Grid& grid, double x);
qint64 snapY(const Grid& grid, double y);
// The place of the object whose middle, put at (left, top) plus half its size, goes to the
// nearest crossing of the grid; (left, top) itself when the grid snaps nothing.
Place snapped(const Grid& grid, const CanvasObject& object, qint64 left, qint64 top);
// The place that puts the object's middle on a map point, snapped when the grid snaps.
Place middleAt(const Grid& grid, const CanvasObject& object, QPointF point);

// The map's slalom spacing in map pixels: the SlalomWidth setting with gridSteps pixels
// standing for GateDivWidth units; 0 when the grid gives no scale.
double slalomSpacing(const MapSettings& settings);
// `count` points `spacing` apart from `from` toward `to` (all on `from` when the two are the
// same point).
std::vector<QPointF> slalomPoints(QPointF from, QPointF to, int count, double spacing);

// Turning a group by `by` radians about the middle of the box around it: each object's new
// rotation and place (its middle turned about that point).
void turnedAbout(const std::vector<CanvasObjectRef>& objects, double by,
                 std::vector<double>& rotations, Places& places);

}  // namespace Arrange
