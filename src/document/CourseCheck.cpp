#include "document/CourseCheck.h"

#include <QCoreApplication>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "document/MapDocument.h"

namespace CourseCheck {

namespace {
bool isCone(const CanvasObject& object) {
    return object.type == QLatin1String("cone") || object.type == QLatin1String("marker") ||
           object.type == QLatin1String("pointer") ||
           object.type == QLatin1String("marker_pointer");
}

bool isUpright(const CanvasObject& object) {
    return object.type == QLatin1String("cone") || object.type == QLatin1String("marker");
}

double squared(QPointF d) {
    return d.x() * d.x() + d.y() * d.y();
}

// The point of the line nearest to a place: every 16th point first, then the points around
// each of those that can hide a nearer one (points lie at most a sample apart, so the nearest
// point has one of the every-16th within 8 samples of it).
std::size_t nearestPoint(const std::vector<QPointF>& points, QPointF at) {
    constexpr std::size_t kStride = 16;
    const std::size_t n = points.size();
    double bestCoarse = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; i += kStride) {
        bestCoarse = std::min(bestCoarse, squared(points[i] - at));
    }
    // The slack is a whole stride, not half, because the end of the list has no coarse point after
    // it. With 32 points the coarse ones are 0 and 16, and point 31 lies 15 samples from its own.
    const double slack = kStride * DrivingLine::kSampleMetres;
    const double within = std::sqrt(bestCoarse) + slack;
    std::size_t best = 0;
    double bestSquared = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; i += kStride) {
        if (squared(points[i] - at) > within * within) {
            continue;
        }
        // The window reaches a stride both ways, cut to the list: with 40 points, i = 16 searches
        // 0 to 32. The test for the first stride keeps the unsigned subtraction from wrapping.
        const std::size_t from = i >= kStride ? i - kStride : 0;
        const std::size_t to = std::min(n, i + kStride + 1);
        for (std::size_t j = from; j < to; ++j) {
            const double d = squared(points[j] - at);
            // The strict comparison keeps the earliest point when several are equally near, as
            // where the line crosses itself.
            if (d < bestSquared) {
                bestSquared = d;
                best = j;
            }
        }
    }
    return best;
}

// The radius of the circle through three points (infinite on a straight).
double radius(QPointF a, QPointF b, QPointF c) {
    // The cross product of two sides is twice the triangle's area, and the radius is the product
    // of the sides over four times the area. For (0,0), (1,1), (2,0) it is 2, the sides multiply
    // to 4, and the radius is 4 / (2 * 2) = 1.
    const double twiceArea =
        std::abs((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()));
    if (twiceArea <= 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    return QLineF(a, b).length() * QLineF(b, c).length() * QLineF(c, a).length() /
           (2.0 * twiceArea);
}

QString limitText(double value, const QString& unit) {
    // Four significant digits without trailing zeros, so a limit converted to metres and back
    // still reads "45 ft" and not "45.0000001 ft".
    return QString::number(value, 'g', 4) + u' ' + unit;
}

QString speedUnit(const QString& unit) {
    return unit == QLatin1String("ft") ? QStringLiteral("mph") : QStringLiteral("km/h");
}

double inSpeedUnit(double metresPerSecond, const QString& unit) {
    // Divides by the size of the unit in metres per second: 10 m/s over 1 / 3.6 gives 36 km/h.
    return metresPerSecond / (unit == QLatin1String("ft") ? kMph : 1.0 / 3.6);
}

double inUnit(double metres, const QString& unit) {
    return metres / SiteScale::metresPer(unit);
}
}  // namespace

QString length(double metres, const QString& unit) {
    return QString::number(inUnit(metres, unit), 'f', 1) + u' ' + unit;
}

