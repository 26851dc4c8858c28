#pragma once
// The view benchmarks' scene: an 8000 x 6000 site on a 1920 x 1080 canvas with objects over it
// (some off the site), shared by bench_view and bench_editing.
#include <benchmark/benchmark.h>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <random>

#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectKinds.h"

namespace ViewScene {
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;
constexpr int kSiteWidth = 8000;
constexpr int kSiteHeight = 6000;

inline QImage makeSite() {
    QImage site(kSiteWidth, kSiteHeight, QImage::Format_RGB32);
    site.fill(QColor(96, 112, 88));
    QPainter painter(&site);
    painter.setPen(Qt::NoPen);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kSiteWidth - 100), y(0, kSiteHeight - 60),
        shade(60, 200);
    for (int i = 0; i < 3000; ++i) {
        painter.setBrush(QColor(shade(random), shade(random), shade(random)));
        painter.drawRect(x(random), y(random), 100, 60);
    }
    return site;
}

// A picture of its own for each object: a disc of a colour no other object has.
inline QImage ownPicture(int i) {
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor((i * 37) % 256, (i * 11) % 256, (i / 256) % 256));
    painter.drawEllipse(2, 2, 36, 36);
    return picture;
}

struct Scene {
    ObjectContainerCanvas canvas;
    QImage target{kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied};

    Scene(int objects, bool ownPictures) {
        canvas.resize(kCanvasWidth, kCanvasHeight);
        canvas.Event_Open();
        canvas.setBackdrop(makeSite());
        std::mt19937 random(20240613);
        // Some objects lie off the site, around it.
        std::uniform_int_distribution<int> left(-400, kSiteWidth + 400);
        std::uniform_int_distribution<int> top(-300, kSiteHeight + 300);
        std::uniform_int_distribution<int> tenths(0, 63);
        const auto kinds = ObjectKinds::all();
        MapDocument& map = canvas.document();
        std::vector<CanvasObjectRef> made;
        made.reserve(static_cast<size_t>(objects));
        for (int i = 0; i < objects; ++i) {
            const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
            const QString caption = i % 5 == 0 ? QStringLiteral("G%1").arg(i) : QString();
            CanvasObjectRef object =
                ownPictures ? map.makeObject(ownPicture(i), caption, QStringLiteral("flag"))
                            : map.makeObject(kind.picture(), caption, QLatin1String(kind.name));
            object->Left = left(random);
            object->Top = top(random);
            object->rotation = tenths(random) / 10.0;
            made.push_back(std::move(object));
        }
        map.insertObjects(0, made);
        map.clearHistory();
    }

    void paint(const QRect& part) {
        QPainter painter(&target);
        canvas.paintView(painter, part);
    }
    // What the canvas widget paints for the parts it asked to be repainted.
    void paintPending() {
        QPainter painter(&target);
        canvas.paintRegion(painter, canvas.pendingRepaint());
    }
};

inline void middleOfTheSite(Scene& s) {
    s.canvas.actualSize();
    s.canvas.scrollTo(
        QPoint(kSiteWidth / 2 - kCanvasWidth / 2, kSiteHeight / 2 - kCanvasHeight / 2));
}
// Drag steps of object 100, put in the middle of the view: each step one mouse move of a few
// pixels and the repaint of what it asked to be repainted. With `everything`, every object is
// selected first and the drag moves them all. With `fitted`, the whole site is in view (Fit
// Site in Window) instead.
inline void fitTheSite(Scene& s);
inline void dragSteps(benchmark::State& state, Scene& s, bool everything, bool fitted = false) {
    if (fitted) {
        fitTheSite(s);
    } else {
        middleOfTheSite(s);
    }
    // An object in the middle of the view.
    const QPointF middle = s.canvas.toMap(QPointF(kCanvasWidth / 2.0, kCanvasHeight / 2.0));
    const CanvasObjectRef dragged = s.canvas.mCanvasObjects[100];
    s.canvas.MoveObject(dragged, qint64(middle.x()), qint64(middle.y()));
    s.canvas.DeselectAll();
    if (everything) {
        s.canvas.selectAll();
    }
    s.paint(s.canvas.rect());
    const QPoint grab = s.canvas.toCanvas(QPointF(dragged->Left + 5, dragged->Top + 5)).toPoint();
    const QPointF at = s.canvas.toMap(grab);
    s.canvas.Event_MouseDown(qint64(at.x()), qint64(at.y()));
    s.canvas.Event_MouseDrag(qint64(at.x()), qint64(at.y()));
    s.paintPending();
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        s.canvas.Event_MouseDrag(qint64(at.x()) + (step % 40) * 3, qint64(at.y()) + step % 40);
        s.paintPending();
    }
    s.canvas.Event_MouseUp(0, 0);
    s.canvas.DeselectAll();
    s.canvas.document().clearHistory();
}
}  // namespace ViewScene

