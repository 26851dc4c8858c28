#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "document/CourseSettings.h"

// The driving line: the smooth curve through the waypoints a designer places, and an estimate
// of a run along it, for the course's length, top speed and run time.
namespace DrivingLine {

// The most points of a curve the run is estimated along: 250 km at a quarter of a metre.
inline constexpr std::size_t kMostCurvePoints = 1'000'000;
// The most points of a curve drawn on the map, the sheet or the export.
inline constexpr std::size_t kMostDrawnPoints = 250'000;

// A centripetal Catmull-Rom curve through every waypoint, in order: it passes through each of
// them, makes no loops or cusps within a span, and is the same curve whichever end it is drawn
// from. The ends' tangents point along the first and last spans. It is sampled so that no two
// neighbouring points lie further apart than `step` (in the waypoints' units); a waypoint on the
// same spot as the one before is passed over. Fewer than two distinct waypoints: no curve.
// A line whose waypoints lie absurdly far apart (a damaged file) is sampled more coarsely, so
// that the curve has about mostPoints points at most, rather than more than memory holds.
std::vector<QPointF> curve(const std::vector<QPointF>& waypoints, double step,
                           std::size_t mostPoints = kMostCurvePoints);

// The curve of a line that changes a few waypoints at a time (a drag): the points of each span
// are kept, and a change samples again only the spans its waypoints shape (a span bends by the
// waypoint before it and the one after), giving the very points curve() gives.
class SampledCurve {
public:
    const std::vector<QPointF>& update(const std::vector<QPointF>& waypoints, double step,
                                       std::size_t mostPoints = kMostCurvePoints);
    const std::vector<QPointF>& points() const { return mPoints; }

private:
    std::vector<QPointF> mWaypoints;  // distinct
    double mStep = 0.0;               // sampled at
    double mAsked = 0.0;
    std::size_t mMost = 0;
    std::vector<std::vector<QPointF>> mSpans;
    std::vector<QPointF> mPoints;
};

// A run along a line: for every point of the line, the distance from the start (m), the speed
// (m/s) and the time from the start (s).
struct Run {
    std::vector<QPointF> points;  // in metres
    std::vector<double> distance;
    std::vector<double> speed;
    std::vector<double> time;
    double length = 0.0;
    double runTime = 0.0;
    double topSpeed = 0.0;
    std::size_t topAt = 0;  // the point of top speed
    // The slowest point after the car got going (the lowest local minimum of speed past the
    // start), and its speed; 0 and the start when the line has none.
    double slowestCorner = 0.0;
    std::size_t slowestAt = 0;
};

// The quasi-steady-state run of a point mass along the points (in metres, at most a few tenths
// of a metre apart): each point's speed is at most what the line's curvature there allows at
// the lateral grip, v = sqrt(lateral / curvature); a forward pass from a standing start at the
// first point limits it by the acceleration, a backward pass by the braking, with no braking
// asked for after the last point. Empty for fewer than two points.
Run run(const std::vector<QPointF>& metres, const Vehicle& vehicle);

// How far apart the estimate samples the line, in metres.
inline constexpr double kSampleMetres = 0.25;

// The run along a map's driving line (waypoints in map pixels) at the map's scale. None, with
// the reason in problem, for a map without a line or a scale, a line of one waypoint, or one
// whose waypoints all lie on one spot.
// With `kept`, the curve in metres is kept there from one estimate to the next, and sampled
// again only where the line changed.
std::optional<Run> estimate(const std::vector<QPointF>& line, const SiteScale& scale,
                            const Vehicle& vehicle, QString* problem = nullptr,
                            SampledCurve* kept = nullptr);
// The figures of a run, one a line, in the unit ("m": metres and km/h, "ft": feet and mph):
// "Length: 412.30 m", "Estimated run time: 38.2 s", "Top speed: 72.4 km/h".
QStringList report(const Run& run, const QString& unit);

// A speed in m/s as text in the unit's speed ("m": km/h, "ft": mph), to one decimal.
QString speedText(double metresPerSecond, const QString& unit);
// A distance in metres as text in the unit.
QString lengthText(double metres, const QString& unit);

// What the course panel shows of a run: each figure's name and value, in the unit, with the
// cars on course at once and the runs an hour for starts every startInterval seconds.
QList<std::pair<QString, QString>> figures(const Run& run, const QString& unit,
                                           double startInterval);

// The point of the run nearest to a place (metres), and how far off it is (metres); none for
// an empty run.
std::optional<std::pair<std::size_t, double>> nearest(const Run& run, QPointF metres);

}  // namespace DrivingLine
