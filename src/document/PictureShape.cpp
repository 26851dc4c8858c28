#include "document/PictureShape.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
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
//
// Drawn at a scale other than 1 (a zoomed canvas), pictures are kept scaled as well, for every
// angle including none; there the centre's fraction is rounded (to a quarter pixel, or to a
// whole one when shrunk), so that the objects that share a picture share a handful of kept
// pictures wherever they lie.
struct TurnedKey {
    qint64 picture;  // QImage::cacheKey(): a changed or different picture has a new one
    double angle;
    double fractionX;  // fraction of the centre's device position
    double fractionY;
    bool antialiased;
    double scale;
    bool operator==(const TurnedKey&) const = default;
};

size_t qHash(const TurnedKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.picture, key.angle, key.fractionX, key.fractionY, key.antialiased,
                      key.scale);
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

// Counts what is put in the kept pictures (each may push others out): a drawing that took its
// picture when the count was the same knows the picture is still kept.
thread_local quint64 gKeptGeneration = 1;

QCache<TurnedKey, TurnedPicture>& keptTurned() {
    thread_local QCache<TurnedKey, TurnedPicture> kept(kKeptTurnedBytes);
    return kept;
}

// The bounds of the picture scaled and turned by angle about its centre, with the centre at
// (fx, fy), widened by a pixel each way for the smooth resampling.
QRect turnedBounds(const QImage& picture, double angle, double scale, double fx, double fy) {
    QTransform turn;
    turn.rotate(angle * 180.0 / M_PI);
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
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
TurnedPicture renderTurned(const QImage& picture, double angle, double scale, double fx, double fy,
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
        if (scale >= 1.0) {
            render.translate(fx - bounds.left(), fy - bounds.top());
            render.scale(scale, scale);
            Pictures::drawTurned(render, picture, 0.0, 0.0, angle);
        } else {
            // Scaled smoothly first (averaging every pixel when it shrinks), then turned.
            const QSize size(std::max(1, qRound(picture.width() * scale)),
                             std::max(1, qRound(picture.height() * scale)));
            const QImage scaled =
                picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            render.translate(fx - bounds.left(), fy - bounds.top());
            render.scale(picture.width() * scale / size.width(),
                         picture.height() * scale / size.height());
            render.setRenderHint(QPainter::SmoothPixmapTransform);
            Pictures::drawTurned(render, scaled, 0.0, 0.0, angle);
        }
    }
    ++gTurnedRenders;
    const QRect shown = shownPart(scratch, area);
    return TurnedPicture{scratch.copy(shown), bounds.topLeft() + shown.topLeft()};
}

// Where a picture drawn at x (map pixels) with its centre `shift` to the right has its centre on
// a device that shows the map at `scale`, moved by `offset`: one expression for every drawing.
double onDevice(double x, double shift, double scale, double offset) {
    return (x + shift) * scale + offset;
}

// True when the painter is one where a whole-pixel blit of a kept picture gives what drawing
// the picture would: a raster picture of device pixel ratio 1, with source-over composition.
bool blitsServe(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device()->devicePixelRatio() == 1.0;
}

const TurnedPicture* keptPicture(const TurnedKey& key, const QImage& picture);

