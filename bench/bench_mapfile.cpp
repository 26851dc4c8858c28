// Saving and opening the map file of a large site (4000 x 3000 and 8000 x 6000 with 1000
// objects, 12 000 x 9000 with 20 000), each against its floor: the least work that gives the
// same result. The ways of before (*Whole) run on the two smaller sites.
//
// Save       = MapFileWriter::write, as File > Save does it: the picture's rows become BMP
//              bytes, base64 lines and the JSON string a piece at a time, written through a
//              temporary file that is synced and renamed over the map file.
// Save floor = the same bytes made the same streaming way (BMP rows, base64 lines, the text
//              around them written once) with plain write() calls to the file and one fsync:
//              no temporary file, no rename, no progress.
// Open       = MapFile::readFile + ObjectContainerCanvas::loadContent, as File > Open does it.
// Open floor = reading the file a MiB at a time, decoding the background's base64 lines into
//              the kept bytes and the BMP rows into the picture as they arrive: the same
//              backgroundBytes and picture, without the JSON parse and the 1000 objects. Like
//              Open, it holds the result of the run before until the new one is whole.
// *Whole     = what Save and Open did before they streamed: the whole BMP, the whole document
//              text, the whole file's bytes.
// *Compressed = Save and Open of the same map with File > Keep Site Picture Compressed on and
//              the site loaded from a JPEG file (the site's JPEG at the encoder's default
//              quality): the map stores the JPEG's bytes in place of the BMP. Their floors:
//              writing the same file's bytes with one write() and one fsync, and decoding the
//              JPEG alone (no file read, no JSON, no objects). `file_MiB` is the map file's size.
//
// Each reports peak_added_MiB: how much the process's peak resident memory (VmHWM) rose above
// its resident memory (VmRSS) just before one run, and that figure per BMP size
// (peak_per_bmp) and per raw picture (peak_per_raw, 4 bytes a pixel).
//
// `bench_mapfile --make-scene PATH WIDTH HEIGHT [OBJECTS [jpeg]]` writes the map file of a scene
// (1000 objects unless told; with jpeg, its site kept as a JPEG file) and ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchScene.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/Base64Lines.h"
#include "document/Globals.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "palettes/WindowState.h"
#include "platform/BmpRows.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

namespace {

struct Scene {
    QTemporaryDir dir;
    MapDocument map;
    QString mapPath;
    qint64 bmpSize = 0;
    qint64 rawSize = 0;
    QByteArray head;  // the file's text before the background's base64
    QByteArray tail;  // and after it
    // The same map with its site from a JPEG file, saved keeping the JPEG's bytes.
    MapDocument compressedMap;
    QByteArray jpeg;
    QString compressedPath;

    Scene(int width, int height) {
        BenchScene::fill(map, width, height, BenchScene::objectsFor(width));
        mapPath = dir.filePath("site.mv_map");
        if (!MapFileWriter::write(map, mapPath)) {
            std::abort();
        }
        bmpSize = BmpRows::Writer(map.background()).size();
        rawSize = map.background().sizeInBytes();
        // The text around the base64, from the written file.
        QFile file(mapPath);
        file.open(QIODevice::ReadOnly);
        const QByteArray start = file.read(16 << 20);
        const qsizetype at = start.indexOf("\"background\":\"") + 14;
        head = start.left(at);
        file.seek(file.size() - 4096);
        const QByteArray end = file.readAll();
        tail = end.mid(end.lastIndexOf("\",\"slGridSize\""));

        BenchScene::fill(compressedMap, width, height, BenchScene::objectsFor(width));
        jpeg = Pictures::encodeJpeg(map.background());
        compressedMap.setBackground(Pictures::decode(jpeg), jpeg);
        compressedPath = dir.filePath("compressed.mv_map");
        if (!MapFileWriter::write(compressedMap, compressedPath, nullptr, nullptr,
                                  MapFileWriter::kPieceBytes, true)) {
            std::abort();
        }
    }
};

Scene& scene(const benchmark::State& state) {
    return BenchScene::of<Scene>(state);
}

void report(benchmark::State& state, const Scene& s, double peak) {
    BenchScene::reportPeak(state, peak, s.rawSize);
    state.counters["peak_per_bmp"] = peak / static_cast<double>(s.bmpSize);
}

// ---- Save ----

constexpr std::string_view kEscapedBreak = "\\r\\n";

void saveFloor(const Scene& s, const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto put = [fd](const char* data, qint64 size) {
        if (::write(fd, data, static_cast<size_t>(size)) != size) {
            std::abort();
        }
    };
    put(s.head.constData(), s.head.size());
    BmpRows::Writer bmp(s.map.background());
    const qsizetype lines = MapFileWriter::kPieceBytes / Base64Lines::kLineChars;
    QByteArray bytes(lines * Base64Lines::kLineBytes, Qt::Uninitialized);
    Base64Lines::PieceEncoder base64(kEscapedBreak);
    QByteArray out(base64.room(bytes.size()), Qt::Uninitialized);
    while (const qsizetype count = bmp.read(bytes.data(), bytes.size())) {
        const char* end = base64.encode(QByteArrayView(bytes.constData(), count), out.data());
        put(out.constData(), end - out.constData());
    }
    put(s.tail.constData(), s.tail.size());
    ::fsync(fd);
    ::close(fd);
}

void BM_SaveFloor(benchmark::State& state) {
    Scene& s = scene(state);
    const QByteArray path = s.dir.filePath("floor.mv_map").toLocal8Bit();
    report(state, s, BenchScene::peakAdded([&] { saveFloor(s, path); }));
    // The floor gives the very bytes that Save writes.
    QByteArray floor;
    QByteArray saved;
    TextFile::readBytes(QString::fromLocal8Bit(path), floor);
    TextFile::readBytes(s.mapPath, saved);
    if (floor != saved) {
        state.SkipWithError("the floor wrote other bytes");
        return;
    }
    for (auto _ : state) {
        saveFloor(s, path);
    }
}

void BM_Save(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("saved.mv_map");
    report(state, s, BenchScene::peakAdded([&] { MapFileWriter::write(s.map, path); }));
    for (auto _ : state) {
        if (!MapFileWriter::write(s.map, path)) {
            state.SkipWithError("the map was not written");
        }
    }
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(path).size()) / (1 << 20);
}

