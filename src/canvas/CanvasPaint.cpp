// The canvas's painting: only what changed, visiting only the objects that meet the part being
// painted (the index of where the objects lie follows the map), and the background picture
// shrunk off the GUI thread for zooms below 1.
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <optional>

#include "canvas/CanvasTool.h"
#include "canvas/ObjectContainerCanvas.h"
#include "canvas/SelectTool.h"
#include "document/DrivingLine.h"
#include "document/FeatureDrawing.h"
#include "document/MapRenderer.h"
#include "document/PicturePyramid.h"

namespace {
// A repaint of more parts than this paints the box around them instead.
constexpr int kMostParts = 16;

// How many objects ahead a drawing of many objects asks for their memory.
constexpr size_t kReadAhead = 8;

// The threads that shrink backgrounds: apart from Qt's own, which shrinking itself uses.
QThreadPool& scalingThreads() {
    static QThreadPool* const threads = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *threads;
}

// QRectF::intersects, worked out here where a pass over every object asks it thousands of
// times: true when the rectangles share some area (a null one shares none).
inline bool meets(const QRectF& a, const QRectF& b) {
    const auto span = [](double at, double length, double& from, double& to) {
        from = length < 0.0 ? at + length : at;
        to = length < 0.0 ? at : at + length;
    };
    double l1, r1, l2, r2;
    span(a.x(), a.width(), l1, r1);
    span(b.x(), b.width(), l2, r2);
    if (l1 == r1 || l2 == r2 || l1 >= r2 || l2 >= r1) {
        return false;
    }
    double t1, b1, t2, b2;
    span(a.y(), a.height(), t1, b1);
    span(b.y(), b.height(), t2, b2);
    return !(t1 == b1 || t2 == b2 || t1 >= b2 || t2 >= b1);
}
}  // namespace

// ---- What to repaint ----

void ObjectContainerCanvas::repaintArea(const QRectF& mapArea) {
    if (mapArea.isNull()) {
        return;
    }
    ++mRepaintRequests;
    if (mPendingWhole) {
        return;
    }
    // A pixel more each way for smoothed edges.
    const QRectF placed = viewTransform().mapRect(mapArea);
    const QRectF limits(-1.0e6, -1.0e6, 2.0e6, 2.0e6);
    const QRect area = placed.intersected(limits).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    if (area.isEmpty()) {
        return;
    }
    mPending += area;
    update(area);
}

void ObjectContainerCanvas::repaintObjects() {
    ++mRepaintRequests;
    mPendingWhole = true;
    mPending = QRegion(rect());
    update();
}

void ObjectContainerCanvas::repaintAll() {
    ++mRepaintRequests;
    mBackdropStale = QRegion(rect());
    mPendingWhole = true;
    mPending = QRegion(rect());
    update();
}

void ObjectContainerCanvas::indexObjects(const std::vector<CanvasObjectRef>& objects) {
    const QFontMetrics metrics = fontMetrics();
    const MapRenderer::Style style = viewStyle(mDocument->settings());
    if (objects.size() > kMostParts) {
        // A group changed: the whole view is painted once, rather than a part for each.
        repaintObjects();
    }
    const QFont shownFont = font();
    const double line = metrics.height();
    for (const CanvasObjectRef& object : objects) {
        const double captionWidth =
            object->Caption.isEmpty() ? 0.0 : object->captionWidth(shownFont, metrics);
        // The area is the reach moved to the object's place, as MapRenderer::paintedArea
        // works it out; the index keeps the reach for moves.
        const bool drawn = object->pix && object->pix->hasPicture();
        const QRectF reach = drawn ? object->paintedReach(captionWidth, line) : QRectF();
        const QRectF area = drawn ? reach.translated(static_cast<double>(object->Left),
                                                     static_cast<double>(object->Top))
                                  : QRectF();
        // Only an area that changed is put into the index again (a new size of a group
        // leaves every area as it was).
        const QRectF before = mIndex.place(object.get(), area, reach, drawn);
        shownMoved(*object, before, area, style);
    }
    layoutScrollBars();
}

void ObjectContainerCanvas::shownMoved(const CanvasObject& object, const QRectF& before,
                                       const QRectF& area, const MapRenderer::Style& style) {
    object.viewArea() = area;
    // With the whole view to be repainted, only the circles' places are kept (and the request
    // counted).
    const bool whole = mPendingWhole;
    if (whole) {
        ++mRepaintRequests;
    } else {
        if (before != area) {
            repaintArea(before);
        }
        repaintArea(area);
    }
    // A selected object that moved takes its circles along: what they covered is repainted
    // too.
    const QRectF circles = MapRenderer::circlesArea(object, style);
    if (!mShownCircles.isEmpty()) {
        const auto shown = mShownCircles.find(&object);
        if (shown != mShownCircles.end()) {
            if (!whole) {
                repaintArea(*shown);
            }
            *shown = circles;
        }
    }
    if (!whole) {
        repaintArea(circles);
    }
}