// Blits the picture, turned by angle and scaled, with its centre at (px, py) in device pixels,
// from the kept pictures (rendering and keeping it first when it is not kept yet). Where the
// painter's own transform is not a whole-pixel move (dx, dy) it is set aside for the blit.
// Returns false, having drawn nothing, when the picture cannot be kept.
bool blitKept(QPainter& painter, const QImage& picture, qint64 pictureKey, double px, double py,
              double angle, double scale, bool transformed, KeptDrawing* memo = nullptr) {
    if (!std::isfinite(angle) || !(std::abs(px) < kFarthestKeptCentre) ||
        !(std::abs(py) < kFarthestKeptCentre)) {
        return false;
    }
    const bool scaled = scale != 1.0;
    double wholeX = std::floor(px);
    double wholeY = std::floor(py);
    double fractionX = px - wholeX;
    double fractionY = py - wholeY;
    if (scaled) {
        // At a zoom the centre is taken to a quarter pixel when the pictures are enlarged, to a
        // whole pixel when they are shrunk: below what shows, and it keeps the kept pictures
        // few (a step of zoom renders each picture and angle about once).
        const double steps = scale > 1.0 ? 4.0 : 1.0;
        const auto round = [steps](double& whole, double& fraction) {
            fraction = std::floor(fraction * steps + 0.5) / steps;
            if (fraction >= 1.0) {
                whole += 1.0;
                fraction = 0.0;
            }
        };
        round(wholeX, fractionX);
        round(wholeY, fractionY);
    }
    const TurnedKey key{
        pictureKey, angle, fractionX, fractionY, painter.testRenderHint(QPainter::Antialiasing),
        scale};

    // Drawn again as last time, with nothing put in the kept pictures since: the kept picture
    // is at hand, without a look-up.
    const TurnedPicture* turned = nullptr;
    if (memo && memo->generation == gKeptGeneration && memo->picture == key.picture &&
        memo->angle == key.angle && memo->fractionX == key.fractionX &&
        memo->fractionY == key.fractionY && memo->antialiased == key.antialiased &&
        memo->scale == key.scale) {
        turned = static_cast<const TurnedPicture*>(memo->kept);
    } else {
        turned = keptPicture(key, picture);
        if (!turned) {
            return false;
        }
        if (memo) {
            *memo = KeptDrawing();
            memo->picture = key.picture;
            memo->angle = key.angle;
            memo->fractionX = key.fractionX;
            memo->fractionY = key.fractionY;
            memo->antialiased = key.antialiased;
            memo->scale = key.scale;
            memo->kept = turned;
            memo->generation = gKeptGeneration;
        }
    }
    const QImage& image = turned->image;
    const QPoint offset = turned->offset;
    const QPoint at(static_cast<int>(wholeX) + offset.x(), static_cast<int>(wholeY) + offset.y());
    if (!transformed) {
        if (memo) {
            memo->centreX = px;
            memo->centreY = py;
            memo->at = at;
            memo->placed = true;
        }
        painter.drawImage(at, image);
        return true;
    }
    const QTransform& device = painter.deviceTransform();
    if (device.type() <= QTransform::TxTranslate) {
        painter.drawImage(at - QPoint(static_cast<int>(device.dx()), static_cast<int>(device.dy())),
                          image);
        return true;
    }
    // Blitted in device pixels: the painter's transform is set aside for the blit.
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(QTransform());
    painter.drawImage(at, image);
    painter.setWorldTransform(world);
    return true;
}

// The kept picture for the key, rendered and kept first when it is not; null when it cannot
// be kept.
const TurnedPicture* keptPicture(const TurnedKey& key, const QImage& picture) {
    // Before the kept pictures themselves, a small table of the last ones found, each good while
    // nothing was put in the kept pictures since: the objects that share a picture and a turn
    // (a group's new size) find theirs there without the kept pictures' look-up and reordering.
    struct Found {
        TurnedKey key{};
        const TurnedPicture* turned = nullptr;
        quint64 generation = 0;
    };
    constexpr size_t kFoundSlots = 1024;
    thread_local std::array<Found, kFoundSlots> lastFound;
    const auto bits = [](double value) { return std::bit_cast<quint64>(value); };
    const quint64 mixed =
        (quint64(key.picture) ^ bits(key.angle) * 0x9E3779B97F4A7C15ULL ^
         bits(key.fractionX) * 0xC2B2AE3D27D4EB4FULL ^ bits(key.fractionY) * 0x165667B19E3779F9ULL ^
         bits(key.scale) * 0xD6E8FEB86659FD93ULL ^ quint64(key.antialiased)) *
        0x9E3779B97F4A7C15ULL;
    Found& slot = lastFound[(mixed >> 54) % kFoundSlots];
    if (slot.turned && slot.generation == gKeptGeneration && slot.key == key) {
        return slot.turned;
    }
    QCache<TurnedKey, TurnedPicture>& kept = keptTurned();
    const TurnedPicture* turned = kept.object(key);
    if (turned) {
        slot = Found{key, turned, gKeptGeneration};
    } else {
        const QRect bounds =
            turnedBounds(picture, key.angle, key.scale, key.fractionX, key.fractionY);
        const qsizetype bytes = qsizetype(bounds.width()) * bounds.height() * 4;
        if (bytes > kLargestKeptTurned) {
            return nullptr;
        }
        auto made = std::make_unique<TurnedPicture>(renderTurned(
            picture, key.angle, key.scale, key.fractionX, key.fractionY, key.antialiased, bounds));
        TurnedPicture* fresh = made.get();
        ++gKeptGeneration;
        if (!kept.insert(key, made.release(), fresh->image.sizeInBytes())) {
            return nullptr;  // not kept (the cache has deleted it): draw directly
        }
        turned = fresh;
        slot = Found{key, turned, gKeptGeneration};
    }
    return turned;
}

