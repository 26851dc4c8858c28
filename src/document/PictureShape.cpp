#include "document/PictureShape.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Pictures.h"

namespace {
// Drawing a picture turned resamples every pixel of it through the painter's rotation, many
// times slower than a plain blit. A canvas repaint draws the same pictures at the same angles
// again and again, so the turned pictures are kept, ready to blit: rendered once onto a
// transparent picture the size of the turned bounds, then blitted at a whole-pixel offset.
// Turning is exact under whole-pixel moves, so only the fraction of the centre's position
// is part of the key; a blit of the kept picture gives what the direct drawing would give,
// up to rounding.
struct TurnedKey {
    qint64 picture;  // QImage::cacheKey(): a changed or different picture has a new one
    double angle;
    double fractionX;  // fraction of the centre's device position
    double fractionY;
    bool antialiased;
    bool operator==(const TurnedKey&) const = default;
};

size_t qHash(const TurnedKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.picture, key.angle, key.fractionX, key.fractionY, key.antialiased);
}

struct TurnedPicture {
    QImage image;
    QPoint offset;  // of the image's top-left corner from the whole-pixel part of the centre
};

// At most this many bytes of turned pictures are kept (per thread); the least recently drawn
// go first. A map of a thousand objects, each with a picture of its own, needs under 10 MiB.
constexpr qsizetype kKeptTurnedBytes = 64 * 1024 * 1024;
// A picture whose turned bounds would take more than this is always drawn directly.
constexpr qsizetype kLargestKeptTurned = kKeptTurnedBytes / 64;
// Centres further out than this are drawn directly (they cannot land on a picture anyway).
constexpr double kFarthestKeptCentre = 1.0e8;

thread_local qint64 gTurnedRenders = 0;

QCache<TurnedKey, TurnedPicture>& keptTurned() {
    thread_local QCache<TurnedKey, TurnedPicture> kept(kKeptTurnedBytes);
    return kept;
}

// The bounds of the picture turned by angle about its centre, with the centre at (fx, fy),
// widened by a pixel each way for the smooth resampling.
QRect turnedBounds(const QImage& picture, double angle, double fx, double fy) {
    QTransform turn;
    turn.rotate(angle * 180.0 / M_PI);
    const double w = picture.width();
    const double h = picture.height();
    const QRectF box = turn.mapRect(QRectF(-w / 2.0, -h / 2.0, w, h)).translated(fx, fy);
    const int left = static_cast<int>(std::floor(box.left())) - 1;
    const int top = static_cast<int>(std::floor(box.top())) - 1;
    const int right = static_cast<int>(std::ceil(box.right())) + 1;
    const int bottom = static_cast<int>(std::ceil(box.bottom())) + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The smallest rectangle of area (within image) that holds every pixel that is not fully
// transparent; one transparent pixel when none shows. (In premultiplied ARGB a fully
// transparent pixel is 0.)
QRect shownPart(const QImage& image, const QRect& area) {
    int top = area.top();
    int bottom = area.bottom();
    const auto line = [&image](int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y));
    };
    const auto clearRow = [&](int y) {
        const QRgb* pixels = line(y);
        return std::all_of(pixels + area.left(), pixels + area.right() + 1,
                           [](QRgb pixel) { return pixel == 0; });
    };
    while (top <= bottom && clearRow(top)) {
        ++top;
    }
    if (top > bottom) {
        return QRect(area.topLeft(), QSize(1, 1));
    }
    while (clearRow(bottom)) {
        --bottom;
    }
    // Each row moves the left and right bounds outward only past pixels not yet known to show.
    int left = area.right();
    int right = area.left();
    for (int y = top; y <= bottom; ++y) {
        const QRgb* pixels = line(y);
        for (int x = area.left(); x < left; ++x) {
            if (pixels[x] != 0) {
                left = x;
                break;
            }
        }
        for (int x = area.right(); x > right; --x) {
            if (pixels[x] != 0) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(std::min(left, right), top), QPoint(std::max(left, right), bottom));
}

