/*
 * Three mouse tools for the map canvas: one measures distances, one draws the line the scale is
 * set from, one edits the driving line. They work in map coordinates and divide canvas pixels by
 * the zoom, so reaches, discs and margins keep their size on screen. The first two hold their
 * drawing in their own members; the third reads its waypoints from the document and writes a whole
 * new list back. Moves and releases without a press before them change nothing. area() has to
 * enclose whatever paint() draws, so the two must be changed together.
 */
#include "canvas/CourseTools.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/CourseSettings.h"

namespace {
const QColor kLineColour(255, 0, 200);
const QColor kOutline(255, 255, 255, 220);
// Room around the drawing for its labels, in canvas pixels.
constexpr double kLabelRoom = 260.0;

// Bounds of the points, widened on each side by the label room turned into map units: at zoom 2
// the 260 canvas pixels become 130 map pixels. Without it the label, which hangs beside the last
// point, would lie outside the reported area. No points gives a null rectangle.
QRectF around(const std::vector<QPointF>& points, double zoom) {
    if (points.empty()) {
        return QRectF();
    }
    QPointF least = points.front();
    QPointF most = points.front();
    for (const QPointF& point : points) {
        least = QPointF(std::min(least.x(), point.x()), std::min(least.y(), point.y()));
        most = QPointF(std::max(most.x(), point.x()), std::max(most.y(), point.y()));
    }
    const double room = kLabelRoom / zoom;
    return QRectF(least, most).adjusted(-room, -room, room, room);
}

// A line of a few canvas pixels whatever the zoom: a light outline under the colour.
void drawLines(QPainter& g, const std::vector<QPointF>& points, bool closedDots) {
    // The wide pale pass must come first: the 2 pixel coloured line then covers its middle and
    // leaves a rim of 1 pixel on each side.
    for (const auto& [colour, width] : {std::pair{kOutline, 4.0}, std::pair{kLineColour, 2.0}}) {
        QPen pen(colour, width);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        if (points.size() > 1) {
            g.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }
    if (!closedDots) {
        return;
    }
    // The dots are drawn in device pixels, as a radius of 3.5 under the map's transform would grow
    // with the zoom. The transform has to be read before resetTransform() clears it.
    const QTransform transform = g.worldTransform();
    g.save();
    g.resetTransform();
    g.setPen(QPen(Qt::white, 1.0));
    g.setBrush(kLineColour);
    for (const QPointF& point : points) {
        g.drawEllipse(transform.map(point), 3.5, 3.5);
    }
    g.restore();
}

// Text in a light box beside a map point, at the canvas's own size whatever the zoom.
void drawLabel(QPainter& g, QPointF at, const QString& text) {
    const QPointF placed = g.worldTransform().map(at);
    g.save();
    g.resetTransform();
    const QFontMetricsF metrics(g.font());
    const QRectF box(placed + QPointF(10.0, 8.0),
                     QSizeF(metrics.horizontalAdvance(text) + 8.0, metrics.height() + 4.0));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 225));
    g.drawRect(box);
    g.setPen(Qt::black);
    g.drawText(box.adjusted(4.0, 2.0, -4.0, -2.0), Qt::AlignLeft | Qt::AlignVCenter, text);
    g.restore();
}

double lengthOf(const std::vector<QPointF>& points) {
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        length += QLineF(points[i - 1], points[i]).length();
    }
    return length;
}
}  // namespace

// ---- Measuring ----

MeasureTool::MeasureTool(std::function<void(const QString&)> tell) : mTell(std::move(tell)) {}

double MeasureTool::pathLength() const {
    return lengthOf(mPath);
}

