#pragma once

#include <QCoreApplication>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

#include "canvas/CanvasTool.h"

// The tools of the Tools menu that take over the canvas's mouse.

// Measures on the site. Press, drag and release measures the straight distance, shown live as
// the pointer moves; clicks lay down the points of a path (the driving line) whose whole length
// is shown. Escape ends it. Distances are in the map's shown unit, or in pixels when the map
// has no scale. The tool draws its line or path with the distance beside it, and tells its
// readout, whenever it changes, to `tell`.
class MeasureTool : public CanvasTool {
    Q_DECLARE_TR_FUNCTIONS(MeasureTool)

public:
    // How far, in canvas pixels, a press must move to be a drag rather than a click.
    static constexpr double kDragCanvasPixels = 4.0;

    explicit MeasureTool(std::function<void(const QString&)> tell = {});

    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) override;
    void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void end(ObjectContainerCanvas& canvas) override;
    void paint(QPainter& g, const ObjectContainerCanvas& canvas) const override;
    QRectF area(const ObjectContainerCanvas& canvas) const override;

    // The straight line of the last drag (null when the tool shows a path or nothing).
    const QLineF& line() const { return mLine; }
    // The points clicked so far, and the length of the path through them (map pixels).
    const std::vector<QPointF>& path() const { return mPath; }
    double pathLength() const;
    // What the tool shows as text.
    QString readout(const ObjectContainerCanvas& canvas) const;

private:
    void changed(ObjectContainerCanvas& canvas);

    std::function<void(const QString&)> mTell;
    bool mDown = false;
    bool mDragging = false;
    QPointF mPressed;
    QLineF mLine;
    std::vector<QPointF> mPath;
};

// Sets the scale: the user drags a line over something of known length on the site picture;
// when the button is released the tool ends and hands the line (map coordinates) to `done`,
// which asks for the length. A press that hardly moves is no line. `ended` is told when the
// tool goes, with a line or without (Escape).
class ScaleTool : public CanvasTool {
    Q_DECLARE_TR_FUNCTIONS(ScaleTool)

public:
    explicit ScaleTool(std::function<void(const QLineF&)> done, std::function<void()> ended = {});

    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) override;
    void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void end(ObjectContainerCanvas& canvas) override;
    void paint(QPainter& g, const ObjectContainerCanvas& canvas) const override;
    QRectF area(const ObjectContainerCanvas& canvas) const override;

    const QLineF& line() const { return mLine; }

private:
    std::function<void(const QLineF&)> mDone;
    std::function<void()> mEnded;
    bool mDown = false;
    QLineF mLine;
};

// Draws the driving line: a click places a waypoint at the line's end; a press on a waypoint
// drags it, a press on the line puts a new waypoint there and drags it, a right-click on a
// waypoint takes it away. A double click or Escape ends the tool. Every change is one undo
// step of the map; the tool shows the waypoints as discs while it is in use.
class DrivingLineTool : public CanvasTool {
public:
    // How near, in canvas pixels, a press must be to take a waypoint or the line.
    static constexpr double kReachCanvasPixels = 8.0;
    static constexpr double kDiscCanvasPixels = 4.5;

    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) override;
    void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    bool finished() const override { return mFinished; }
    void paint(QPainter& g, const ObjectContainerCanvas& canvas) const override;
    QRectF area(const ObjectContainerCanvas& canvas) const override;

    // The waypoint within reach of the map point, or -1.
    static int waypointAt(const ObjectContainerCanvas& canvas, QPointF map);
    // Where a waypoint put on the line at the map point goes in the list (after the waypoint
    // that begins the span it lies on), or -1 when the point is not on the line.
    static int insertionAt(const ObjectContainerCanvas& canvas, QPointF map);

private:
    int mDragging = -1;
    quint64 mGesture = 0;
    bool mFinished = false;
    // The last click that placed a waypoint: a second click there soon after ends the tool.
    qint64 mLastClickMs = -1;
    QPointF mLastClick;
};
