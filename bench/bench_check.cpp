// The course check on a big course: the check itself, the least work that numbers the same
// cones, and what having the check on costs a drag of a cone.
//
// The course, on bench_view's 8000 x 6000 site (bench/ViewScene.h) at 10 pixels a metre
// (800 x 600 m): a driving line of about 2 km, four legs of 420 m that wind 8 m either side
// every 100 m, joined by hairpins of 30 m radius; 2000 cones, about 1750 along the line
// (blocks of gates with pointers laid down beside them, slaloms between walls of pointers,
// sweepers lined with cones outside and green cones inside; a few gates too narrow and a few
// slaloms too tight) and the rest far off, north and south of the course; 50 hazards (30 light
// poles, 10 curbs, 8 islands, 2 paddock areas, one of them past the finish), 10 worker stations,
// the timing equipment and its cable. The default rules, all on.
//
// - BM_CourseCheck: CourseCheck::check after an edit of the line: a waypoint halfway along is
//   moved a little (untimed, MapDocument::setLine), so that the check's MapDocument::lineRun
//   estimates the run again inside the timing.
// - BM_CourseCheckCached: the check with the run already known, as after an edit of the cones
//   or the features (the run depends on the line, the scale and the car only).
// - BM_CourseCheckFloor / BM_CourseCheckCachedFloor: the least work that gives the cones' pylon
//   numbers, which every other part of the check builds on: the run's estimate (for the
//   first), then each cone's nearest point of the run, found through boxes around runs of 64
//   points, and the cones sorted along the line. Checked to number every cone as the check does.
// - BM_DragStepCheckOff / BM_DragStepCheckOn: one step of a drag of a cone of a gate in the
//   middle of the view on the main window's canvas (1920 x 1080 at 100 %), with the Course
//   panel hidden, and with it shown (its check made before the drag). Each step is one mouse
//   move of a few pixels and the repaint of what it asked to be repainted; with the panel
//   shown, the step also restarts the panel's recheck timer, and the check comes after the
//   drag pauses. Checked: no check during the drag with the panel hidden or shown, and one
//   after the pause with it shown.
//
// The splits (BM_Split...) take these apart.
//
// Each program run prints its figures; the ratios are taken between benchmarks of one run.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QAction>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "ViewScene.h"
#include "app/CoursePanel.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/CourseCheck.h"
#include "document/DrivingLine.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"

