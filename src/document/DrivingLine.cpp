#include "document/DrivingLine.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace DrivingLine {

namespace {
// A speed no corner limits: far beyond any car's.
constexpr double kUnlimited = 1.0e4;

// Barry and Goldman's pyramid for the centripetal Catmull-Rom span from p1 to p2, at t between
// the span's knots t1 and t2.
QPointF spanPoint(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                  double t0, double t1, double t2, double t3, double t) {
    const auto lerp = [](const QPointF& a, const QPointF& b, double ta, double tb, double at) {
        return tb == ta ? a : a * ((tb - at) / (tb - ta)) + b * ((at - ta) / (tb - ta));
    };
    const QPointF a1 = lerp(p0, p1, t0, t1, t);
    const QPointF a2 = lerp(p1, p2, t1, t2, t);
    const QPointF a3 = lerp(p2, p3, t2, t3, t);
    const QPointF b1 = lerp(a1, a2, t0, t2, t);
    const QPointF b2 = lerp(a2, a3, t1, t3, t);
    return lerp(b1, b2, t1, t2, t);
}

// The distance between two points. (QLineF::length goes through std::hypot, which guards
// against overflow at many times the cost; a map's places are far too small to overflow, and
// a line with places beyond 1e150 has no finite length and so no curve.)
double between(const QPointF& a, const QPointF& b) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return std::sqrt(dx * dx + dy * dy);
}

double knot(const QPointF& a, const QPointF& b) {
    return std::sqrt(between(a, b));  // centripetal: the square root of the chord
}

}  // namespace

namespace {
// The waypoints with any on the same spot as the one before passed over.
std::vector<QPointF> distinct(const std::vector<QPointF>& waypoints) {
    std::vector<QPointF> points;
    points.reserve(waypoints.size());
    for (const QPointF& waypoint : waypoints) {
        if (points.empty() || points.back() != waypoint) {
            points.push_back(waypoint);
        }
    }
    return points;
}

// The step the curve through the distinct points is sampled at: the one asked for, or coarser
// for a line so long that it would have more than `most` points. Nothing (0) when the line has
// no finite length.
double stepFor(const std::vector<QPointF>& points, double step, double most) {
    double chords = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        chords += between(points[i], points[i + 1]);
    }
    if (!std::isfinite(chords)) {
        return 0.0;
    }
    return std::max(step, chords * 2.0 / most);
}

// The points of span i (from points[i] to points[i + 1], the first left out), sampled so that
// no gap exceeds the step, put in `span`.
void sampleSpan(const std::vector<QPointF>& points, std::size_t i, double step, double most,
                std::vector<QPointF>& span) {
    // The ends continue straight along their spans, reflected.
    const std::size_t n = points.size();
    const auto at = [&](std::ptrdiff_t k) {
        if (k < 0) {
            return points[0] * 2.0 - points[1];
        }
        if (k >= static_cast<std::ptrdiff_t>(n)) {
            return points[n - 1] * 2.0 - points[n - 2];
        }
        return points[static_cast<std::size_t>(k)];
    };
    const auto k = static_cast<std::ptrdiff_t>(i);
    const QPointF p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const double t0 = 0.0;
    const double t1 = t0 + knot(p0, p1);
    const double t2 = t1 + knot(p1, p2);
    const double t3 = t2 + knot(p2, p3);
    // Even steps of the parameter, as many as it takes for no gap to exceed the step.
    const double chord = between(p1, p2);
    std::size_t parts = static_cast<std::size_t>(std::clamp(std::ceil(chord / step), 1.0, most));
    for (;;) {
        span.clear();
        QPointF last = p1;
        double widest = 0.0;
        for (std::size_t j = 1; j <= parts; ++j) {
            const QPointF point = j == parts ? p2
                                             : spanPoint(p0, p1, p2, p3, t0, t1, t2, t3,
                                                         t1 + (t2 - t1) * static_cast<double>(j) /
                                                                  static_cast<double>(parts));
            widest = std::max(widest, between(last, point));
            span.push_back(point);
            last = point;
        }
        if (widest <= step || parts >= (1u << 20)) {
            break;
        }
        parts = static_cast<std::size_t>(
            std::clamp(std::ceil(static_cast<double>(parts) * widest / step) + 1.0, 1.0,
                       static_cast<double>(1u << 20)));
    }
}
}  // namespace

std::vector<QPointF> curve(const std::vector<QPointF>& waypoints, double step,
                           std::size_t mostPoints) {
    const double most = static_cast<double>(std::max<std::size_t>(mostPoints, 16));
    const std::vector<QPointF> points = distinct(waypoints);
    std::vector<QPointF> sampled;
    if (points.size() < 2 || !(step > 0.0)) {
        return sampled;
    }
    step = stepFor(points, step, most);
    if (step <= 0.0) {
        return sampled;
    }
    const std::size_t n = points.size();
    std::vector<QPointF> span;
    sampled.push_back(points.front());
    for (std::size_t i = 0; i + 1 < n; ++i) {
        sampleSpan(points, i, step, most, span);
        sampled.insert(sampled.end(), span.begin(), span.end());
    }
    return sampled;
}

