// Resizing every cone of a map, as the Object Size palette's cone slider does on each step of a
// drag, and the repaint that the step causes, against the floor: the cone picture scaled once
// with QImage::scaled (every cone shows that one picture) and the repaint of 1000 plain blits
// of the part of it that has pixels at the cones' places.
//
// - BM_ResizeAllCones: ResizeAllCones on 1000 cones and the repaint; BM_SliderStep1000: the
//   slider's own edit (the group's pictures and the size for new objects, the steps of one drag
//   merged into one undo step) on the same cones; BM_ResizeFloor: their floor.
// - BM_SliderStep5k / BM_SliderStepFit5k: a step of the slider's drag on the view benchmarks'
//   big site (8000 x 6000 on a 1920 x 1080 canvas) with 5000 objects of the seven kinds (1429
//   of them cones, turned, a fifth captioned, some off the site), and the repaint it asks for:
//   at 100 % over the middle of the site and at "Fit Site in Window".
//   BM_SliderFloor5k / BM_SliderFloorFit5k: the least work for the same result: each kind of
//   the group scaled once to the step's size, and the canvas painted once (every cone on the
//   screen changed): the site as the view shows it blitted, then each object on the screen
//   blitted from its picture already scaled and turned for the zoom (the program keeps those
//   from one pass over the sizes to the next, as the floor does).
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QPainter>
#include <QStaticText>
#include <QUndoStack>
#include <algorithm>
#include <memory>

#include "ViewScene.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectKinds.h"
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

// The smallest rectangle of the picture that holds every pixel that is not fully transparent.
QRect shownRect(const QImage& picture) {
    QRect shown;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (line[x] != 0) {
                shown |= QRect(x, y, 1, 1);
            }
        }
    }
    return shown.isEmpty() ? picture.rect() : shown;
}