namespace {

constexpr double kPixelsPerMetre = 10.0;
constexpr std::size_t kCones = 2000;
// Of them, at most this many along the line; the rest far off.
constexpr std::size_t kConesAlong = 1750;
// The waypoint moved by an edit of the line: one halfway along.
constexpr std::size_t kMovedWaypoint = 40;

SiteScale courseScale() {
    return SiteScale{kPixelsPerMetre, QStringLiteral("m")};
}

// The driving line's waypoints in map pixels: legs from west to east and back, each winding
// 8 m either side of its row, joined by hairpins.
std::vector<QPointF> courseLine() {
    constexpr int kLegs = 4;
    constexpr double kWest = 190.0;
    constexpr double kEast = 610.0;
    constexpr double kFirstRow = 210.0;
    constexpr double kRowSpacing = 60.0;
    constexpr double kEvery = 25.0;
    std::vector<QPointF> metres;
    for (int leg = 0; leg < kLegs; ++leg) {
        const double row = kFirstRow + kRowSpacing * leg;
        const bool east = leg % 2 == 0;
        for (double x = kWest; x <= kEast + 1e-9; x += kEvery) {
            const double along = east ? x : kWest + kEast - x;
            metres.emplace_back(along, row + 8.0 * std::sin(2.0 * M_PI * (along - kWest) / 100.0));
        }
        if (leg + 1 < kLegs) {
            // The hairpin: a half circle to the next row, round the end of the leg.
            const double radius = kRowSpacing / 2.0;
            const QPointF centre(east ? kEast + 10.0 : kWest - 10.0, row + radius);
            for (int k = 0; k <= 6; ++k) {
                const double angle = -M_PI / 2.0 + M_PI * k / 6.0;
                metres.emplace_back(centre.x() + (east ? 1.0 : -1.0) * radius * std::cos(angle),
                                    centre.y() + radius * std::sin(angle));
            }
        }
    }
    std::vector<QPointF> line;
    for (const QPointF& point : metres) {
        line.push_back(point * kPixelsPerMetre);
    }
    return line;
}

// A place on the run: its point and the unit vector to the right of the driving direction.
struct Place {
    QPointF at;
    QPointF right;
};

Place placeAt(const DrivingLine::Run& run, double along) {
    const auto found = std::lower_bound(run.distance.begin(), run.distance.end(), along);
    std::size_t i = static_cast<std::size_t>(found - run.distance.begin());
    i = std::clamp<std::size_t>(i, 1, run.points.size() - 1);
    const QPointF way = run.points[i] - run.points[i - 1];
    const double length = std::hypot(way.x(), way.y());
    // The map's y grows downwards: the right of a way (x, y) is (-y, x).
    return {run.points[i], QPointF(-way.y(), way.x()) / length};
}

struct Course {
    std::vector<QPointF> line;
    // Cones in metres with their kinds.
    struct Placed {
        QPointF at;
        const char* kind;
    };
    std::vector<Placed> cones;
    // The cone dragged: one of a gate halfway along the line.
    std::size_t dragged = 0;
    SiteFeatures::Features features;
};

Course makeCourse() {
    Course course;
    course.line = courseLine();
    const auto run = DrivingLine::estimate(course.line, courseScale(), DrivingLine::Vehicle());
    const double length = run->length;
    const auto put = [&course](const Place& place, double offset, const char* kind) {
        course.cones.push_back({place.at + place.right * offset, kind});
    };
    // Blocks of 60 m in turn: gates, a slalom, a sweeper.
    for (int block = 0; (block + 1) * 60.0 < length - 10.0; ++block) {
        const double from = 10.0 + block * 60.0;
        switch (block % 3) {
            case 0:
                // Gates every 4 m, each seventh 4 m wide (too narrow), the others 6 m; pointers
                // laid down 1.5 m outside them.
                for (int k = 0; k < 15; ++k) {
                    const Place place = placeAt(*run, from + 4.0 * k);
                    const double half = k % 7 == 3 ? 2.0 : 3.0;
                    if (from + 4.0 * k >= length / 2.0 && course.dragged == 0) {
                        course.dragged = course.cones.size();
                    }
                    put(place, -half, "cone");
                    put(place, half, "cone");
                    put(place, -half - 1.5, "pointer");
                    put(place, half + 1.5, "pointer");
                }
                break;
            case 1: {
                // A slalom of four cones on alternating sides, 15 m apart (12 m in every fourth:
                // too tight), between walls of pointers 6 m out.
                const double spacing = block % 4 == 1 ? 12.0 : 15.0;
                for (int k = 0; k < 4; ++k) {
                    put(placeAt(*run, from + 8.0 + spacing * k), k % 2 == 0 ? 1.0 : -1.0, "cone");
                }
                for (int k = 0; k < 24; ++k) {
                    const Place place = placeAt(*run, from + 2.5 * k);
                    put(place, -6.0, "marker_pointer");
                    put(place, 6.0, "marker_pointer");
                }
                break;
            }
            default:
                // A sweeper: cones every 2 m outside, green cones every 4 m inside.
                for (int k = 0; k < 30; ++k) {
                    put(placeAt(*run, from + 2.0 * k), 7.0, "cone");
                    if (k % 2 == 0) {
                        put(placeAt(*run, from + 2.0 * k), -7.0, "marker");
                    }
                }
                break;
        }
    }
    if (course.cones.size() > kConesAlong) {
        course.cones.resize(kConesAlong);
    }
    // The rest far off: north and south of the course, beyond its rows.
    std::mt19937 random(20240613);
    std::uniform_real_distribution<double> x(10.0, 790.0), y(10.0, 140.0);
    for (std::size_t i = 0; course.cones.size() < kCones; ++i) {
        const double north = y(random);
        course.cones.push_back({QPointF(x(random), i % 2 == 0 ? north : 600.0 - north),
                                i % 3 == 0 ? "marker" : "cone"});
    }

    // The features, in map pixels.
    using SiteFeatures::Hazard;
    std::vector<Hazard>& hazards = course.features.hazards;
    const auto pixels = [](QPointF metres) { return metres * kPixelsPerMetre; };
    // Light poles: every third one 7 m off the line (nearer than the clearance), the others
    // between the rows.
    for (int i = 0; i < 30; ++i) {
        const double along = length * (i + 0.5) / 30.0;
        const Place place = placeAt(*run, along);
        const QPointF at = i % 3 == 0 ? place.at + place.right * 7.0
                                      : QPointF(200.0 + 13.0 * i, 240.0 + 60.0 * (i % 3));
        hazards.push_back({Hazard::Shape::Point,
                           QStringLiteral("Light pole %1").arg(i + 1),
                           false,
                           {pixels(at)},
                           (3.0 + i % 8)});
    }
    // Curbs: lines between the rows and along the site's edges.
    for (int i = 0; i < 10; ++i) {
        const double west = 200.0 + 38.0 * i;
        const double row = i < 6 ? 240.0 + 60.0 * (i % 3) : 120.0 + 10.0 * i;
        hazards.push_back({Hazard::Shape::Line,
                           QStringLiteral("Curb %1").arg(i + 1),
                           false,
                           {pixels({west, row}), pixels({west + 12.0, row + 1.0}),
                            pixels({west + 25.0, row - 1.0}), pixels({west + 35.0, row})},
                           0.0});
    }
    // Islands: hexagons in the hairpins and beside the legs.
    for (int i = 0; i < 8; ++i) {
        const QPointF centre = i < 3 ? QPointF(i % 2 == 0 ? 620.0 : 180.0, 240.0 + 60.0 * i)
                                     : QPointF(100.0 + 130.0 * (i - 3), 470.0);
        const double radius = 4.0 + i;
        std::vector<QPointF> corners;
        for (int k = 0; k < 6; ++k) {
            corners.push_back(pixels(
                centre + radius * QPointF(std::cos(k * M_PI / 3.0), std::sin(k * M_PI / 3.0))));
        }
        hazards.push_back(
            {Hazard::Shape::Area, QStringLiteral("Island %1").arg(i + 1), false, corners, 0.0});
    }
    // The paddock: one area 20 m past the finish, straight on from it, one north of the site.
    const Place finish = placeAt(*run, length);
    const QPointF on(finish.right.y(), -finish.right.x());
    const QPointF past = finish.at + on * 20.0;
    hazards.push_back({Hazard::Shape::Area,
                       QStringLiteral("Paddock"),
                       true,
                       {pixels(past - finish.right * 20.0), pixels(past + finish.right * 20.0),
                        pixels(past + finish.right * 20.0 + on * 30.0),
                        pixels(past - finish.right * 20.0 + on * 30.0)},
                       0.0});
    hazards.push_back({Hazard::Shape::Area,
                       QStringLiteral("Spectators"),
                       true,
                       {pixels({300, 20}), pixels({500, 20}), pixels({500, 60}), pixels({300, 60})},
                       0.0});
    // Worker stations along the line, 12 m to its left.
    for (int i = 0; i < 10; ++i) {
        const Place place = placeAt(*run, length * (i + 0.5) / 10.0);
        course.features.stations.push_back({i + 1, pixels(place.at - place.right * 12.0)});
    }
    const Place start = placeAt(*run, 0.0);
    const QPointF startLights = pixels(start.at - start.right * 5.0);
    const QPointF finishLights = pixels(finish.at - finish.right * 5.0);
    const QPointF trailer = pixels({450.0, 300.0});
    using SiteFeatures::Timing;
    course.features.timing = {{Timing::Kind::StartLights, startLights},
                              {Timing::Kind::FinishLights, finishLights},
                              {Timing::Kind::Trailer, trailer}};
    course.features.cable = {startLights, pixels({200.0, 300.0}), trailer, pixels({600.0, 300.0}),
                             finishLights};
    return course;
}

const Course& theCourse() {
    static const Course course = makeCourse();
    return course;
}

// Puts the course on the map: its cones (after what the map holds), scale, line and features,
// with a fresh history.
void putCourse(MapDocument& map, const Course& course) {
    std::vector<CanvasObjectRef> objects;
    for (const Course::Placed& cone : course.cones) {
        const ObjectKind& kind = *ObjectKinds::find(QLatin1String(cone.kind));
        CanvasObjectRef object =
            map.makeObject(kind.picture(), QString(), QLatin1String(kind.name));
        const QPointF middle = cone.at * kPixelsPerMetre;
        object->Left = std::llround(middle.x() - object->Width() / 2.0);
        object->Top = std::llround(middle.y() - object->Height() / 2.0);
        objects.push_back(std::move(object));
    }
    map.insertObjects(static_cast<qint64>(map.objects().size()), objects);
    map.setScale(courseScale());
    map.setLine(course.line);
    map.setFeatures(course.features, QStringLiteral("Features"));
    map.clearHistory();
}

// The map of the check benchmarks, on its own (no window to estimate the run at each edit),
// and the main window of the drag benchmarks; both made when first needed and gone before the
// application.
std::unique_ptr<MapDocument> gMap;
struct Window;
std::unique_ptr<Window> gWindow;

MapDocument& checkedMap() {
    if (!gMap) {
        gMap = std::make_unique<MapDocument>();
        putCourse(*gMap, theCourse());
    }
    return *gMap;
}

// The line with the moved waypoint a few tenths of a pixel further at each step of an edit.
std::vector<QPointF> movedLine(qint64 step) {
    std::vector<QPointF> line = theCourse().line;
    line[kMovedWaypoint] += QPointF(0.0, 0.1 * static_cast<double>(step % 20));
    return line;
}

// A line edit of the waypoint, merged into one undo step.
void editLine(MapDocument& map, qint64 step) {
    map.setLine(movedLine(step), MergeKey{1, &map, 1});
}

void reportCheck(benchmark::State& state, const CourseCheck::Result& result) {
    std::size_t gates = 0;
    for (const CourseCheck::Element& element : result.elements) {
        gates += element.kind == CourseCheck::Element::Kind::Gate ? 1 : 0;
    }
    state.counters["cones"] = static_cast<double>(result.cones.size());
    state.counters["gates"] = static_cast<double>(gates);
    state.counters["slaloms"] = static_cast<double>(result.elements.size() - gates);
    state.counters["violations"] = static_cast<double>(result.violations.size());
}

// The check's figures are the same whether its run was estimated in it or cached.
bool sameCheck(const CourseCheck::Result& a, const CourseCheck::Result& b) {
    if (a.numbers != b.numbers || a.elements.size() != b.elements.size() ||
        a.violations.size() != b.violations.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.violations.size(); ++i) {
        if (a.violations[i].text != b.violations[i].text) {
            return false;
        }
    }
    return true;
}

void checkAfterEdit(benchmark::State& state, const CourseCheck::Rules& rules) {
    MapDocument& map = checkedMap();
    qint64 step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editLine(map, ++step);
        state.ResumeTiming();
        auto result = CourseCheck::check(map, rules, QStringLiteral("m"));
        benchmark::DoNotOptimize(result);
    }
    // Back to the line as laid out: its check with the run estimated in it, as the cached one.
    editLine(map, 0);
    const CourseCheck::Result estimated = CourseCheck::check(map, rules, QStringLiteral("m"));
    const CourseCheck::Result cached = CourseCheck::check(map, rules, QStringLiteral("m"));
    if (!estimated.problem.isEmpty() || !sameCheck(estimated, cached)) {
        state.SkipWithError("the check after an edit differs from the cached one");
        return;
    }
    reportCheck(state, estimated);
    state.counters["run_points"] = static_cast<double>(map.lineRun()->points.size());
    state.counters["length_m"] = map.lineRun()->length;
}

