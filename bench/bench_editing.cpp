// Editing many objects at once, on the view benchmarks' big site (8000 x 6000 on a 1920 x 1080
// canvas at 100 %, over the middle of the site) with 5000 objects, each with a picture of its
// own, turned, a fifth captioned, some off the site.
//
// - BM_DragOne5k: a drag step of one object, as BM_DragStep20k of bench_view at this count:
//   the reference the group drag is held to.
// - BM_DragAll5k: the same drag step with every object selected (Select All), so that all 5000
//   move: the hard case, every object on the screen moving and the 96 % off it moved too.
//   BM_DragAllFit5k: the same at "Fit Site in Window", nearly every object on the screen.
// - BM_DragAllFloor5k / BM_DragAllFloorFit5k: the least work that gives the same result: 5000
//   places moved, and the union of the group's old and new areas (the whole canvas) painted
//   once: the site as the view shows it blitted, then each object on the screen blitted from
//   its picture already scaled and turned for the zoom, and its frame drawn (every object is
//   selected); the captions are left out.
// - BM_Align1000 / BM_Spread1000 / BM_SpreadAlongLine1000: Arrange > Align Left (Align Right
//   in turn, so that each call moves them), Distribute Horizontally and Distribute Along Line
//   on 1000 selected objects of the 5000, each an edit with its undo step and the repaint it
//   asks for. Before each call the 1000 are scattered again (not timed).
// - BM_ArrangeFloor1000: the least work that gives the places: one pass over the 1000 to find
//   the edge and one to set every Left.
// - BM_UndoAlign1000: Undo and Redo of one Align of the 1000.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QUndoStack>
#include <random>

#include "ViewScene.h"

namespace {
using namespace ViewScene;

Scene& scene() {
    static Scene made(5000, true);
    return made;
}

void BM_DragOne5k(benchmark::State& state) {
    dragSteps(state, scene(), false);
}
BENCHMARK(BM_DragOne5k)->Unit(benchmark::kMillisecond);

void BM_DragAll5k(benchmark::State& state) {
    dragSteps(state, scene(), true);
}
BENCHMARK(BM_DragAll5k)->Unit(benchmark::kMillisecond);

void BM_DragAllFit5k(benchmark::State& state) {
    dragSteps(state, scene(), true, true);
}
BENCHMARK(BM_DragAllFit5k)->Unit(benchmark::kMillisecond);

// A function of its own, so that a profiler can count it apart from the set-up.
[[gnu::noipa]] void floorDragStep(std::vector<std::pair<qint64, qint64>>& places, qint64 dx,
                                  qint64 dy, QImage& target, const ShownPicture& site,
                                  const std::vector<ShownPicture>& shown,
                                  const std::vector<QRectF>& frames, const QTransform& view) {
    for (auto& [left, top] : places) {
        left += dx;
        top += dy;
    }
    QPainter painter(&target);
    painter.drawImage(site.at, site.picture);
    for (const ShownPicture& object : shown) {
        painter.drawImage(object.at, object.picture);
    }
    // The selected objects' frames, as the view draws them: a 2-pixel black pen in map pixels.
    painter.setWorldTransform(view);
    QPen pen(Qt::black);
    pen.setWidthF(2.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(frames.data(), static_cast<int>(frames.size()));
}

// The floor of a group drag: 5000 places moved, and the union of the group's old and new areas
// (the whole canvas, here) painted once: the site as the view shows it blitted, each object on
// the screen blitted from its picture already scaled and turned for the zoom, and the frames of
// the selected objects drawn in one call.
void dragFloor(benchmark::State& state, bool fitted) {
    Scene& s = scene();
    if (fitted) {
        fitTheSite(s);
    } else {
        middleOfTheSite(s);
    }
    std::vector<std::pair<qint64, qint64>> places;
    for (const CanvasObjectRef& object : s.canvas.mCanvasObjects) {
        places.emplace_back(object->Left, object->Top);
    }
    const std::vector<ShownPicture> shown = shownObjects(s);
    const ShownPicture site = shownSite(s);
    // Every object is selected: each one on the screen shows its frame.
    const QTransform view = s.canvas.viewTransform();
    const QRectF screen = view.inverted().mapRect(QRectF(s.canvas.rect()));
    std::vector<QRectF> frames;
    for (const CanvasObjectRef& object : s.canvas.mCanvasObjects) {
        const QRectF frame(static_cast<double>(object->Left) - 2.0,
                           static_cast<double>(object->Top) - 2.0,
                           static_cast<double>(object->Width()) + 4.0,
                           static_cast<double>(object->Height()) + 4.0);
        if (frame.intersects(screen)) {
            frames.push_back(frame);
        }
    }
    state.counters["objects_on_screen"] = static_cast<double>(shown.size());
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        floorDragStep(places, (step % 2) ? 3 : -3, (step % 2) ? 1 : -1, s.target, site, shown,
                      frames, view);
    }
}

void BM_DragAllFloor5k(benchmark::State& state) {
    dragFloor(state, false);
}
BENCHMARK(BM_DragAllFloor5k)->Unit(benchmark::kMillisecond);

void BM_DragAllFloorFit5k(benchmark::State& state) {
    dragFloor(state, true);
}
BENCHMARK(BM_DragAllFloorFit5k)->Unit(benchmark::kMillisecond);

// 1000 of the objects, selected, scattered over the middle of the site.
std::vector<CanvasObjectRef> selectThousand(Scene& s) {
    middleOfTheSite(s);
    std::vector<CanvasObjectRef> chosen(s.canvas.mCanvasObjects.begin(),
                                        s.canvas.mCanvasObjects.begin() + 1000);
    s.canvas.document().setSelection(chosen, chosen.back());
    return chosen;
}

void scatter(Scene& s, const std::vector<CanvasObjectRef>& objects, std::mt19937& random) {
    std::uniform_int_distribution<int> x(2000, 6000), y(1500, 4500);
    std::vector<std::pair<qint64, qint64>> places;
    for (size_t i = 0; i < objects.size(); ++i) {
        places.emplace_back(x(random), y(random));
    }
    s.canvas.document().setPlaces(objects, places);
    s.paintPending();
}

template <class Command>
void arrangeSteps(benchmark::State& state, Command arrange) {
    Scene& s = scene();
    const std::vector<CanvasObjectRef> chosen = selectThousand(s);
    std::mt19937 random(5);
    qint64 step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scatter(s, chosen, random);
        state.ResumeTiming();
        arrange(s.canvas, step++);
        s.paintPending();
    }
    s.canvas.DeselectAll();
    s.canvas.document().clearHistory();
}

