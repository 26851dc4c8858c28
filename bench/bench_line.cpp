// The driving line on a big site: its run-time estimate, a drag of one of its waypoints, and
// what showing it costs a drag of an object.
//
// The line: 200 waypoints laid out like a course over the middle of bench_view's 8000 x 6000
// site (bench/ViewScene.h) at 6 pixels a metre, 2000 m from waypoint to waypoint: legs of a
// straight, a slalom, a chicane, a sweeper, two waypoints 0.24 m apart (a span of almost no
// length) and a square kink, joined by hairpins that turn the course back the other way. It
// covers 1850 x 1580 pixels, more than the 1920 x 1080 canvas shows of it at 100 %.
//
// - BM_LineEstimate: DrivingLine::estimate of the line with the waypoint in the middle of it
//   (one of a hairpin) moved a few pixels further out or back in at each iteration, as a
//   drag of it moves it.
// - BM_LineEstimateFloor: the same figures with the least work. Moving waypoint k changes only
//   the four spans from waypoint k - 2 to k + 2 (a span of the curve depends on the waypoint
//   before it, its own two and the one after), so the sampled curve is kept between steps and
//   only those spans are sampled again and put in place of the old ones; the run's passes
//   (DrivingLine::run) then go over the whole curve, as the run time, top speed and slowest
//   corner depend on every point of it. Before and after the timed steps the floor's run is
//   checked to be the very run of the estimate.
// - BM_LineDragStep: one step of a drag of that waypoint with Tools > Driving Line on the
//   canvas of bench_view's big site (20 000 objects, each with a picture of its own, at 100 %
//   over the middle of the site): the tool's move (MapDocument::setLine with the drag's merge
//   key, the canvas's curve made again), the status bar's figures as the window makes them
//   (estimate and report) and the repaint of what the step asked to be repainted.
// - BM_ObjectDragWithLine / BM_ObjectDragWithoutLine: bench_view's drag step of one object
//   (ViewScene::dragSteps) on that canvas with the line on the map and shown, passing through
//   where the object is dragged, and with no line on the map.
//
// The splits (BM_Split...) take these steps apart.
//
// Each program run prints its figures; the ratios are taken between benchmarks of one run.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QLineF>
#include <QObject>
#include <QPainter>
#include <QPolygonF>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "ViewScene.h"
#include "canvas/CanvasTool.h"
#include "canvas/CourseTools.h"
#include "document/DrivingLine.h"
#include "document/MapDocument.h"