void BM_CourseCheck(benchmark::State& state) {
    checkAfterEdit(state, CourseCheck::Rules());
}
BENCHMARK(BM_CourseCheck)->Unit(benchmark::kMillisecond);

void checkCached(benchmark::State& state, const CourseCheck::Rules& rules) {
    MapDocument& map = checkedMap();
    editLine(map, 0);
    map.lineRun();
    for (auto _ : state) {
        auto result = CourseCheck::check(map, rules, QStringLiteral("m"));
        benchmark::DoNotOptimize(result);
    }
    reportCheck(state, CourseCheck::check(map, rules, QStringLiteral("m")));
}

void BM_CourseCheckCached(benchmark::State& state) {
    checkCached(state, CourseCheck::Rules());
}
BENCHMARK(BM_CourseCheckCached)->Unit(benchmark::kMillisecond);

// ---- The floor: the pylon numbers alone ----

// The run's points in runs of kChunk with the box around each, so that a cone's nearest point
// is looked for only where it can be.
class NearestPoints {
public:
    static constexpr std::size_t kChunk = 64;

    explicit NearestPoints(const std::vector<QPointF>& points) : mPoints(points) {
        for (std::size_t from = 0; from < points.size(); from += kChunk) {
            const std::size_t to = std::min(points.size(), from + kChunk);
            Box box{points[from].x(), points[from].y(), points[from].x(), points[from].y()};
            for (std::size_t i = from + 1; i < to; ++i) {
                box.left = std::min(box.left, points[i].x());
                box.top = std::min(box.top, points[i].y());
                box.right = std::max(box.right, points[i].x());
                box.bottom = std::max(box.bottom, points[i].y());
            }
            mBoxes.push_back(box);
        }
        mToBox.resize(mBoxes.size());
    }

