// Saving and opening a large map file (a 4000 x 3000 background with 500 objects), each
// against its floor: the least work any map file of that picture needs.
//
// Save  = MapFileWriter::write (document text + safe write through a temporary file).
// Save floor = QImage BMP encoding + QByteArray::toBase64 of those bytes + writing that many
//              bytes to a file with QFile.
// Open  = TextFile::readBytes + ObjectContainerCanvas::AddObjects, as File > Open does it.
// Open floor = reading the map file's bytes + QByteArray::fromBase64 of the background's MIME
//              lines + BMP decoding.
//
// Each benchmark also reports peak_added_MiB: how much the process's peak resident memory
// (VmHWM) rose above its resident memory (VmRSS) just before one run of the operation, and
// peak_per_bmp, that figure divided by the BMP file's size. The peak is reset before the run
// by writing "5" to /proc/self/clear_refs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Base64Lines.h"
#include "document/Globals.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "palettes/WindowState.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kObjects = 500;

qint64 statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoll(line.substr(prefix.size()));
        }
    }
    return -1;
}

// Runs the operation once and returns how many bytes the peak resident memory rose above the
// resident memory before it.
double peakAdded(const std::function<void()>& operation) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const qint64 before = statusKiB("VmRSS");
    operation();
    return static_cast<double>(statusKiB("VmHWM") - before) * 1024.0;
}

struct Scene {
    QTemporaryDir dir;
    std::unique_ptr<ObjectContainerCanvas> canvas;
    QImage picture;
    qsizetype bmpSize = 0;
    QByteArray base64Lines;  // the background's MIME lines, for the open floor
    QString mapPath;

    Scene() {
        Globals::resetToStart();
        canvas = std::make_unique<ObjectContainerCanvas>();
        canvas->Event_Open();
        // A picture whose bytes do not repeat, as a photograph's do not.
        picture = QImage(kWidth, kHeight, QImage::Format_RGB32);
        quint32 seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = 0xFF000000u | (seed >> 8);
            }
        }
        canvas->setBackdrop(picture);
        const auto kinds = ObjectKinds::all();
        for (int i = 0; i < kObjects; ++i) {
            const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            canvas->AddObject(kind.picture(), QStringLiteral("Gate %1").arg(i), kind.name);
            CanvasObject& object = *canvas->mCanvasObjects.back();
            object.Left = (i * 97) % kWidth;
            object.Top = (i * 61) % kHeight;
            object.rotation = i * 0.1;
        }
        canvas->DeselectAll();
        const QByteArray bmp = Pictures::encodeBmp(picture);
        bmpSize = bmp.size();
        base64Lines = Base64Lines::encode(bmp);
        mapPath = dir.filePath("large.mv_map");
        MapFileWriter::write(canvas->document(), mapPath);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void report(benchmark::State& state, double peak) {
    state.counters["peak_added_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_bmp"] = peak / static_cast<double>(scene().bmpSize);
}

void saveFloor(const QImage& picture, const QString& path) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "BMP").write(picture);
    buffer.close();
    const QByteArray base64 = bmp.toBase64();
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(base64);
}

void BM_SaveFloor(benchmark::State& state) {
    Scene& s = scene();
    const QString path = s.dir.filePath("floor.b64");
    report(state, peakAdded([&] { saveFloor(s.canvas->backdrop(), path); }));
    for (auto _ : state) {
        saveFloor(s.canvas->backdrop(), path);
    }
}

void BM_Save(benchmark::State& state) {
    Scene& s = scene();
    const QString path = s.dir.filePath("saved.mv_map");
    report(state, peakAdded([&] { MapFileWriter::write(s.canvas->document(), path); }));
    for (auto _ : state) {
        if (!MapFileWriter::write(s.canvas->document(), path)) {
            state.SkipWithError("the map was not written");
        }
    }
}

void openFloor(const Scene& s) {
    QByteArray bytes;
    TextFile::readBytes(s.mapPath, bytes);
    benchmark::DoNotOptimize(bytes.data());
    const QByteArray bmp = QByteArray::fromBase64(s.base64Lines);
    const QImage picture = QImage::fromData(bmp, "BMP");
    benchmark::DoNotOptimize(picture.constBits());
}

void BM_OpenFloor(benchmark::State& state) {
    Scene& s = scene();
    report(state, peakAdded([&] { openFloor(s); }));
    for (auto _ : state) {
        openFloor(s);
    }
}

// File > Open: the file's bytes read whole, then handed to the canvas, which reads them as
// UTF-8 without holding a decoded copy.
void open(ObjectContainerCanvas& canvas, const QString& path) {
    QByteArray bytes;
    TextFile::readBytes(path, bytes);
    if (!canvas.AddObjects(std::move(bytes))) {
        std::abort();
    }
}

void BM_Open(benchmark::State& state) {
    Scene& s = scene();
    {
        ObjectContainerCanvas fresh;
        report(state, peakAdded([&] { open(fresh, s.mapPath); }));
        if (fresh.mCanvasObjects.size() != static_cast<size_t>(kObjects)) {
            state.SkipWithError("the map did not load whole");
        }
    }
    ObjectContainerCanvas canvas;
    for (auto _ : state) {
        open(canvas, s.mapPath);
    }
}

// The part of Open that AddObjects adds to the text it is given: the text is read before the
// memory is measured.
void BM_AddObjectsOnly(benchmark::State& state) {
    Scene& s = scene();
    QByteArray text;
    TextFile::readBytes(s.mapPath, text);
    {
        ObjectContainerCanvas fresh;
        report(state, peakAdded([&] { fresh.AddObjects(text); }));
    }
    ObjectContainerCanvas canvas;
    for (auto _ : state) {
        canvas.AddObjects(text);
    }
}

// The reading of the file as bytes, without the round trip through UTF-16 text: what Open
// would cost if the canvas took the file's bytes (the objects are not made here).
void readBytes(const QString& path) {
    QByteArray bytes;
    TextFile::readBytes(path, bytes);
    MapFile::Content content;
    if (!MapFile::read(std::move(bytes), content)) {
        std::abort();
    }
    benchmark::DoNotOptimize(content.background.constBits());
}

void BM_ReadFromBytes(benchmark::State& state) {
    Scene& s = scene();
    report(state, peakAdded([&] { readBytes(s.mapPath); }));
    for (auto _ : state) {
        readBytes(s.mapPath);
    }
}

}  // namespace

BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_AddObjectsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ReadFromBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
