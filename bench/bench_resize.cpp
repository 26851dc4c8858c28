// Resizing every cone of a map, as the Object Size palette's cone slider does on each step of a
// drag, and the repaint that the step causes, against the floor: the cone picture scaled once
// with QImage::scaled (every cone shows that one picture) and the repaint of 1000 plain blits
// of it at the cones' places.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QPainter>
#include <memory>

#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectPictures.h"

namespace {
constexpr int kCones = 1000;

// The slider's positions during a drag: 10, 20, ..., 100, then again from 10.
qint64 sizeAt(qint64 step) {
    return 10 + 10 * (step % 10);
}

// The canvas's size in the main window.
QImage screen() {
    QImage picture(830, 555, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    return picture;
}

void BM_ResizeAllCones(benchmark::State& state) {
    ObjectContainerCanvas canvas;
    canvas.Event_Open();
    for (int i = 0; i < kCones; ++i) {
        canvas.AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas.MoveObject(qint64(i), (i * 37) % 800, (i * 53) % 520);
    }
    QImage picture = screen();
    qint64 step = 0;
    for (auto _ : state) {
        canvas.ResizeAllCones(sizeAt(step++));
        QPainter painter(&picture);
        canvas.Event_Paint(painter);
    }
    state.SetItemsProcessed(state.iterations() * kCones);
}
BENCHMARK(BM_ResizeAllCones)->Unit(benchmark::kMicrosecond);

// The floor: the cone picture scaled to the step's size once, then blitted at every cone's place.
void BM_ResizeFloor(benchmark::State& state) {
    const QImage& cone = ObjectPictures::Cone_Top();
    QImage picture = screen();
    qint64 step = 0;
    for (auto _ : state) {
        const double f = static_cast<double>(sizeAt(step++)) / 100.0;
        const int w = static_cast<int>(cone.width() * f);
        const int h = static_cast<int>(cone.height() * f);
        const QImage scaled = cone.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&picture);
        for (int i = 0; i < kCones; ++i) {
            painter.drawImage(QPoint((i * 37) % 800, (i * 53) % 520), scaled);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCones);
}
BENCHMARK(BM_ResizeFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