    // The nearest point (the first of equally near ones): the run with the nearest box looked
    // through first, then every run whose box is no further than the nearest point so far.
    std::size_t nearest(QPointF at) {
        std::size_t nearestBox = 0;
        for (std::size_t c = 0; c < mBoxes.size(); ++c) {
            const Box& box = mBoxes[c];
            const double dx = std::max({box.left - at.x(), 0.0, at.x() - box.right});
            const double dy = std::max({box.top - at.y(), 0.0, at.y() - box.bottom});
            mToBox[c] = dx * dx + dy * dy;
            if (mToBox[c] < mToBox[nearestBox]) {
                nearestBox = c;
            }
        }
        double best = std::numeric_limits<double>::infinity();
        std::size_t bestAt = 0;
        const auto look = [&](std::size_t c) {
            const std::size_t to = std::min(mPoints.size(), (c + 1) * kChunk);
            for (std::size_t i = c * kChunk; i < to; ++i) {
                const QPointF d = mPoints[i] - at;
                const double squared = d.x() * d.x() + d.y() * d.y();
                if (squared < best || (squared == best && i < bestAt)) {
                    best = squared;
                    bestAt = i;
                }
            }
        };
        look(nearestBox);
        for (std::size_t c = 0; c < mBoxes.size(); ++c) {
            if (c != nearestBox && mToBox[c] <= best) {
                look(c);
            }
        }
        return bestAt;
    }

private:
    struct Box {
        double left, top, right, bottom;
    };
    const std::vector<QPointF>& mPoints;
    std::vector<Box> mBoxes;
    std::vector<double> mToBox;
};