QString MeasureTool::readout(const ObjectContainerCanvas& canvas) const {
    const SiteScale& scale = canvas.document().course().scale;
    // A drag led back to its starting point has a null line; mDragging keeps the distance on show
    // until the button goes up.
    if (!mLine.isNull() || mDragging) {
        return tr("Distance: %1").arg(Distances::text(mLine.length(), scale));
    }
    if (!mPath.empty()) {
        //: %1 is the path's length with its unit, %n the number of points clicked.
        return tr("Path: %1 over %n points", nullptr, static_cast<int>(mPath.size()))
            .arg(Distances::text(pathLength(), scale));
    }
    return tr("Measure: drag for a distance, click the points of a path; Esc ends");
}

// Called once the state is updated, so that the repaint and the readout see the new line or path.
// An empty mTell is skipped because calling it would throw.
void MeasureTool::changed(ObjectContainerCanvas& canvas) {
    canvas.repaintTool();
    if (mTell) {
        mTell(readout(canvas));
    }
}

void MeasureTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    mDown = true;
    mDragging = false;
    mPressed = map;
    changed(canvas);
}

void MeasureTool::move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) {
    if (!mDown || !(buttons & Qt::LeftButton)) {
        return;
    }
    // Compared in canvas pixels: at zoom 0.5 a shift of 6 map pixels is 3 on the canvas, still a
    // click, while 8 map pixels is 4, a drag. Once mDragging is set the test is skipped, so coming
    // back near the start does not make it a click again.
    if (!mDragging && QLineF(mPressed, map).length() * canvas.zoom() < kDragCanvasPixels) {
        return;
    }
    canvas.repaintTool();  // where it was
    mDragging = true;
    // Line and path are not kept together: a drag drops the path here, a click drops the line in
    // release(). paint(), area() and readout() rely on this when they test the line first.
    mPath.clear();
    mLine = QLineF(mPressed, map);
    changed(canvas);
}

void MeasureTool::release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !mDown) {
        return;
    }
    mDown = false;
    canvas.repaintTool();
    if (mDragging) {
        mDragging = false;
        mLine = QLineF(mPressed, map);
    } else {
        // A click: the next point of the path (a new path after a straight line).
        mLine = QLineF();
        // The press position is stored, so a slip of under 4 canvas pixels before the release does
        // not shift the point.
        mPath.push_back(mPressed);
    }
    changed(canvas);
}

void MeasureTool::end(ObjectContainerCanvas&) {
    if (mTell) {
        mTell(QString());
    }
}

void MeasureTool::paint(QPainter& g, const ObjectContainerCanvas& canvas) const {
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    const SiteScale& scale = canvas.document().course().scale;
    if (!mLine.isNull()) {
        drawLines(g, {mLine.p1(), mLine.p2()}, true);
        drawLabel(g, mLine.p2(), Distances::text(mLine.length(), scale));
    } else if (!mPath.empty()) {
        drawLines(g, mPath, true);
        drawLabel(g, mPath.back(), Distances::text(pathLength(), scale));
    }
    g.restore();
}

QRectF MeasureTool::area(const ObjectContainerCanvas& canvas) const {
    if (!mLine.isNull()) {
        return around({mLine.p1(), mLine.p2()}, canvas.zoom());
    }
    if (!mPath.empty()) {
        return around(mPath, canvas.zoom());
    }
    return QRectF();
}

// ---- Setting the scale ----

ScaleTool::ScaleTool(std::function<void(const QLineF&)> done, std::function<void()> ended)
    : mDone(std::move(done)), mEnded(std::move(ended)) {}

void ScaleTool::end(ObjectContainerCanvas&) {
    if (mEnded) {
        mEnded();
    }
}

void ScaleTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    // The old line is still in mLine at this repaint and the new one at the next, so both places
    // are covered. The new line has no length yet, and paint() draws nothing for it until the
    // pointer moves.
    canvas.repaintTool();
    mDown = true;
    mLine = QLineF(map, map);
    canvas.repaintTool();
}

void ScaleTool::move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) {
    if (!mDown || !(buttons & Qt::LeftButton)) {
        return;
    }
    canvas.repaintTool();
    mLine.setP2(map);
    canvas.repaintTool();
}

