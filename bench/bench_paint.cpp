// A full repaint of a 1920 x 1080 map canvas: the background picture, then 1000 objects of all
// seven kinds, turned, a fifth of them captioned, one selected, painted the way the canvas
// widget paints itself. The floor is the same paint with every picture drawn unturned by a
// plain blit; the other runs split the repaint into its parts.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QPainter>
#include <memory>
#include <random>

#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectKinds.h"

namespace {
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;
constexpr int kObjects = 1000;

QImage makeBackground() {
    QImage background(4000, 3000, QImage::Format_RGB32);
    background.fill(QColor(96, 112, 88));
    QPainter painter(&background);
    painter.setPen(Qt::NoPen);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 3900), y(0, 2900), shade(60, 200);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor(shade(random), shade(random), shade(random)));
        painter.drawRect(x(random), y(random), 100, 60);
    }
    return background;
}

// The map: a canvas as the main window makes it, with 1000 objects on it.
struct Scene {
    ObjectContainerCanvas canvas;
    QImage target{kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied};

    Scene() {
        canvas.resize(kCanvasWidth, kCanvasHeight);
        canvas.Event_Open();
        canvas.setBackdrop(makeBackground());
        std::mt19937 random(20240613);
        std::uniform_int_distribution<int> left(0, kCanvasWidth - 48), top(0, kCanvasHeight - 48);
        std::uniform_int_distribution<int> tenths(0, 63);  // the Rotate palette's 0 .. 6.3
        const auto kinds = ObjectKinds::all();
        for (int i = 0; i < kObjects; ++i) {
            const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            const QString caption = i % 5 == 0 ? QStringLiteral("G%1").arg(i) : QString();
            canvas.AddObject(kind.picture(), caption, QLatin1String(kind.name));
            const CanvasObjectRef& object = canvas.mCanvasObjects.back();
            object->Left = left(random);
            object->Top = top(random);
            object->rotation = tenths(random) / 10.0;
        }
        canvas.SelectObject(kObjects / 2);
    }
};

std::unique_ptr<Scene> gScene;

// Each way of painting is a function of its own, so that a profiler (valgrind --tool=callgrind
// --toggle-collect='*paintCanvas*') can count one repaint by itself.

// The canvas widget's own paint: the backdrop, then the canvas's painting.
[[gnu::noipa]] void paintCanvas(Scene& scene) {
    QPainter painter(&scene.target);
    painter.drawImage(QPoint(0, 0), scene.canvas.backdrop());
    scene.canvas.Event_Paint(painter);
}

// The same paint before the timed ones (a repaint during a drag follows earlier repaints of
// the same map), apart so that a profile of paintCanvas counts only the timed repaints.
[[gnu::noipa]] void warmUp(Scene& scene) {
    QPainter painter(&scene.target);
    painter.drawImage(QPoint(0, 0), scene.canvas.backdrop());
    scene.canvas.Event_Paint(painter);
}

// The floor: the background and every picture blitted unturned at its object's place.
[[gnu::noipa]] void blitFloor(Scene& scene) {
    QPainter painter(&scene.target);
    painter.drawImage(QPoint(0, 0), scene.canvas.backdrop());
    for (const CanvasObjectRef& object : scene.canvas.mCanvasObjects) {
        painter.drawImage(QPoint(static_cast<int>(object->Left), static_cast<int>(object->Top)),
                          object->pix->picture());
    }
}

[[gnu::noipa]] void blitBackground(Scene& scene) {
    QPainter painter(&scene.target);
    painter.drawImage(QPoint(0, 0), scene.canvas.backdrop());
}

// The turned pictures drawn straight through the painter's rotation each time, with no kept
// turned pictures.
[[gnu::noipa]] void turnDirectly(Scene& scene) {
    QPainter painter(&scene.target);
    painter.drawImage(QPoint(0, 0), scene.canvas.backdrop());
    for (const CanvasObjectRef& object : scene.canvas.mCanvasObjects) {
        const QImage& picture = object->pix->picture();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(static_cast<double>(object->Left) + picture.width() / 2.0,
                          static_cast<double>(object->Top) + picture.height() / 2.0);
        painter.rotate(object->rotation * 180.0 / M_PI);
        painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
        painter.restore();
    }
}

void BM_CanvasRepaint(benchmark::State& state) {
    Scene& scene = *gScene;
    warmUp(scene);
    for (auto _ : state) {
        paintCanvas(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_CanvasRepaint)->Unit(benchmark::kMillisecond);

void BM_CanvasRepaintFloor(benchmark::State& state) {
    Scene& scene = *gScene;
    for (auto _ : state) {
        blitFloor(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_CanvasRepaintFloor)->Unit(benchmark::kMillisecond);

// Split: the background alone.
void BM_SplitBackgroundOnly(benchmark::State& state) {
    Scene& scene = *gScene;
    for (auto _ : state) {
        blitBackground(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_SplitBackgroundOnly)->Unit(benchmark::kMillisecond);

// Split: the full repaint without the captions.
void BM_SplitRepaintWithoutCaptions(benchmark::State& state) {
    Scene& scene = *gScene;
    std::vector<QString> captions;
    for (const CanvasObjectRef& object : scene.canvas.mCanvasObjects) {
        captions.push_back(object->Caption);
        object->Caption.clear();
    }
    warmUp(scene);
    for (auto _ : state) {
        paintCanvas(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
    for (size_t i = 0; i < captions.size(); ++i) {
        scene.canvas.mCanvasObjects[i]->Caption = captions[i];
    }
}
BENCHMARK(BM_SplitRepaintWithoutCaptions)->Unit(benchmark::kMillisecond);

// Split: the turned pictures drawn straight through the painter's rotation on every repaint
// (what every repaint cost before turned pictures were kept).
void BM_SplitDirectTurning(benchmark::State& state) {
    Scene& scene = *gScene;
    for (auto _ : state) {
        turnDirectly(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_SplitDirectTurning)->Unit(benchmark::kMillisecond);

// The worst case for the kept turned pictures: the first repaint after every object got a new
// picture of its own, so that nothing kept can be reused and every turned picture is rendered
// again.
void BM_RepaintAfterPicturesChanged(benchmark::State& state) {
    Scene& scene = *gScene;
    std::vector<QImage> pictures;
    for (const CanvasObjectRef& object : scene.canvas.mCanvasObjects) {
        pictures.push_back(object->pix->picture());
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < pictures.size(); ++i) {
            // A copy that is not shared: a new picture as far as drawing can tell.
            QImage fresh = pictures[i].copy();
            scene.canvas.mCanvasObjects[i]->pix->setPicture(std::move(fresh));
        }
        state.ResumeTiming();
        paintCanvas(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        scene.canvas.mCanvasObjects[i]->pix->setPicture(pictures[i]);
    }
}
BENCHMARK(BM_RepaintAfterPicturesChanged)->Unit(benchmark::kMillisecond);

// The same after a size change that gives every object of a group one shared picture, as
// ResizeAllCones, ResizeAllPointers and ResizeAllDirectionals do.
void BM_RepaintAfterResizeAll(benchmark::State& state) {
    Scene& scene = *gScene;
    qint64 size = 100;
    for (auto _ : state) {
        state.PauseTiming();
        size = size == 100 ? 90 : 100;
        scene.canvas.ResizeAllCones(size);
        scene.canvas.ResizeAllPointers(size);
        scene.canvas.ResizeAllDirectionals(size);
        state.ResumeTiming();
        paintCanvas(scene);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_RepaintAfterResizeAll)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(
        argc, argv, [] { gScene = std::make_unique<Scene>(); }, [] { gScene.reset(); });
}
