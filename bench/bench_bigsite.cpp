// The big site: an 8000 x 6000 aerial picture with 5000 objects (all seven kinds, turned, every
// fifth one captioned, one in twenty off the site, some of those far off), taken through what a
// user does with it, in order: open the map file, drag an object (ten moves, each repainting a
// 1920 x 1080 canvas), resize the cones (the Object Size palette's slider, then a repaint),
// save, export to JPEG and open the saved file again over the open map. Each step runs against
// its floor, the least work that gives the same result.
//
// Every step also reports the peak resident memory of the whole process while it ran
// (peak_MiB: VmHWM in /proc/self/status after one run of the step, the peak reset before it by
// writing "5" to /proc/self/clear_refs) and the resident memory just before it (before_MiB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BenchScene.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapExport.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

namespace {

constexpr int kSiteWidth = 8000;
constexpr int kSiteHeight = 6000;
constexpr int kObjects = 5000;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kDragMoves = 10;

// Runs the step once and reports the process's resident memory before it and its peak during it.
void reportPeak(benchmark::State& state, const std::function<void()>& step) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const qint64 before = BenchScene::statusKiB("VmRSS");
    step();
    state.counters["before_MiB"] = static_cast<double>(before) / 1024.0;
    state.counters["peak_MiB"] = static_cast<double>(BenchScene::statusKiB("VmHWM")) / 1024.0;
}

// The map file of the site, written once.
struct Site {
    QTemporaryDir dir;
    QString mapPath;

    Site() {
        ObjectContainerCanvas canvas;
        canvas.Event_Open();
        const QImage picture = BenchScene::aerialPicture(kSiteWidth, kSiteHeight);
        canvas.setBackdrop(picture);
        std::mt19937 random(5000);
        std::uniform_int_distribution<int> left(0, kSiteWidth - 48), top(0, kSiteHeight - 48);
        std::uniform_int_distribution<int> tenths(0, 62);  // the Rotate palette's 0 .. 6.2
        std::uniform_int_distribution<int> beside(50, 3000);
        const auto kinds = ObjectKinds::all();
        for (int i = 0; i < kObjects; ++i) {
            const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            const QString caption = i % 5 == 0 ? QStringLiteral("Gate %1").arg(i) : QString();
            canvas.AddObject(kind.picture(), caption, QLatin1String(kind.name));
            CanvasObject& object = *canvas.mCanvasObjects.back();
            object.Left = left(random);
            object.Top = top(random);
            object.rotation = tenths(random) / 10.0;
            if (i % 20 == 7) {  // beside the site, left or right
                object.Left = i % 40 == 7 ? -beside(random) : kSiteWidth + beside(random);
            } else if (i % 100 == 13) {  // far off, where no screen reaches
                object.Left = qint64{1} << 40;
                object.Top = -(qint64{1} << 50);
            }
        }
        canvas.DeselectAll();
        mapPath = dir.filePath("site.mv_map");
        MapFileWriter::write(canvas.document(), mapPath);
    }
};

Site& site() {
    static Site s;
    return s;
}

// The canvas the user works on, as the main window shows it.
std::unique_ptr<ObjectContainerCanvas> gCanvas;
QImage gScreen;

void openOnto(ObjectContainerCanvas& canvas, const QString& path) {
    QByteArray bytes;
    if (!TextFile::readBytes(path, bytes) || !canvas.AddObjects(std::move(bytes))) {
        std::abort();
    }
}

void openFresh() {
    gCanvas.reset();
    gCanvas = std::make_unique<ObjectContainerCanvas>();
    gCanvas->resize(kScreenWidth, kScreenHeight);
    gCanvas->Event_Open();
    openOnto(*gCanvas, site().mapPath);
}

ObjectContainerCanvas& canvas() {
    if (!gCanvas) {
        openFresh();
    }
    return *gCanvas;
}

// A repaint of the canvas as the widget paints itself.
void repaint() {
    QPainter painter(&gScreen);
    painter.drawImage(QPoint(0, 0), canvas().backdrop());
    canvas().Event_Paint(painter);
}

bool onScreen(const CanvasObject& object) {
    return object.Left < kScreenWidth && object.Top < kScreenHeight && object.RIght() > 0 &&
           object.Bottom() > 0;
}

