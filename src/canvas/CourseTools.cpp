#include "canvas/CourseTools.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/CourseSettings.h"

namespace {
const QColor kLineColour(255, 0, 200);
const QColor kOutline(255, 255, 255, 220);
// Room around the drawing for its labels, in canvas pixels.
constexpr double kLabelRoom = 260.0;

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
    if (!mLine.isNull() || mDragging) {
        return QStringLiteral("Distance: ") + Distances::text(mLine.length(), scale);
    }
    if (!mPath.empty()) {
        return QStringLiteral("Path: ") + Distances::text(pathLength(), scale) +
               QStringLiteral(" over %1 points").arg(mPath.size());
    }
    return QStringLiteral("Measure: drag for a distance, click the points of a path; Esc ends");
}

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
    if (!mDragging && QLineF(mPressed, map).length() * canvas.zoom() < kDragCanvasPixels) {
        return;
    }
    canvas.repaintTool();  // where it was
    mDragging = true;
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
    drawLabel(g, mLine.p2(),
              QString::number(mLine.length(), 'f', 1) + QStringLiteral(" px on the site"));
    g.restore();
}

QRectF ScaleTool::area(const ObjectContainerCanvas& canvas) const {
    return mLine.isNull() ? QRectF() : around({mLine.p1(), mLine.p2()}, canvas.zoom());
}
