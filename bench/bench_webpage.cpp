// The web page export of a large site (4000 x 3000 and 8000 x 6000, 1000 objects of all seven
// kinds at their full size, turned at random, every fifth captioned, some partly or wholly off
// the site), side by side with the JPEG export of the same map and against its floor.
//
// WebPage      = WebPage::write, as File > Export Web Page does it once the file is chosen:
//                the site scaled to at most 4096 pixels, its quality guessed from a sample of
//                its rows, encoded, the page made around it and written through a temporary
//                file.
// JpegExport   = MapExport::writeJpeg of the same map (the yardstick: the page may take at most
//                1.5 times as long).
// WebPageFloor = the least work that gives the same page: the site scaled once (when it must be)
//                and encoded once at the quality the page chose, base64, and the page's bytes
//                written once through the same safe write. No guessing and no markup.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "BenchScene.h"
#include "document/Globals.h"
#include "document/MapExport.h"
#include "document/WebPage.h"
#include "palettes/WindowState.h"
#include "platform/TextFile.h"

namespace {
constexpr int kDpi = 96;

struct Scene {
    QTemporaryDir dir;
    MapDocument map;
    QByteArray page;
    WebPage::Embedded embedded;

    Scene(int width, int height) {
        BenchScene::fill(map, width, height);
        for (const SizeGroup group :
             {SizeGroup::Cones, SizeGroup::Pointers, SizeGroup::Directionals}) {
            map.setSize(group, 100);
        }
        page = WebPage::page(map);
        embedded = WebPage::lastEmbedded();
        // bench/web_first_paint.sh opens the page in a browser.
        const QString keep = qEnvironmentVariable("MV_KEEP_WEBPAGE");
        if (!keep.isEmpty()) {
            TextFile::writeReplace(keep + QStringLiteral("/page-%1x%2.html").arg(width).arg(height),
                                   page);
        }
    }
};

Scene& scene(const benchmark::State& state) {
    return BenchScene::of<Scene>(state);
}

void BM_WebPage(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("page.html");
    for (auto _ : state) {
        if (!WebPage::write(s.map, path)) {
            std::abort();
        }
    }
    state.counters["page_MB"] = static_cast<double>(s.page.size()) / 1e6;
    state.counters["quality"] = s.embedded.quality;
}

void BM_JpegExport(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("export.jpg");
    for (auto _ : state) {
        if (!MapExport::writeJpeg(s.map, MapExport::title(), kDpi, kDpi, path)) {
            std::abort();
        }
    }
}

void BM_WebPageFloor(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("floor.html");
    const QImage& site = s.map.background();
    for (auto _ : state) {
        const QImage picture = site.width() == s.embedded.width
                                   ? site
                                   : site.scaled(s.embedded.width, s.embedded.height,
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(s.embedded.quality);
        writer.write(picture);
        benchmark::DoNotOptimize(jpeg.toBase64());
        if (!TextFile::writeReplace(path, s.page)) {
            std::abort();
        }
    }
}
}  // namespace

BENCHMARK(BM_WebPageFloor)->Apply(BenchScene::sizes);
BENCHMARK(BM_WebPage)->Apply(BenchScene::sizes);
BENCHMARK(BM_JpegExport)->Apply(BenchScene::sizes);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { Globals::resetToStart(); });
}