namespace {
using namespace ViewScene;

constexpr std::size_t kWaypoints = 200;
constexpr double kLineMetres = 2000.0;
constexpr double kPixelsPerMetre = 6.0;
// The waypoint dragged: one of a hairpin, halfway along the line.
constexpr std::size_t kDragged = 100;
// Where it lies on the map: in the middle of the view, where dragSteps drags its object.
const QPointF kDraggedAt(4060.0, 3040.0);

// One step of the course: the turn before it, in degrees (positive to the right), and its
// length (before the whole is brought to kLineMetres).
struct Step {
    double degrees;
    double metres;
};

std::vector<Step> courseSteps() {
    std::vector<Step> steps;
    double side = 1.0;
    const auto add = [&steps](double degrees, double metres, int times = 1) {
        for (int i = 0; i < times; ++i) {
            steps.push_back({degrees, metres});
        }
    };
    while (steps.size() < kWaypoints - 1) {
        add(0.0, 40.0, 3);  // a straight
        // A slalom.
        add(side * 25.0, 9.0);
        for (int i = 0; i < 5; ++i) {
            add((i % 2 == 0 ? -side : side) * 50.0, 9.0);
        }
        add(side * 25.0, 9.0);
        add(0.0, 40.0, 2);
        // A chicane.
        add(side * 40.0, 7.0);
        add(-side * 40.0, 7.0, 2);
        add(side * 40.0, 7.0);
        // A sweeper.
        add(side * 10.0, 20.0, 3);
        add(-side * 30.0, 20.0);
        // A waypoint put down twice, almost on one spot.
        add(0.0, 0.4);
        add(0.0, 25.0, 2);
        // A square kink.
        add(side * 90.0, 4.0);
        add(0.0, 4.0);
        add(-side * 90.0, 4.0);
        add(0.0, 25.0, 2);
        // A hairpin, and the next leg the other way.
        add(side * 30.0, 14.0, 6);
        side = -side;
    }
    steps.resize(kWaypoints - 1);
    return steps;
}

// The course's waypoints in map pixels, the dragged one at kDraggedAt.
std::vector<QPointF> courseLine() {
    const std::vector<Step> steps = courseSteps();
    const double total = std::accumulate(steps.begin(), steps.end(), 0.0,
                                         [](double sum, const Step& s) { return sum + s.metres; });
    const double pixelsPerUnit = kLineMetres / total * kPixelsPerMetre;
    std::vector<QPointF> line{QPointF()};
    double heading = 0.0;
    for (const Step& step : steps) {
        heading += step.degrees * M_PI / 180.0;
        line.push_back(line.back() + QPointF(std::cos(heading), std::sin(heading)) *
                                         (step.metres * pixelsPerUnit));
    }
    const QPointF shift = kDraggedAt - line[kDragged];
    for (QPointF& point : line) {
        point += shift;
    }
    return line;
}

SiteScale courseScale() {
    return *SiteScale::fromLength(kPixelsPerMetre * 100.0, 100.0, QStringLiteral("m"));
}

// Where the dragged waypoint is moved at a step of the drag: 3 pixels a step out, then back.
QPointF dragOffset(qint64 step) {
    const qint64 k = step % 40;
    const auto d = static_cast<double>(k < 20 ? k : 40 - k);
    return {3.0 * d, d};
}

bool sameRun(const DrivingLine::Run& a, const DrivingLine::Run& b) {
    return a.distance == b.distance && a.speed == b.speed && a.time == b.time &&
           a.length == b.length && a.runTime == b.runTime && a.topSpeed == b.topSpeed &&
           a.topAt == b.topAt && a.slowestCorner == b.slowestCorner && a.slowestAt == b.slowestAt;
}

void reportRun(benchmark::State& state, const DrivingLine::Run& run, std::size_t points) {
    state.counters["points"] = static_cast<double>(points);
    state.counters["length_m"] = run.length;
    state.counters["run_s"] = run.runTime;
}

void BM_LineEstimate(benchmark::State& state) {
    std::vector<QPointF> line = courseLine();
    const SiteScale scale = courseScale();
    const QPointF from = line[kDragged];
    qint64 step = 0;
    // As the map estimates its line: its curve kept from one change to the next.
    DrivingLine::SampledCurve kept;
    DrivingLine::estimate(line, scale, DrivingLine::Vehicle(), nullptr, &kept);
    for (auto _ : state) {
        ++step;
        line[kDragged] = from + dragOffset(step);
        auto run = DrivingLine::estimate(line, scale, DrivingLine::Vehicle(), nullptr, &kept);
        benchmark::DoNotOptimize(run);
    }
    // The figures of the line as laid out.
    const auto run = DrivingLine::estimate(courseLine(), scale, DrivingLine::Vehicle());
    reportRun(state, *run, run->distance.size());
}
BENCHMARK(BM_LineEstimate)->Unit(benchmark::kMicrosecond);

// The estimate's sampled curve kept from one step to the next, with where each waypoint lies
// in it, so that the spans a moved waypoint changes are sampled again and put in place of the
// old ones.
class KeptCurve {
public:
    KeptCurve(const std::vector<QPointF>& line, double pixelsPerMetre) {
        for (const QPointF& point : line) {
            mMetres.push_back(point / pixelsPerMetre);
        }
        mSampled = DrivingLine::curve(mMetres, DrivingLine::kSampleMetres);
        std::size_t from = 0;
        for (const QPointF& waypoint : mMetres) {
            from = find(mSampled, waypoint, from);
            mAt.push_back(from);
        }
    }
    bool valid() const { return mAt.back() + 1 == mSampled.size(); }
    const std::vector<QPointF>& sampled() const { return mSampled; }

