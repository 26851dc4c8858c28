// The JPEG export of a 4000 x 3000 map with 500 objects of all seven kinds, turned at random,
// a fifth of them captioned: drawing the export picture and encoding it as JPEG. The floor is
// copying the background and encoding that copy; the other runs split the export into its
// parts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <memory>
#include <random>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/MapExport.h"
#include "document/ObjectKinds.h"
#include "palettes/WindowState.h"
#include "platform/Pictures.h"

namespace {
// The export of what a canvas shows, its text measured at the canvas's resolution, as
// File > Export to JPG makes it.
QImage exportOf(const ObjectContainerCanvas& canvas, const QString& title) {
    return MapExport::render(canvas.document(), title, canvas.logicalDpiX(), canvas.logicalDpiY());
}

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kObjects = 500;
const QString kTitle = QStringLiteral("Marvane Map Tool v 1.1.0");

// A site picture: patches of colour with fine grain, so the encoder has photo-like work.
QImage makeBackground() {
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    background.fill(QColor(96, 112, 88));
    {
        QPainter painter(&background);
        painter.setPen(Qt::NoPen);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> x(0, kWidth - 100), y(0, kHeight - 100), shade(60, 200);
        for (int i = 0; i < 400; ++i) {
            painter.setBrush(QColor(shade(random), shade(random), shade(random)));
            painter.drawRect(x(random), y(random), 100, 60);
        }
    }
    std::minstd_rand grain(11);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(background.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int d = static_cast<int>(grain() % 17) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                           std::clamp(qBlue(p) + d, 0, 255));
        }
    }
    return background;
}

struct Scene {
    ObjectContainerCanvas canvas;
    ObjectContainerCanvas empty;  // the same background without objects

    Scene() {
        canvas.Event_Open();
        canvas.setBackdrop(makeBackground());
        std::mt19937 random(20240613);
        std::uniform_int_distribution<int> left(-20, kWidth - 20), top(-20, kHeight - 20);
        std::uniform_int_distribution<int> tenths(0, 63);  // the Rotate palette's 0 .. 6.3
        const auto kinds = ObjectKinds::all();
        for (int i = 0; i < kObjects; ++i) {
            const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            const QString caption = i % 5 == 0 ? QStringLiteral("Gate %1").arg(i) : QString();
            canvas.AddObject(kind.picture(), caption, QLatin1String(kind.name));
            const CanvasObjectRef& object = canvas.mCanvasObjects.back();
            object->Left = left(random);
            object->Top = top(random);
            object->rotation = tenths(random) / 10.0;
        }
        canvas.DeselectAll();
        empty.setBackdrop(canvas.backdrop());
    }
};

std::unique_ptr<Scene> gScene;

// The floor: a copy of the background encoded as JPEG.
void BM_ExportFloor(benchmark::State& state) {
    const QImage& background = gScene->canvas.backdrop();
    for (auto _ : state) {
        const QImage copy = background.copy();
        const QByteArray jpeg = Pictures::encodeJpeg(copy);
        benchmark::DoNotOptimize(jpeg.constData());
    }
}
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The export: the export picture drawn and encoded as JPEG.
void BM_Export(benchmark::State& state) {
    for (auto _ : state) {
        const QImage exported = exportOf(gScene->canvas, kTitle);
        const QByteArray jpeg = Pictures::encodeJpeg(exported);
        benchmark::DoNotOptimize(jpeg.constData());
    }
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Split: drawing the export picture alone.
void BM_SplitRender(benchmark::State& state) {
    for (auto _ : state) {
        const QImage exported = exportOf(gScene->canvas, kTitle);
        benchmark::DoNotOptimize(exported.constBits());
    }
}
BENCHMARK(BM_SplitRender)->Unit(benchmark::kMillisecond);

// Split: drawing the export picture of the same background without objects (the copy and
// the title), so that the difference to BM_SplitRender is the objects and their captions.
void BM_SplitRenderEmptyMap(benchmark::State& state) {
    for (auto _ : state) {
        const QImage exported = exportOf(gScene->empty, kTitle);
        benchmark::DoNotOptimize(exported.constBits());
    }
}
BENCHMARK(BM_SplitRenderEmptyMap)->Unit(benchmark::kMillisecond);

// Split: copying the background alone.
void BM_SplitCopy(benchmark::State& state) {
    const QImage& background = gScene->canvas.backdrop();
    for (auto _ : state) {
        const QImage copy = background.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(BM_SplitCopy)->Unit(benchmark::kMillisecond);

// Split: encoding the background as JPEG alone.
void BM_SplitEncode(benchmark::State& state) {
    const QImage& background = gScene->canvas.backdrop();
    for (auto _ : state) {
        const QByteArray jpeg = Pictures::encodeJpeg(background);
        benchmark::DoNotOptimize(jpeg.constData());
    }
}
BENCHMARK(BM_SplitEncode)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Globals::resetToStart();
    gScene = std::make_unique<Scene>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene.reset();
    return 0;
}