void saveWhole(const Scene& s, const QString& path) {
    if (!TextFile::writeReplace(path, MapFileWriter::documentText(s.map))) {
        std::abort();
    }
}

void BM_SaveWhole(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("whole.mv_map");
    report(state, s, BenchScene::peakAdded([&] { saveWhole(s, path); }));
    for (auto _ : state) {
        saveWhole(s, path);
    }
}

// ---- Open ----

struct Opened {
    QByteArray bytes;
    QImage picture;
};

// Feeds the base64 characters of the background's text, the escaped line breaks left out.
class LineFeeder {
public:
    explicit LineFeeder(Base64Lines::Decoder& decoder) : mDecoder(decoder) {}
    // Returns false at the closing quote.
    bool feed(const char* p, const char* end) {
        while (p < end) {
            if (mSkip > 0) {
                const qsizetype n = std::min<qsizetype>(mSkip, end - p);
                p += n;
                mSkip -= n;
                continue;
            }
            const char* stop = p;
            while (stop < end && *stop != '\\' && *stop != '"') {
                ++stop;
            }
            mDecoder.feed(p, static_cast<size_t>(stop - p));
            if (stop == end) {
                return true;
            }
            if (*stop == '"') {
                return false;
            }
            p = stop;
            mSkip = 4;  // \r\n
        }
        return true;
    }

private:
    Base64Lines::Decoder& mDecoder;
    qsizetype mSkip = 0;
};

Opened openFloor(const Scene& s) {
    const int fd = ::open(s.mapPath.toLocal8Bit().constData(), O_RDONLY);
    const qint64 size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    Base64Lines::Decoder decoder;
    decoder.start(size / 4 * 3);
    LineFeeder feeder(decoder);
    BmpRows::Reader rows;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    qsizetype skip = s.head.size();  // the text before the base64, in the first pieces
    bool open = true;
    for (;;) {
        const ssize_t count = ::read(fd, piece.data(), static_cast<size_t>(piece.size()));
        if (count <= 0) {
            break;
        }
        if (skip >= count) {
            skip -= count;
            continue;
        }
        const char* p = piece.constData() + skip;
        skip = 0;
        if (open) {
            open = feeder.feed(p, piece.constData() + count);
            const QByteArrayView decoded = decoder.decoded();
            rows.feed(decoded.data(), decoded.size());
        }
    }
    ::close(fd);
    decoder.finish();
    Opened opened;
    opened.bytes = decoder.take();
    opened.picture = rows.take();
    return opened;
}

void BM_OpenFloor(benchmark::State& state) {
    Scene& s = scene(state);
    {
        Opened kept;
        report(state, s, BenchScene::peakAdded([&] { kept = openFloor(s); }));
        if (kept.picture != s.map.background()) {
            state.SkipWithError("the floor read another picture");
            return;
        }
    }
    // As File > Open keeps the map it replaces until the new one was read whole, the floor
    // keeps what it read last until the next read is done.
    Opened kept;
    for (auto _ : state) {
        Opened opened = openFloor(s);
        benchmark::DoNotOptimize(opened.picture.constBits());
        kept = std::move(opened);
    }
}

void open(ObjectContainerCanvas& canvas, const QString& path) {
    MapFile::Content content;
    if (!MapFile::readFile(path, content)) {
        std::abort();
    }
    canvas.loadContent(std::move(content));
}

void BM_Open(benchmark::State& state) {
    Scene& s = scene(state);
    {
        ObjectContainerCanvas fresh;
        report(state, s, BenchScene::peakAdded([&] { open(fresh, s.mapPath); }));
        if (fresh.mCanvasObjects.size() !=
                static_cast<size_t>(BenchScene::objectsFor(s.map.background().width())) ||
            fresh.backdrop() != s.map.background()) {
            state.SkipWithError("the map did not load whole");
            return;
        }
    }
    ObjectContainerCanvas canvas;
    for (auto _ : state) {
        open(canvas, s.mapPath);
    }
}