// The pylon number of each of the map's objects (0: not a cone), as the check numbers them:
// along the line by the nearest point, then from left to right.
std::vector<int> pylonNumbers(const MapDocument& map, const DrivingLine::Run& run) {
    const std::vector<CanvasObjectRef>& objects = map.objects();
    const double perMetre = map.course().scale.pixelsPerMetre;
    const std::vector<QPointF>& points = run.points;
    NearestPoints nearest(points);
    struct Numbered {
        std::size_t object;
        double along;
        double offset;
    };
    std::vector<Numbered> cones;
    cones.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CanvasObject& object = *objects[i];
        if (object.type != QLatin1String("cone") && object.type != QLatin1String("marker") &&
            object.type != QLatin1String("pointer") &&
            object.type != QLatin1String("marker_pointer")) {
            continue;
        }
        const QPointF at = QPointF(static_cast<double>(object.Left) + object.Width() / 2.0,
                                   static_cast<double>(object.Top) + object.Height() / 2.0) /
                           perMetre;
        const std::size_t k = nearest.nearest(at);
        const QPointF way =
            k + 1 < points.size() ? points[k + 1] - points[k] : points[k] - points[k - 1];
        const QPointF off = at - points[k];
        const double cross = way.x() * off.y() - way.y() * off.x();
        cones.push_back({i, run.distance[k], std::copysign(std::hypot(off.x(), off.y()), cross)});
    }
    std::stable_sort(cones.begin(), cones.end(), [](const Numbered& a, const Numbered& b) {
        return a.along != b.along ? a.along < b.along : a.offset < b.offset;
    });
    std::vector<int> numbers(objects.size(), 0);
    for (std::size_t k = 0; k < cones.size(); ++k) {
        numbers[cones[k].object] = static_cast<int>(k) + 1;
    }
    return numbers;
}

// The floor numbers every cone as the check does, for the line as laid out and as moved.
bool floorNumbersAsTheCheck(MapDocument& map) {
    for (const qint64 step : {0, 7, 0}) {
        editLine(map, step);
        const CourseCheck::Result checked =
            CourseCheck::check(map, CourseCheck::Rules(), QStringLiteral("m"));
        const auto run =
            DrivingLine::estimate(movedLine(step), courseScale(), DrivingLine::Vehicle());
        if (!run || checked.numbers != pylonNumbers(map, *run)) {
            return false;
        }
    }
    return true;
}

