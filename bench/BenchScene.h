#pragma once
// What the map file and export benchmarks share: the site maps they run on and the memory
// figures they report.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "document/MapDocument.h"
#include "document/ObjectKinds.h"

namespace BenchScene {

constexpr int kObjects = 1000;
// The largest site of the scenes, 12 000 x 9 000 (108 megapixels), holds as many objects as the
// biggest maps do.
constexpr int kLargestWidth = 12000;
constexpr int kLargestObjects = 20000;

// How many objects the scene of a site that wide holds.
inline int objectsFor(int width) {
    return width >= kLargestWidth ? kLargestObjects : kObjects;
}

// An aerial picture: fields of colour that change smoothly, with grain, so that neither the BMP
// nor the JPEG has long runs of equal bytes (and a JPEG decode does the work of a real photo).
inline QImage aerialPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 seed = 2024;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 28) - 8;
            line[x] = qRgb(std::clamp(90 + (x / 40 + y / 60) % 60 + grain, 0, 255),
                           std::clamp(110 + (x / 90 ^ y / 70) % 50 + grain, 0, 255),
                           std::clamp(80 + (y / 30) % 40 + grain, 0, 255));
        }
    }
    return picture;
}

// A site picture: patches of colour with fine grain on every pixel, so that neither the BMP's
// base64 nor the JPEG encoder meets runs of equal bytes.
inline QImage site(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(96, 112, 88));
    {
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> x(0, width - 100), y(0, height - 100), shade(60, 200);
        for (int i = 0; i < width * height / 30000; ++i) {
            painter.setBrush(QColor(shade(random), shade(random), shade(random)));
            painter.drawRect(x(random), y(random), 100, 60);
        }
    }
    std::minstd_rand grain(11);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int d = static_cast<int>(grain() % 17) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                           std::clamp(qBlue(p) + d, 0, 255));
        }
    }
    return picture;
}

// The map: the site and 1000 objects (or as many as asked) of all seven kinds, turned in tenths
// of a radian as the Rotate palette sets them, every fifth captioned, some partly or wholly off
// the site (the hard cases: they are looked at and left out).
inline void fill(MapDocument& map, int width, int height, int count = kObjects) {
    map.setBackground(site(width, height));
    const auto kinds = ObjectKinds::all();
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> left(-200, width + 100), top(-200, height + 100);
    std::uniform_int_distribution<int> tenths(0, 63);
    std::vector<CanvasObjectRef> objects;
    for (int i = 0; i < count; ++i) {
        const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        CanvasObjectRef object = map.makeObject(
            kind.picture(), i % 5 == 0 ? QStringLiteral("Gate %1").arg(i) : QString(),
            QLatin1String(kind.name));
        object->Left = left(random);
        object->Top = top(random);
        object->rotation = tenths(random) / 10.0;
        objects.push_back(object);
    }
    map.insertObjects(0, objects);
}

inline qint64 statusKiB(const char* field) {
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
// resident memory before it (the peak is reset first through /proc/self/clear_refs).
inline double peakAdded(const std::function<void()>& operation) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const qint64 before = statusKiB("VmRSS");
    operation();
    return static_cast<double>(statusKiB("VmHWM") - before) * 1024.0;
}

// The scene of a benchmark's arguments (width, height), made once and kept.
template <class Scene>
Scene& of(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    const int width = static_cast<int>(state.range(0));
    auto& scene = scenes[width];
    if (!scene) {
        scene = std::make_unique<Scene>(width, static_cast<int>(state.range(1)));
    }
    return *scene;
}

// Reports the peak: in MiB, and over the raw picture's size.
inline void reportPeak(benchmark::State& state, double peak, qint64 rawSize) {
    state.counters["peak_added_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_raw"] = peak / static_cast<double>(rawSize);
}

// The sites, timed in wall time: 4000 x 3000 and 8000 x 6000 with 1000 objects, 12 000 x 9000
// with 20 000.
inline void sizes(benchmark::internal::Benchmark* b) {
    b->Args({4000, 3000})->Args({8000, 6000})->Args({kLargestWidth, 9000});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

// The two smaller sites alone: for the ways of before the streaming paths, which hold several
// copies of the largest site's picture at once.
inline void smallerSizes(benchmark::internal::Benchmark* b) {
    b->Args({4000, 3000})->Args({8000, 6000});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

}  // namespace BenchScene