void ObjectContainerCanvas::moveObjects(const std::vector<CanvasObjectRef>& objects) {
    const MapRenderer::Style style = viewStyle(mDocument->settings());
    if (objects.size() > kMostParts) {
        repaintObjects();
    }
    // Each area keeps its reach: the index moves it to the object's new place. With the whole
    // view to repaint and no circles shown, nothing else is to be done but keep the area.
    const bool circles = style.selection && (style.showGate || style.turnHandle);
    std::vector<size_t> missing;
    if (mPendingWhole && !circles && mShownCircles.isEmpty()) {
        missing = mIndex.move(objects, [&objects](size_t i, const QRectF&, const QRectF& area) {
            objects[i]->viewArea() = area;
        });
    } else {
        missing = mIndex.move(
            objects, [this, &objects, &style](size_t i, const QRectF& before, const QRectF& area) {
                shownMoved(*objects[i], before, area, style);
            });
    }
    if (missing.empty()) {
        layoutScrollBars();
        return;
    }
    std::vector<CanvasObjectRef> others;
    others.reserve(missing.size());
    for (const size_t i : missing) {
        if (objects[i]) {
            others.push_back(objects[i]);
        }
    }
    indexObjects(others);
}

void ObjectContainerCanvas::redrawObjects(const std::vector<CanvasObjectRef>& objects) {
    // Their areas, the index and the circles stay as they are.
    if (objects.size() > kMostParts) {
        repaintObjects();
        return;
    }
    for (const CanvasObjectRef& object : objects) {
        repaintArea(mIndex.area(object.get()));
    }
}

MapRenderer::Style ObjectContainerCanvas::viewStyle(const MapSettings& settings) const {
    MapRenderer::Style style = MapRenderer::canvasStyle(settings, mShowGate, settings.gridSteps);
    style.captionHalo = mCaptionHalo;
    style.turnHandle = showsTurnHandle();
    return style;
}

bool ObjectContainerCanvas::showsTurnHandle() const {
    return mTurnHandle && !mDocument->groupSelected();
}

void ObjectContainerCanvas::setTurnHandle(bool on) {
    if (mTurnHandle != on) {
        mTurnHandle = on;
        selectionShown();
    }
}

void ObjectContainerCanvas::lineChanged() {
    std::vector<QPointF> before = std::move(mLineCurve);
    mLineCurve =
        mLineSamples.update(mDocument->course().line, kLineStep, DrivingLine::kMostDrawnPoints);
    mDrawnLine = MapRenderer::DrawnLine(mLineCurve, mDocument->course().line, 1.0 / mZoom);
    const bool speedsShown = mSpeedColours || !mSpeedPoints.empty();
    mSpeedPoints.clear();
    if (mSpeedColours) {
        const CourseSettings& course = mDocument->course();
        if (const auto& run = mDocument->lineRun()) {
            mSpeedPoints.reserve(run->points.size());
            for (const QPointF& metres : run->points) {
                mSpeedPoints.push_back(metres * course.scale.pixelsPerMetre);
            }
        }
    }
    const QRectF area = drawnLineArea();
    if (speedsShown || before.empty() || mLineCurve.empty()) {
        // Speeds change all along the line with any change of it.
        restage(mLineArea);
        restage(area);
    } else {
        // Only where the curve changed: between the first and the last point that differ.
        std::size_t head = 0;
        while (head < before.size() && head < mLineCurve.size() &&
               before[head] == mLineCurve[head]) {
            ++head;
        }
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < mLineCurve.size() - head &&
               before[before.size() - 1 - tail] == mLineCurve[mLineCurve.size() - 1 - tail]) {
            ++tail;
        }
        const auto changed = [&](const std::vector<QPointF>& curve) {
            const std::size_t from = head > 0 ? head - 1 : 0;
            const std::size_t to = std::min(curve.size(), curve.size() - tail + 1);
            QPolygonF points;
            for (std::size_t i = from; i < to; ++i) {
                points.append(curve[i]);
            }
            const double reach = MapRenderer::kDrivingLineReach / mZoom + 1.0;
            return points.boundingRect().adjusted(-reach, -reach, reach, reach);
        };
        if (head < before.size() || head < mLineCurve.size()) {
            restage(changed(before));
            restage(changed(mLineCurve));
        }
    }
    mLineArea = area;
}