void BM_Align1000(benchmark::State& state) {
    arrangeSteps(state, [](ObjectContainerCanvas& canvas, qint64 step) {
        canvas.alignSelection(step % 2 ? Arrange::Align::Right : Arrange::Align::Left);
    });
}
BENCHMARK(BM_Align1000)->Unit(benchmark::kMillisecond);

void BM_Spread1000(benchmark::State& state) {
    arrangeSteps(state, [](ObjectContainerCanvas& canvas, qint64) {
        canvas.spreadSelection(Arrange::Spread::Horizontally);
    });
}
BENCHMARK(BM_Spread1000)->Unit(benchmark::kMillisecond);

void BM_SpreadAlongLine1000(benchmark::State& state) {
    arrangeSteps(state, [](ObjectContainerCanvas& canvas, qint64) {
        canvas.spreadSelection(Arrange::Spread::AlongLine);
    });
}
BENCHMARK(BM_SpreadAlongLine1000)->Unit(benchmark::kMillisecond);

[[gnu::noipa]] void floorAlign(std::vector<std::pair<qint64, qint64>>& places) {
    qint64 left = places.front().first;
    for (const auto& place : places) {
        left = std::min(left, place.first);
    }
    for (auto& place : places) {
        place.first = left;
    }
}

void BM_ArrangeFloor1000(benchmark::State& state) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(2000, 6000), y(1500, 4500);
    std::vector<std::pair<qint64, qint64>> places(1000);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& place : places) {
            place = {x(random), y(random)};
        }
        state.ResumeTiming();
        floorAlign(places);
    }
}
BENCHMARK(BM_ArrangeFloor1000)->Unit(benchmark::kMicrosecond);

void BM_UndoAlign1000(benchmark::State& state) {
    Scene& s = scene();
    const std::vector<CanvasObjectRef> chosen = selectThousand(s);
    std::mt19937 random(5);
    scatter(s, chosen, random);
    s.canvas.document().clearHistory();
    s.canvas.alignSelection(Arrange::Align::Left);
    s.paintPending();
    MapDocument& map = s.canvas.document();
    state.counters["undo_steps"] = map.history().count();
    for (auto _ : state) {
        map.undo();
        s.paintPending();
        map.redo();
        s.paintPending();
    }
    s.canvas.DeselectAll();
    map.clearHistory();
}
BENCHMARK(BM_UndoAlign1000)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
