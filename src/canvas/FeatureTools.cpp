/*
 * Places, moves and removes a course's features with the mouse; the Draws value given at
 * construction decides what a left click makes. The document holds the features, and an edit
 * passes a whole new set to setFeatures(). The tool itself keeps only unfinished work: the corners
 * clicked, a circle being dragged out, or the pick being moved. A press begins one of these and
 * move() updates it; release() ends a drag or turns the circle into a hazard, while a double click
 * finishes a line or area. New hazards go through addHazard(), which asks for their name first.
 */
#include "canvas/FeatureTools.h"

#include <QApplication>
#include <QDateTime>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/CourseSettings.h"
#include "document/FeatureDrawing.h"
#include "platform/Dialogs.h"

namespace {
// First part of the key given to setFeatures() while a feature is dragged; `this` and mGesture
// make up the rest.
constexpr int kFeatureEdits = 6;
const QColor kDrawing(190, 20, 20);

using SiteFeatures::Hazard;
using SiteFeatures::Pick;

// Refers to the document's own features, so code that wants to alter them takes a copy first.
const SiteFeatures::Features& featuresOf(const ObjectContainerCanvas& canvas) {
    return canvas.document().course().features;
}

// The points a tool shows as handles: every point that can be dragged.
std::vector<QPointF> handles(const SiteFeatures::Features& features) {
    // Cable points first, then the hazards' points. Stations and timing features are not in the
    // list, though pointOf() has a position for them and they can be dragged.
    std::vector<QPointF> points = features.cable;
    for (const Hazard& hazard : features.hazards) {
        points.insert(points.end(), hazard.points.begin(), hazard.points.end());
    }
    return points;
}

QRectF disc(QPointF at, double zoom) {
    const double reach = (FeatureTool::kDiscCanvasPixels + 2.0) / zoom;
    return QRectF(at - QPointF(reach, reach), at + QPointF(reach, reach));
}

// The point of a pick, where it can be dragged from.
std::optional<QPointF> pointOf(const SiteFeatures::Features& features, const Pick& picked) {
    // A negative index becomes a huge unsigned number and fails the bounds checks below. A
    // negative point means that the pick names no single point: it is raised to 0 only for the
    // cast, and the cases that need a point still test picked.point itself.
    const auto at = static_cast<std::size_t>(picked.index);
    const auto point = static_cast<std::size_t>(std::max(picked.point, 0));
    switch (picked.list) {
        case Pick::List::Hazard:
            if (picked.point >= 0 && at < features.hazards.size() &&
                point < features.hazards[at].points.size()) {
                return features.hazards[at].points[point];
            }
            break;
        case Pick::List::Station:
            if (at < features.stations.size()) {
                return features.stations[at].at;
            }
            break;
        case Pick::List::Timing:
            if (at < features.timing.size()) {
                return features.timing[at].at;
            }
            break;
        case Pick::List::Cable:
            if (picked.point >= 0 && point < features.cable.size()) {
                return features.cable[point];
            }
            break;
    }
    // Reached when the pick names no point or its feature is no longer in the lists. press() then
    // starts no drag, and move() gives up the one it has.
    return std::nullopt;
}
}  // namespace

FeatureTool::FeatureTool(Draws draws, std::function<void(const QString&)> tell)
    : mDraws(draws), mTell(std::move(tell)) {}

QString FeatureTool::name(Draws draws) {
    switch (draws) {
        case Draws::HazardPoint:
        case Draws::HazardLine:
        case Draws::HazardArea:
            return tr("Hazard");
        case Draws::Station:
            return tr("Worker Station");
        case Draws::StartLights:
            return tr("Start Lights");
        case Draws::FinishLights:
            return tr("Finish Lights");
        case Draws::Trailer:
            return tr("Timing Trailer");
        case Draws::Cable:
            return tr("Timing Cable");
    }
    return {};
}