QRectF ObjectContainerCanvas::drawnLineArea() const {
    if (mLineCurve.empty()) {
        return {};
    }
    QRectF area = QPolygonF(QList<QPointF>(mLineCurve.begin(), mLineCurve.end())).boundingRect();
    if (!mSpeedPoints.empty()) {
        area |= QPolygonF(QList<QPointF>(mSpeedPoints.begin(), mSpeedPoints.end())).boundingRect();
    }
    // Its pens and chevrons reach a few screen pixels beyond its points.
    const double reach = MapRenderer::kDrivingLineReach / mZoom + 1.0;
    return area.adjusted(-reach, -reach, reach, reach);
}

void ObjectContainerCanvas::placeFeatures() {
    const CourseSettings& course = mDocument->course();
    mFeatureAreas = FeatureDrawing::areas(mShownFeatures, 1.0 / mZoom, course.scale);
    mFeaturesArea = QRectF();
    for (const QRectF& area : mFeatureAreas) {
        if (!area.isEmpty()) {
            mFeaturesArea = mFeaturesArea.isEmpty() ? area : mFeaturesArea.united(area);
        }
    }
}

void ObjectContainerCanvas::featuresChanged() {
    const CourseSettings& course = mDocument->course();
    const SiteFeatures::Features& now = course.features;
    // The cable's length is written in the shown unit: a new scale changes its label.
    const bool rescaled = !(course.scale == mFeaturesScale);
    if (now == mShownFeatures && !rescaled) {
        return;
    }
    const std::vector<QRectF> before = mFeatureAreas;
    const QRectF beforeArea = mFeaturesArea;
    const SiteFeatures::Features was = std::move(mShownFeatures);
    mShownFeatures = now;
    mFeaturesScale = course.scale;
    placeFeatures();
    if (rescaled) {
        restage(beforeArea);
        restage(mFeaturesArea);
        return;
    }
    // Each list compared item by item: a drag repaints the one feature it moves.
    const auto compare = [&](const auto& old, const auto& fresh, std::size_t oldAt,
                             std::size_t freshAt) {
        for (std::size_t i = 0; i < std::max(old.size(), fresh.size()); ++i) {
            if (i < old.size() && i < fresh.size() && old[i] == fresh[i]) {
                continue;
            }
            if (i < old.size() && oldAt + i < before.size()) {
                restage(before[oldAt + i]);
            }
            if (i < fresh.size() && freshAt + i < mFeatureAreas.size()) {
                restage(mFeatureAreas[freshAt + i]);
            }
        }
    };
    compare(was.hazards, now.hazards, 0, 0);
    compare(was.stations, now.stations, was.hazards.size(), now.hazards.size());
    compare(was.timing, now.timing, was.hazards.size() + was.stations.size(),
            now.hazards.size() + now.stations.size());
    if (was.cable != now.cable) {
        if (!before.empty()) {
            restage(before.back());
        }
        restage(mFeatureAreas.back());
    }
}

void ObjectContainerCanvas::setCourseCheck(std::shared_ptr<const CourseCheck::Result> check) {
    mCheck = std::move(check);
    if (mShowElements || mShowNumbers) {
        repaintAll();
    }
}

void ObjectContainerCanvas::setShowElements(bool on) {
    if (mShowElements != on) {
        mShowElements = on;
        repaintAll();
    }
}

void ObjectContainerCanvas::setShowPylonNumbers(bool on) {
    if (mShowNumbers != on) {
        mShowNumbers = on;
        repaintAll();
    }
}