const std::vector<QPointF>& SampledCurve::update(const std::vector<QPointF>& waypoints, double step,
                                                 std::size_t mostPoints) {
    const double most = static_cast<double>(std::max<std::size_t>(mostPoints, 16));
    std::vector<QPointF> points = distinct(waypoints);
    const double at = points.size() >= 2 && step > 0.0 ? stepFor(points, step, most) : 0.0;
    // Only a line of as many distinct waypoints, sampled at the same step, keeps its spans.
    const bool keeps = at > 0.0 && at == mStep && points.size() == mWaypoints.size() &&
                       step == mAsked && mostPoints == mMost;
    if (at <= 0.0) {
        *this = SampledCurve();
        return mPoints;
    }
    const std::size_t n = points.size();
    if (!keeps) {
        mSpans.assign(n - 1, {});
    }
    // Span i passes through waypoints i and i + 1 and bends by i - 1 and i + 2.
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        bool fresh = !keeps;
        for (std::size_t k = i == 0 ? 0 : i - 1; !fresh && k <= std::min(i + 2, n - 1); ++k) {
            fresh = points[k] != mWaypoints[k];
        }
        if (fresh) {
            sampleSpan(points, i, at, most, mSpans[i]);
            ++changed;
        }
    }
    mWaypoints = std::move(points);
    mStep = at;
    mAsked = step;
    mMost = mostPoints;
    if (keeps && changed == 0) {
        return mPoints;
    }
    std::size_t total = 1;
    for (const std::vector<QPointF>& span : mSpans) {
        total += span.size();
    }
    mPoints.clear();
    mPoints.reserve(total);
    mPoints.push_back(mWaypoints.front());
    for (const std::vector<QPointF>& span : mSpans) {
        mPoints.insert(mPoints.end(), span.begin(), span.end());
    }
    return mPoints;
}

Run run(const std::vector<QPointF>& metres, const Vehicle& vehicle) {
    Run result;
    const std::size_t n = metres.size();
    if (n < 2) {
        return result;
    }
    // Each step's length once, then the distance along and the speed each point's curvature
    // allows (the circle through it and its neighbours).
    std::vector<double> step(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        step[i] = between(metres[i - 1], metres[i]);
    }
    std::vector<double> limit(n, kUnlimited);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const QPointF& a = metres[i - 1];
        const QPointF& b = metres[i];
        const QPointF& c = metres[i + 1];
        const double twiceArea =
            std::abs((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()));
        const double product = step[i] * step[i + 1] * between(c, a);
        const double k = product > 0.0 ? 2.0 * twiceArea / product : 0.0;
        if (k > 1e-9) {
            limit[i] = std::min(kUnlimited, std::sqrt(vehicle.lateral / k));
        }
    }
    if (n > 2) {
        limit[0] = limit[1];
        limit[n - 1] = limit[n - 2];
    }
    result.points = metres;
    result.distance.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        result.distance[i] = result.distance[i - 1] + step[i];
    }
    // Forward from a standing start, then back from the finish, where nothing brakes.
    std::vector<double>& v = result.speed;
    v.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const double ds = step[i];
        v[i] = std::min(limit[i], std::sqrt(v[i - 1] * v[i - 1] + 2.0 * vehicle.acceleration * ds));
    }
    for (std::size_t i = n - 1; i-- > 0;) {
        const double ds = step[i + 1];
        v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2.0 * vehicle.braking * ds));
    }
    // Between two points the speed changes at an even rate: the time is the distance over
    // the mean speed.
    result.time.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const double ds = step[i];
        const double mean = (v[i - 1] + v[i]) / 2.0;
        result.time[i] = result.time[i - 1] + (mean > 0.0 ? ds / mean : 0.0);
    }
    result.length = result.distance.back();
    result.runTime = result.time.back();
    const auto top = std::max_element(v.begin(), v.end());
    result.topSpeed = *top;
    result.topAt = static_cast<std::size_t>(top - v.begin());
    // The slowest corner: the lowest local minimum of speed once past the start.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (v[i] <= v[i - 1] && v[i] < v[i + 1] &&
            (result.slowestCorner == 0.0 || v[i] < result.slowestCorner)) {
            result.slowestCorner = v[i];
            result.slowestAt = i;
        }
    }
    return result;
}