namespace {
QString hazardName(const SiteFeatures::Hazard& hazard, std::size_t index) {
    //: A hazard without a name, in the course check's texts: "hazard 2".
    return hazard.name.isEmpty()
               ? QCoreApplication::translate("CourseCheck", "hazard %1").arg(index + 1)
               : hazard.name;
}

// The rules that concern the site's features: the clearance from solid hazards, the worker
// stations' reach and the slow-down zone after the finish. Places are worked out in map
// pixels, figures given in metres.
void checkFeatures(const MapDocument& map, const Rules& rules, const DrivingLine::Run& run,
                   Result& result) {
    const SiteFeatures::Features& features = map.course().features;
    const double perMetre = result.pixelsPerMetre;
    const QString& unit = result.unit;
    const std::vector<QPointF>& points = run.points;
    const std::size_t n = points.size();
    const auto coneAt = [&](const Cone& cone) { return cone.at * perMetre; };

    if (rules.clearanceOn) {
        const double least = rules.leastClearance * perMetre;
        for (std::size_t h = 0; h < features.hazards.size(); ++h) {
            const SiteFeatures::Hazard& hazard = features.hazards[h];
            if (hazard.paddock || hazard.points.empty()) {
                continue;
            }
            const QRectF near = SiteFeatures::bounds(hazard).adjusted(-least, -least, least, least);
            // The line: its nearest point to the hazard, when nearer than the limit.
            double closest = least;
            std::size_t closestAt = n;
            for (std::size_t i = 0; i < n; ++i) {
                const QPointF at = points[i] * perMetre;
                if (!near.contains(at)) {
                    continue;
                }
                const double d = SiteFeatures::distance(hazard, at);
                if (d < closest) {
                    closest = d;
                    closestAt = i;
                }
            }
            if (closestAt < n) {
                result.violations.push_back(
                    {QStringLiteral("hazard clearance"),
                     //: %1 is the line's distance from the hazard, %2 the least allowed, %3 the
                     //: hazard's name, %4 how far along the driving line.
                     QCoreApplication::translate(
                         "CourseCheck", "hazard clearance %1 < %2 from %3 at %4 from the start")
                         .arg(length(closest / perMetre, unit),
                              limitText(inUnit(rules.leastClearance, unit), unit),
                              hazardName(hazard, h), length(run.distance[closestAt], unit)),
                     {},
                     points[closestAt] * perMetre});
            }
            for (const Cone& cone : result.cones) {
                const QPointF at = coneAt(cone);
                if (!near.contains(at)) {
                    continue;
                }
                const double d = SiteFeatures::distance(hazard, at);
                if (d < least) {
                    result.violations.push_back(
                        {QStringLiteral("hazard clearance"),
                         //: %1 is the cone's distance from the hazard, %2 the least allowed, %3
                         //: the hazard's name, %4 the cone's pylon number.
                         QCoreApplication::translate("CourseCheck",
                                                     "hazard clearance %1 < %2 from %3 at cone %4")
                             .arg(length(d / perMetre, unit),
                                  limitText(inUnit(rules.leastClearance, unit), unit),
                                  hazardName(hazard, h))
                             .arg(cone.number),
                         {cone.object},
                         at});
                }
            }
        }
    }

    if (rules.stationOn && !features.stations.empty()) {
        const double reach = rules.stationReach * perMetre;
        for (const Cone& cone : result.cones) {
            const QPointF at = coneAt(cone);
            double nearest = std::numeric_limits<double>::infinity();
            for (const SiteFeatures::Station& station : features.stations) {
                nearest = std::min(nearest, squared(station.at - at));
            }
            nearest = std::sqrt(nearest);
            if (nearest > reach) {
                result.violations.push_back(
                    {QStringLiteral("worker station"),
                     //: %1 is the distance to the nearest worker station, %2 the most allowed,
                     //: %3 the cone's pylon number.
                     QCoreApplication::translate("CourseCheck",
                                                 "station distance %1 > %2 at cone %3")
                         .arg(length(nearest / perMetre, unit),
                              limitText(inUnit(rules.stationReach, unit), unit))
                         .arg(cone.number),
                     {cone.object},
                     at});
            }
        }
    }

    const bool anyPaddock =
        std::any_of(features.hazards.begin(), features.hazards.end(),
                    [](const SiteFeatures::Hazard& hazard) { return hazard.paddock; });
    if (rules.slowDownOn && anyPaddock && n >= 2) {
        // The zone goes on straight from the finish the way the line ends, as wide as the
        // course must be at least.
        const QPointF finish = points[n - 1];
        QPointF way = finish - points[n > 9 ? n - 9 : 0];
        const double wayLength = std::sqrt(squared(way));
        if (wayLength > 0.0) {
            way /= wayLength;
            const double half = rules.leastWidth / 2.0 * perMetre;
            // Where it first comes near, to half a metre (or a thousandth of a long zone).
            const double step = std::max(0.5, rules.slowDown / 1000.0);
            const QPointF zoneEnd = (finish + way * rules.slowDown) * perMetre;
            for (std::size_t h = 0; h < features.hazards.size(); ++h) {
                const SiteFeatures::Hazard& hazard = features.hazards[h];
                if (!hazard.paddock || hazard.points.empty()) {
                    continue;
                }
                if (SiteFeatures::distance(hazard, finish * perMetre, zoneEnd) >= half) {
                    continue;
                }
                double along = 0.0;
                while (along < rules.slowDown &&
                       SiteFeatures::distance(hazard, (finish + way * along) * perMetre) >= half) {
                    along = std::min(along + step, rules.slowDown);
                }
                result.violations.push_back(
                    {QStringLiteral("slow-down zone"),
                     //: %1 is the zone's length, %2 the name of the paddock or spectators'
                     //: area, %3 how far after the finish.
                     QCoreApplication::translate(
                         "CourseCheck", "slow-down zone of %1 after the finish reaches %2 at %3")
                         .arg(limitText(inUnit(rules.slowDown, unit), unit), hazardName(hazard, h),
                              length(along, unit)),
                     {},
                     (finish + way * along) * perMetre});
            }
        }
    }
}
}  // namespace

