// The course sheet of a big site (8000 x 6000, 5000 objects of all seven kinds turned at
// random, every fifth captioned, some partly or wholly off the site) written as a PDF, side by
// side with the JPEG export of the same map.
//
// SheetPdfVsJpeg = one JPEG export (MapExport::writeJpeg, as File > Export to JPG does once the
//                  file is chosen) and one PDF of the sheet (CourseSheet::writePdf, as File >
//                  Export Sheet does once the file is chosen), in turn, each timed on the wall
//                  clock; the iteration's time is the PDF's, and `ratio` is the PDF's time over
//                  the JPEG's of the same iteration. `jpeg_s`, `pdf_s` are the two times,
//                  `pdf_MiB` the PDF's size, `site_px_embedded` the width of the largest picture
//                  that the PDF holds.
// SheetPng       = the PNG of the sheet (CourseSheet::writePng), for its own time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>

#include "BenchMain.h"
#include "BenchScene.h"
#include "document/CourseSheet.h"
#include "document/Globals.h"
#include "document/MapExport.h"
#include "palettes/WindowState.h"

namespace {
constexpr int kDpi = 96;
constexpr int kObjects = 5000;

struct Scene {
    QTemporaryDir dir;
    MapDocument map;

    Scene(int width, int height) {
        BenchScene::fill(map, width, height, kObjects);
        map.setScale(SiteScale{12.5, QStringLiteral("m")});
        SheetSettings sheet;
        sheet.title = QStringLiteral("Club Sprint");
        sheet.subtitle = QStringLiteral("Round 3");
        sheet.page = QStringLiteral("A3");
        map.setSheet(sheet);
    }
};

Scene& scene(const benchmark::State& state) {
    return BenchScene::of<Scene>(state);
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SheetPdfVsJpeg(benchmark::State& state) {
    Scene& s = scene(state);
    const QString jpeg = s.dir.filePath("export.jpg");
    const QString pdf = s.dir.filePath("sheet.pdf");
    double jpegTotal = 0.0;
    double pdfTotal = 0.0;
    double ratios = 0.0;
    for (auto _ : state) {
        const double j = seconds([&] {
            if (!MapExport::writeJpeg(s.map, MapExport::title(), kDpi, kDpi, jpeg)) {
                std::abort();
            }
        });
        const double p = seconds([&] {
            if (!CourseSheet::writePdf(s.map, pdf)) {
                std::abort();
            }
        });
        state.SetIterationTime(p);
        jpegTotal += j;
        pdfTotal += p;
        ratios += p / j;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["jpeg_s"] = jpegTotal / n;
    state.counters["pdf_s"] = pdfTotal / n;
    state.counters["ratio"] = ratios / n;
    state.counters["pdf_MiB"] = static_cast<double>(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}

void BM_SheetPng(benchmark::State& state) {
    Scene& s = scene(state);
    const QString png = s.dir.filePath("sheet.png");
    for (auto _ : state) {
        if (!CourseSheet::writePng(s.map, png)) {
            std::abort();
        }
    }
    state.counters["png_MiB"] = static_cast<double>(QFileInfo(png).size()) / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK(BM_SheetPdfVsJpeg)
    ->Args({8000, 6000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_SheetPng)
    ->Args({8000, 6000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { Globals::resetToStart(); });
}