namespace ViewScene {
// A picture as the view shows it at a zoom: scaled smoothly, turned about its middle, cut to
// the part that shows; at is where its top left goes on the canvas.
struct ShownPicture {
    QPoint at;
    QImage picture;
};

inline ShownPicture shownAtZoom(const QImage& picture, double rotation, QPointF centre,
                                double zoom) {
    const QSize size(std::max(1, qRound(picture.width() * zoom)),
                     std::max(1, qRound(picture.height() * zoom)));
    QImage turned(size * 2, QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(size.width(), size.height());
        painter.rotate(rotation * 180.0 / M_PI);
        painter.drawImage(
            QPoint(-size.width() / 2, -size.height() / 2),
            zoom == 1.0 ? picture
                        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QRect shown;
    for (int y = 0; y < turned.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(turned.constScanLine(y));
        for (int x = 0; x < turned.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                shown |= QRect(x, y, 1, 1);
            }
        }
    }
    return {centre.toPoint() - QPoint(size.width(), size.height()) + shown.topLeft(),
            turned.copy(shown)};
}

// The objects whose middle the canvas shows, each with the picture it shows, already scaled and
// turned for the zoom: objects that share a picture and a turn share the turned picture too.
inline std::vector<ShownPicture> shownObjects(Scene& s) {
    std::vector<ShownPicture> shown;
    QHash<QPair<qint64, double>, ShownPicture> made;  // at: the offset from the centre
    for (const CanvasObjectRef& object : s.canvas.mCanvasObjects) {
        const QPointF centre = s.canvas.toCanvas(
            QPointF(object->Left + object->Width() / 2.0, object->Top + object->Height() / 2.0));
        if (!QRectF(s.canvas.rect()).contains(centre)) {
            continue;
        }
        const QPair<qint64, double> key(object->pix->picture().cacheKey(), object->rotation);
        auto found = made.constFind(key);
        if (found == made.cend()) {
            ShownPicture picture =
                shownAtZoom(object->pix->picture(), object->rotation, QPointF(), s.canvas.zoom());
            found = made.insert(key, picture);
        }
        shown.push_back({centre.toPoint() + found->at, found->picture});
    }
    return shown;
}

// The site as the view shows it now: the part of the canvas it covers (all of it but at a zoom
// where the whole site fits in less), opaque as the site is, so that a blit of it copies pixels.
inline ShownPicture shownSite(Scene& s) {
    const QRectF placed(QPointF(-s.canvas.scrollPosition()),
                        QSizeF(s.canvas.backdrop().size()) * s.canvas.zoom());
    const QRect covered = placed.toAlignedRect() & s.canvas.rect();
    QImage site(covered.size(), QImage::Format_RGB32);
    QPainter painter(&site);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed.translated(-QPointF(covered.topLeft())), s.canvas.backdrop());
    return {covered.topLeft(), site};
}

inline void fitTheSite(Scene& s) {
    s.canvas.fitSite();
    s.canvas.settleBackground();
    s.paint(s.canvas.rect());
}
}  // namespace ViewScene