Result check(const MapDocument& map, const Rules& rules, const QString& unitAsked) {
    Result result;
    const QString unit = unitAsked == QLatin1String("ft") ? unitAsked : QStringLiteral("m");
    const std::optional<DrivingLine::Run>& run = map.lineRun(&result.problem);
    const std::vector<CanvasObjectRef>& objects = map.objects();
    result.numbers.assign(objects.size(), 0);
    if (!run || run->points.size() < 2) {
        if (result.problem.isEmpty()) {
            result.problem =
                QCoreApplication::translate("CourseCheck", "The map has no driving line.");
        }
        return result;
    }
    result.problem.clear();
    const double perMetre = map.course().scale.pixelsPerMetre;
    result.pixelsPerMetre = perMetre;
    result.unit = unit;
    const std::vector<QPointF>& points = run->points;
    const std::size_t n = points.size();

    // Every cone on the line: where along it, and on which side.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CanvasObject& object = *objects[i];
        if (!isCone(object)) {
            continue;
        }
        Cone cone;
        cone.object = i;
        cone.upright = isUpright(object);
        cone.at = QPointF(static_cast<double>(object.Left) + object.Width() / 2.0,
                          static_cast<double>(object.Top) + object.Height() / 2.0) /
                  perMetre;
        const std::size_t at = nearestPoint(points, cone.at);
        const QPointF way = at + 1 < n ? points[at + 1] - points[at] : points[at] - points[at - 1];
        const QPointF off = cone.at - points[at];
        const double cross = way.x() * off.y() - way.y() * off.x();
        cone.along = run->distance[at];
        cone.offset = std::copysign(std::sqrt(squared(off)), cross);
        result.cones.push_back(cone);
    }
    std::stable_sort(result.cones.begin(), result.cones.end(), [](const Cone& a, const Cone& b) {
        return a.along != b.along ? a.along < b.along : a.offset < b.offset;
    });
    for (std::size_t k = 0; k < result.cones.size(); ++k) {
        result.cones[k].number = static_cast<int>(k) + 1;
        result.numbers[result.cones[k].object] = result.cones[k].number;
    }

    // Gates: the nearest pairs of upright cones either side of the same stretch of the line.
    const auto near = [&](const Cone& cone) {
        return cone.upright && std::abs(cone.offset) <= rules.reach;
    };
    struct Pair {
        double width;
        int a, b;
    };
    std::vector<Pair> pairs;
    const int count = static_cast<int>(result.cones.size());
    for (int a = 0; a < count; ++a) {
        const Cone& first = result.cones[static_cast<std::size_t>(a)];
        if (!near(first)) {
            continue;
        }
        for (int b = a + 1; b < count; ++b) {
            const Cone& second = result.cones[static_cast<std::size_t>(b)];
            if (second.along - first.along > rules.reach) {
                break;
            }
            if (!near(second) || (first.offset > 0.0) == (second.offset > 0.0)) {
                continue;
            }
            // The segment between them crosses the line where it passes them both.
            const double width = QLineF(first.at, second.at).length();
            const double across = std::abs(first.offset) + std::abs(second.offset);
            if (width <= 2.0 * rules.reach && across >= 0.5 * width) {
                pairs.push_back({width, a, b});
            }
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.width < y.width; });
    std::vector<bool> used(result.cones.size(), false);
    for (const Pair& pair : pairs) {
        if (used[static_cast<std::size_t>(pair.a)] || used[static_cast<std::size_t>(pair.b)]) {
            continue;
        }
        used[static_cast<std::size_t>(pair.a)] = used[static_cast<std::size_t>(pair.b)] = true;
        result.elements.push_back({Element::Kind::Gate, {pair.a, pair.b}, {pair.width}});
    }

    // Slaloms: three or more of the other cones near the line, in driving order, on
    // alternating sides, each turn from one to the next under 45 degrees.
    std::vector<int> rest;
    for (int k = 0; k < count; ++k) {
        if (!used[static_cast<std::size_t>(k)] && near(result.cones[static_cast<std::size_t>(k)])) {
            rest.push_back(k);
        }
    }
    const auto cone = [&](int k) -> const Cone& {
        return result.cones[static_cast<std::size_t>(k)];
    };
    std::vector<int> slalom;
    const auto close = [&] {
        if (slalom.size() >= 3) {
            Element element{Element::Kind::Slalom, slalom, {}};
            for (std::size_t k = 1; k < slalom.size(); ++k) {
                element.spans.push_back(
                    QLineF(cone(slalom[k - 1]).at, cone(slalom[k]).at).length());
            }
            result.elements.push_back(std::move(element));
        }
        slalom.clear();
    };
    for (const int k : rest) {
        if (!slalom.empty()) {
            const Cone& last = cone(slalom.back());
            const Cone& next = cone(k);
            bool follows = (last.offset > 0.0) != (next.offset > 0.0) &&
                           QLineF(last.at, next.at).length() <= 4.0 * rules.reach;
            if (follows && slalom.size() >= 2) {
                const QLineF before(cone(slalom[slalom.size() - 2]).at, last.at);
                const QLineF after(last.at, next.at);
                const double turn = std::abs(std::remainder(after.angle() - before.angle(), 360.0));
                follows = turn < 45.0;
            }
            if (!follows) {
                close();
            }
        }
        slalom.push_back(k);
    }
    close();
    std::stable_sort(result.elements.begin(), result.elements.end(),
                     [&](const Element& x, const Element& y) {
                         return cone(x.cones.front()).along < cone(y.cones.front()).along;
                     });

    // The rules.
    const auto at = [&](std::initializer_list<int> cones) {
        std::vector<std::size_t> shown;
        QPointF middle;
        for (const int k : cones) {
            shown.push_back(cone(k).object);
            middle += cone(k).at;
        }
        return std::pair(shown, middle * (perMetre / static_cast<double>(cones.size())));
    };
    for (const Element& element : result.elements) {
        for (std::size_t k = 0; k < element.spans.size(); ++k) {
            const int a = element.cones[k];
            const int b = element.cones[k + 1];
            const bool gate = element.kind == Element::Kind::Gate;
            const double least = gate ? rules.leastWidth : rules.leastSlalomSpacing;
            if (!(gate ? rules.widthOn : rules.slalomOn) || element.spans[k] >= least - 1e-9) {
                continue;
            }
            const auto [shown, where] = at({a, b});
            QString text;
            if (gate) {
                //: %1 is the width of a gate, %2 the least allowed, %3 and %4 the pylon numbers
                //: of its cones.
                text = QCoreApplication::translate("CourseCheck",
                                                   "course width %1 < %2 at cones %3, %4");
            } else {
                //: %1 is the distance between two cones of a slalom, %2 the least allowed, %3
                //: and %4 their pylon numbers.
                text = QCoreApplication::translate("CourseCheck",
                                                   "slalom spacing %1 < %2 at cones %3, %4");
            }
            result.violations.push_back(
                {gate ? QStringLiteral("course width") : QStringLiteral("slalom spacing"),
                 text.arg(length(element.spans[k], unit), limitText(inUnit(least, unit), unit))
                     .arg(cone(a).number)
                     .arg(cone(b).number),
                 shown, where});
        }
    }
    if (rules.straightOn && n > 16) {
        // The radius of the line at each point, over a few metres either side.
        constexpr std::size_t kSpan = 8;
        const double straight = 10.0 * rules.tightestRadius;
        std::size_t start = 0;
        bool inStraight = false;
        for (std::size_t i = kSpan; i + kSpan < n; ++i) {
            const double r = radius(points[i - kSpan], points[i], points[i + kSpan]);
            if (r >= straight) {
                if (!inStraight) {
                    inStraight = true;
                    start = i;
                }
                continue;
            }
            if (!inStraight) {
                continue;
            }
            inStraight = false;
            const double straightLength = run->distance[i] - run->distance[start];
            if (straightLength <= rules.longestStraight) {
                continue;
            }
            // The tightest point of the turn it runs into: within as far again as the turn's
            // own limit, past the end of the straight.
            double tightest = r;
            std::size_t tightestAt = i;
            for (std::size_t j = i;
                 j + kSpan < n && run->distance[j] - run->distance[i] <= 3.0 * rules.tightestRadius;
                 ++j) {
                const double rj = radius(points[j - kSpan], points[j], points[j + kSpan]);
                if (rj < tightest) {
                    tightest = rj;
                    tightestAt = j;
                }
            }
            if (tightest < rules.tightestRadius) {
                result.violations.push_back(
                    {QStringLiteral("straight into a tight turn"),
                     //: %1 is the straight's length, %2 the longest allowed, %3 the radius of
                     //: the turn after it, %4 the tightest allowed, %5 how far along the line.
                     QCoreApplication::translate("CourseCheck",
                                                 "straight of %1 > %2 into a turn of radius %3 < "
                                                 "%4 at %5 from the start")
                         .arg(length(straightLength, unit),
                              limitText(inUnit(rules.longestStraight, unit), unit),
                              length(tightest, unit),
                              limitText(inUnit(rules.tightestRadius, unit), unit),
                              length(run->distance[tightestAt], unit)),
                     {},
                     points[tightestAt] * perMetre});
            }
        }
    }
    if (rules.topSpeedOn && run->topSpeed > rules.topSpeed + 1e-9) {
        result.violations.push_back(
            {QStringLiteral("top speed"),
             //: %1 %2 is the top speed and its unit, %3 the most allowed, %4 how far along the
             //: driving line.
             QCoreApplication::translate("CourseCheck", "top speed %1 %2 > %3 at %4 from the start")
                 .arg(QString::number(inSpeedUnit(run->topSpeed, unit), 'f', 1), speedUnit(unit),
                      limitText(inSpeedUnit(rules.topSpeed, unit), speedUnit(unit)),
                      length(run->distance[run->topAt], unit)),
             {},
             points[run->topAt] * perMetre});
    }
    if (rules.runTimeOn &&
        (run->runTime < rules.leastRunTime || run->runTime > rules.mostRunTime)) {
        const bool fast = run->runTime < rules.leastRunTime;
        result.violations.push_back(
            {QStringLiteral("run time"),
             //: %1 is the estimated run time, %2 "<" or ">", %3 the least or most allowed.
             QCoreApplication::translate("CourseCheck", "run time %1 s %2 %3 s")
                 .arg(run->runTime, 0, 'f', 1)
                 .arg(fast ? QStringLiteral("<") : QStringLiteral(">"))
                 .arg(QString::number(fast ? rules.leastRunTime : rules.mostRunTime, 'g', 4)),
             {},
             points[fast ? 0 : n - 1] * perMetre});
    }
    checkFeatures(map, rules, *run, result);
    return result;
}

}  // namespace CourseCheck