void ObjectContainerCanvas::paintCourseMarks(QPainter& g) const {
    const CourseCheck::Result& check = *mCheck;
    if (check.pixelsPerMetre <= 0.0) {
        return;
    }
    // Drawn in canvas pixels, the same size at every zoom.
    g.save();
    const QTransform view = viewTransform();
    g.setWorldTransform(view.inverted() * g.worldTransform());
    g.setRenderHint(QPainter::Antialiasing);
    const auto place = [&](QPointF metres) { return view.map(metres * check.pixelsPerMetre); };
    const auto label = [&g](QPointF at, const QString& text, const QColor& ink) {
        FeatureDrawing::drawHaloText(g, at, g.font(), text, ink);
    };
    QFont font = g.font();
    font.setPixelSize(11);
    font.setBold(true);
    g.setFont(font);
    // Only the marks that reach the part being painted (in canvas pixels), with room for their
    // labels: a check of thousands of cones draws a few of them in a small repaint.
    constexpr double kLabelRoom = 80.0;
    const QRectF painted = (g.hasClipping() ? g.clipBoundingRect() : QRectF(rect()))
                               .adjusted(-kLabelRoom, -kLabelRoom, kLabelRoom, kLabelRoom);
    if (mShowElements) {
        for (const CourseCheck::Element& element : check.elements) {
            const bool gate = element.kind == CourseCheck::Element::Kind::Gate;
            const QColor ink = gate ? QColor(150, 70, 0) : QColor(110, 30, 150);
            QPolygonF through;
            for (const int k : element.cones) {
                through << place(check.cones[static_cast<std::size_t>(k)].at);
            }
            if (!through.boundingRect().intersects(painted)) {
                continue;
            }
            QPen pen(ink, 1.5, gate ? Qt::DashLine : Qt::DotLine);
            g.setPen(pen);
            g.setBrush(Qt::NoBrush);
            g.drawPolyline(through);
            for (std::size_t k = 0; k < element.spans.size(); ++k) {
                const QPointF middle =
                    (through[static_cast<qsizetype>(k)] + through[static_cast<qsizetype>(k) + 1]) /
                    2.0;
                label(middle + QPointF(4, -4), CourseCheck::length(element.spans[k], check.unit),
                      ink);
            }
        }
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(220, 0, 0), 2.5));
        // Each cone a rule concerns, or the place on the line.
        for (const CourseCheck::Violation& violation : check.violations) {
            bool ringed = false;
            for (const std::size_t object : violation.objects) {
                const int number = object < check.numbers.size() ? check.numbers[object] : 0;
                if (number > 0) {
                    const auto& cone = check.cones[static_cast<std::size_t>(number) - 1];
                    if (painted.contains(place(cone.at))) {
                        g.drawEllipse(place(cone.at), 14.0, 14.0);
                    }
                    ringed = true;
                }
            }
            if (!ringed && painted.contains(view.map(violation.where))) {
                g.drawEllipse(view.map(violation.where), 16.0, 16.0);
            }
        }
    }
    if (mShowNumbers) {
        for (const CourseCheck::Cone& cone : check.cones) {
            const QPointF at = place(cone.at);
            if (painted.contains(at)) {
                label(at + QPointF(7, -7), QString::number(cone.number), QColor(0, 0, 0));
            }
        }
    }
    g.restore();
}

void ObjectContainerCanvas::setSpeedColours(bool on) {
    if (mSpeedColours != on) {
        mSpeedColours = on;
        lineChanged();
    }
}

void ObjectContainerCanvas::setShowLine(bool on) {
    if (mShowLine != on) {
        mShowLine = on;
        restage(mLineArea);
    }
}

void ObjectContainerCanvas::setCaptionHalo(bool on) {
    if (mCaptionHalo != on) {
        mCaptionHalo = on;
        repaintAll();
    }
}

void ObjectContainerCanvas::indexAll() {
    mIndex.clear();
    mPositionsStale = true;
    indexObjects(mDocument->objects());
    repaintAll();
}

void ObjectContainerCanvas::selectionShown() {
    const MapRenderer::Style style = viewStyle(mDocument->settings());
    // Only what changed is repainted: the objects that left the selection and those that joined
    // it (each with its frame and circles as they were drawn or are to be), and those that stay
    // whose circles now lie elsewhere or look otherwise (the gates shown or hidden, the turn
    // handle) or that moved. A press on one of a selected group changes nothing that shows.
    const std::vector<CanvasObjectRef>& flagged = mDocument->flagged();
    QHash<const CanvasObject*, QRectF> circles;
    circles.reserve(static_cast<qsizetype>(flagged.size()));
    for (const CanvasObjectRef& object : flagged) {
        circles.insert(object.get(), MapRenderer::circlesArea(*object, style));
    }
    const bool restyled = style.showGate != mShownGate || style.turnHandle != mShownHandle;
    std::vector<QRectF> changed;
    for (const CanvasObjectRef& object : mShownSelection) {
        const auto now = circles.constFind(object.get());
        const QRectF before = mShownCircles.value(object.get());
        if (restyled || now == circles.cend() || *now != before) {
            changed.push_back(mIndex.area(object.get()));
            changed.push_back(before);
        }
    }
    QSet<const CanvasObject*> shown;
    shown.reserve(static_cast<qsizetype>(mShownSelection.size()));
    for (const CanvasObjectRef& object : mShownSelection) {
        shown.insert(object.get());
    }
    for (const CanvasObjectRef& object : flagged) {
        const QRectF now = circles.value(object.get());
        if (restyled || !shown.contains(object.get()) || mShownCircles.value(object.get()) != now) {
            changed.push_back(mIndex.area(object.get()));
            changed.push_back(now);
        }
    }
    mShownSelection = flagged;
    mShownCircles.clear();
    for (auto it = circles.cbegin(); it != circles.cend(); ++it) {
        if (!it.value().isNull()) {
            mShownCircles.insert(it.key(), it.value());
        }
    }
    mShownGate = style.showGate;
    mShownHandle = style.turnHandle;
    if (changed.size() > 2 * kMostParts) {
        repaintAll();
        return;
    }
    for (const QRectF& area : changed) {
        repaintArea(area);
    }
}