std::optional<Run> estimate(const std::vector<QPointF>& line, const SiteScale& scale,
                            const Vehicle& vehicle, QString* problem, SampledCurve* kept) {
    const auto refuse = [problem](const QString& why) -> std::optional<Run> {
        if (problem) {
            *problem = why;
        }
        return std::nullopt;
    };
    if (line.empty()) {
        return refuse(QCoreApplication::translate("DrivingLine", "The map has no driving line."));
    }
    if (line.size() < 2) {
        return refuse(QCoreApplication::translate(
            "DrivingLine", "The driving line needs at least two waypoints."));
    }
    if (!scale.isSet()) {
        return refuse(QCoreApplication::translate(
            "DrivingLine", "The map has no scale: set one with Tools > Set Scale to estimate."));
    }
    std::vector<QPointF> metres;
    metres.reserve(line.size());
    for (const QPointF& point : line) {
        metres.push_back(point / scale.pixelsPerMetre);
    }
    SampledCurve fresh;
    const std::vector<QPointF>& sampled =
        (kept ? *kept : fresh).update(metres, kSampleMetres, kMostCurvePoints);
    if (sampled.size() < 2) {
        return refuse(QCoreApplication::translate(
            "DrivingLine", "The driving line's waypoints all lie on one spot."));
    }
    return run(sampled, vehicle);
}

QString speedText(double metresPerSecond, const QString& unit) {
    const bool feet = unit == QLatin1String("ft");
    // m/s in km/h, or in mph.
    const double speed = metresPerSecond * (feet ? 3600.0 / 1609.344 : 3.6);
    return QStringLiteral("%1 %2")
        .arg(speed, 0, 'f', 1)
        .arg(feet ? QStringLiteral("mph") : QStringLiteral("km/h"));
}

QString lengthText(double metres, const QString& unit) {
    const bool feet = unit == QLatin1String("ft");
    return Distances::withUnit(metres / (feet ? SiteScale::kMetresPerFoot : 1.0),
                               feet ? QStringLiteral("ft") : QStringLiteral("m"));
}

QStringList report(const Run& run, const QString& unit) {
    // The status bar shows what follows the first ": " of each.
    //: The driving line's length; keep the ": " before the figure.
    return {
        QCoreApplication::translate("DrivingLine", "Length: %1").arg(lengthText(run.length, unit)),
        //: The estimated run time in seconds; keep the ": " before the figure.
        QCoreApplication::translate("DrivingLine", "Estimated run time: %1 s")
            .arg(run.runTime, 0, 'f', 1),
        //: The run's top speed with its unit; keep the ": " before the figure.
        QCoreApplication::translate("DrivingLine", "Top speed: %1")
            .arg(speedText(run.topSpeed, unit))};
}

QList<std::pair<QString, QString>> figures(const Run& run, const QString& unit,
                                           double startInterval) {
    QList<std::pair<QString, QString>> shown;
    shown.append(
        {QCoreApplication::translate("DrivingLine", "Length"), lengthText(run.length, unit)});
    shown.append({QCoreApplication::translate("DrivingLine", "Estimated run time"),
                  QStringLiteral("%1 s").arg(run.runTime, 0, 'f', 1)});
    // A speed and where along the line it is: "62.3 km/h, 120.50 m from the start".
    const auto where = [&](double speed, std::size_t at) {
        //: A speed of the run and how far along the driving line it is reached.
        return QCoreApplication::translate("DrivingLine", "%1, %2 from the start")
            .arg(speedText(speed, unit),
                 at < run.distance.size() ? lengthText(run.distance[at], unit) : QString());
    };
    shown.append(
        {QCoreApplication::translate("DrivingLine", "Top speed"), where(run.topSpeed, run.topAt)});
    shown.append({QCoreApplication::translate("DrivingLine", "Slowest corner"),
                  run.slowestCorner > 0.0
                      ? where(run.slowestCorner, run.slowestAt)
                      : QCoreApplication::translate("DrivingLine", "none", "slowest corner")});
    if (startInterval > 0.0) {
        // A car starts every interval; each is on the course for the run's time.
        const auto atOnce = static_cast<qint64>(std::ceil(run.runTime / startInterval - 1e-9));
        shown.append({QCoreApplication::translate("DrivingLine", "Start interval"),
                      QStringLiteral("%1 s").arg(startInterval, 0, 'f', 0)});
        shown.append({QCoreApplication::translate("DrivingLine", "Cars on course at once"),
                      QString::number(std::max<qint64>(1, atOnce))});
        shown.append({QCoreApplication::translate("DrivingLine", "Runs per hour"),
                      QString::number(static_cast<qint64>(std::floor(3600.0 / startInterval)))});
    }
    return shown;
}

std::optional<std::pair<std::size_t, double>> nearest(const Run& run, QPointF metres) {
    if (run.points.empty()) {
        return std::nullopt;
    }
    std::size_t best = 0;
    double bestSquared = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < run.points.size(); ++i) {
        const QPointF d = run.points[i] - metres;
        const double squared = d.x() * d.x() + d.y() * d.y();
        if (squared < bestSquared) {
            bestSquared = squared;
            best = i;
        }
    }
    return std::pair(best, std::sqrt(bestSquared));
}

}  // namespace DrivingLine