    // Waypoint k (3 <= k < size - 3) moved: the spans from waypoint k - 2 to k + 2 are sampled
    // again. A curve through waypoints k - 3 to k + 3 samples them as the whole curve does;
    // its first and last spans, which end differently, are left out.
    void move(std::size_t k, QPointF metres) {
        mMetres[k] = metres;
        const std::vector<QPointF> near(mMetres.begin() + static_cast<std::ptrdiff_t>(k - 3),
                                        mMetres.begin() + static_cast<std::ptrdiff_t>(k + 4));
        const std::vector<QPointF> spans = DrivingLine::curve(near, DrivingLine::kSampleMetres);
        std::size_t at[5];
        std::size_t from = 1;
        for (std::size_t j = 0; j < 5; ++j) {
            from = find(spans, near[j + 1], from);
            at[j] = from;
        }
        const std::size_t first = mAt[k - 2];
        const std::size_t last = mAt[k + 2];
        const auto grows =
            static_cast<std::ptrdiff_t>(at[4] - at[0]) - static_cast<std::ptrdiff_t>(last - first);
        const auto begin = mSampled.begin() + static_cast<std::ptrdiff_t>(first);
        if (grows > 0) {
            mSampled.insert(begin, static_cast<std::size_t>(grows), QPointF());
        } else if (grows < 0) {
            mSampled.erase(begin, begin - grows);
        }
        std::copy(spans.begin() + static_cast<std::ptrdiff_t>(at[0]),
                  spans.begin() + static_cast<std::ptrdiff_t>(at[4]) + 1,
                  mSampled.begin() + static_cast<std::ptrdiff_t>(first));
        for (std::size_t j = 1; j < 4; ++j) {
            mAt[k - 2 + j] = first + at[j] - at[0];
        }
        for (std::size_t j = k + 2; j < mAt.size(); ++j) {
            mAt[j] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(mAt[j]) + grows);
        }
    }

private:
    std::vector<QPointF> mMetres;
    std::vector<QPointF> mSampled;
    std::vector<std::size_t> mAt;  // where each waypoint lies in mSampled

    // The first point equal to the waypoint from `from` on (the curve passes every waypoint
    // exactly).
    static std::size_t find(const std::vector<QPointF>& points, const QPointF& waypoint,
                            std::size_t from) {
        while (from < points.size() && points[from] != waypoint) {
            ++from;
        }
        return from;
    }
};

void BM_LineEstimateFloor(benchmark::State& state) {
    std::vector<QPointF> line = courseLine();
    const SiteScale scale = courseScale();
    const QPointF from = line[kDragged];
    KeptCurve kept(line, scale.pixelsPerMetre);
    if (!kept.valid()) {
        state.SkipWithError("the curve does not pass every waypoint");
        return;
    }
    // The floor's figures are the estimate's, at every place of the drag.
    qint64 step = 0;
    const auto check = [&] {
        line[kDragged] = from + dragOffset(step);
        kept.move(kDragged, line[kDragged] / scale.pixelsPerMetre);
        const auto estimated = DrivingLine::estimate(line, scale, DrivingLine::Vehicle());
        return estimated && sameRun(*estimated, DrivingLine::run(kept.sampled(), {}));
    };
    for (step = 1; step <= 40; ++step) {
        if (!check()) {
            state.SkipWithError("the floor's run differs from the estimate's");
            return;
        }
    }
    for (auto _ : state) {
        ++step;
        kept.move(kDragged, (from + dragOffset(step)) / scale.pixelsPerMetre);
        auto run = DrivingLine::run(kept.sampled(), DrivingLine::Vehicle());
        benchmark::DoNotOptimize(run);
    }
    // Back where the drag began, checked once more: the figures of the line as laid out.
    step = 0;
    if (!check()) {
        state.SkipWithError("the floor's run differs from the estimate's");
        return;
    }
    const DrivingLine::Run run = DrivingLine::run(kept.sampled(), DrivingLine::Vehicle());
    reportRun(state, run, kept.sampled().size());
}
BENCHMARK(BM_LineEstimateFloor)->Unit(benchmark::kMicrosecond);

// The canvas of bench_view's big site, made once per program run.
Scene& bigSite() {
    static Scene scene(20000, true);
    return scene;
}

// The map's line (none when empty) and its scale, shown, with a fresh history.
void putLine(Scene& s, const std::vector<QPointF>& line) {
    MapDocument& map = s.canvas.document();
    map.setScale(courseScale());
    map.setLine(line);
    map.clearHistory();
    s.canvas.setShowLine(true);
}

// The status bar's figures of the line while the tool is on, as the window makes them.
QString lineReadout(const MapDocument& map) {
    const CourseSettings& course = map.course();
    QString problem;
    const std::optional<DrivingLine::Run>& run = map.lineRun(&problem);
    if (!run) {
        return problem;
    }
    return DrivingLine::report(*run, Distances::shownUnit(course.scale))
        .join(QStringLiteral(" \u00B7 "));
}