QString FeatureTool::readout(const ObjectContainerCanvas& canvas) const {
    const SiteScale& scale = canvas.document().course().scale;
    switch (mDraws) {
        case Draws::HazardPoint:
            if (mDown) {
                return tr("Hazard: radius %1").arg(Distances::text(mRadius, scale));
            }
            return tr(
                "Hazard Point: press at its middle and drag out its radius; right-click takes a "
                "feature away; Esc ends");
        case Draws::HazardLine:
        case Draws::HazardArea: {
            const QString shape =
                mDraws == Draws::HazardLine ? tr("Hazard Line") : tr("Hazard Area");
            // Both texts go to arg() in one call, so a percent sign in the first is not taken for
            // a place marker.
            if (!mPoints.empty()) {
                //: %1 is Hazard Line or Hazard Area, %n the corners clicked, %2 the length.
                return tr("%1: %n corners, %2; double-click finishes it", nullptr,
                          static_cast<int>(mPoints.size()))
                    .arg(shape, Distances::text(SiteFeatures::pathLength(mPoints), scale));
            }
            //: %1 is Hazard Line or Hazard Area.
            return tr("%1: click its corners, double-click finishes it; right-click takes a "
                      "feature away; Esc ends")
                .arg(shape);
        }
        case Draws::Cable: {
            // The cable is read from the document and not from mPoints, since each click on its
            // route is stored at once. A length is shown from two points on.
            const std::vector<QPointF>& cable = featuresOf(canvas).cable;
            if (cable.size() >= 2) {
                //: %1 is the cable's length with its unit.
                return tr("Timing cable: %1; click to lay it on, right-click takes a point away")
                    .arg(Distances::text(SiteFeatures::pathLength(cable), scale));
            }
            return tr("Timing Cable: click its route from the timing trailer on; Esc ends");
        }
        case Draws::Station:
        case Draws::StartLights:
        case Draws::FinishLights:
        case Draws::Trailer:
            //: %1 is Worker Station, Start Lights, Finish Lights or Timing Trailer.
            return tr("%1: click to place one; drag one to move it, right-click takes it away; "
                      "Esc ends")
                .arg(name(mDraws));
    }
    return {};
}

void FeatureTool::told(const ObjectContainerCanvas& canvas) {
    if (mTell) {
        mTell(readout(canvas));
    }
}

void FeatureTool::add(ObjectContainerCanvas& canvas, SiteFeatures::Features features,
                      const QString& text) {
    canvas.document().setFeatures(features, text);
}

bool FeatureTool::addHazard(ObjectContainerCanvas& canvas, Hazard hazard) {
    // The proposed number comes from the hazards there are now: with two in the list it is 3.
    const SiteFeatures::Features& features = featuresOf(canvas);
    //: The name proposed for a new hazard; %1 is its number.
    QString name = tr("Hazard %1").arg(features.hazards.size() + 1);
    bool paddock = false;
    // If the dialog is declined the document stays as it was and the hazard is gone, because both
    // callers have already reset their own drawing.
    if (!Dialogs::get().askHazard(&canvas, name, paddock)) {
        return false;
    }
    hazard.name = name;
    hazard.paddock = paddock;
    // Copied after the dialog has closed, so that the hazard joins the features as they stand
    // then.
    SiteFeatures::Features changed = featuresOf(canvas);
    changed.hazards.push_back(std::move(hazard));
    add(canvas, std::move(changed), tr("Hazard"));
    return true;
}

void FeatureTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    const double reach = kReachCanvasPixels / canvas.zoom();
    const SiteFeatures::Features& features = featuresOf(canvas);
    const bool shaping = mDraws == Draws::HazardLine || mDraws == Draws::HazardArea;
    if (button == Qt::RightButton) {
        // While a shape is being drawn the right button takes back its last corner; only with no
        // corners left does it remove a stored feature.
        if (shaping && !mPoints.empty()) {
            canvas.repaintTool();
            mPoints.pop_back();
            canvas.repaintTool();
        } else if (const std::optional<Pick> picked = SiteFeatures::pick(features, map, reach)) {
            canvas.repaintTool();
            canvas.document().setFeatures(SiteFeatures::without(features, *picked),
                                          tr("Remove Feature"));
            canvas.repaintTool();
        }
        told(canvas);
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Judged against the previous click before that is overwritten below. A third quick click is
    // compared with the second, so where a click places a feature it is ignored as well.
    const bool doubleClick = mLastClickMs >= 0 &&
                             now - mLastClickMs <= QApplication::doubleClickInterval() &&
                             QLineF(mLastClick, map).length() <= reach;
    mLastClickMs = now;
    mLastClick = map;
    if (shaping && doubleClick) {
        // The second click of a double click finishes the shape.
        mLastClickMs = -1;
        // The first click of the pair has already added its corner, so two single clicks and a
        // double click make an area's 3 corners. With too few corners nothing is cleared and the
        // drawing goes on.
        const std::size_t least = mDraws == Draws::HazardArea ? 3 : 2;
        if (mPoints.size() >= least) {
            Hazard hazard;
            hazard.shape = mDraws == Draws::HazardArea ? Hazard::Shape::Area : Hazard::Shape::Line;
            hazard.points = mPoints;
            canvas.repaintTool();
            // Emptied before the dialog opens, so a repaint meanwhile shows no unfinished outline.
            mPoints.clear();
            mPointer.reset();
            addHazard(canvas, std::move(hazard));
            canvas.repaintTool();
        }
        told(canvas);
        return;
    }
    if (doubleClick) {
        return;  // a double click places one feature, not two
    }
    // A feature's point under the pointer is dragged, unless a shape is being drawn.
    if (mPoints.empty()) {
        // A pick without a point to drag from falls through, and the click then places something
        // new there.
        if (const std::optional<Pick> picked = SiteFeatures::pick(features, map, reach);
            picked && pointOf(features, *picked)) {
            mDragging = picked;
            mGesture = MapDocument::newGesture();
            mLastClickMs = -1;
            return;
        }
    }
    SiteFeatures::Features changed = features;
    switch (mDraws) {
        case Draws::HazardPoint:
            // The circle opens with no radius; the hazard itself is made in release().
            mDown = true;
            mCentre = map;
            mRadius = 0.0;
            canvas.repaintTool();
            break;
        case Draws::HazardLine:
        case Draws::HazardArea:
            canvas.repaintTool();
            mPoints.push_back(map);
            canvas.repaintTool();
            break;
        case Draws::Station:
            changed.stations.push_back({SiteFeatures::nextStation(features), map});
            add(canvas, std::move(changed), name(mDraws));
            break;
        case Draws::StartLights:
        case Draws::FinishLights:
        case Draws::Trailer: {
            const SiteFeatures::Timing::Kind kind =
                mDraws == Draws::StartLights    ? SiteFeatures::Timing::Kind::StartLights
                : mDraws == Draws::FinishLights ? SiteFeatures::Timing::Kind::FinishLights
                                                : SiteFeatures::Timing::Kind::Trailer;
            changed.timing.push_back({kind, map});
            add(canvas, std::move(changed), name(mDraws));
            break;
        }
        case Draws::Cable:
            // Cable points are among the handles, so area() can grow with this click: one repaint
            // is asked for before the change and one after it.
            canvas.repaintTool();
            changed.cable.push_back(map);
            add(canvas, std::move(changed), name(mDraws));
            canvas.repaintTool();
            break;
    }
    told(canvas);
}

void FeatureTool::move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) {
    if (mDragging) {
        // The button is no longer held, so the drag is dropped rather than letting the feature
        // follow a free pointer.
        if (!(buttons & Qt::LeftButton)) {
            mDragging.reset();
            return;
        }
        const SiteFeatures::Features& features = featuresOf(canvas);
        const std::optional<QPointF> from = pointOf(features, *mDragging);
        if (!from) {
            mDragging.reset();
            return;
        }
        // The old place is repainted before the change and the new one after it. Two small discs
        // are enough here, whereas area() spans all the handles of the course.
        canvas.repaintArea(disc(*from, canvas.zoom()));
        canvas.document().setFeatures(SiteFeatures::moved(features, *mDragging, map),
                                      tr("Move Feature"), {kFeatureEdits, this, mGesture});
        canvas.repaintArea(disc(map, canvas.zoom()));
        told(canvas);
        return;
    }
    if (mDown) {
        canvas.repaintTool();
        mRadius = QLineF(mCentre, map).length();
        canvas.repaintTool();
        told(canvas);
        return;
    }
    if (!mPoints.empty()) {
        // Only the stretch to the pointer (and back to the first corner of an area) moves.
        const auto band = [&](QPointF pointer) {
            // A straight line stays inside the box around its two ends, so uniting their discs
            // covers the whole stretch. An area also has a closing line to its first corner, which
            // therefore joins the box.
            QRectF around = disc(mPoints.back(), canvas.zoom()) | disc(pointer, canvas.zoom());
            if (mDraws == Draws::HazardArea) {
                around |= disc(mPoints.front(), canvas.zoom());
            }
            return around;
        };
        if (mPointer) {
            canvas.repaintArea(band(*mPointer));
        }
        mPointer = map;
        canvas.repaintArea(band(map));
    }
}