// A map of 20 000 objects on a small site: opening it is mostly making and showing the
// objects, in place of a map that holds as many.
constexpr int kManyObjects = 20000;

struct ManyObjects {
    QTemporaryDir dir;
    QString path = dir.filePath("many.mv_map");
    ManyObjects() {
        MapDocument map;
        BenchScene::fill(map, 1000, 750, kManyObjects);
        if (!MapFileWriter::write(map, path)) {
            std::abort();
        }
    }
};

void BM_OpenManyObjects(benchmark::State& state) {
    static const ManyObjects s;
    ObjectContainerCanvas canvas;
    open(canvas, s.path);
    if (canvas.mCanvasObjects.size() != static_cast<size_t>(kManyObjects)) {
        state.SkipWithError("the map did not load whole");
        return;
    }
    for (auto _ : state) {
        open(canvas, s.path);
    }
}

void openWhole(ObjectContainerCanvas& canvas, const QString& path) {
    QByteArray bytes;
    if (!TextFile::readBytes(path, bytes) || !canvas.AddObjects(std::move(bytes))) {
        std::abort();
    }
}

void BM_OpenWhole(benchmark::State& state) {
    Scene& s = scene(state);
    {
        ObjectContainerCanvas fresh;
        report(state, s, BenchScene::peakAdded([&] { openWhole(fresh, s.mapPath); }));
    }
    ObjectContainerCanvas canvas;
    for (auto _ : state) {
        openWhole(canvas, s.mapPath);
    }
}

// ---- Keeping the site's JPEG ----

void fileSize(benchmark::State& state, const QString& path) {
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(path).size()) / (1 << 20);
}

void BM_SaveCompressedFloor(benchmark::State& state) {
    Scene& s = scene(state);
    const QByteArray text = MapFileWriter::documentText(s.compressedMap, nullptr, true);
    const QByteArray path = s.dir.filePath("compressed-floor.mv_map").toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, text.constData(), static_cast<size_t>(text.size())) != text.size()) {
            std::abort();
        }
        ::fsync(fd);
        ::close(fd);
    }
    fileSize(state, QString::fromLocal8Bit(path));
}

void BM_SaveCompressed(benchmark::State& state) {
    Scene& s = scene(state);
    const QString path = s.dir.filePath("saved-compressed.mv_map");
    for (auto _ : state) {
        if (!MapFileWriter::write(s.compressedMap, path, nullptr, nullptr,
                                  MapFileWriter::kPieceBytes, true)) {
            state.SkipWithError("the map was not written");
        }
    }
    fileSize(state, path);
    state.counters["jpeg_MiB"] = static_cast<double>(s.jpeg.size()) / (1 << 20);
}

void BM_OpenCompressedFloor(benchmark::State& state) {
    Scene& s = scene(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Pictures::decode(s.jpeg));
    }
}

void BM_OpenCompressed(benchmark::State& state) {
    Scene& s = scene(state);
    {
        ObjectContainerCanvas fresh;
        open(fresh, s.compressedPath);
        if (fresh.backdrop() != s.compressedMap.background() ||
            fresh.document().backgroundBytes() != s.jpeg) {
            state.SkipWithError("the map did not load whole");
            return;
        }
    }
    ObjectContainerCanvas canvas;
    for (auto _ : state) {
        open(canvas, s.compressedPath);
    }
    fileSize(state, s.compressedPath);
}

}  // namespace

BENCHMARK(BM_SaveCompressedFloor)->Apply(BenchScene::sizes);
BENCHMARK(BM_SaveCompressed)->Apply(BenchScene::sizes);
BENCHMARK(BM_OpenCompressedFloor)->Apply(BenchScene::sizes);
BENCHMARK(BM_OpenCompressed)->Apply(BenchScene::sizes);
BENCHMARK(BM_SaveFloor)->Apply(BenchScene::sizes);
BENCHMARK(BM_Save)->Apply(BenchScene::sizes);
BENCHMARK(BM_SaveWhole)->Apply(BenchScene::smallerSizes);
BENCHMARK(BM_OpenFloor)->Apply(BenchScene::sizes);
BENCHMARK(BM_Open)->Apply(BenchScene::sizes);
BENCHMARK(BM_OpenWhole)->Apply(BenchScene::smallerSizes);
BENCHMARK(BM_OpenManyObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Globals::resetToStart();
    Pictures::allowLargePictures();
    if ((argc >= 5 && argc <= 7) && std::string(argv[1]) == "--make-scene") {
        MapDocument map;
        BenchScene::fill(map, std::atoi(argv[3]), std::atoi(argv[4]),
                         argc >= 6 ? std::atoi(argv[5]) : BenchScene::kObjects);
        const bool jpeg = argc == 7 && std::string(argv[6]) == "jpeg";
        if (jpeg) {
            const QByteArray bytes = Pictures::encodeJpeg(map.background());
            map.setBackground(Pictures::decode(bytes), bytes);
        }
        return MapFileWriter::write(map, QString::fromLocal8Bit(argv[2]), nullptr, nullptr,
                                    MapFileWriter::kPieceBytes, jpeg)
                   ? 0
                   : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