// Draws the picture from the kept turned pictures when the painter is one where a whole-pixel
// blit gives what the drawing would: see blitsServe(), and a transform that neither turns nor
// shears nor scales unevenly, nor moves by a fraction at a scale of 1. Returns false, having
// drawn nothing, otherwise, and for a picture drawn at scale 1 unturned (a plain blit).
bool drawTurnedKept(QPainter& painter, const QImage& picture, qint64 pictureKey, double cx,
                    double cy, double angle) {
    if (picture.isNull() || !blitsServe(painter)) {
        return false;
    }
    const QTransform& device = painter.deviceTransform();
    const double scale = device.m11();
    const double dx = device.dx();
    const double dy = device.dy();
    if (device.type() > QTransform::TxScale || device.m22() != scale || !(scale > 0.0)) {
        return false;
    }
    if (scale == 1.0 && (angle == 0.0 || dx != std::floor(dx) || dy != std::floor(dy))) {
        return false;  // unscaled and unturned, or a fractional move: drawn directly
    }
    if (!(std::abs(dx) < kFarthestKeptCentre) || !(std::abs(dy) < kFarthestKeptCentre)) {
        return false;
    }
    return blitKept(painter, picture, pictureKey, cx * scale + dx, cy * scale + dy, angle, scale,
                    true);
}

// The part of a picture that has pixels, found once for each picture (by its cache key) and
// kept for the pictures that objects share. The part is no copy: it shows the picture's own
// pixels, which stay as long as a picture of that key is held (whoever draws the part holds its
// picture; a changed picture has a new key).
struct ShownPart {
    QImage image;  // null when the part is the whole picture
    QPoint at;
    const uchar* pixels = nullptr;  // the picture's, to be sure the part still shows them
};

// At most this many parts are kept (per thread).
constexpr int kKeptParts = 16 * 1024;

// The part for a picture; null for a picture to be drawn whole.
const ShownPart* shownPartOf(const QImage& picture, qint64 key) {
    // Only premultiplied pixels are known to leave what lies under them as it was when they are
    // 0.
    if (key == 0 || picture.format() != QImage::Format_ARGB32_Premultiplied ||
        picture.devicePixelRatio() != 1.0) {
        return nullptr;
    }
    // The objects of a group take one picture after another: the last one is at hand.
    thread_local qint64 lastKey = 0;
    thread_local const ShownPart* last = nullptr;
    const uchar* pixels = picture.constBits();
    if (last && key == lastKey && last->pixels == pixels) {
        return last->image.isNull() ? nullptr : last;
    }
    thread_local QCache<qint64, ShownPart> kept(kKeptParts);
    const ShownPart* found = kept.object(key);
    if (!found || found->pixels != pixels) {
        const QRect shown = shownPart(picture, picture.rect());
        auto part = std::make_unique<ShownPart>();
        part->pixels = pixels;
        if (shown != picture.rect()) {
            part->image = QImage(pixels + shown.top() * picture.bytesPerLine() + shown.left() * 4,
                                 shown.width(), shown.height(), picture.bytesPerLine(),
                                 QImage::Format_ARGB32_Premultiplied);
            part->at = shown.topLeft();
        }
        ShownPart* fresh = part.get();
        // Putting in may push others out, the last one among them.
        last = nullptr;
        kept.insert(key, part.release());
        found = fresh;
    }
    lastKey = key;
    last = found;
    return found->image.isNull() ? nullptr : found;
}