void ObjectContainerCanvas::setShowGate(bool value) {
    if (mShowGate != value) {
        mShowGate = value;
        selectionShown();
    }
}

// ---- Painting ----

std::vector<const CanvasObject*> ObjectContainerCanvas::objectsMeeting(const QRectF& mapArea) {
    if (mPositionsStale) {
        mPositions.clear();
        mPositions.reserve(static_cast<qsizetype>(mCanvasObjects.size()));
        for (size_t i = 0; i < mCanvasObjects.size(); ++i) {
            mPositions.insert(mCanvasObjects[i].get(), static_cast<qint64>(i));
        }
        mPositionsStale = false;
    }
    // A part that takes in much of the map: the list itself, in order, is the quicker way.
    const QRectF all = mIndex.bounds();
    const QRectF shared = mapArea.intersected(all);
    if (shared.width() * shared.height() * 4.0 > all.width() * all.height()) {
        std::vector<const CanvasObject*> found;
        found.reserve(mCanvasObjects.size());
        for (const CanvasObjectRef& object : mCanvasObjects) {
            if (meets(object->viewArea(), mapArea) ||
                (!mShownCircles.isEmpty() &&
                 mShownCircles.value(object.get()).intersects(mapArea))) {
                found.push_back(object.get());
            }
        }
        return found;
    }
    std::vector<const CanvasObject*> found = mIndex.meeting(mapArea);
    // The circles of a selected object reach beyond its area.
    for (auto it = mShownCircles.cbegin(); it != mShownCircles.cend(); ++it) {
        if (it.value().intersects(mapArea)) {
            found.push_back(it.key());
        }
    }
    // In list order, each once.
    std::vector<std::pair<qint64, const CanvasObject*>> ordered;
    ordered.reserve(found.size());
    for (const CanvasObject* object : found) {
        const auto position = mPositions.constFind(object);
        if (position != mPositions.cend()) {
            ordered.emplace_back(*position, object);
        }
    }
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    found.clear();
    for (const auto& [position, object] : ordered) {
        found.push_back(object);
    }
    return found;
}

void ObjectContainerCanvas::paintContent(QPainter& g, const QRectF& mapArea, bool everyObject,
                                         bool under) {
    if (under) {
        paintUnder(g, mapArea, everyObject);
    }
    paintObjects(g, mapArea, everyObject);
}

void ObjectContainerCanvas::paintUnder(QPainter& g, const QRectF& mapArea, bool everyObject) {
    const MapSettings& settings = mDocument->settings();
    // The left edge and the grid reach over the whole canvas, as the map shows in it.
    const QRectF shown = viewTransform().inverted().mapRect(QRectF(rect()));
    MapRenderer::drawLeftEdge(g, shown.bottom(), palette().color(QPalette::Dark));
    g.setPen(QColor(Qt::black));
    if (settings.gridSteps >= 10 && settings.ShowGrid) {
        MapRenderer::drawGrid(g, static_cast<qint64>(std::ceil(shown.right())),
                              static_cast<qint64>(std::ceil(shown.bottom())), settings.gridSteps,
                              settings.gridHorizStartPos, everyObject ? QRectF() : mapArea);
    }
    // The site's features, then the driving line over them.
    if (!mShownFeatures.empty() && (everyObject || mFeaturesArea.intersects(mapArea))) {
        FeatureDrawing::draw(g, mShownFeatures, 1.0 / mZoom, mFeaturesScale,
                             everyObject ? QRectF() : mapArea, &mFeatureAreas);
    }
    if (mShowLine && mLineCurve.size() >= 2 && (everyObject || mLineArea.intersects(mapArea))) {
        const DrivingLine::Run* run =
            mSpeedColours && mDocument->lineRun() ? &*mDocument->lineRun() : nullptr;
        const QRectF visible = everyObject ? QRectF() : mapArea;
        if (run && mSpeedPoints.size() == run->speed.size()) {
            MapRenderer::drawSpeedLine(g, mSpeedPoints, run->speed, run->topAt, 1.0 / mZoom,
                                       visible);
        } else {
            mDrawnLine.draw(g, visible);
        }
    }
}

