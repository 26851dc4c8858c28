#pragma once

#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <Qt>

class ObjectContainerCanvas;
class QPainter;

// A tool that takes over the canvas's mouse for a while (measuring, setting the scale,
// placing objects of a kind, laying a slalom): while one is set, the canvas hands it the mouse
// in map coordinates instead of selecting and dragging objects, draws what the tool shows over
// the map, and ends it on Escape. The tool never changes the map but through MapDocument.
class CanvasTool {
public:
    virtual ~CanvasTool() = default;

    // The left button (or another one) pressed, moved with a button held, released; `map` is
    // the pointer in map coordinates. Moves without a button come too, so that a tool can
    // follow the pointer.
    virtual void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) = 0;
    virtual void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) = 0;
    virtual void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) = 0;
    // Escape, or another tool set: the tool is about to go.
    virtual void end(ObjectContainerCanvas&) {}
    // True once the tool has done its work: the canvas ends it after the release.
    virtual bool finished() const { return false; }

    // Draws what the tool shows over the map; the painter draws in map coordinates.
    virtual void paint(QPainter&, const ObjectContainerCanvas&) const {}
    // The part of the map (map coordinates) that paint() draws over, to be repainted as it
    // changes; null when it draws nothing.
    virtual QRectF area(const ObjectContainerCanvas&) const { return QRectF(); }
    virtual QCursor cursor() const { return QCursor(Qt::CrossCursor); }
};