// The repaint floor: the background and the picture of every object on the screen, blitted
// unturned (what drawing a turned picture that is kept costs), or turned by the painter.
void repaintFloor(bool turned = false) {
    QPainter painter(&gScreen);
    painter.drawImage(QPoint(0, 0), canvas().backdrop());
    for (const CanvasObjectRef& object : canvas().mCanvasObjects) {
        if (!onScreen(*object)) {
            continue;
        }
        const QImage& picture = object->pix->picture();
        if (turned) {
            Pictures::drawTurned(
                painter, picture, static_cast<double>(object->Left) + picture.width() / 2.0,
                static_cast<double>(object->Top) + picture.height() / 2.0, object->rotation);
        } else {
            painter.drawImage(QPoint(static_cast<int>(object->Left), static_cast<int>(object->Top)),
                              picture);
        }
    }
}

// ---- Open ----

void BM_Open(benchmark::State& state) {
    site();
    gCanvas.reset();
    reportPeak(state, openFresh);
    for (auto _ : state) {
        state.PauseTiming();
        gCanvas.reset();
        state.ResumeTiming();
        openFresh();
    }
    if (canvas().mCanvasObjects.size() != static_cast<size_t>(kObjects)) {
        state.SkipWithError("the map did not open whole");
    }
}

// Reading the file + taking the background's base64 out of its escaped lines in place +
// base64 decoding + BMP decoding.
void openFloor(const QString& path) {
    QByteArray bytes;
    TextFile::readBytes(path, bytes);
    const QByteArray key = "\"background\":\"";
    const qsizetype start = bytes.indexOf(key) + key.size();
    char* const text = bytes.data();
    qsizetype to = start;
    for (qsizetype from = start; text[from] != '"'; ++from) {
        if (text[from] == '\\') {
            ++from;  // an escaped line break: \r or \n
        } else {
            text[to++] = text[from];
        }
    }
    QByteArray bmp = QByteArray::fromBase64(QByteArray::fromRawData(text + start, to - start));
    bytes = QByteArray();
    const QImage picture = QImage::fromData(bmp, "BMP");
    benchmark::DoNotOptimize(picture.constBits());
}

void BM_OpenFloor(benchmark::State& state) {
    site();
    reportPeak(state, [] { openFloor(site().mapPath); });
    for (auto _ : state) {
        openFloor(site().mapPath);
    }
}

// ---- Drag ----

// An object on the screen, away from its edges.
CanvasObjectRef objectToDrag() {
    for (const CanvasObjectRef& object : canvas().mCanvasObjects) {
        if (object->Left > 200 && object->Left < 1500 && object->Top > 200 && object->Top < 800) {
            return object;
        }
    }
    return nullptr;
}

// Presses on the object, moves it kDragMoves times by a few pixels, each move repainted, and
// lets go (a last repaint).
void drag() {
    const CanvasObjectRef object = objectToDrag();
    const qint64 x = object->Left + object->Width() / 2;
    const qint64 y = object->Top + object->Height() / 2;
    canvas().Event_MouseDown(x, y);
    canvas().Event_MouseDrag(x, y);
    for (int i = 1; i <= kDragMoves; ++i) {
        canvas().Event_MouseDrag(x + (i % 2 ? 3 : -3), y + i % 3);
        repaint();
    }
    canvas().Event_MouseUp(x, y);
    repaint();
}

void BM_Drag(benchmark::State& state) {
    if (!objectToDrag()) {
        state.SkipWithError("no object on the screen");
        return;
    }
    repaint();  // the screen as it was before the drag
    reportPeak(state, drag);
    for (auto _ : state) {
        drag();
    }
}

void BM_DragFloor(benchmark::State& state) {
    canvas();
    reportPeak(state, [] {
        for (int i = 0; i <= kDragMoves; ++i) {
            repaintFloor();
        }
    });
    for (auto _ : state) {
        for (int i = 0; i <= kDragMoves; ++i) {
            repaintFloor();
        }
    }
}

// The drag on a map holding only the objects on the screen (the same pictures, the same
// background): what the drag would cost if the repaint passed over the objects off the screen.
void BM_SplitDragOnScreenOnly(benchmark::State& state) {
    std::unique_ptr<ObjectContainerCanvas> full = std::move(gCanvas);
    gCanvas = std::make_unique<ObjectContainerCanvas>();
    gCanvas->resize(kScreenWidth, kScreenHeight);
    gCanvas->setBackdrop(full->backdrop());
    for (const CanvasObjectRef& object : full->mCanvasObjects) {
        if (onScreen(*object)) {
            gCanvas->document().appendObject(std::make_shared<CanvasObject>(*object));
        }
    }
    state.counters["objects"] = static_cast<double>(gCanvas->mCanvasObjects.size());
    repaint();
    for (auto _ : state) {
        drag();
    }
    gCanvas = std::move(full);
}

