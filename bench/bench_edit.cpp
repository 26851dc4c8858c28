// The edits that repaint on every step: a drag step of one object (the move and the repaint it
// causes) and a step of the Object Size palette's cone slider (the resize of every cone, the
// setting, and the repaint), each with the repaint alone beside it, on a 1920 x 1080 canvas
// over a 4000 x 3000 background with 1000 objects of all seven kinds, turned, a fifth of them
// captioned.
//
// The program uses only the canvas's own operations and the palette, so that the same source
// times other builds of the program side by side.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QSlider>
#include <memory>
#include <random>

#include "app/PaletteLinks.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectKinds.h"
#include "palettes/wObjectSize.h"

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

struct Scene {
    ObjectContainerCanvas canvas;
    QImage target{kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied};

    Scene() {
        canvas.resize(kCanvasWidth, kCanvasHeight);
        canvas.Event_Open();
        canvas.setBackdrop(makeBackground());
        std::mt19937 random(20240613);
        std::uniform_int_distribution<int> left(0, kCanvasWidth - 48), top(0, kCanvasHeight - 48);
        std::uniform_int_distribution<int> tenths(0, 63);
        const auto kinds = ObjectKinds::all();
        for (int i = 0; i < kObjects; ++i) {
            const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            const QString caption = i % 5 == 0 ? QStringLiteral("G%1").arg(i) : QString();
            canvas.AddObject(kind.picture(), caption, QLatin1String(kind.name));
            canvas.MoveObject(qint64(i), left(random), top(random));
            canvas.mCanvasObjects.back()->rotation = tenths(random) / 10.0;
        }
        canvas.SelectObject(kObjects / 2);
        PaletteLinks::hookUp(canvas);
        repaint();
    }
    ~Scene() { PaletteLinks::unhook(); }

    // The canvas widget's own paint: the backdrop, then the canvas's painting.
    void repaint() {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), canvas.backdrop());
        canvas.Event_Paint(painter);
    }
};

std::unique_ptr<Scene> gScene;
Scene& scene() {
    if (!gScene) {
        gScene = std::make_unique<Scene>();
    }
    return *gScene;
}

// One mouse move of a drag and the repaint it causes; the object goes back and forth.
void BM_DragStep(benchmark::State& state) {
    Scene& s = scene();
    const CanvasObjectRef dragged = s.canvas.mCanvasObjects[kObjects / 2];
    const qint64 x = dragged->Left + 5;
    const qint64 y = dragged->Top + 5;
    s.canvas.Event_MouseDown(x, y);
    s.canvas.Event_MouseDrag(x, y);  // takes hold
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        s.canvas.Event_MouseDrag(x + (step % 40) * 3, y + (step % 40));
        s.repaint();
    }
    s.canvas.Event_MouseUp(x, y);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// One step of the cone slider: 10, 20, ..., 100, then again from 10, and the repaint.
void BM_SliderStep(benchmark::State& state) {
    Scene& s = scene();
    wObjectSize* palette = wObjectSize::instance();
    qint64 step = 0;
    for (auto _ : state) {
        palette->slConeSize->setValue(static_cast<int>(10 + 10 * (step++ % 10)));
        s.repaint();
    }
    palette->close();
}
BENCHMARK(BM_SliderStep)->Unit(benchmark::kMillisecond);

// The repaint alone.
void BM_Repaint(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.repaint();
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene.reset();
    return 0;
}