// Renders the picture turned by angle about its centre, the centre at the fraction (fx, fy)
// of a pixel, the way the painter would draw it onto a transparent device. The result keeps
// only the part that shows, so that every blit of it handles only the pixels that show.
TurnedPicture renderTurned(const QImage& picture, double angle, double fx, double fy,
                           bool antialiased, const QRect& bounds) {
    // Rendered on a reused scratch picture: a new picture and painter each time would cost
    // about as much as the turning itself.
    thread_local QImage scratch;
    if (scratch.width() < bounds.width() || scratch.height() < bounds.height()) {
        scratch = QImage(std::max({scratch.width(), bounds.width(), 128}),
                         std::max({scratch.height(), bounds.height(), 128}),
                         QImage::Format_ARGB32_Premultiplied);
    }
    const QRect area(QPoint(0, 0), bounds.size());
    {
        QPainter render(&scratch);
        render.setCompositionMode(QPainter::CompositionMode_Source);
        render.fillRect(area, Qt::transparent);
        render.setCompositionMode(QPainter::CompositionMode_SourceOver);
        render.setRenderHint(QPainter::Antialiasing, antialiased);
        Pictures::drawTurned(render, picture, fx - bounds.left(), fy - bounds.top(), angle);
    }
    ++gTurnedRenders;
    const QRect shown = shownPart(scratch, area);
    return TurnedPicture{scratch.copy(shown), bounds.topLeft() + shown.topLeft()};
}

// Draws the picture from the kept turned pictures, rendering and keeping it first when it is
// not kept yet. Returns false, having drawn nothing, when the painter is not one where a
// whole-pixel blit gives what the turned drawing would: a device other than a raster
// picture, a scaling or fractional transform, or a composition other than source-over.
bool drawTurnedKept(QPainter& painter, const QImage& picture, double cx, double cy, double angle) {
    const QPaintEngine* engine = painter.paintEngine();
    if (picture.isNull() || !engine || engine->type() != QPaintEngine::Raster ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QTransform& device = painter.deviceTransform();
    const double dx = device.dx();
    const double dy = device.dy();
    if (device.type() > QTransform::TxTranslate || dx != std::floor(dx) || dy != std::floor(dy)) {
        return false;
    }
    const double px = cx + dx;  // the centre in device pixels
    const double py = cy + dy;
    if (!std::isfinite(angle) || !(std::abs(px) < kFarthestKeptCentre) ||
        !(std::abs(py) < kFarthestKeptCentre) || std::abs(dx) > kFarthestKeptCentre ||
        std::abs(dy) > kFarthestKeptCentre) {
        return false;
    }
    const double wholeX = std::floor(px);
    const double wholeY = std::floor(py);
    const TurnedKey key{picture.cacheKey(), angle, px - wholeX, py - wholeY,
                        painter.testRenderHint(QPainter::Antialiasing)};

    QCache<TurnedKey, TurnedPicture>& kept = keptTurned();
    const TurnedPicture* turned = kept.object(key);
    if (!turned) {
        const QRect bounds = turnedBounds(picture, angle, key.fractionX, key.fractionY);
        const qsizetype bytes = qsizetype(bounds.width()) * bounds.height() * 4;
        if (bytes > kLargestKeptTurned) {
            return false;
        }
        auto made = std::make_unique<TurnedPicture>(
            renderTurned(picture, angle, key.fractionX, key.fractionY, key.antialiased, bounds));
        TurnedPicture* fresh = made.get();
        if (!kept.insert(key, made.release(), fresh->image.sizeInBytes())) {
            return false;  // not kept (the cache has deleted it): draw directly
        }
        turned = fresh;
    }
    painter.drawImage(QPoint(static_cast<int>(wholeX - dx) + turned->offset.x(),
                             static_cast<int>(wholeY - dy) + turned->offset.y()),
                      turned->image);
    return true;
}
}  // namespace

PictureShape::PictureShape(QImage picture) : mPicture(std::move(picture)) {}

void PictureShape::setPicture(QImage picture) {
    mPicture = std::move(picture);
}

double PictureShape::drawableAngle(double angle) {
    if (!std::isfinite(angle)) {
        return 0.0;  // no way to turn: drawn as it stands
    }
    // Drawing turns by whole degrees first, in the range of an int; a turn that large is taken
    // as the same turn within one circle.
    constexpr double kLargest = 1.0e6;
    return std::abs(angle) > kLargest ? std::remainder(angle, 2.0 * M_PI) : angle;
}

void PictureShape::drawAt(QPainter& painter, double x, double y, double angle) const {
    if (mPicture.isNull()) {
        return;
    }
    angle = drawableAngle(angle);
    const double cx = x + X;
    const double cy = y + Y;
    // Unturned, the picture is a plain blit at the exact point.
    if (angle == 0.0 || !drawTurnedKept(painter, mPicture, cx, cy, angle)) {
        Pictures::drawTurned(painter, mPicture, cx, cy, angle);
    }
}

qint64 PictureShape::turnedRenders() {
    return gTurnedRenders;
}