void ObjectContainerCanvas::paintObjects(QPainter& g, const QRectF& mapArea, bool everyObject) {
    const MapSettings& settings = mDocument->settings();
    MapRenderer::Style style = viewStyle(settings);
    if (everyObject) {
        for (const CanvasObjectRef& object : mCanvasObjects) {
            MapRenderer::drawObject(g, *object, object->rotation, style);
        }
        return;
    }
    const std::vector<const CanvasObject*> objects = objectsMeeting(mapArea);
    // The selected objects' frames are drawn together where nothing is drawn over them: zoomed,
    // where objects are drawn on the device, or at 100 % on whole device pixels.
    const QTransform device = g.deviceTransform();
    const bool together = !style.showGate && !style.turnHandle && !mDocument->flagged().empty() &&
                          (mZoom != 1.0 || device.type() <= QTransform::TxTranslate);
    std::optional<MapRenderer::Frames> frames;
    if (together) {
        const QRectF limits(-1.0e6, -1.0e6, 2.0e6, 2.0e6);
        frames.emplace(device, device.mapRect(mapArea).intersected(limits).toAlignedRect());
        style.frames = &*frames;
    }
    const auto draw = [&g, &style](const CanvasObject& object) {
        MapRenderer::drawObject(g, object, object.rotation, style);
    };
    if (mZoom == 1.0) {
        for (const CanvasObject* object : objects) {
            draw(*object);
        }
        if (frames) {
            frames->flush(g, style);
        }
        return;
    }
    // Zoomed, the objects are drawn in the canvas's device pixels, their kept pictures blitted
    // straight. Under the view's transform the painter places the canvas itself: on a screen,
    // where the canvas lies in the window's backing store and the screen's pixel ratio. That
    // part stays; only the view's part is taken over by the style.
    const QTransform world = g.worldTransform();
    g.setWorldTransform(QTransform());
    const QTransform canvasPlace = g.deviceTransform();
    const double ratio = canvasPlace.m11() > 0.0 ? canvasPlace.m11() : 1.0;
    style.onDevice = true;
    style.viewScale = device.m11();
    style.viewOffset = QPointF(device.dx() - canvasPlace.dx(), device.dy() - canvasPlace.dy());
    style.lineHeight = g.fontMetrics().height();
    g.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    style.blits = PictureShape::blitsServe(g);
    // Thousands of objects, each in memory of its own: what the drawings of a few objects on
    // will read is asked for while this one is drawn.
    const size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kReadAhead < count) {
            const CanvasObject* ahead = objects[i + kReadAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->keptDrawing());
        }
        if (i + kReadAhead / 2 < count) {
            __builtin_prefetch(objects[i + kReadAhead / 2]->pix.get());
        }
        draw(*objects[i]);
    }
    if (frames) {
        frames->flush(g, style);
    }
    g.setWorldTransform(world);
}

bool ObjectContainerCanvas::usesBackdrop() const {
    return (mShowLine && mLineCurve.size() >= 2) || !mShownFeatures.empty();
}

void ObjectContainerCanvas::restage(const QRectF& mapArea) {
    if (mapArea.isNull()) {
        return;
    }
    const QRectF placed = viewTransform().mapRect(mapArea);
    const QRectF limits(-1.0e6, -1.0e6, 2.0e6, 2.0e6);
    const QRect area = placed.intersected(limits).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    mBackdropStale += area;
    repaintArea(mapArea);
}

void ObjectContainerCanvas::restageAll() {
    repaintAll();
}

