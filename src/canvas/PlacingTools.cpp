/*
 * Puts objects on the map, one at each left press or a whole row along a dragged line. For the
 * row, press fixes the start, move updates the end, and release lays the objects and marks the
 * tool finished. The dashed preview and the laid objects both take their positions from points(),
 * so they agree for the same line.
 */
#include "canvas/PlacingTools.h"

#include <QPainter>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Arrange.h"

namespace {
// How far the marks of a slalom being laid reach around each middle (map pixels).
constexpr double kMarkRadius = 12.0;
}  // namespace

void PlaceTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        canvas.placeObject(mKind, map);
    }
}

void SlalomTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    canvas.repaintTool();
    const Arrange::Grid grid = canvas.snapGrid();
    mFrom = grid.snaps() ? QPointF(static_cast<double>(Arrange::snapX(grid, map.x())),
                                   static_cast<double>(Arrange::snapY(grid, map.y())))
                         : map;
    mTo = map;
    mDragging = true;
    canvas.repaintTool();
}

void SlalomTool::move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) {
    if (!mDragging || !(buttons & Qt::LeftButton)) {
        return;
    }
    // The preview follows mTo, so a repaint is asked for before the change and again after it,
    // covering both the old marks and the new.
    canvas.repaintTool();
    mTo = map;
    canvas.repaintTool();
}

void SlalomTool::release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (!mDragging || button != Qt::LeftButton) {
        return;
    }
    // Asked for while mDragging is still true, since area() is empty once it is false.
    canvas.repaintTool();
    mTo = map;
    mDragging = false;
    if (mTo == mFrom) {
        return;  // a click gives no direction: the tool waits for a drag
    }
    canvas.placeObjects(mKind, points(), tr("Make Slalom"));
    mFinished = true;
}

std::vector<QPointF> SlalomTool::points() const {
    return Arrange::slalomPoints(mFrom, mTo, mCount, mSpacing);
}

void SlalomTool::paint(QPainter& g, const ObjectContainerCanvas&) const {
    if (!mDragging) {
        return;
    }
    QPen pen(QColor(255, 140, 0), 0.0, Qt::DashLine);
    pen.setCosmetic(true);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    g.drawLine(mFrom, mTo);
    for (const QPointF& point : points()) {
        g.drawEllipse(point, kMarkRadius, kMarkRadius);
    }
}

QRectF SlalomTool::area(const ObjectContainerCanvas&) const {
    if (!mDragging) {
        return QRectF();
    }
    // Normalized because a drag up or to the left gives a negative width or height. A mark at
    // (100, 50) adds the square from (88, 38) to (112, 62), and the last 2 pixels leave room for
    // the pen.
    QRectF reach = QRectF(mFrom, mTo).normalized();
    for (const QPointF& point : points()) {
        reach |= QRectF(point.x() - kMarkRadius, point.y() - kMarkRadius, 2.0 * kMarkRadius,
                        2.0 * kMarkRadius);
    }
    return reach.adjusted(-2.0, -2.0, 2.0, 2.0);
}