void FeatureTool::release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    if (mDragging) {
        mDragging.reset();
        return;
    }
    if (!mDown) {
        return;
    }
    // Cleared before addHazard() opens its dialog, so that neither moves nor painting treat the
    // circle as still open.
    mDown = false;
    canvas.repaintTool();
    Hazard hazard;
    hazard.shape = Hazard::Shape::Point;
    hazard.points = {mCentre};
    // Measured from the release point itself, as the last move may have stopped short of it.
    const double dragged = QLineF(mCentre, map).length();
    if (dragged * canvas.zoom() >= kReachCanvasPixels) {
        hazard.radius = dragged;
    } else {
        // A click: a pole's size, half a metre across (or 4 pixels without a scale).
        const SiteScale& scale = canvas.document().course().scale;
        // At 40 pixels to the metre this gives a radius of 10 map pixels.
        hazard.radius = scale.isSet() ? 0.25 * scale.pixelsPerMetre : 4.0;
    }
    mRadius = 0.0;
    addHazard(canvas, std::move(hazard));
    told(canvas);
}

void FeatureTool::end(ObjectContainerCanvas& canvas) {
    // Comes before the clearing because area() is worked out from the members reset below.
    // Unfinished corners and circles are thrown away; edits already given to the document stay.
    canvas.repaintTool();
    mPoints.clear();
    mPointer.reset();
    mDown = false;
    mDragging.reset();
}

void FeatureTool::paint(QPainter& g, const ObjectContainerCanvas& canvas) const {
    const double zoom = canvas.zoom();
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    // The handles of what can be dragged, in the part being painted.
    const QRectF painted = g.hasClipping() ? g.clipBoundingRect() : QRectF();
    g.setPen(QPen(kDrawing, 1.5 / zoom));
    g.setBrush(Qt::white);
    // Dividing by the zoom keeps sizes constant on screen: at zoom 4 the 2 pixel pen below is 0.5
    // map pixels wide.
    const double radius = kDiscCanvasPixels / zoom;
    for (const QPointF& point : handles(featuresOf(canvas))) {
        if (painted.isEmpty() || painted.intersects(disc(point, zoom))) {
            g.drawEllipse(point, radius, radius);
        }
    }
    // What is being drawn.
    QPen pen(kDrawing, 2.0 / zoom, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    if (mDown) {
        g.drawEllipse(mCentre, mRadius, mRadius);
    }
    if (!mPoints.empty()) {
        QPolygonF shape(QList<QPointF>(mPoints.begin(), mPoints.end()));
        if (mPointer) {
            shape << *mPointer;
        }
        // drawPolyline() does not close a shape, so the first corner is added again. The pointer
        // counts here: two clicked corners and the pointer already show a closed triangle.
        if (mDraws == Draws::HazardArea && shape.size() > 2) {
            shape << shape.front();
        }
        g.drawPolyline(shape);
        g.setPen(QPen(kDrawing, 1.5 / zoom));
        g.setBrush(kDrawing);
        for (const QPointF& point : mPoints) {
            g.drawEllipse(point, radius, radius);
        }
    }
    g.restore();
}

QRectF FeatureTool::area(const ObjectContainerCanvas& canvas) const {
    const double zoom = canvas.zoom();
    std::vector<QPointF> points = handles(featuresOf(canvas));
    points.insert(points.end(), mPoints.begin(), mPoints.end());
    // mPointer can outlast the corners when right-clicks take them all back; with no corner left,
    // no line runs to it.
    if (mPointer && !mPoints.empty()) {
        points.push_back(*mPointer);
    }
    // Uniting with a null rectangle gives the other one, so the map's origin does not slip into
    // the result.
    QRectF area;
    for (const QPointF& point : points) {
        area |= disc(point, zoom);
    }
    if (mDown) {
        // The 2 pixel outline reaches 1 canvas pixel beyond the radius; 3 leaves a little to
        // spare.
        const double reach = mRadius + 3.0 / zoom;
        area |= QRectF(mCentre - QPointF(reach, reach), mCentre + QPointF(reach, reach));
    }
    return area;
}