// Blits the part of a picture that has pixels where the whole picture, its top left at
// (left, top), would go, when that gives the same pixels: on a raster device drawing
// source-over (where a fully transparent pixel leaves what lies under it as it was), with the
// painter's whole transform a move by whole pixels and the picture's top left on a whole
// pixel. Returns false, having drawn nothing, otherwise.
bool blitsShownPart(QPainter& painter, const QImage& picture, qint64 key, double left, double top) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate) {
        return false;
    }
    const double deviceLeft = left + device.dx();
    const double deviceTop = top + device.dy();
    if (deviceLeft != std::floor(deviceLeft) || deviceTop != std::floor(deviceTop) ||
        !(std::abs(deviceLeft) < kFarthestKeptCentre) ||
        !(std::abs(deviceTop) < kFarthestKeptCentre)) {
        return false;
    }
    const ShownPart* part = shownPartOf(picture, key);
    if (!part) {
        return false;  // the whole picture shows
    }
    // In the painter's own coordinates: its transform moves them by whole pixels.
    painter.drawImage(QPointF(left + part->at.x(), top + part->at.y()), part->image);
    return true;
}
}  // namespace

PictureShape::PictureShape(QImage picture) {
    setPicture(picture);
}

void PictureShape::setPicture(const QImage& picture) {
    mPicture = picture;
    const QSize size = mPicture.size();
    mWidth = size.width();
    mHeight = size.height();
    mKey = mPicture.cacheKey();
}

QImage PictureShape::shownPart() const {
    const ShownPart* part = shownPartOf(mPicture, mKey);
    return part ? part->image : mPicture;
}

QPoint PictureShape::shownAt() const {
    const ShownPart* part = shownPartOf(mPicture, mKey);
    return part ? part->at : QPoint();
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
    if (mWidth == 0) {
        return;
    }
    angle = drawableAngle(angle);
    const double cx = x + X;
    const double cy = y + Y;
    // Unturned and unscaled, the picture is a plain blit at the exact point: on whole pixels of
    // a raster device, only the part of it that has pixels.
    if (angle == 0.0 &&
        blitsShownPart(painter, mPicture, mKey, cx - mWidth / 2.0, cy - mHeight / 2.0)) {
        return;
    }
    if (!drawTurnedKept(painter, mPicture, mKey, cx, cy, angle)) {
        Pictures::drawTurned(painter, mPicture, cx, cy, angle);
    }
}

bool PictureShape::blitsServe(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& device = painter.deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy());
}

void PictureShape::drawOnDevice(QPainter& painter, double x, double y, double angle, double scale,
                                QPointF offset, bool blits, KeptDrawing* memo) const {
    if (mWidth == 0) {
        return;
    }
    const double asked = angle;
    angle = drawableAngle(angle);
    const double cx = x + X;
    const double cy = y + Y;
    if (memo) {
        memo->placed = false;
    }
    if (scale > 0.0 && blits &&
        blitKept(painter, mPicture, mKey, onDevice(x, X, scale, offset.x()),
                 onDevice(y, Y, scale, offset.y()), angle, scale, false, memo)) {
        if (memo) {
            memo->askedAngle = asked;
        }
        return;
    }
    painter.save();
    painter.setWorldTransform(QTransform(scale, 0.0, 0.0, scale, offset.x(), offset.y()), true);
    Pictures::drawTurned(painter, mPicture, cx, cy, angle);
    painter.restore();
}

bool PictureShape::drawAgain(QPainter& painter, double x, double y, double angle, double scale,
                             QPointF offset, bool blits, const KeptDrawing& memo) const {
    if (!memo.placed || memo.generation != gKeptGeneration || !blits) {
        return false;
    }
    const double px = onDevice(x, X, scale, offset.x());
    const double py = onDevice(y, Y, scale, offset.y());
    if (memo.centreX != px || memo.centreY != py || memo.askedAngle != angle ||
        memo.scale != scale || memo.picture != mKey ||
        memo.antialiased != painter.testRenderHint(QPainter::Antialiasing)) {
        return false;
    }
    painter.drawImage(memo.at, static_cast<const TurnedPicture*>(memo.kept)->image);
    return true;
}

qint64 PictureShape::turnedRenders() {
    return gTurnedRenders;
}
