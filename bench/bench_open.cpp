// A site usable at once: the time from the end of a map file's read to the first fitted paint
// of a large JPEG site, against the full decode of its picture, which is what the first paint
// waited for before. Sites of 8000 x 6000 and 12 000 x 9 000 pixels, an aerial picture with
// grain, stored as the JPEG file it came from; the canvas is 1920 x 1080.
//
// BM_FullDecode is the reference: Pictures::decode of the site's bytes, the same call the open
// makes on its decoding thread. BM_FirstFittedPaint is what the open does on the GUI thread
// between the end of the read and its first paint: read the JPEG's header and check its
// structure, ask the canvas for the preview's reduction, decode at that reduction with
// libjpeg-turbo, put the map in place with its site pending (MapFile::load), fit the view and
// paint the canvas once. BM_FirstFittedPaintWhileDecoding does the same with the full decode
// started on another thread once the map is in place, as the program starts it (the time until
// the paint is over; the decode is then waited for, untimed).
//
// A BMP site is decoded row by row as its map file is read: BM_BmpMapRead reads the
// 8000 x 6000 site's map file (the site as the BMP the program writes) with the rows shown as
// they stream in, and reports when the first of them showed (first_shown_ms) against the whole
// read; BM_BmpMapReadFloor is the same read with nothing shown, the least work that gives the
// same map.
//
// File > Background Image of a large BMP file of that kind no longer waits for its read:
// BM_BmpBackgroundFirstPaint is what the window does on the GUI thread between the choice of the
// 8000 x 6000 site's BMP file and its first paint (the file's header read, the canvas's choice
// of reduction, the empty reduced picture that its rows fill as they are read, the map's site
// made pending, the view fitted, one paint). BM_BmpBackgroundRead is the read of the file with
// its rows shown, done on another thread, which the first paint waited for before.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "BenchMain.h"
#include "BenchScene.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "platform/BmpRows.h"
#include "platform/Pictures.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// The JPEG bytes of each site, made once.
const QByteArray& siteJpeg(int width) {
    static std::map<int, QByteArray> made;
    auto at = made.find(width);
    if (at == made.end()) {
        at = made.emplace(width,
                          Pictures::encodeJpeg(BenchScene::aerialPicture(width, width * 3 / 4)))
                 .first;
    }
    return at->second;
}

// The canvas's side of the preview, as the main window passes it on.
class CanvasPreview : public SitePreview {
public:
    explicit CanvasPreview(ObjectContainerCanvas& canvas) : mCanvas(canvas) {}
    int reduction(QSize site) override { return mCanvas.sitePreviewReduction(site); }
    void show(const QImage& reduced, QSize site) override {
        mCanvas.showSitePreview(reduced, site);
    }
    bool opensPending() const override { return true; }

private:
    ObjectContainerCanvas& mCanvas;
};

// The canvas of the screen's size, painted into a picture as the window would be.
struct Screen {
    ObjectContainerCanvas canvas;
    QImage shown{kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied};
    Screen() { canvas.resize(kScreenWidth, kScreenHeight); }
};

// The map put in place with its site pending, as MapFile::readFile leaves it for the open.
void openPending(Screen& screen, const QByteArray& jpeg) {
    CanvasPreview preview(screen.canvas);
    MapFile::Content content;
    content.backgroundBytes = jpeg;
    content.sitePreview = Pictures::reducedJpeg(jpeg, preview, &content.siteSize);
    if (content.sitePreview.isNull()) {
        std::abort();
    }
    screen.canvas.loadContent(std::move(content));
    screen.canvas.showNewSite();
}

void firstPaint(Screen& screen, const QByteArray& jpeg) {
    openPending(screen, jpeg);
    screen.canvas.render(&screen.shown);
}