QImage scaledCone(qint64 size) {
    const QImage& cone = ObjectPictures::Cone_Top();
    const double f = static_cast<double>(size) / 100.0;
    const int w = static_cast<int>(cone.width() * f);
    const int h = static_cast<int>(cone.height() * f);
    return cone.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The floor: the cone picture scaled to the step's size once, then the part of it that has
// pixels blitted at every cone's place: the same pixels as the whole scaled picture, fewer of
// them blended. Where that part lies is found before the run for each of the ten sizes (as the
// program finds it once for each sized picture and keeps it); the part itself is no copy.
void BM_ResizeFloor(benchmark::State& state) {
    std::vector<QRect> parts;
    for (qint64 i = 0; i < 10; ++i) {
        parts.push_back(shownRect(scaledCone(sizeAt(i))));
    }
    QImage picture = screen();
    qint64 step = 0;
    for (auto _ : state) {
        const QRect shown = parts[static_cast<size_t>(step % 10)];
        const QImage scaled = scaledCone(sizeAt(step++));
        const QImage part(
            scaled.constBits() + shown.top() * scaled.bytesPerLine() + shown.left() * 4,
            shown.width(), shown.height(), scaled.bytesPerLine(), scaled.format());
        QPainter painter(&picture);
        for (int i = 0; i < kCones; ++i) {
            painter.drawImage(QPoint((i * 37) % 800, (i * 53) % 520) + shown.topLeft(), part);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCones);
}
BENCHMARK(BM_ResizeFloor)->Unit(benchmark::kMicrosecond);

// The slider's drag on the same 1000 cones: one gesture, so that the steps merge into one undo
// step.
void BM_SliderStep1000(benchmark::State& state) {
    ObjectContainerCanvas canvas;
    canvas.Event_Open();
    for (int i = 0; i < kCones; ++i) {
        canvas.AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas.MoveObject(qint64(i), (i * 37) % 800, (i * 53) % 520);
    }
    canvas.document().clearHistory();
    QImage picture = screen();
    const quint64 gesture = MapDocument::newGesture();
    qint64 step = 0;
    for (auto _ : state) {
        canvas.editor().setObjectSize(SizeGroup::Cones, sizeAt(step++), gesture);
        QPainter painter(&picture);
        canvas.Event_Paint(painter);
    }
    state.counters["undo_steps"] = canvas.document().history().count();
    state.counters["history_bytes"] = static_cast<double>(canvas.document().historyMemory());
}
BENCHMARK(BM_SliderStep1000)->Unit(benchmark::kMicrosecond);

using namespace ViewScene;

Scene& bigScene() {
    static Scene made(5000, false);
    return made;
}

void showView(Scene& s, bool fitted) {
    if (fitted) {
        fitTheSite(s);
    } else {
        middleOfTheSite(s);
        s.paint(s.canvas.rect());
    }
}

void sliderSteps(benchmark::State& state, bool fitted) {
    Scene& s = bigScene();
    showView(s, fitted);
    MapDocument& map = s.canvas.document();
    map.clearHistory();
    const quint64 gesture = MapDocument::newGesture();
    qint64 step = 0;
    for (auto _ : state) {
        s.canvas.editor().setObjectSize(SizeGroup::Cones, sizeAt(step++), gesture);
        s.paintPending();
    }
    state.counters["undo_steps"] = map.history().count();
    state.counters["history_bytes"] = static_cast<double>(map.historyMemory());
    s.canvas.editor().setObjectSize(SizeGroup::Cones, 100, MapDocument::newGesture());
    s.paintPending();
    map.clearHistory();
}

void BM_SliderStep5k(benchmark::State& state) {
    sliderSteps(state, false);
}
BENCHMARK(BM_SliderStep5k)->Unit(benchmark::kMillisecond);

void BM_SliderStepFit5k(benchmark::State& state) {
    sliderSteps(state, true);
}
BENCHMARK(BM_SliderStepFit5k)->Unit(benchmark::kMillisecond);

// The caption of an object as the screen shows it, laid out before the run (as the canvas keeps
// its objects' laid-out captions): where its top left goes on the canvas.
struct ShownCaption {
    bool shown = false;
    QPointF at;
    QStaticText text;
};

// The captions of the objects that shownObjects() gives, in the same order (none for an object
// without one): at 100 %; zoomed far out the view leaves captions out, and so does this.
std::vector<ShownCaption> shownCaptions(Scene& s) {
    std::vector<ShownCaption> captions;
    QPainter painter(&s.target);
    const QFont font = painter.font();
    const QFontMetrics metrics = painter.fontMetrics();
    const bool readable = s.canvas.zoom() * metrics.height() >= 4.0;
    for (const CanvasObjectRef& object : s.canvas.mCanvasObjects) {
        const QPointF centre = s.canvas.toCanvas(
            QPointF(object->Left + object->Width() / 2.0, object->Top + object->Height() / 2.0));
        if (!QRectF(s.canvas.rect()).contains(centre)) {
            continue;
        }
        ShownCaption caption;
        if (readable && s.canvas.zoom() == 1.0 && !object->Caption.isEmpty()) {
            caption.shown = true;
            caption.text.setText(object->Caption);
            caption.text.setTextFormat(Qt::PlainText);
            caption.text.prepare(QTransform(), font);
            const double width = metrics.horizontalAdvance(object->Caption);
            const double start = static_cast<double>(object->Left) +
                                 static_cast<double>(object->Width()) / 2.0 - width / 2.0;
            const double baseline =
                metrics.height() + static_cast<double>(object->Top + object->Height()) + 2.0;
            caption.at = s.canvas.toCanvas(QPointF(static_cast<double>(static_cast<qint64>(start)),
                                                   baseline - metrics.ascent()));
        }
        captions.push_back(std::move(caption));
    }
    return captions;
}

// A function of its own, so that a profiler can count it apart from the set-up.
[[gnu::noipa]] void floorSliderStep(const std::vector<const QImage*>& kinds, qint64 size,
                                    QImage& target, const ShownPicture& site,
                                    const std::vector<ShownPicture>& shown,
                                    const std::vector<ShownCaption>& captions) {
    const double f = static_cast<double>(size) / 100.0;
    for (const QImage* kind : kinds) {
        const QImage scaled = MapDocument::resizePicture(
            *kind, static_cast<qint64>(kind->width() * f), static_cast<qint64>(kind->height() * f));
        benchmark::DoNotOptimize(scaled.constBits());
    }
    QPainter painter(&target);
    painter.drawImage(site.at, site.picture);
    painter.setPen(Qt::black);
    for (size_t i = 0; i < shown.size(); ++i) {
        painter.drawImage(shown[i].at, shown[i].picture);
        if (captions[i].shown) {
            painter.drawStaticText(captions[i].at, captions[i].text);
        }
    }
}

void sliderFloor(benchmark::State& state, bool fitted) {
    Scene& s = bigScene();
    showView(s, fitted);
    std::vector<const QImage*> kinds;
    for (const ObjectKind& kind : ObjectKinds::all()) {
        if (kind.group == SizeGroup::Cones) {
            kinds.push_back(&kind.picture());
        }
    }
    // What the screen shows at each of the drag's sizes.
    std::vector<std::vector<ShownPicture>> shown;
    for (qint64 i = 0; i < 10; ++i) {
        s.canvas.editor().resizeGroup(SizeGroup::Cones, sizeAt(i));
        shown.push_back(shownObjects(s));
    }
    s.canvas.editor().resizeGroup(SizeGroup::Cones, 100);
    s.canvas.document().clearHistory();
    s.paint(s.canvas.rect());
    const ShownPicture site = shownSite(s);
    // Where the objects' captions go does not change with their size (every size of a kind is
    // drawn into a picture of the kind's own size).
    const std::vector<ShownCaption> captions = shownCaptions(s);
    state.counters["objects_on_screen"] = static_cast<double>(shown.front().size());
    state.counters["captions_on_screen"] = static_cast<double>(
        std::count_if(captions.begin(), captions.end(), [](const auto& c) { return c.shown; }));
    qint64 step = 0;
    for (auto _ : state) {
        const qint64 at = step++ % 10;
        floorSliderStep(kinds, sizeAt(at), s.target, site, shown[static_cast<size_t>(at)],
                        captions);
    }
}

void BM_SliderFloor5k(benchmark::State& state) {
    sliderFloor(state, false);
}
BENCHMARK(BM_SliderFloor5k)->Unit(benchmark::kMillisecond);

void BM_SliderFloorFit5k(benchmark::State& state) {
    sliderFloor(state, true);
}
BENCHMARK(BM_SliderFloorFit5k)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
