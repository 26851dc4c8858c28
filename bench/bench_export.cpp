// The JPEG export of a large site (4000 x 3000 and 8000 x 6000 with 1000 objects, 12 000 x
// 9000 with 20 000; objects of all seven kinds turned at random, every fifth captioned, some
// partly or wholly off the site), against its floor: the least work that gives the same file.
//
// Export       = MapExport::writeJpeg, as File > Export to JPG does it once the file is chosen:
//                each band of rows is the background's rows with the objects, captions and
//                title drawn over them, handed to libjpeg-turbo at Qt's default settings and
//                written through a temporary file that is synced and renamed.
// Export floor = encoding the export's very pixels (drawn once, before timing) in bands of
//                the same height with the same encoder and settings, written with plain
//                write() calls and one fsync: the same bytes, without drawing anything.
// ExportWhole  = what the export did before: MapExport::render (a copy of the whole
//                background, drawn over) and Pictures::saveJpeg (QImageWriter into memory,
//                then the safe write).
//
// Each reports peak_added_MiB (the rise of the peak resident memory over one run) and
// peak_per_raw (that over the raw picture's size, 4 bytes a pixel).
//
// `bench_export --memory-floor WIDTH HEIGHT OBJECTS OUT.jpg` is the whole-process floor of
// `marvane-map-tool --export-jpeg` on the map that `bench_mapfile --make-scene` makes of the
// same arguments: a process as the command line's (a QGuiApplication with no display, text
// measured at the screen's resolution) that holds only the decoded picture and the objects,
// made in memory with no file read, and writes the same JPEG file band by band
// (MapExport::writeJpeg: one band and the encoder). bench/peak_memory.sh runs both under
// /usr/bin/time and compares their files and peaks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <string>

#include "BenchMain.h"
#include "BenchScene.h"
#include "document/Globals.h"
#include "document/MapExport.h"
#include "palettes/WindowState.h"
#include "platform/JpegBands.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

namespace {
constexpr int kDpi = 96;

struct Scene {
    QTemporaryDir dir;
    MapDocument map;
    QImage exported;  // the export's pixels, for the floor
    qint64 rawSize = 0;

    Scene(int width, int height) {
        BenchScene::fill(map, width, height, BenchScene::objectsFor(width));
        exported = MapExport::render(map, MapExport::title(), kDpi, kDpi);
        rawSize = map.background().sizeInBytes();
    }
};

Scene& scene(const benchmark::State& state) {
    return BenchScene::of<Scene>(state);
}

void report(benchmark::State& state, const Scene& s, double peak) {
    BenchScene::reportPeak(state, peak, s.rawSize);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file written with plain write() calls, synced when closed.
class PlainFile : public QIODevice {
public:
    explicit PlainFile(const QString& path)
        : mFd(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~PlainFile() override {
        ::fsync(mFd);
        ::close(mFd);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return ::write(mFd, data, static_cast<size_t>(size));
    }

private:
    int mFd;
};

void exportFloor(const Scene& s, const QString& path) {
    PlainFile file(path);
    JpegBands jpeg(file, s.exported.size(), s.exported.copy(0, 0, 1, 1));
    jpeg.start();
    const int height = s.exported.height();
    for (int top = 0; top < height; top += MapExport::kBandRows) {
        const int rows = std::min(MapExport::kBandRows, height - top);
        const QImage band(s.exported.constScanLine(top), s.exported.width(), rows,
                          s.exported.bytesPerLine(), s.exported.format());
        jpeg.write(band);
    }
    jpeg.finish();
}

void BM_ExportFloor(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("floor.jpg");
    report(state, s, BenchScene::peakAdded([&] { exportFloor(s, path); }));
    // The floor's file is the export's, byte for byte.
    const QString exported = s.dir.filePath("check.jpg");
    MapExport::writeJpeg(s.map, MapExport::title(), kDpi, kDpi, exported);
    if (fileBytes(path) != fileBytes(exported)) {
        state.SkipWithError("the floor wrote other bytes");
        return;
    }
    for (auto _ : state) {
        exportFloor(s, path);
    }
}

void BM_Export(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("export.jpg");
    const auto run = [&] {
        if (!MapExport::writeJpeg(s.map, MapExport::title(), kDpi, kDpi, path)) {
            std::abort();
        }
    };
    report(state, s, BenchScene::peakAdded(run));
    for (auto _ : state) {
        run();
    }
}

void BM_ExportWhole(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("whole.jpg");
    const auto run = [&] {
        const QImage picture = MapExport::render(s.map, MapExport::title(), kDpi, kDpi);
        if (!Pictures::saveJpeg(picture, path)) {
            std::abort();
        }
    };
    report(state, s, BenchScene::peakAdded(run));
    for (auto _ : state) {
        run();
    }
}

}  // namespace

BENCHMARK(BM_ExportFloor)->Apply(BenchScene::sizes);
BENCHMARK(BM_Export)->Apply(BenchScene::sizes);
BENCHMARK(BM_ExportWhole)->Apply(BenchScene::smallerSizes);

namespace {
int memoryFloor(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    Pictures::allowLargePictures();
    MapDocument map;
    BenchScene::fill(map, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : MapExport::kDefaultDpi;
    const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : MapExport::kDefaultDpi;
    return MapExport::writeJpeg(map, MapExport::title(), dpiX, dpiY,
                                QString::fromLocal8Bit(argv[5]))
               ? 0
               : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--memory-floor") {
        return memoryFloor(argc, argv);
    }
    return runBenchmarks(argc, argv, [] { Globals::resetToStart(); });
}