void ScaleTool::release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !mDown) {
        return;
    }
    mDown = false;
    canvas.repaintTool();
    mLine.setP2(map);
    // At zoom 2 a line of 1.5 map pixels counts as 3 and is dropped; the tool then stays in use
    // for another try.
    if (mLine.length() * canvas.zoom() < MeasureTool::kDragCanvasPixels) {
        mLine = QLineF();  // a click: no line yet
        return;
    }
    // The tool ends before the length is asked for; what it hands on outlives it.
    const QLineF line = mLine;
    const std::function<void(const QLineF&)> done = mDone;
    canvas.setTool(nullptr);
    if (done) {
        done(line);
    }
}

void ScaleTool::paint(QPainter& g, const ObjectContainerCanvas&) const {
    if (mLine.isNull()) {
        return;
    }
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    drawLines(g, {mLine.p1(), mLine.p2()}, true);
    drawLabel(g, mLine.p2(), tr("%1 px on the site").arg(QString::number(mLine.length(), 'f', 1)));
    g.restore();
}

QRectF ScaleTool::area(const ObjectContainerCanvas& canvas) const {
    return mLine.isNull() ? QRectF() : around({mLine.p1(), mLine.p2()}, canvas.zoom());
}

// ---- The driving line ----

namespace {
// First part of the key that an insertion and the drag after it give to setLine(); `this` and
// mGesture complete it and tie the edits of one gesture together.
constexpr int kLineEdits = 5;

std::vector<QPointF> waypointsOf(const ObjectContainerCanvas& canvas) {
    return canvas.document().course().line;
}
}  // namespace