double areaOf(const QRegion& region) {
    double area = 0.0;
    for (const QRect& rect : region) {
        area += static_cast<double>(rect.width()) * rect.height();
    }
    return area;
}

void lineDrag(benchmark::State& state, bool shown) {
    Scene& s = bigSite();
    const std::vector<QPointF> line = courseLine();
    putLine(s, line);
    s.canvas.setShowLine(shown);
    middleOfTheSite(s);
    MapDocument& map = s.canvas.document();
    QString readout;
    const QMetaObject::Connection figures = QObject::connect(
        &map, &MapDocument::courseChanged, [&readout, &map] { readout = lineReadout(map); });
    s.canvas.setTool(std::make_unique<DrivingLineTool>());
    s.paint(s.canvas.rect());
    CanvasTool& tool = *s.canvas.tool();
    const QPointF from = line[kDragged];
    tool.press(s.canvas, from, Qt::LeftButton);
    // The first step: what it asks to be repainted, against the view.
    tool.move(s.canvas, from + dragOffset(1), Qt::LeftButton);
    const double repainted =
        areaOf(s.canvas.pendingRepaint()) / (static_cast<double>(kCanvasWidth) * kCanvasHeight);
    const auto rects = static_cast<double>(s.canvas.pendingRepaint().rectCount());
    s.paintPending();
    qint64 step = 1;
    double stepsArea = 0.0;
    for (auto _ : state) {
        ++step;
        tool.move(s.canvas, from + dragOffset(step), Qt::LeftButton);
        state.PauseTiming();
        stepsArea += areaOf(s.canvas.pendingRepaint());
        state.ResumeTiming();
        s.paintPending();
    }
    tool.release(s.canvas, from + dragOffset(step), Qt::LeftButton);
    state.counters["step_repainted_of_view"] = stepsArea /
                                               static_cast<double>(std::max<qint64>(step - 1, 1)) /
                                               (static_cast<double>(kCanvasWidth) * kCanvasHeight);
    QObject::disconnect(figures);
    // The drag moved the waypoint, as one undo step, and the figures followed it.
    const bool moved = map.course().line[kDragged] == from + dragOffset(step) &&
                       map.history().count() == 1 && readout == lineReadout(map) &&
                       readout.startsWith(QStringLiteral("Length"));
    state.counters["repainted_of_view"] = repainted;
    state.counters["repainted_rects"] = rects;
    state.counters["curve_points"] = static_cast<double>(s.canvas.lineCurve().size());
    s.canvas.setTool(nullptr);
    putLine(s, line);
    s.paintPending();
    if (!moved) {
        state.SkipWithError("the drag did not move the waypoint as the tool does");
    }
}

void BM_LineDragStep(benchmark::State& state) {
    lineDrag(state, true);
}
BENCHMARK(BM_LineDragStep)->Unit(benchmark::kMicrosecond);

// What one drag step of the object in the middle of the view asks to be repainted (each rect is
// painted on its own, the line drawn in each).
QRegion stepRepaint(Scene& s) {
    const CanvasObjectRef dragged = s.canvas.mCanvasObjects[100];
    const QPointF at(dragged->Left + 5, dragged->Top + 5);
    s.canvas.Event_MouseDown(qint64(at.x()), qint64(at.y()));
    s.canvas.Event_MouseDrag(qint64(at.x()), qint64(at.y()));
    s.paintPending();
    s.canvas.Event_MouseDrag(qint64(at.x()) + 3, qint64(at.y()) + 1);
    const QRegion rects = s.canvas.pendingRepaint();
    s.paintPending();
    s.canvas.Event_MouseUp(0, 0);
    s.canvas.DeselectAll();
    s.canvas.document().clearHistory();
    return rects;
}

// dragSteps drags its object from the middle of the view up to 117 pixels right and 39 down;
// the line's curve must pass there for its drawing to be in the repaint.
bool passesTheDrag(const std::vector<QPointF>& curve) {
    const QRectF dragged(QPointF(kSiteWidth / 2.0, kSiteHeight / 2.0), QSizeF(157.0, 79.0));
    return std::any_of(curve.begin(), curve.end(),
                       [&dragged](const QPointF& p) { return dragged.contains(p); });
}

