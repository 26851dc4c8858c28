/*
 * Names the timing kinds, measures how far hazards lie from a point or a segment, and finds,
 * removes or moves the feature under a map position. The two distance overloads rest on the same
 * segment and polygon helpers, and pick uses the point one. A Pick holds positions in the lists of
 * the Features it was found in, so without and moved need that same Features, before any removal
 * shifts the indexes. Both work on a copy and return it, leaving their argument as it was. Nothing
 * is kept between calls.
 */
#include "document/SiteFeatures.h"

#include <QCoreApplication>
#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace SiteFeatures {

// The key is fixed text that is never translated, unlike timingName, and timingFromKey reads it
// back.
QString timingKey(Timing::Kind kind) {
    switch (kind) {
        case Timing::Kind::StartLights:
            return QStringLiteral("start");
        case Timing::Kind::FinishLights:
            return QStringLiteral("finish");
        case Timing::Kind::Trailer:
            return QStringLiteral("trailer");
    }
    return {};
}

// Compares the text with what timingKey gives for each kind, so the two directions cannot
// disagree. A new kind must be added to this list as well, or its key would not be recognised. The
// match is exact, including case, and any other text gives nullopt.
std::optional<Timing::Kind> timingFromKey(const QString& key) {
    for (const Timing::Kind kind :
         {Timing::Kind::StartLights, Timing::Kind::FinishLights, Timing::Kind::Trailer}) {
        if (key == timingKey(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// Translated at the time of the call, so the text follows the translators installed then and
// should not be used as a key.
QString timingName(Timing::Kind kind) {
    switch (kind) {
        case Timing::Kind::StartLights:
            return QCoreApplication::translate("SiteFeatures", "Start lights");
        case Timing::Kind::FinishLights:
            return QCoreApplication::translate("SiteFeatures", "Finish lights");
        case Timing::Kind::Trailer:
            return QCoreApplication::translate("SiteFeatures", "Timing trailer");
    }
    return {};
}

namespace {
// Projects p onto the line through a and b and clamps the foot to the segment. For a = (0, 0), b =
// (10, 0): p = (3, 4) gives t = 0.3 and distance 4, while p = (13, 4) gives t = 1.3, held at 1,
// and distance 5 from b. When a and b coincide, t stays 0, which avoids dividing by zero and
// measures to a.
double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0.0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// True only for a proper crossing, where each segment has its ends strictly on opposite sides of
// the other's line. Segments that merely touch or lie along one another give false;
// segmentToSegment finds those through its end point distances.
bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d) {
    const auto side = [](QPointF p, QPointF q, QPointF r) {
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
    };
    const double d1 = side(c, d, a);
    const double d2 = side(c, d, b);
    const double d3 = side(a, b, c);
    const double d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

double segmentToSegment(QPointF a, QPointF b, QPointF c, QPointF d) {
    if (segmentsCross(a, b, c, d)) {
        return 0.0;
    }
    // When two segments do not cross, their shortest gap has an end of one of them on at least one
    // side, so these four distances cover every case.
    return std::min({segmentDistance(a, c, d), segmentDistance(b, c, d), segmentDistance(c, a, b),
                     segmentDistance(d, a, b)});
}

// Counts the edges that a ray from p towards larger x meets; an odd count means inside. In the
// square from (0, 0) to (10, 10), p = (5, 5) meets only the edge at x = 10. The area must not be
// empty, since j starts at size() - 1; the callers ask for more than two points.
bool inside(const std::vector<QPointF>& area, QPointF p) {
    bool in = false;
    for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++) {
        const QPointF& a = area[i];
        const QPointF& b = area[j];
        // The uneven comparison (above or not above) counts a corner shared by two edges
        // consistently, and it skips level edges, so the division below never has a zero divisor.
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x()) {
            in = !in;
        }
    }
    return in;
}

// The hazard's edges: a line's segments, an area's with the closing one.
template <typename Visit>
void edges(const Hazard& hazard, Visit visit) {
    const std::vector<QPointF>& p = hazard.points;
    for (std::size_t i = 1; i < p.size(); ++i) {
        visit(p[i - 1], p[i]);
    }
    // With two points the closing edge would only repeat the first one.
    if (hazard.shape == Hazard::Shape::Area && p.size() > 2) {
        visit(p.back(), p.front());
    }
}
}  // namespace

// A point hazard is a disc: with radius 5, a point 13 from its centre is 8 away and one 3 from it
// is 0 away. Lines and areas of two or more points are measured from their edges, without the
// radius. A hazard with no points is infinitely far, so it never passes a finite reach.
double distance(const Hazard& hazard, QPointF point) {
    if (hazard.points.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    if (hazard.shape == Hazard::Shape::Point || hazard.points.size() == 1) {
        const QPointF d = point - hazard.points.front();
        return std::max(0.0, std::hypot(d.x(), d.y()) - hazard.radius);
    }
    if (hazard.shape == Hazard::Shape::Area && hazard.points.size() > 2 &&
        inside(hazard.points, point)) {
        return 0.0;
    }
    double best = std::numeric_limits<double>::infinity();
    edges(hazard,
          [&](QPointF a, QPointF b) { best = std::min(best, segmentDistance(point, a, b)); });
    return best;
}

double distance(const Hazard& hazard, QPointF a, QPointF b) {
    if (hazard.points.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    if (hazard.shape == Hazard::Shape::Point || hazard.points.size() == 1) {
        return std::max(0.0, segmentDistance(hazard.points.front(), a, b) - hazard.radius);
    }
    // Testing the two ends is enough: a segment that runs right through the area with both ends
    // outside crosses an edge, and segmentToSegment returns 0 for it.
    if (hazard.shape == Hazard::Shape::Area && hazard.points.size() > 2 &&
        (inside(hazard.points, a) || inside(hazard.points, b))) {
        return 0.0;
    }
    double best = std::numeric_limits<double>::infinity();
    edges(hazard,
          [&](QPointF c, QPointF d) { best = std::min(best, segmentToSegment(a, b, c, d)); });
    return best;
}

QRectF bounds(const Hazard& hazard) {
    if (hazard.points.empty()) {
        return {};
    }
    double left = hazard.points.front().x();
    double right = left;
    double top = hazard.points.front().y();
    double bottom = top;
    for (const QPointF& p : hazard.points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The radius widens the rectangle for the point shape only.
    const double r = hazard.shape == Hazard::Shape::Point ? hazard.radius : 0.0;
    return QRectF(QPointF(left - r, top - r), QPointF(right + r, bottom + r));
}

double pathLength(const std::vector<QPointF>& points) {
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += QLineF(points[i - 1], points[i]).length();
    }
    return length;
}

// Goes one past the highest number and does not fill gaps: stations 1, 2 and 7 give 8, as long as
// kMostStation allows it, and no stations give 1. Once the limit is reached, the result stays at
// kMostStation.
int nextStation(const Features& features) {
    int most = 0;
    for (const Station& station : features.stations) {
        most = std::max(most, station.number);
    }
    return std::min(most + 1, kMostStation);
}

// Returns the nearest feature within reach, with point -1 when a hazard or the cable is hit as a
// whole.
std::optional<Pick> pick(const Features& features, QPointF map, double reach) {
    std::optional<Pick> best;
    double bestDistance = reach;
    const auto consider = [&](Pick::List list, int index, int point, double d) {
        // The limit shrinks with each hit. Since equal distances are accepted, reach itself counts
        // and the later of two equally near candidates wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = Pick{list, index, point};
        }
    };
    const auto length = [](QPointF a, QPointF b) { return QLineF(a, b).length(); };
    // Points first: a point within reach wins over a line through it.
    for (std::size_t i = 0; i < features.stations.size(); ++i) {
        consider(Pick::List::Station, static_cast<int>(i), 0, length(features.stations[i].at, map));
    }
    for (std::size_t i = 0; i < features.timing.size(); ++i) {
        consider(Pick::List::Timing, static_cast<int>(i), 0, length(features.timing[i].at, map));
    }
    for (std::size_t i = 0; i < features.cable.size(); ++i) {
        consider(Pick::List::Cable, 0, static_cast<int>(i), length(features.cable[i], map));
    }
    for (std::size_t i = 0; i < features.hazards.size(); ++i) {
        const Hazard& hazard = features.hazards[i];
        for (std::size_t k = 0; k < hazard.points.size(); ++k) {
            consider(Pick::List::Hazard, static_cast<int>(i), static_cast<int>(k),
                     length(hazard.points[k], map));
        }
    }
    // With a reach of 10, a corner 9 away is returned here even if a line passes 1 away. Going on
    // means nothing was accepted, so bestDistance still equals reach for the second round.
    if (best) {
        return best;
    }
    // Then the shapes as a whole: the hazard the point is on or in, or the cable.
    for (std::size_t i = 0; i < features.hazards.size(); ++i) {
        // The distance is 0 anywhere inside an area, so where areas overlap the last in the list
        // is picked.
        consider(Pick::List::Hazard, static_cast<int>(i), -1, distance(features.hazards[i], map));
    }
    for (std::size_t i = 1; i < features.cable.size(); ++i) {
        consider(Pick::List::Cable, 0, -1,
                 segmentDistance(map, features.cable[i - 1], features.cable[i]));
    }
    return best;
}

Features without(const Features& features, const Pick& picked) {
    Features left = features;
    // A negative index turns into a huge value here and so fails the size checks on the lists
    // below.
    const auto at = static_cast<std::size_t>(picked.index);
    switch (picked.list) {
        case Pick::List::Hazard: {
            if (at >= left.hazards.size()) {
                break;
            }
            Hazard& hazard = left.hazards[at];
            // The fewest points the shape may keep. An area of four corners loses the picked one,
            // but a triangle is removed whole, as is a line of two points.
            const std::size_t least = hazard.shape == Hazard::Shape::Area ? 3 : 2;
            if (hazard.shape != Hazard::Shape::Point && picked.point >= 0 &&
                hazard.points.size() > least &&
                static_cast<std::size_t>(picked.point) < hazard.points.size()) {
                hazard.points.erase(hazard.points.begin() + picked.point);
            } else {
                left.hazards.erase(left.hazards.begin() + picked.index);
            }
            break;
        }
        case Pick::List::Station:
            if (at < left.stations.size()) {
                left.stations.erase(left.stations.begin() + picked.index);
            }
            break;
        case Pick::List::Timing:
            if (at < left.timing.size()) {
                left.timing.erase(left.timing.begin() + picked.index);
            }
            break;
        case Pick::List::Cable:
            // A cable of two points, or one picked as a whole, is cleared entirely, since a single
            // point left over would make no segment.
            if (picked.point >= 0 && static_cast<std::size_t>(picked.point) < left.cable.size() &&
                left.cable.size() > 2) {
                left.cable.erase(left.cable.begin() + picked.point);
            } else {
                left.cable.clear();
            }
            break;
    }
    return left;
}

// Puts the picked point at the given position. A pick that is out of range, or that names a whole
// hazard or the cable, returns an unchanged copy.
Features moved(const Features& features, const Pick& picked, QPointF to) {
    Features changed = features;
    const auto at = static_cast<std::size_t>(picked.index);
    const auto point = static_cast<std::size_t>(std::max(picked.point, 0));
    switch (picked.list) {
        case Pick::List::Hazard:
            if (at < changed.hazards.size()) {
                std::vector<QPointF>& points = changed.hazards[at].points;
                if (picked.point < 0) {
                    break;  // a shape as a whole does not move
                }
                if (point < points.size()) {
                    points[point] = to;
                }
            }
            break;
        case Pick::List::Station:
            if (at < changed.stations.size()) {
                changed.stations[at].at = to;
            }
            break;
        case Pick::List::Timing:
            if (at < changed.timing.size()) {
                changed.timing[at].at = to;
            }
            break;
        case Pick::List::Cable:
            if (picked.point >= 0 && point < changed.cable.size()) {
                changed.cable[point] = to;
            }
            break;
    }
    return changed;
}

QRectF bounds(const Features& features, double reach) {
    // Until something has been added the four zeros mean nothing; taking them into the minimum and
    // maximum would stretch the result to the origin.
    bool any = false;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    const auto add = [&](QPointF from, QPointF to) {
        if (!any) {
            left = from.x();
            top = from.y();
            right = to.x();
            bottom = to.y();
            any = true;
            return;
        }
        left = std::min(left, from.x());
        top = std::min(top, from.y());
        right = std::max(right, to.x());
        bottom = std::max(bottom, to.y());
    };
    for (const Hazard& hazard : features.hazards) {
        // The bounds of a hazard without points are a null rectangle at the origin, which must not
        // be added.
        if (!hazard.points.empty()) {
            const QRectF r = bounds(hazard);
            add(r.topLeft(), r.bottomRight());
        }
    }
    for (const Station& station : features.stations) {
        add(station.at, station.at);
    }
    for (const Timing& timing : features.timing) {
        add(timing.at, timing.at);
    }
    for (const QPointF& point : features.cable) {
        add(point, point);
    }
    if (!any) {
        return {};
    }
    // The margin goes on once, after everything is joined: a lone station at (100, 50) with reach
    // 10 gives (90, 40) to (110, 60).
    return QRectF(QPointF(left - reach, top - reach), QPointF(right + reach, bottom + reach));
}

}  // namespace SiteFeatures
