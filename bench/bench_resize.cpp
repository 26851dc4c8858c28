// Resizing every cone of a map, as the Object Size palette's cone slider does on each step of a
// drag, against the floor of scaling the cone picture once per cone with QImage::scaled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectPictures.h"

namespace {
constexpr int kCones = 1000;

// The slider's positions during a drag: 10, 20, ..., 100, then again from 10.
qint64 sizeAt(qint64 step) {
    return 10 + 10 * (step % 10);
}

void BM_ResizeAllCones(benchmark::State& state) {
    ObjectContainerCanvas canvas;
    canvas.Event_Open();
    for (int i = 0; i < kCones; ++i) {
        canvas.AddObject(ObjectPictures::Cone_Top(), "", "cone");
    }
    qint64 step = 0;
    for (auto _ : state) {
        canvas.ResizeAllCones(sizeAt(step++));
        benchmark::DoNotOptimize(canvas.mCanvasObjects.back()->pix->picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kCones);
}
BENCHMARK(BM_ResizeAllCones)->Unit(benchmark::kMicrosecond);

// The floor: the cone picture scaled to the step's size once for every cone.
void BM_ResizeFloorScaleOnly(benchmark::State& state) {
    const QImage& cone = ObjectPictures::Cone_Top();
    qint64 step = 0;
    for (auto _ : state) {
        const double f = static_cast<double>(sizeAt(step++)) / 100.0;
        const int w = static_cast<int>(cone.width() * f);
        const int h = static_cast<int>(cone.height() * f);
        for (int i = 0; i < kCones; ++i) {
            const QImage scaled =
                cone.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(scaled.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCones);
}
BENCHMARK(BM_ResizeFloorScaleOnly)->Unit(benchmark::kMicrosecond);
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
    return 0;
}