void BM_FullDecode(benchmark::State& state) {
    const QByteArray& jpeg = siteJpeg(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage picture = Pictures::decode(jpeg);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["jpeg_MiB"] = static_cast<double>(jpeg.size()) / (1024.0 * 1024.0);
}

void BM_FirstFittedPaint(benchmark::State& state) {
    const QByteArray& jpeg = siteJpeg(static_cast<int>(state.range(0)));
    Screen screen;
    for (auto _ : state) {
        firstPaint(screen, jpeg);
    }
    state.counters["reduction"] =
        screen.canvas.sitePreviewReduction(QSize(int(state.range(0)), int(state.range(0)) * 3 / 4));
}

// The reduced decode alone, at the reduction the first paint takes.
void BM_ReducedDecode(benchmark::State& state) {
    const QByteArray& jpeg = siteJpeg(static_cast<int>(state.range(0)));
    Screen screen;
    CanvasPreview preview(screen.canvas);
    for (auto _ : state) {
        QImage reduced = Pictures::reducedJpeg(jpeg, preview);
        benchmark::DoNotOptimize(reduced.constBits());
    }
}

void BM_FirstFittedPaintWhileDecoding(benchmark::State& state) {
    const QByteArray& jpeg = siteJpeg(static_cast<int>(state.range(0)));
    Screen screen;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        openPending(screen, jpeg);
        std::thread decoding(
            [&jpeg] { benchmark::DoNotOptimize(Pictures::decode(jpeg).constBits()); });
        screen.canvas.render(&screen.shown);
        const auto painted = std::chrono::steady_clock::now();
        decoding.join();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
}

// The 8000 x 6000 site's map file with the site as a BMP, made once.
const QString& bmpMapFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("bmp.mv_map"));
        MapDocument map;
        map.setBackground(BenchScene::aerialPicture(8000, 6000));
        if (!MapFileWriter::write(map, file)) {
            std::abort();
        }
        return file;
    }();
    return path;
}

// The canvas's preview, noting when it is first shown.
class TimedPreview : public CanvasPreview {
public:
    TimedPreview(ObjectContainerCanvas& canvas, std::chrono::steady_clock::time_point start)
        : CanvasPreview(canvas), mStart(start) {}
    void show(const QImage& reduced, QSize site) override {
        CanvasPreview::show(reduced, site);
        if (firstShown < 0.0) {
            firstShown =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart)
                    .count();
        }
    }
    double firstShown = -1.0;

private:
    std::chrono::steady_clock::time_point mStart;
};

void BM_BmpMapRead(benchmark::State& state) {
    const QString& path = bmpMapFile();
    Screen screen;
    std::vector<double> shown;
    for (auto _ : state) {
        TimedPreview preview(screen.canvas, std::chrono::steady_clock::now());
        MapFile::Content content;
        if (!MapFile::readFile(path, content, nullptr, nullptr, &preview) ||
            preview.firstShown < 0.0) {
            std::abort();
        }
        shown.push_back(preview.firstShown);
        screen.canvas.endSitePreview();
    }
    std::sort(shown.begin(), shown.end());
    state.counters["first_shown_ms"] = shown[shown.size() / 2];
}

void BM_BmpMapReadFloor(benchmark::State& state) {
    const QString& path = bmpMapFile();
    for (auto _ : state) {
        MapFile::Content content;
        if (!MapFile::readFile(path, content)) {
            std::abort();
        }
    }
}

// The 8000 x 6000 site as a BMP file, as Qt's writer makes it, made once.
const QString& bmpFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("site.bmp"));
        if (!BenchScene::aerialPicture(8000, 6000).save(file, "BMP")) {
            std::abort();
        }
        return file;
    }();
    return path;
}

void BM_BmpBackgroundFirstPaint(benchmark::State& state) {
    const QString& path = bmpFile();
    Screen screen;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::abort();
        }
        const QByteArray head = file.read(64);
        QSize site;
        if (!BmpRows::Reader::reads(head.constData(), head.size(), &site)) {
            std::abort();
        }
        const int reduction = screen.canvas.sitePreviewReduction(site);
        QImage reduced((site.width() + reduction - 1) / reduction,
                       (site.height() + reduction - 1) / reduction,
                       QImage::Format_ARGB32_Premultiplied);
        reduced.fill(Qt::transparent);
        screen.canvas.document().setPendingBackground(site, std::move(reduced),
                                                      QByteArray(head.constData(), head.size()));
        screen.canvas.showNewSite();
        screen.canvas.render(&screen.shown);
    }
    state.counters["reduction"] = screen.canvas.sitePreviewReduction(QSize(8000, 6000));
}

void BM_BmpBackgroundRead(benchmark::State& state) {
    const QString& path = bmpFile();
    Screen screen;
    const int reduction = screen.canvas.sitePreviewReduction(QSize(8000, 6000));
    for (auto _ : state) {
        QByteArray compressed;
        QImage picture =
            Pictures::loadShowingRows(path, compressed, reduction, [](const QImage&, QSize) {});
        if (picture.isNull()) {
            std::abort();
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

}  // namespace

BENCHMARK(BM_BmpBackgroundFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BmpBackgroundRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BmpMapRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BmpMapReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FullDecode)
    ->Arg(8000)
    ->Arg(12000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_FirstFittedPaint)
    ->Arg(8000)
    ->Arg(12000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_ReducedDecode)
    ->Arg(8000)
    ->Arg(12000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_FirstFittedPaintWhileDecoding)
    ->Arg(8000)
    ->Arg(12000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { Pictures::allowLargePictures(); });
}