// `best` starts at the reach and shrinks, so one comparison both limits the search and finds the
// nearest. With `<=` the later of two equally near waypoints wins: where the finish lies exactly
// on the start, the finish is taken. At zoom 2 the reach is 4 map pixels.
int DrivingLineTool::waypointAt(const ObjectContainerCanvas& canvas, QPointF map) {
    const std::vector<QPointF> line = waypointsOf(canvas);
    const double reach = kReachCanvasPixels / canvas.zoom();
    int nearest = -1;
    double best = reach;
    for (size_t i = 0; i < line.size(); ++i) {
        const double distance = QLineF(line[i], map).length();
        if (distance <= best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

int DrivingLineTool::insertionAt(const ObjectContainerCanvas& canvas, QPointF map) {
    const std::vector<QPointF> line = waypointsOf(canvas);
    const std::vector<QPointF>& curve = canvas.lineCurve();
    if (line.size() < 2 || curve.size() < 2) {
        return -1;
    }
    const double reach = kReachCanvasPixels / canvas.zoom();
    // The nearest point of the curve, and the span it lies on: the curve passes the waypoints
    // in order, each exactly.
    size_t nearest = 0;
    double best = reach;
    for (size_t i = 0; i < curve.size(); ++i) {
        const double distance = QLineF(curve[i], map).length();
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    // `best` still equals the reach when no sample of the curve was nearer; a sample exactly at
    // the reach is refused too.
    if (best >= reach) {
        return -1;
    }
    // With four waypoints and a press between the second and third, the walk meets line[1], so
    // span is 1 and the result 2: the new waypoint goes in before line[2]. This relies on the
    // curve holding each waypoint as a sample; one it lacked would stop the count there.
    int span = 0;
    size_t next = 1;  // the next waypoint the curve meets
    for (size_t i = 0; i <= nearest && next < line.size(); ++i) {
        if (curve[i] == line[next]) {
            span = static_cast<int>(next);
            ++next;
        }
    }
    // At the curve's very end span is already the last index, 3 of four waypoints; the cap turns 4
    // into 3 and keeps the new waypoint before the finish.
    return std::min(span + 1, static_cast<int>(line.size()) - 1);
}

void DrivingLineTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    MapDocument& document = canvas.document();
    std::vector<QPointF> line = waypointsOf(canvas);
    const int hit = waypointAt(canvas, map);
    if (button == Qt::RightButton) {
        if (hit >= 0) {
            line.erase(line.begin() + hit);
            // The document still has the old line here, so area() takes in the disc that is about
            // to go.
            canvas.repaintTool();
            document.setLine(line);
        }
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Must come before `hit` is acted on: the second click lands on the waypoint the first one
    // placed and would otherwise begin a drag.
    if (mLastClickMs >= 0 && now - mLastClickMs <= QApplication::doubleClickInterval() &&
        QLineF(mLastClick, map).length() <= kReachCanvasPixels / canvas.zoom()) {
        mFinished = true;  // the second click of a double click ends the line
        return;
    }
    mGesture = MapDocument::newGesture();
    if (hit >= 0) {
        mDragging = hit;
        // Taking hold of a waypoint is not the first half of a double click, so a quick press
        // after it cannot end the tool.
        mLastClickMs = -1;
        return;
    }
    const int inserted = insertionAt(canvas, map);
    if (inserted >= 0) {
        line.insert(line.begin() + inserted, map);
        document.setLine(line, {kLineEdits, this, mGesture});
        canvas.repaintTool();
        mDragging = inserted;
        mLastClickMs = -1;
        return;
    }
    line.push_back(map);
    document.setLine(line);
    canvas.repaintTool();
    mLastClickMs = now;
    mLastClick = map;
}

void DrivingLineTool::move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) {
    if (mDragging < 0 || !(buttons & Qt::LeftButton)) {
        return;
    }
    std::vector<QPointF> line = waypointsOf(canvas);
    // The line may be shorter than at the press, since a right-click during the drag also removes
    // a waypoint. An index past the end stops the drag.
    if (mDragging >= static_cast<int>(line.size())) {
        mDragging = -1;
        return;
    }
    // The disc where it was and where it goes; the canvas repaints the curve where it changed.
    const double reach = (kDiscCanvasPixels + 2.0) / canvas.zoom();
    const auto disc = [reach](QPointF at) {
        return QRectF(at - QPointF(reach, reach), at + QPointF(reach, reach));
    };
    canvas.repaintArea(disc(line[static_cast<size_t>(mDragging)]));
    line[static_cast<size_t>(mDragging)] = map;
    canvas.document().setLine(line, {kLineEdits, this, mGesture});
    canvas.repaintArea(disc(map));
}

void DrivingLineTool::release(ObjectContainerCanvas&, QPointF, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        mDragging = -1;
    }
}

void DrivingLineTool::paint(QPainter& g, const ObjectContainerCanvas& canvas) const {
    const std::vector<QPointF> line = waypointsOf(canvas);
    const double radius = kDiscCanvasPixels / canvas.zoom();
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(20, 50, 170), 1.5 / canvas.zoom()));
    // Only the discs in the part being painted.
    const QRectF painted = g.hasClipping() ? g.clipBoundingRect() : QRectF();
    const double reach = radius + 2.0 / canvas.zoom();
    for (size_t i = 0; i < line.size(); ++i) {
        if (!painted.isEmpty() && !painted.intersects(QRectF(line[i] - QPointF(reach, reach),
                                                             QSizeF(2 * reach, 2 * reach)))) {
            continue;
        }
        // The start green, the finish red, the rest white.
        g.setBrush(i == 0                                    ? QColor(40, 170, 60)
                   : i + 1 == line.size() && line.size() > 1 ? QColor(210, 40, 40)
                                                             : QColor(Qt::white));
        g.drawEllipse(line[i], radius, radius);
    }
    g.restore();
}

QRectF DrivingLineTool::area(const ObjectContainerCanvas& canvas) const {
    const std::vector<QPointF> line = waypointsOf(canvas);
    // Widening the bounds of an empty line would give a patch around the map's origin.
    if (line.empty()) {
        return {};
    }
    const QPolygonF points(QList<QPointF>(line.begin(), line.end()));
    const double reach = (kDiscCanvasPixels + 2.0) / canvas.zoom();
    return points.boundingRect().adjusted(-reach, -reach, reach, reach);
}