// ---- Resize ----

// The cone slider's positions during a drag: 30, 40, ..., 150, then again from 30.
qint64 gSizeStep = 0;
qint64 nextSize() {
    return 30 + 10 * (gSizeStep++ % 13);
}

// What the Object Size palette's cone slider does on one step, then the repaint.
void resizeCones() {
    const qint64 size = nextSize();
    MapDocument::Edit edit(canvas().document(), QStringLiteral("Object Size"));
    canvas().ResizeAllCones(size);
    canvas().document().setSize(SizeGroup::Cones, size);
    repaint();
}

void BM_ResizeCones(benchmark::State& state) {
    canvas();
    reportPeak(state, resizeCones);
    for (auto _ : state) {
        resizeCones();
    }
}

// The two cone pictures scaled once each, and the repaint floor with the pictures on the screen
// turned: every turned picture is new after a resize.
void resizeFloor() {
    const double f = static_cast<double>(nextSize()) / 100.0;
    for (const char* name : {"cone", "marker"}) {
        const QImage& picture = ObjectKinds::find(QLatin1String(name))->picture();
        const QImage scaled = picture.scaled(static_cast<int>(picture.width() * f),
                                             static_cast<int>(picture.height() * f),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    repaintFloor(true);
}

void BM_ResizeFloor(benchmark::State& state) {
    canvas();
    reportPeak(state, resizeFloor);
    for (auto _ : state) {
        resizeFloor();
    }
}

// ---- Save ----

QString savedPath() {
    return site().dir.filePath("saved.mv_map");
}

void save() {
    if (!MapFileWriter::write(canvas().document(), savedPath())) {
        std::abort();
    }
}

void BM_Save(benchmark::State& state) {
    canvas();
    reportPeak(state, save);
    for (auto _ : state) {
        save();
    }
}

// BMP encoding + base64 of its bytes + writing that many bytes to a file.
void saveFloor() {
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "BMP").write(canvas().backdrop());
    }
    const QByteArray base64 = bmp.toBase64();
    bmp.clear();
    QFile file(site().dir.filePath("floor.b64"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(base64);
}

void BM_SaveFloor(benchmark::State& state) {
    canvas();
    reportPeak(state, saveFloor);
    for (auto _ : state) {
        saveFloor();
    }
}

// ---- Export ----

void exportJpeg() {
    const QImage picture = MapExport::render(canvas().document(), MapExport::title());
    if (!Pictures::saveJpeg(picture, site().dir.filePath("site.jpg"))) {
        std::abort();
    }
}

void BM_Export(benchmark::State& state) {
    canvas();
    reportPeak(state, exportJpeg);
    for (auto _ : state) {
        exportJpeg();
    }
}

// A copy of the background + JPEG encoding + writing the bytes to a file.
void exportFloor() {
    const QImage copy = canvas().backdrop().copy();
    const QByteArray jpeg = Pictures::encodeJpeg(copy);
    QFile file(site().dir.filePath("floor.jpg"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(jpeg);
}

void BM_ExportFloor(benchmark::State& state) {
    canvas();
    reportPeak(state, exportFloor);
    for (auto _ : state) {
        exportFloor();
    }
}

// ---- Reopen ----

// File > Open of the saved map while the site is open: the open map is replaced only once the
// file has been read whole.
void BM_Reopen(benchmark::State& state) {
    canvas();
    if (!QFile::exists(savedPath())) {
        save();
    }
    reportPeak(state, [] { openOnto(canvas(), savedPath()); });
    for (auto _ : state) {
        openOnto(canvas(), savedPath());
    }
}

void BM_ReopenFloor(benchmark::State& state) {
    canvas();
    reportPeak(state, [] { openFloor(savedPath()); });
    for (auto _ : state) {
        openFloor(savedPath());
    }
}

}  // namespace

// In the order a user takes the steps; each step against its floor right after it.
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Drag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DragFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SplitDragOnScreenOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ResizeCones)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(13);
BENCHMARK(BM_ResizeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(13);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Reopen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReopenFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Pictures::allowLargePictures();
    gScreen = QImage(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gCanvas.reset();
    return 0;
}