void BM_CourseCheckFloor(benchmark::State& state) {
    MapDocument& map = checkedMap();
    if (!floorNumbersAsTheCheck(map)) {
        state.SkipWithError("the floor numbers the cones otherwise than the check");
        return;
    }
    const SiteScale scale = courseScale();
    qint64 step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QPointF> line = movedLine(++step);
        state.ResumeTiming();
        const auto run = DrivingLine::estimate(line, scale, DrivingLine::Vehicle());
        auto numbers = pylonNumbers(map, *run);
        benchmark::DoNotOptimize(numbers);
    }
}
BENCHMARK(BM_CourseCheckFloor)->Unit(benchmark::kMillisecond);

void BM_CourseCheckCachedFloor(benchmark::State& state) {
    MapDocument& map = checkedMap();
    if (!floorNumbersAsTheCheck(map)) {
        state.SkipWithError("the floor numbers the cones otherwise than the check");
        return;
    }
    const DrivingLine::Run& run = *map.lineRun();
    for (auto _ : state) {
        auto numbers = pylonNumbers(map, run);
        benchmark::DoNotOptimize(numbers);
    }
}
BENCHMARK(BM_CourseCheckCachedFloor)->Unit(benchmark::kMillisecond);

// ---- Splits of the check ----

// The run's estimate alone, after the same edit.
void BM_SplitEstimate(benchmark::State& state) {
    const SiteScale scale = courseScale();
    qint64 step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QPointF> line = movedLine(++step);
        state.ResumeTiming();
        auto run = DrivingLine::estimate(line, scale, DrivingLine::Vehicle());
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(BM_SplitEstimate)->Unit(benchmark::kMillisecond);

// The cached check with every rule off: the numbering, the gates and the slaloms.
void BM_SplitCheckNoRules(benchmark::State& state) {
    CourseCheck::Rules rules;
    rules.widthOn = rules.slalomOn = rules.straightOn = rules.topSpeedOn = rules.runTimeOn =
        rules.clearanceOn = rules.stationOn = rules.slowDownOn = false;
    checkCached(state, rules);
}
BENCHMARK(BM_SplitCheckNoRules)->Unit(benchmark::kMillisecond);

// The cached check without the rules of the features (hazards, stations, slow-down zone).
void BM_SplitCheckNoFeatureRules(benchmark::State& state) {
    CourseCheck::Rules rules;
    rules.clearanceOn = rules.stationOn = rules.slowDownOn = false;
    checkCached(state, rules);
}
BENCHMARK(BM_SplitCheckNoFeatureRules)->Unit(benchmark::kMillisecond);

// The cached check without the worker stations' rule, whose texts are most of the violations.
void BM_SplitCheckNoStationRule(benchmark::State& state) {
    CourseCheck::Rules rules;
    rules.stationOn = false;
    checkCached(state, rules);
}
BENCHMARK(BM_SplitCheckNoStationRule)->Unit(benchmark::kMillisecond);

// ---- A drag of a cone with the check on and off ----

// The main window with the site and the course, made once per program run.
struct Window {
    MainWindow window;
    QImage target{ViewScene::kCanvasWidth, ViewScene::kCanvasHeight,
                  QImage::Format_ARGB32_Premultiplied};
    std::size_t dragged = 0;

    Window() {
        ObjectContainerCanvas& canvas = *window.DrawingCanvas;
        canvas.resize(ViewScene::kCanvasWidth, ViewScene::kCanvasHeight);
        canvas.setBackdrop(ViewScene::makeSite());
        dragged = window.map().objects().size() + theCourse().dragged;
        putCourse(window.map(), theCourse());
    }
    CoursePanel& panel() { return *window.CourseInfo; }
    ObjectContainerCanvas& canvas() { return *window.DrawingCanvas; }
    void paintPending() {
        QPainter painter(&target);
        canvas().paintRegion(painter, canvas().pendingRepaint());
    }
    // The panel shown or hidden, and the course elements and pylon numbers on the canvas.
    void show(bool panel, bool marks) {
        MainMenuBar& menus = *window.Menus;
        menus.ToolsCoursePanel->setChecked(panel);
        menus.ViewCourseElements->setChecked(marks);
        menus.ViewPylonNumbers->setChecked(marks);
    }
    // Runs the event loop for a while, as the user pausing.
    static void pause(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

Window& theWindow() {
    if (!gWindow) {
        gWindow = std::make_unique<Window>();
    }
    return *gWindow;
}

// Drag steps of the cone, put in the middle of the view (a gate's cone halfway along the
// line): each step one mouse move of a few pixels, the repaint of what it asked to be
// repainted, and with `everyStep` the panel's check made at once.
void dragSteps(benchmark::State& state, Window& w, bool everyStep) {
    ObjectContainerCanvas& canvas = w.canvas();
    const CanvasObjectRef dragged = w.window.map().objects()[w.dragged];
    canvas.actualSize();
    canvas.scrollTo(QPoint(static_cast<int>(dragged->Left) - ViewScene::kCanvasWidth / 2,
                           static_cast<int>(dragged->Top) - ViewScene::kCanvasHeight / 2));
    canvas.DeselectAll();
    {
        QPainter painter(&w.target);
        canvas.paintView(painter, canvas.rect());
    }
    const QPoint grab = canvas.toCanvas(QPointF(dragged->Left + 5, dragged->Top + 5)).toPoint();
    const QPointF at = canvas.toMap(grab);
    const QPoint from(static_cast<int>(dragged->Left), static_cast<int>(dragged->Top));
    canvas.Event_MouseDown(qint64(at.x()), qint64(at.y()));
    canvas.Event_MouseDrag(qint64(at.x()), qint64(at.y()));
    w.paintPending();
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        // Never back on the spot it started from, whatever step the run ends on.
        canvas.Event_MouseDrag(qint64(at.x()) + (step % 40 + 1) * 3,
                               qint64(at.y()) + step % 40 + 1);
        if (everyStep) {
            w.panel().recheck();
        }
        w.paintPending();
    }
    canvas.Event_MouseUp(0, 0);
    const bool moved =
        QPoint(static_cast<int>(dragged->Left), static_cast<int>(dragged->Top)) != from;
    // Back where it was, for the next benchmark.
    canvas.MoveObject(dragged, from.x(), from.y());
    canvas.DeselectAll();
    w.window.map().clearHistory();
    w.paintPending();
    if (step > 1 && !moved) {
        state.SkipWithError("the drag did not move the cone");
    }
}

// One drag with the panel shown or hidden and the marks on or off; checked: no check while the
// drag goes on (but with everyStep), and one after the pause when the panel is shown.
void checkedDrag(benchmark::State& state, bool panel, bool marks, bool everyStep) {
    Window& w = theWindow();
    w.show(panel, marks);
    w.panel().recheck();
    const std::shared_ptr<const CourseCheck::Result> before = w.panel().check();
    if (panel && (!before || !before->problem.isEmpty())) {
        state.SkipWithError("the panel did not check the course");
        return;
    }
    dragSteps(state, w, everyStep);
    const bool checkedDuring = w.panel().check() != before;
    Window::pause(400);
    const bool checkedAfter = w.panel().check() != before;
    w.show(false, false);
    if (!everyStep && checkedDuring) {
        state.SkipWithError("the course was checked during the drag");
    } else if (checkedAfter != panel) {
        state.SkipWithError(panel ? "the course was not checked after the drag"
                                  : "the course was checked with the panel hidden");
    }
}

void BM_DragStepCheckOff(benchmark::State& state) {
    checkedDrag(state, false, false, false);
}
BENCHMARK(BM_DragStepCheckOff)->Unit(benchmark::kMicrosecond);

void BM_DragStepCheckOn(benchmark::State& state) {
    checkedDrag(state, true, false, false);
}
BENCHMARK(BM_DragStepCheckOn)->Unit(benchmark::kMicrosecond);

// With View > Course Elements and View > Pylon Numbers on as well: each repaint draws the last
// check's marks.
void BM_SplitDragStepCheckOnMarks(benchmark::State& state) {
    checkedDrag(state, true, true, false);
}
BENCHMARK(BM_SplitDragStepCheckOnMarks)->Unit(benchmark::kMicrosecond);

// The worst case: the panel's check made after every step (CoursePanel::recheck: the check,
// the panel's list and the canvas given the result).
void BM_SplitDragStepCheckEveryStep(benchmark::State& state) {
    checkedDrag(state, true, false, true);
}
BENCHMARK(BM_SplitDragStepCheckEveryStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, {}, [] {
        gWindow.reset();
        gMap.reset();
    });
}
