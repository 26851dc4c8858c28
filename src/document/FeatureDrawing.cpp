/*
 * Paints the site's features on the map and works out the rectangle each one covers. Screen
 * lengths are multiplied by `pixel`, or the painter is scaled by it, so marks and labels keep
 * their size at every zoom. Measuring and painting place labels through the same helpers, which
 * keeps areas() true to what draw() paints. Both number the features alike, the cable last, so a
 * caller can hand the rectangles from areas() back to draw(), which then passes over hidden
 * features without measuring text.
 */
#include "document/FeatureDrawing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "document/CourseSettings.h"

namespace FeatureDrawing {

namespace {
using SiteFeatures::Hazard;

constexpr double kMark = 8.0;   // half the side of a station's or timing mark, screen pixels
constexpr double kLabel = 6.0;  // a label's distance from its place
constexpr double kEdge = 2.0;   // the width of the hazards' edges
// Room kept around hazards and the cable, in screen pixels. It also covers the strokes, as the
// widest pen reaches only 2 pixels to either side.
constexpr double kHandleReach = 8.0;

const QColor kSolidInk(180, 20, 20);
const QColor kSolidFill(220, 30, 30, 70);
const QColor kPaddockInk(30, 60, 190);
const QColor kPaddockFill(40, 80, 220, 60);
const QColor kStationInk(0, 90, 200);
const QColor kCableInk(120, 75, 20);

QFont labelFont() {
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// Built on the first call and kept, in screen pixels. Qt needs the application object before fonts
// can be measured, so nothing may call this earlier.
const QFontMetricsF& metrics() {
    static const QFontMetricsF measured(labelFont());
    return measured;
}

// Where a label's text goes: its baseline starts `offset` screen pixels from the place.
QRectF labelArea(QPointF at, QPointF offset, const QString& text, double pixel) {
    // The margin of 2 takes in the halo, which reaches 1 pixel beyond the glyphs. The box is built
    // in screen pixels, then turned into map units: at a pixel of 0.5, an offset of 6 moves it 3
    // units.
    const QRectF box = metrics().boundingRect(text).adjusted(-2, -2, 2, 2).translated(offset);
    return QRectF(at + box.topLeft() * pixel, box.size() * pixel);
}

// Translates before scaling, so that `at` is read in map units and all that follows in screen
// pixels; drawHaloText() needs that scale for its one-pixel steps.
void drawLabel(QPainter& g, QPointF at, QPointF offset, const QString& text, const QColor& ink,
               double pixel) {
    if (text.isEmpty()) {
        return;
    }
    g.save();
    g.translate(at);
    g.scale(pixel, pixel);
    drawHaloText(g, offset, labelFont(), text, ink);
    g.restore();
}

// The mean of the corners, not the centre of the surface, so corners set close together pull it
// their way.
QPointF middleOf(const std::vector<QPointF>& points) {
    QPointF sum;
    for (const QPointF& point : points) {
        sum += point;
    }
    return points.empty() ? QPointF() : sum / static_cast<double>(points.size());
}

// Where a hazard's name goes, and how far from there its baseline starts.
std::pair<QPointF, QPointF> hazardLabel(const Hazard& hazard) {
    // Points and lines read front(), so the hazard must have a point; hazardArea() and draw()
    // check that first. An area's label is moved back by half its text's width, which centres it
    // on the middle.
    switch (hazard.shape) {
        case Hazard::Shape::Point:
            return {hazard.points.front() + QPointF(hazard.radius, 0.0), QPointF(kLabel, 4.0)};
        case Hazard::Shape::Line:
            return {hazard.points.front(), QPointF(kLabel, -kLabel)};
        case Hazard::Shape::Area:
            return {middleOf(hazard.points),
                    QPointF(-metrics().horizontalAdvance(hazard.name) / 2.0, 4.0)};
    }
    return {};
}

// The point half way along the path.
QPointF halfWay(const std::vector<QPointF>& path) {
    // Walks the path until the running length reaches half. For (0,0), (10,0), (10,20) half is 15:
    // the first step ends at 10, so the point lies (15 - 10) / 20 along the second, at (10,5).
    const double half = SiteFeatures::pathLength(path) / 2.0;
    double along = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double step = QLineF(path[i - 1], path[i]).length();
        // When all points share one spot, half is 0 and the first comparison holds at once; the
        // test on step then prevents 0 / 0, and the first point is returned below.
        if (along + step >= half && step > 0.0) {
            return path[i - 1] + (path[i] - path[i - 1]) * ((half - along) / step);
        }
        along += step;
    }
    return path.empty() ? QPointF() : path.front();
}

QString timingLetter(SiteFeatures::Timing::Kind kind) {
    switch (kind) {
        case SiteFeatures::Timing::Kind::StartLights:
            //: The letter on the start lights' mark on the map: the initial of Start.
            return QCoreApplication::translate("FeatureDrawing", "S");
        case SiteFeatures::Timing::Kind::FinishLights:
            //: The letter on the finish lights' mark on the map: the initial of Finish.
            return QCoreApplication::translate("FeatureDrawing", "F");
        case SiteFeatures::Timing::Kind::Trailer:
            //: The letter on the timing trailer's mark on the map: the initial of Trailer.
            return QCoreApplication::translate("FeatureDrawing", "T");
    }
    return {};
}

QColor timingInk(SiteFeatures::Timing::Kind kind) {
    switch (kind) {
        case SiteFeatures::Timing::Kind::StartLights:
            return QColor(20, 140, 50);
        case SiteFeatures::Timing::Kind::FinishLights:
            return QColor(200, 30, 30);
        case SiteFeatures::Timing::Kind::Trailer:
            return QColor(70, 70, 70);
    }
    return {};
}

QRectF markArea(QPointF at, double pixel) {
    const double half = (kMark + 2.0) * pixel;
    return QRectF(at - QPointF(half, half), at + QPointF(half, half));
}

// A square or round mark with a white text in the middle.
void drawMark(QPainter& g, QPointF at, bool round, const QColor& fill, const QString& text,
              double pixel) {
    g.save();
    g.translate(at);
    g.scale(pixel, pixel);
    g.setPen(QPen(Qt::white, 1.5));
    g.setBrush(fill);
    const QRectF box(-kMark, -kMark, 2 * kMark, 2 * kMark);
    if (round) {
        g.drawEllipse(box);
    } else {
        g.drawRect(box);
    }
    QFont font = labelFont();
    // Longer text is made smaller to fit the 16 pixel box: station 12 is written at 10 pixels,
    // station 100 at 8.
    font.setPixelSize(text.size() > 2 ? 8 : 10);
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(box, Qt::AlignCenter, text);
    g.restore();
}

QRectF pathArea(const std::vector<QPointF>& points, double reach) {
    if (points.empty()) {
        return {};
    }
    // A level or upright path has a box without height or width, which QRectF::intersects() never
    // reports as meeting anything. Growing it by the reach gives it a surface to test.
    const QRectF box = QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect();
    return box.adjusted(-reach, -reach, reach, reach);
}

QRectF hazardArea(const Hazard& hazard, double pixel) {
    if (hazard.points.empty()) {
        return {};
    }
    const auto [at, offset] = hazardLabel(hazard);
    // Room for the handles the tools show on its points too.
    const double reach = kHandleReach * pixel;
    // The reach also leaves room for a tiny round hazard, which draw() paints with a radius of at
    // least 3 pixels.
    return SiteFeatures::bounds(hazard).adjusted(-reach, -reach, reach, reach) |
           labelArea(at, offset, hazard.name, pixel);
}

QRectF cableArea(const std::vector<QPointF>& cable, const SiteScale& scale, double pixel) {
    if (cable.empty()) {
        return {};
    }
    // The label's place, offset and text must match those in draw(), or a label partly in view
    // could be passed over.
    return pathArea(cable, kHandleReach * pixel) |
           labelArea(halfWay(cable), QPointF(kLabel, -kLabel), cableText(cable, scale), pixel);
}
}  // namespace

void drawHaloText(QPainter& g, QPointF at, const QFont& font, const QString& text,
                  const QColor& ink) {
    // The text in white a pixel off each way, then in ink: drawn from the glyph cache, where a
    // stroked outline of the text would be made afresh on every repaint.
    g.save();
    g.setFont(font);
    g.setPen(QColor(255, 255, 255, 230));
    for (const QPointF off : {QPointF(-1, -1), QPointF(0, -1), QPointF(1, -1), QPointF(-1, 0),
                              QPointF(1, 0), QPointF(-1, 1), QPointF(0, 1), QPointF(1, 1)}) {
        g.drawText(at + off, text);
    }
    g.setPen(ink);
    g.drawText(at, text);
    g.restore();
}

QString cableText(const std::vector<QPointF>& cable, const SiteScale& scale) {
    //: The timing cable's label on the map, with its length: "Cable 42.00 m".
    return QCoreApplication::translate("FeatureDrawing", "Cable %1")
        .arg(Distances::text(SiteFeatures::pathLength(cable), scale));
}

std::vector<QRectF> areas(const SiteFeatures::Features& features, double pixel,
                          const SiteScale& scale) {
    // Each feature gets an entry, even a hazard or cable without points, whose empty rectangle
    // keeps the places in step with draw(). With 3 hazards, 2 stations and 1 timing mark there are
    // 7 entries, the cable's at index 6.
    std::vector<QRectF> found;
    found.reserve(features.hazards.size() + features.stations.size() + features.timing.size() + 1);
    for (const Hazard& hazard : features.hazards) {
        found.push_back(hazardArea(hazard, pixel));
    }
    for (const SiteFeatures::Station& station : features.stations) {
        found.push_back(markArea(station.at, pixel));
    }
    for (const SiteFeatures::Timing& timing : features.timing) {
        found.push_back(markArea(timing.at, pixel));
    }
    found.push_back(cableArea(features.cable, scale, pixel));
    return found;
}

void draw(QPainter& g, const SiteFeatures::Features& features, double pixel, const SiteScale& scale,
          const QRectF& visible, const std::vector<QRectF>* known) {
    if (features.empty()) {
        return;
    }
    const std::size_t count =
        features.hazards.size() + features.stations.size() + features.timing.size() + 1;
    // A list of another length cannot be matched to the features, so areas are measured afresh
    // instead. Only the count is compared: the caller must renew the list when a feature moves or
    // the pixel changes.
    if (known && known->size() != count) {
        known = nullptr;
    }
    // Whether the i-th feature (in the order of areas()) reaches the visible area.
    const auto shown = [&](std::size_t i, const auto& area) {
        // `area` is a function, so a label is measured only when there is a visible area to test
        // and no known rectangle.
        return visible.isEmpty() || (known ? (*known)[i] : area()).intersects(visible);
    };
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    std::size_t index = 0;
    for (const Hazard& hazard : features.hazards) {
        // Counted before any hazard is skipped; otherwise the features after it would be tested
        // against the wrong rectangles.
        const std::size_t which = index++;
        if (hazard.points.empty() || !shown(which, [&] { return hazardArea(hazard, pixel); })) {
            continue;
        }
        const QColor ink = hazard.paddock ? kPaddockInk : kSolidInk;
        const QColor fill = hazard.paddock ? kPaddockFill : kSolidFill;
        g.setPen(QPen(ink, kEdge * pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPolygonF points(QList<QPointF>(hazard.points.begin(), hazard.points.end()));
        switch (hazard.shape) {
            case Hazard::Shape::Point: {
                g.setBrush(fill);
                // At least 3 pixels, so that a small hazard still shows when zoomed out: a radius
                // of 1 at 2 map units a pixel is drawn as 6.
                const double radius = std::max(hazard.radius, 3.0 * pixel);
                g.drawEllipse(hazard.points.front(), radius, radius);
                // A cross at its middle.
                const double arm = std::min(radius, 4.0 * pixel);
                const QPointF at = hazard.points.front();
                g.drawLine(at - QPointF(arm, arm), at + QPointF(arm, arm));
                g.drawLine(at - QPointF(arm, -arm), at + QPointF(arm, -arm));
                break;
            }
            case Hazard::Shape::Line:
                g.setPen(
                    QPen(ink, 2.0 * kEdge * pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                g.setBrush(Qt::NoBrush);
                g.drawPolyline(points);
                break;
            case Hazard::Shape::Area:
                g.setBrush(fill);
                g.drawPolygon(points);
                break;
        }
        const auto [at, offset] = hazardLabel(hazard);
        drawLabel(g, at, offset, hazard.name, ink, pixel);
    }
    // The cable is painted before the stations and timing marks, so that they lie on top, but its
    // rectangle comes last. It therefore leaves `index` alone.
    const std::size_t cableAt = count - 1;
    if (features.cable.size() >= 2 &&
        shown(cableAt, [&] { return cableArea(features.cable, scale, pixel); })) {
        QPen pen(kCableInk, 2.0 * pixel, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
        // Qt counts dashes in pen widths: with a pen 2 pixels wide, these are dashes of 8 pixels
        // and gaps of 4.
        pen.setDashPattern({4.0, 2.0});
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        g.drawPolyline(QPolygonF(QList<QPointF>(features.cable.begin(), features.cable.end())));
        drawLabel(g, halfWay(features.cable), QPointF(kLabel, -kLabel),
                  cableText(features.cable, scale), kCableInk, pixel);
    } else if (features.cable.size() == 1) {
        // A single point has no path to stroke, so it becomes a dot, without a label or a
        // visibility test.
        g.setPen(Qt::NoPen);
        g.setBrush(kCableInk);
        g.drawEllipse(features.cable.front(), 3.0 * pixel, 3.0 * pixel);
    }
    for (const SiteFeatures::Station& station : features.stations) {
        // The index moves on whether or not the mark is drawn, as the argument is evaluated before
        // the call.
        if (shown(index++, [&] { return markArea(station.at, pixel); })) {
            drawMark(g, station.at, false, kStationInk, QString::number(station.number), pixel);
        }
    }
    for (const SiteFeatures::Timing& timing : features.timing) {
        if (shown(index++, [&] { return markArea(timing.at, pixel); })) {
            drawMark(g, timing.at, timing.kind != SiteFeatures::Timing::Kind::Trailer,
                     timingInk(timing.kind), timingLetter(timing.kind), pixel);
        }
    }
    g.restore();
}

}  // namespace FeatureDrawing