void ObjectContainerCanvas::paintBackdrop(QPainter& g, const QRect& area) {
    // Kept for the view as it is: its zoom, scroll, size and the device's pixel ratio.
    const qreal ratio = g.device() ? g.device()->devicePixelRatio() : 1.0;
    const QSize size(qCeil(width() * ratio), qCeil(height() * ratio));
    const BackdropKey key{mZoom, scrollPosition(), size, ratio};
    if (mBackdrop.isNull() || !(key == mBackdropKey)) {
        mBackdrop = QImage(size, QImage::Format_ARGB32_Premultiplied);
        mBackdrop.setDevicePixelRatio(ratio);
        mBackdropKey = key;
        mBackdropStale = QRegion(rect());
    }
    const QRegion stale = mBackdropStale & area;
    if (!stale.isEmpty()) {
        const QRect part = stale.boundingRect();
        QPainter p(&mBackdrop);
        p.setClipRect(part);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(part, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintBackground(p, part);
        p.setWorldTransform(viewTransform(), true);
        paintUnder(p, viewTransform().inverted().mapRect(QRectF(part)), false);
        mBackdropStale -= part;
    }
    g.drawImage(QRectF(area), mBackdrop,
                QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

void ObjectContainerCanvas::paintBackground(QPainter& g, const QRect& exposed) {
    const QImage& site = mDocument->background();
    const QPoint scroll = scrollPosition();
    if (site.isNull()) {
        if (mDocument->sitePending()) {
            paintReducedSite(g, exposed, mDocument->sitePreview());
        }
        return;
    }
    if (mZoom == 1.0) {
        const QRect part = QRect(scroll, size()) & site.rect();
        // Kept only where it blits to whole device pixels.
        if (!part.isEmpty() && g.deviceTransform().type() <= QTransform::TxTranslate) {
            if (site.cacheKey() == mShownSiteKey && part == mShownSitePart) {
                if (mShownSite.isNull()) {
                    mShownSite = site.copy(part);
                }
                g.drawImage(part.topLeft() - scroll, mShownSite);
                return;
            }
            mShownSiteKey = site.cacheKey();
            mShownSitePart = part;
            mShownSite = QImage();
        }
        g.drawImage(-scroll, site);
        return;
    }
    // Not at 100 %: no part of the site is kept.
    mShownSite = QImage();
    mShownSitePart = QRect();
    if (mZoom < 1.0) {
        if (const QImage* kept = mScaledBackgrounds.object(mZoom)) {
            g.drawImage(-scroll, *kept);
            return;
        }
        // A site just come in whole: its reduced picture until the smooth copy is made.
        if (!mReducedSite.isNull()) {
            paintReducedSite(g, exposed, mReducedSite);
            return;
        }
    }
    // Zoomed in, or zoomed out before the smooth copy is ready: the exposed part scaled
    // straight, a pixel to a block of the canvas, from the smallest halved copy made so far.
    double levelScale = 1.0;
    const QImage level = mPyramid ? mPyramid->levelMade(mZoom, levelScale) : site;
    const QRectF target(-scroll.x(), -scroll.y(), site.width() * mZoom, site.height() * mZoom);
    const QRectF part = target.intersected(QRectF(exposed));
    if (part.isEmpty()) {
        return;
    }
    const double toLevel = levelScale / mZoom;
    const QRectF source((part.left() - target.left()) * toLevel,
                        (part.top() - target.top()) * toLevel, part.width() * toLevel,
                        part.height() * toLevel);
    g.drawImage(part, level, source);
}

void ObjectContainerCanvas::paintReducedSite(QPainter& g, const QRect& exposed,
                                             const QImage& reduced) const {
    const QPoint scroll = scrollPosition();
    const QSizeF size(mDocument->siteSize());
    const QRectF target(-scroll.x(), -scroll.y(), size.width() * mZoom, size.height() * mZoom);
    const QRectF part = target.intersected(QRectF(exposed));
    if (part.isEmpty() || reduced.isNull()) {
        return;
    }
    // Scaled whole and clipped, so that each pixel comes out the same whatever part of the
    // canvas is repainted.
    g.save();
    g.setClipRect(part, Qt::IntersectClip);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(target, reduced);
    g.restore();
}

void ObjectContainerCanvas::paintView(QPainter& g, const QRect& exposed) {
    const QRect area = exposed & viewport();
    if (area.isEmpty()) {
        return;
    }
    g.save();
    if (area != rect()) {
        g.setClipRect(area, Qt::IntersectClip);
    }
    // Kept only where the view's pixels fall on whole device pixels: at a fractional pixel
    // ratio a part copied from it would be resampled.
    const qreal ratio = g.device() ? g.device()->devicePixelRatio() : 1.0;
    const bool backdrop = usesBackdrop() && ratio == std::floor(ratio);
    if (backdrop) {
        paintBackdrop(g, area);
    } else {
        mBackdrop = QImage();
        paintBackground(g, area);
    }
    g.setWorldTransform(viewTransform(), true);
    paintContent(g, viewTransform().inverted().mapRect(QRectF(area)), false, !backdrop);
    if (mCheck && (mShowElements || mShowNumbers)) {
        paintCourseMarks(g);
    }
    if (mTool) {
        mTool->paint(g, *this);
    }
    mSelect->paint(g, *this);
    g.restore();
    if (!mDocument->hasBackground()) {
        paintHint(g, area);
    }
}

void ObjectContainerCanvas::paintRegion(QPainter& g, const QRegion& region) {
    if (region.rectCount() > kMostParts) {
        // Many parts (a group moved): each part would look up and draw its objects again, so
        // the box around them all is painted once.
        paintView(g, region.boundingRect());
    } else {
        for (const QRect& part : region) {
            paintView(g, part);
        }
    }
    mPending = QRegion();
    mPendingWhole = false;
}

void ObjectContainerCanvas::paintHint(QPainter& g, const QRect& area) {
    // Until there is a site picture, a line in the middle of the canvas says where to begin.
    const QString hint = tr("Load a picture of the site with File > Background Image... to begin.");
    const QRect shown = viewport();
    const QRect line(shown.left(), shown.center().y() - fontMetrics().height(), shown.width(),
                     2 * fontMetrics().height());
    if (!line.intersects(area)) {
        return;
    }
    g.save();
    g.setClipRect(area);
    g.setPen(palette().color(QPalette::PlaceholderText));
    g.drawText(line, Qt::AlignCenter, hint);
    g.restore();
}

void ObjectContainerCanvas::paintSitePreview(QPainter& g, const QRegion& region) {
    // Where the site will be once it is loaded and fitted, its reduced picture scaled up.
    const double zoom = fittingZoom(QSizeF(mSitePreviewSize));
    const QRectF target(0.0, 0.0, mSitePreviewSize.width() * zoom,
                        mSitePreviewSize.height() * zoom);
    g.setClipRegion(region);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(target, mSitePreview);
}

void ObjectContainerCanvas::paintEvent(QPaintEvent* event) {
    QPainter g(this);
    if (!mSitePreview.isNull()) {
        paintSitePreview(g, event->region());
        return;
    }
    paintRegion(g, event->region());
}

// ---- The background at a zoom ----

void ObjectContainerCanvas::backgroundChanged() {
    mScaling.waitForFinished();
    if (mDocument->sitePending()) {
        mReducedSite = mDocument->sitePreview();
        mReducedSiteBytes = mDocument->backgroundBytes();
    } else if (mDocument->background().isNull() || mReducedSiteBytes.isNull() ||
               mDocument->backgroundBytes().constData() != mReducedSiteBytes.constData()) {
        // Another site, or none.
        mReducedSite = QImage();
        mReducedSiteBytes = QByteArray();
    }
    mShownSite = QImage();
    mShownSitePart = QRect();
    mPyramid = !mDocument->background().isNull()
                   ? std::make_shared<PicturePyramid>(mDocument->background())
                   : nullptr;
    mScaledBackgrounds.clear();
    mScalingFor = 0.0;
    makeScaledBackground();
    layoutScrollBars();
    restageAll();
}

void ObjectContainerCanvas::makeScaledBackground() {
    if (!mPyramid || !(mZoom < 1.0) || mScaledBackgrounds.contains(mZoom) ||
        (mScalingFor == mZoom && mScaling.isRunning())) {
        return;
    }
    // Made off the GUI thread: until it is ready, the view shows the picture scaled coarsely.
    mScalingFor = mZoom;
    std::shared_ptr<PicturePyramid> pyramid = mPyramid;
    const double zoom = mZoom;
    mScaling.setFuture(
        QtConcurrent::run(&scalingThreads(), [pyramid, zoom] { return pyramid->scaled(zoom); }));
}

void ObjectContainerCanvas::takeScaledBackground() {
    if (mScaling.future().resultCount() == 0 || mScalingFor == 0.0 ||
        mScaledBackgrounds.contains(mScalingFor)) {
        return;
    }
    // The last few zooms are kept, so that zooming back and forth shows each at once.
    const QImage made = mScaling.result();
    mScaledBackgrounds.insert(mScalingFor, new QImage(made),
                              std::max<qsizetype>(1, made.sizeInBytes() / 1024));
    if (mScalingFor == mZoom) {
        mReducedSite = QImage();
        mReducedSiteBytes = QByteArray();
        restageAll();
    } else {
        makeScaledBackground();
    }
}

void ObjectContainerCanvas::settleBackground() {
    mScaling.waitForFinished();
    takeScaledBackground();
}
