#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// What stands on the site besides the cones, as the course designer draws it over the picture:
// the hazards the course must keep clear of, the worker stations, the timing equipment and the
// route of the timing cable. All places are in map pixels.
namespace SiteFeatures {

// A hazard: a point with a radius (a light pole), a line (a curb) or an area (an island, the
// paddock). Solid ones are what the course keeps its distance from; the paddock and the
// spectators are what the slow-down zone after the finish must not point at.
struct Hazard {
    enum class Shape { Point, Line, Area };
    Shape shape = Shape::Point;
    QString name;
    bool paddock = false;  // "paddock/spectators" rather than a solid object
    std::vector<QPointF> points;
    double radius = 0.0;  // of a point
    bool operator==(const Hazard&) const = default;
};

// A worker station, by its number.
struct Station {
    int number = 1;
    QPointF at;
    bool operator==(const Station&) const = default;
};

// A piece of timing equipment.
struct Timing {
    enum class Kind { StartLights, FinishLights, Trailer };
    Kind kind = Kind::StartLights;
    QPointF at;
    bool operator==(const Timing&) const = default;
};

struct Features {
    std::vector<Hazard> hazards;
    std::vector<Station> stations;
    std::vector<Timing> timing;
    // The timing cable's route (none: no cable).
    std::vector<QPointF> cable;
    bool empty() const {
        return hazards.empty() && stations.empty() && timing.empty() && cable.empty();
    }
    bool operator==(const Features&) const = default;
};

// What a file may hold: more is refused as damaged.
inline constexpr std::size_t kMostFeatures = 10'000;
inline constexpr std::size_t kMostPoints = 100'000;
inline constexpr int kMostStation = 9999;

// The names of the timing equipment as the file and the window give them.
QString timingKey(Timing::Kind kind);  // "start", "finish", "trailer"
std::optional<Timing::Kind> timingFromKey(const QString& key);
QString timingName(Timing::Kind kind);  // "Start lights", ...

// How far the point is from the hazard (0 on or inside it), in map pixels.
double distance(const Hazard& hazard, QPointF point);
// How far the segment from a to b comes to the hazard (0 where it meets it).
double distance(const Hazard& hazard, QPointF a, QPointF b);
// The hazard's bounds, its radius included.
QRectF bounds(const Hazard& hazard);
// The length of a path through the points.
double pathLength(const std::vector<QPointF>& points);
// The number a new station gets: one more than the highest.
int nextStation(const Features& features);

// A feature as the canvas's tools pick it: which list, its place in it, and which of its
// points (-1: the feature as a whole, e.g. on a line between its points).
struct Pick {
    enum class List { Hazard, Station, Timing, Cable };
    List list = List::Hazard;
    int index = 0;
    int point = -1;
};
// The feature within reach of the map point, the nearest point first; none when nothing is.
std::optional<Pick> pick(const Features& features, QPointF map, double reach);
// The features with the picked one, or the picked point of a line, area or cable, taken away.
// A line or area left with too few points goes as a whole.
Features without(const Features& features, const Pick& picked);
// The features with the picked point (or point feature) moved to the map point.
Features moved(const Features& features, const Pick& picked, QPointF to);

// The area all the features cover, in map pixels; `reach` is added each way.
QRectF bounds(const Features& features, double reach);

}  // namespace SiteFeatures