void objectDrag(benchmark::State& state, bool withLine, bool shown = true) {
    Scene& s = bigSite();
    putLine(s, withLine ? courseLine() : std::vector<QPointF>());
    s.canvas.setShowLine(shown);
    if (withLine && !passesTheDrag(s.canvas.lineCurve())) {
        state.SkipWithError("the line does not pass where the object is dragged");
        return;
    }
    dragSteps(state, s, false);
    const QRegion rects = stepRepaint(s);
    state.counters["repainted_rects"] = static_cast<double>(rects.rectCount());
    state.counters["repainted_of_view"] =
        areaOf(rects) / (static_cast<double>(kCanvasWidth) * kCanvasHeight);
    state.counters["curve_points"] = static_cast<double>(s.canvas.lineCurve().size());
    s.canvas.setShowLine(true);
}

void BM_ObjectDragWithLine(benchmark::State& state) {
    objectDrag(state, true);
}
BENCHMARK(BM_ObjectDragWithLine)->Unit(benchmark::kMicrosecond);

void BM_ObjectDragWithoutLine(benchmark::State& state) {
    objectDrag(state, false);
}
BENCHMARK(BM_ObjectDragWithoutLine)->Unit(benchmark::kMicrosecond);

// ---- Splits: where the time of the steps above goes ----

// The object drag with the line on the map but not shown (View > Driving Line off).
void BM_SplitObjectDragLineHidden(benchmark::State& state) {
    objectDrag(state, true, false);
}
BENCHMARK(BM_SplitObjectDragLineHidden)->Unit(benchmark::kMicrosecond);

// The waypoint drag step with the line not shown: the same edit, figures and repaint of the
// same rects, without the line's drawing.
void BM_SplitLineDragLineHidden(benchmark::State& state) {
    lineDrag(state, false);
}
BENCHMARK(BM_SplitLineDragLineHidden)->Unit(benchmark::kMicrosecond);

// The waypoint drag step without its repaint: the tool's move, the canvas's curve made again,
// the status bar's figures; what it asks to be repainted is dropped unpainted.
void BM_SplitLineDragNoRepaint(benchmark::State& state) {
    Scene& s = bigSite();
    const std::vector<QPointF> line = courseLine();
    putLine(s, line);
    middleOfTheSite(s);
    MapDocument& map = s.canvas.document();
    QString readout;
    const QMetaObject::Connection figures = QObject::connect(
        &map, &MapDocument::courseChanged, [&readout, &map] { readout = lineReadout(map); });
    s.canvas.setTool(std::make_unique<DrivingLineTool>());
    s.paint(s.canvas.rect());
    CanvasTool& tool = *s.canvas.tool();
    const QPointF from = line[kDragged];
    tool.press(s.canvas, from, Qt::LeftButton);
    QPainter unused;
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        tool.move(s.canvas, from + dragOffset(step), Qt::LeftButton);
        s.canvas.paintRegion(unused, QRegion());
    }
    tool.release(s.canvas, from + dragOffset(step), Qt::LeftButton);
    QObject::disconnect(figures);
    s.canvas.setTool(nullptr);
    putLine(s, line);
    s.paint(s.canvas.rect());
    s.canvas.paintRegion(unused, QRegion());
}
BENCHMARK(BM_SplitLineDragNoRepaint)->Unit(benchmark::kMicrosecond);

// The canvas's curve of the line (DrivingLine::curve every 2 map pixels), made again at each
// step of a drag, and the estimate's (every 0.25 m), which the estimate makes before its run.
void BM_SplitCanvasCurve(benchmark::State& state) {
    std::vector<QPointF> line = courseLine();
    const QPointF from = line[kDragged];
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        line[kDragged] = from + dragOffset(step);
        auto curve = DrivingLine::curve(line, ObjectContainerCanvas::kLineStep);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_SplitCanvasCurve)->Unit(benchmark::kMicrosecond);

void BM_SplitEstimateCurve(benchmark::State& state) {
    std::vector<QPointF> line = courseLine();
    const double perMetre = courseScale().pixelsPerMetre;
    const QPointF from = line[kDragged];
    qint64 step = 0;
    std::vector<QPointF> metres(line.size());
    for (auto _ : state) {
        ++step;
        line[kDragged] = from + dragOffset(step);
        for (std::size_t i = 0; i < line.size(); ++i) {
            metres[i] = line[i] / perMetre;
        }
        auto curve = DrivingLine::curve(metres, DrivingLine::kSampleMetres);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_SplitEstimateCurve)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
