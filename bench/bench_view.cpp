// The canvas as a view of a big site: an 8000 x 6000 background on a 1920 x 1080 canvas.
//
// - BM_DragStep20k / BM_FullRepaint20k: 20 000 objects over the site (some off it), each with
//   a picture of its own, turned, a fifth captioned; the view at 100 % over the middle of the
//   site. A drag step is one mouse move of a drag and the repaint it causes (the parts of the
//   canvas it asked for); the full repaint paints the whole canvas of the same view.
// - BM_FitRepaint5k / BM_FitRepaintFloor5k: 5000 objects of the seven kinds (made with the
//   tool buttons, so sharing their kind's picture) over the site, all in view at "Fit Site in
//   Window". The floor is the least work for the same pixels: one blit of the background
//   already shrunk to the zoom, and one blit per object of its picture already shrunk and
//   turned, at its place.
// - BM_ZoomStep5k: one step of Ctrl+wheel about the middle (in and out by turns, from the
//   fitted zoom) and the full repaint that follows.
//
// Each program run prints its figures; the ratios are taken between benchmarks of one run.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>
#include <memory>
#include <random>

#include "ViewScene.h"
#include "document/PicturePyramid.h"

namespace {
using namespace ViewScene;

// The scenes are made once per program run.
Scene& ownPictures() {
    static Scene scene(20000, true);
    return scene;
}
Scene& sharedPictures() {
    static Scene scene(5000, false);
    return scene;
}

void BM_DragStep20k(benchmark::State& state) {
    dragSteps(state, ownPictures(), false);
}
BENCHMARK(BM_DragStep20k)->Unit(benchmark::kMillisecond);

void BM_FullRepaint20k(benchmark::State& state) {
    Scene& s = ownPictures();
    middleOfTheSite(s);
    s.paint(s.canvas.rect());
    for (auto _ : state) {
        s.paint(s.canvas.rect());
    }
}
BENCHMARK(BM_FullRepaint20k)->Unit(benchmark::kMillisecond);

void fit(Scene& s) {
    s.canvas.fitSite();
    s.canvas.settleBackground();
    s.paint(s.canvas.rect());  // what the fitted view keeps is made
}

void BM_FitRepaint5k(benchmark::State& state) {
    Scene& s = sharedPictures();
    fit(s);
    const qint64 renders = PictureShape::turnedRenders();
    for (auto _ : state) {
        s.paint(s.canvas.rect());
    }
    // Pictures rendered anew per repaint: none, once the view's pictures are kept.
    state.counters["renders_per_repaint"] =
        static_cast<double>(PictureShape::turnedRenders() - renders) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_FitRepaint5k)->Unit(benchmark::kMillisecond);

struct Blit {
    QPoint at;
    QImage picture;
};

// A function of its own, so that a profiler can count it apart from the set-up.
[[gnu::noipa]] void floorRepaint(QImage& target, const QImage& background,
                                 const std::vector<Blit>& blits) {
    QPainter painter(&target);
    painter.drawImage(QPoint(0, 0), background);
    for (const Blit& blit : blits) {
        painter.drawImage(blit.at, blit.picture);
    }
}

// The floor: the background already at the zoom, and each object's picture already scaled
// and turned, blitted at its place: the same pixels with the least work.
void BM_FitRepaintFloor5k(benchmark::State& state) {
    Scene& s = sharedPictures();
    fit(s);
    const double zoom = s.canvas.zoom();
    PicturePyramid pyramid(s.canvas.backdrop());
    const QImage background = pyramid.scaled(zoom);
    std::vector<Blit> blits;
    for (const CanvasObjectRef& object : s.canvas.mCanvasObjects) {
        const QPointF centre = s.canvas.toCanvas(
            QPointF(object->Left + object->Width() / 2.0, object->Top + object->Height() / 2.0));
        if (!QRectF(s.canvas.rect()).contains(centre)) {
            continue;
        }
        const QImage& picture = object->pix->picture();
        const QSize size(std::max(1, qRound(picture.width() * zoom)),
                         std::max(1, qRound(picture.height() * zoom)));
        QImage turned(size * 2, QImage::Format_ARGB32_Premultiplied);
        turned.fill(Qt::transparent);
        {
            QPainter painter(&turned);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(size.width(), size.height());
            painter.rotate(object->rotation * 180.0 / M_PI);
            painter.drawImage(
                QPoint(-size.width() / 2, -size.height() / 2),
                picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        // Only the part that shows, as the canvas keeps it.
        QRect shown;
        for (int y = 0; y < turned.height(); ++y) {
            for (int x = 0; x < turned.width(); ++x) {
                if (qAlpha(turned.pixel(x, y)) != 0) {
                    shown |= QRect(x, y, 1, 1);
                }
            }
        }
        blits.push_back({centre.toPoint() - QPoint(size.width(), size.height()) + shown.topLeft(),
                         turned.copy(shown)});
    }
    state.counters["objects_in_view"] = static_cast<double>(blits.size());
    for (auto _ : state) {
        floorRepaint(s.target, background, blits);
    }
}
BENCHMARK(BM_FitRepaintFloor5k)->Unit(benchmark::kMillisecond);

void BM_ZoomStep5k(benchmark::State& state) {
    Scene& s = sharedPictures();
    fit(s);
    const QPointF middle(kCanvasWidth / 2.0, kCanvasHeight / 2.0);
    int notches = 120;
    for (auto _ : state) {
        QWheelEvent wheel(middle, middle, QPoint(), QPoint(0, notches), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&s.canvas, &wheel);
        s.paint(s.canvas.rect());
        notches = -notches;
    }
}
BENCHMARK(BM_ZoomStep5k)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
