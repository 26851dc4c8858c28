#include "document/MapRenderer.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Pictures.h"

namespace {
// Positions on any screen lie well within this many pixels of its origin; what lies beyond is
// not drawn (a map file may put an object anywhere in the 64-bit range).
constexpr double kFarthestDrawn = 1.0e8;

// How the painter, or the view of a style that draws on the device, places map coordinates.
QTransform placing(const QPainter& g, const MapRenderer::Style& style) {
    return style.onDevice ? QTransform(style.viewScale, 0.0, 0.0, style.viewScale,
                                       style.viewOffset.x(), style.viewOffset.y())
                          : g.deviceTransform();
}

// While alive, a painter that draws on the device draws in map coordinates.
class InMap {
public:
    InMap(QPainter& g, const MapRenderer::Style& style) : mG(g), mOn(style.onDevice) {
        if (mOn) {
            mDevice = mG.worldTransform();
            mG.setWorldTransform(placing(g, style), true);
        }
    }
    ~InMap() {
        if (mOn) {
            mG.setWorldTransform(mDevice);
        }
    }
    InMap(const InMap&) = delete;
    InMap& operator=(const InMap&) = delete;

private:
    QPainter& mG;
    bool mOn;
    // The painter's own transform to device pixels, put back when done.
    QTransform mDevice;
};

// True when the box, placed as the style and painter place it, lies beyond any screen.
bool beyondAnyScreen(const QPainter& g, const QRectF& box,
                     const MapRenderer::Style& style = MapRenderer::Style()) {
    const double s = style.viewScale;
    const QRectF placed = style.onDevice ? QRectF(box.left() * s + style.viewOffset.x(),
                                                  box.top() * s + style.viewOffset.y(),
                                                  box.width() * s, box.height() * s)
                                         : g.deviceTransform().mapRect(box);
    return !(std::abs(placed.left()) < kFarthestDrawn &&
             std::abs(placed.right()) < kFarthestDrawn && std::abs(placed.top()) < kFarthestDrawn &&
             std::abs(placed.bottom()) < kFarthestDrawn);
}

constexpr QRgb kCaptionColour = 0x000000;
constexpr QRgb kFrameColour = 0x000000;
constexpr QRgb kGateColour = 0x0000FF;
constexpr QRgb kSlalomColour = 0xFF0000;

// One pen for every frame: a selected group draws thousands.
const QPen& framePen() {
    static const QPen pen = [] {
        QPen made(QColor::fromRgb(kFrameColour));
        made.setWidthF(2.0);
        return made;
    }();
    return pen;
}

void setPen(QPainter& g, QRgb colour, double width) {
    QPen pen(QColor::fromRgb(colour));
    pen.setWidthF(width);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
}

// A guide circle for a width w (in the site unit) around the object, at the grid's scale:
// its radius is w drawn at s pixels per D units.
void drawGuideCircle(QPainter& g, const CanvasObject& o, double w, double D, double s,
                     QRgb colour) {
    const double q = (D - w) / D;
    const double a = s / 100.0 - q / 100.0;
    const double b = a * q;
    const double d = (s - b * 100.0) * 2.0;
    const double u = d / 2.0 - static_cast<double>(o.Width()) / 2.0;
    if (!std::isfinite(d) || !std::isfinite(u)) {
        return;  // no grid division width: the circle has no size
    }
    const QRectF box(static_cast<double>(o.Left) - u, static_cast<double>(o.Top) - u, d, d);
    if (beyondAnyScreen(g, box)) {
        return;  // around an object on the screen, a circle this large passes far outside it
    }
    setPen(g, colour, 2.0);
    g.drawEllipse(box);
}

// The object's picture cut off at its box: drawn turned into a transparent tile of the box's
// size, which is then blitted. The tile is reused from one object to the next.
const QImage& clippedTile(const CanvasObject& object, double angle) {
    thread_local QImage tile;
    const QSize size(static_cast<int>(object.Width()), static_cast<int>(object.Height()));
    if (tile.size() != size) {
        tile = Pictures::blank(size.width(), size.height());
    } else {
        tile.fill(Qt::transparent);
    }
    QPainter painter(&tile);
    object.pix->drawAt(painter, 0.0, 0.0, angle);
    return tile;
}

// True when drawing the picture straight gives the very pixels that drawing it through a
// fresh transparent tile gives: unturned, its centre point in the middle of the picture (so
// it lands on the tile's corner), and in a format that goes onto a transparent tile unchanged.
bool drawsStraight(const CanvasObject& object, double angle) {
    const PictureShape& shape = *object.pix;
    const QImage& picture = shape.picture();
    return angle == 0.0 && shape.X - picture.width() / 2.0 == 0.0 &&
           shape.Y - picture.height() / 2.0 == 0.0 &&
           (picture.format() == QImage::Format_ARGB32_Premultiplied ||
            picture.format() == QImage::Format_RGB32);
}

bool outside(const QRectF& visible, double left, double top, double width, double height) {
    return !visible.isEmpty() && !(left < visible.right() && top < visible.bottom() &&
                                   left + width > visible.left() && top + height > visible.top());
}
// The eight places around a caption where its halo is drawn, a pixel off.
constexpr double kHaloDiagonal = 0.7071;
const QPointF kHalo[] = {{-1.0, 0.0},
                         {1.0, 0.0},
                         {0.0, -1.0},
                         {0.0, 1.0},
                         {-kHaloDiagonal, -kHaloDiagonal},
                         {kHaloDiagonal, -kHaloDiagonal},
                         {-kHaloDiagonal, kHaloDiagonal},
                         {kHaloDiagonal, kHaloDiagonal}};
constexpr QRgb kHaloColour = 0xFFFFFF;

// The object's caption, centred under its box.
// Before a caption starting at x on the baseline is drawn: the frames waiting where it goes are
// drawn first. Its glyphs and halo stay within a line height of its line each way.
void waitingFramesBefore(QPainter& g, double x, double baseline, double width, double lineHeight,
                         const MapRenderer::Style& style) {
    if (style.frames) {
        style.frames->before(g,
                             QRectF(x - lineHeight, baseline - 2.0 * lineHeight,
                                    width + 2.0 * lineHeight, 3.0 * lineHeight),
                             style);
    }
}

void drawCaption(QPainter& g, const CanvasObject& object, const MapRenderer::Style& style) {
    if (object.Caption.isEmpty()) {
        return;
    }
    const double w = static_cast<double>(object.Width());
    const double left = static_cast<double>(object.Left);
    // Zoomed far out, a caption is too small to read or to see: it is left out.
    const double scale = style.onDevice ? style.viewScale : g.deviceTransform().m11();
    if (scale < 1.0 && style.lineHeight > 0.0 && scale * style.lineHeight < 4.0) {
        return;
    }
    const QFontMetrics metrics = g.fontMetrics();
    const double lineHeight = metrics.height();
    if (scale < 1.0 && scale * lineHeight < 4.0) {
        return;
    }
    const double baseline =
        lineHeight + (static_cast<double>(object.Top) + static_cast<double>(object.Height())) +
        style.captionBaseline;
    if (style.wholePixelCaption) {
        double tw = 0.0;
        const QStaticText& text = object.captionLaidOut(g.font(), metrics, tw);
        const double start = left + w / 2.0 - tw / 2.0;
        if (beyondAnyScreen(g, QRectF(start, baseline - lineHeight, tw, 2.0 * lineHeight), style)) {
            return;
        }
        waitingFramesBefore(g, start, baseline, tw, lineHeight, style);
        const InMap inMap(g, style);
        const auto cx = static_cast<qint64>(start);
        // A laid-out text is placed by its top left: the baseline lies one ascent above.
        const QPointF at(static_cast<double>(cx), baseline - metrics.ascent());
        if (style.captionHalo) {
            g.setPen(QColor::fromRgb(kHaloColour));
            for (const QPointF& off : kHalo) {
                g.drawStaticText(at + off, text);
            }
        }
        g.setPen(QColor::fromRgb(kCaptionColour));
        g.drawStaticText(at, text);
        return;
    }
    const double tw = metrics.horizontalAdvance(object.Caption);
    const double x = left + w / 2.0 - tw / 2.0;
    // Glyphs may reach past their advance; a line height either side covers that.
    const QRectF area(x - lineHeight, baseline - lineHeight, tw + 2.0 * lineHeight,
                      2.0 * lineHeight);
    if (beyondAnyScreen(g, area, style) ||
        outside(style.visible, area.left(), area.top(), area.width(), area.height())) {
        return;
    }
    waitingFramesBefore(g, x, baseline, tw, lineHeight, style);
    const InMap inMap(g, style);
    if (style.captionHalo) {
        g.setPen(QColor::fromRgb(kHaloColour));
        for (const QPointF& off : kHalo) {
            g.drawText(QPointF(x, baseline) + off, object.Caption);
        }
    }
    g.setPen(QColor::fromRgb(kCaptionColour));
    g.drawText(QPointF(x, baseline), object.Caption);
}
}  // namespace

MapRenderer::Style MapRenderer::canvasStyle(const MapSettings& settings, bool showGate,
                                            qint64 gridSteps) {
    Style style;
    style.showGate = showGate;
    style.gridSteps = gridSteps;
    style.gateDivWidth = settings.GateDivWidth;
    style.gateWidth = settings.GateWidth;
    style.slalomWidth = settings.SlalomWidth;
    return style;
}

MapRenderer::Style MapRenderer::exportStyle() {
    Style style;
    style.clipToBox = true;
    style.captionBaseline = -2.0;
    style.wholePixelCaption = false;
    style.selection = false;
    return style;
}

void MapRenderer::drawObject(QPainter& g, const CanvasObject& object, double angle,
                             const Style& style) {
    if (!object.pix || !object.pix->hasPicture()) {
        return;  // an object without a picture draws nothing
    }
    const PictureShape& pix = *object.pix;
    const double w = static_cast<double>(object.Width());
    const double h = static_cast<double>(object.Height());
    const double left = static_cast<double>(object.Left);
    const double top = static_cast<double>(object.Top);
    const double x = left - (pix.width() / 2.0 - w / 2.0);
    const double y = top - (pix.height() / 2.0 - h / 2.0);
    if (style.frames) {
        // The picture turned any way stays within this of its centre.
        const double reach = (pix.width() + pix.height()) / 2.0 + 1.0;
        style.frames->before(
            g, QRectF(x + pix.X - reach, y + pix.Y - reach, 2.0 * reach, 2.0 * reach), style);
    }
    // Drawn on the device just as last time (a repaint of an unchanged view): the object was on
    // the screen then and is now, and its picture goes where it went.
    if (style.onDevice && !style.clipToBox &&
        pix.drawAgain(g, x, y, angle, style.viewScale, style.viewOffset, style.blits,
                      object.keptDrawing())) {
        // The picture is drawn.
    } else if (beyondAnyScreen(g, QRectF(left, top, w, h), style)) {
        // Far out, the object and its caption cannot show; the frame and circles keep to its box.
        return;
    } else if (style.clipToBox) {
        if (!outside(style.visible, left, top, w, h)) {
            const QPoint at(static_cast<int>(object.Left), static_cast<int>(object.Top));
            g.drawImage(at,
                        drawsStraight(object, angle) ? pix.picture() : clippedTile(object, angle));
        }
    } else if (style.onDevice) {
        pix.drawOnDevice(g, x, y, angle, style.viewScale, style.viewOffset, style.blits,
                         &object.keptDrawing());
    } else {
        pix.drawAt(g, x, y, angle);
    }

    drawCaption(g, object, style);

    if (!style.selection || !object.Selected) {
        return;
    }
    const QRectF frame(left - 2.0, top - 2.0, w + 4.0, h + 4.0);
    if (style.frames && !style.showGate && !style.turnHandle) {
        style.frames->add(g, frame, style);
        return;
    }
    const InMap inMap(g, style);
    if (!style.showGate) {
        g.setPen(framePen());
        g.setBrush(Qt::NoBrush);
        g.drawRect(frame);
        if (style.turnHandle) {
            // A line from the middle of the top edge, as the object is turned, to a white disc.
            const QPointF handle = MapRenderer::turnHandle(object);
            const QPointF middle(left + w / 2.0, top + h / 2.0);
            const QPointF edge =
                middle + (handle - middle) * ((h / 2.0) / (h / 2.0 + kTurnHandleReach));
            g.save();
            g.setRenderHint(QPainter::Antialiasing);
            g.setPen(QPen(QColor::fromRgb(kFrameColour), 1.5));
            g.drawLine(QLineF(edge, handle));
            g.setBrush(Qt::white);
            g.drawEllipse(handle, kTurnHandleRadius, kTurnHandleRadius);
            g.restore();
        }
        return;
    }
    const double s = static_cast<double>(style.gridSteps);
    const double D = static_cast<double>(style.gateDivWidth);
    drawGuideCircle(g, object, static_cast<double>(style.gateWidth), D, s, kGateColour);
    drawGuideCircle(g, object, static_cast<double>(style.slalomWidth), D, s, kSlalomColour);
}

// ---- Frames drawn together ----

namespace {
// Pixels each way that smoothing may reach beyond what is drawn.
constexpr double kFrameMargin = 2.0;
// Tiles past which one drawing is not marked tile by tile.
constexpr qint64 kMostTiles = 4096;
// The most tiles a grid has: a bigger device gets bigger tiles.
constexpr double kGridTiles = 1 << 18;
}  // namespace

MapRenderer::Frames::Frames(const QTransform& toDevice, const QRect& device)
    : mToDevice(toDevice), mDevice(device) {
    const double area = std::max(1.0, mDevice.width()) * std::max(1.0, mDevice.height());
    while (area / (mTile * mTile) > kGridTiles) {
        mTile *= 2.0;
    }
    mColumns = std::max(1, static_cast<int>(std::ceil(mDevice.width() / mTile)));
    mRows = std::max(1, static_cast<int>(std::ceil(mDevice.height() / mTile)));
    mTaken.assign(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows), 0);
}

bool MapRenderer::Frames::tilesOf(const QRectF& mapArea, QRect& tiles) const {
    QRectF placed;
    if (mToDevice.type() <= QTransform::TxScale) {
        // As mapRect places it, without its general case.
        const double x0 = mapArea.left() * mToDevice.m11() + mToDevice.dx();
        const double x1 = mapArea.right() * mToDevice.m11() + mToDevice.dx();
        const double y0 = mapArea.top() * mToDevice.m22() + mToDevice.dy();
        const double y1 = mapArea.bottom() * mToDevice.m22() + mToDevice.dy();
        placed = QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                        QPointF(std::max(x0, x1), std::max(y0, y1)));
    } else {
        placed = mToDevice.mapRect(mapArea);
    }
    placed.adjust(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
    if (!(placed.left() <= placed.right() && placed.top() <= placed.bottom())) {
        return false;  // not a number
    }
    // Whatever lies beyond the grid counts as lying on its edge; within it, a cut toward zero
    // rounds down.
    const auto column = [this](double x) {
        return static_cast<int>(
            std::clamp((x - mDevice.left()) / mTile, 0.0, static_cast<double>(mColumns - 1)));
    };
    const auto row = [this](double y) {
        return static_cast<int>(
            std::clamp((y - mDevice.top()) / mTile, 0.0, static_cast<double>(mRows - 1)));
    };
    tiles = QRect(QPoint(column(placed.left()), row(placed.top())),
                  QPoint(column(placed.right()), row(placed.bottom())));
    return static_cast<qint64>(tiles.width()) * tiles.height() <= kMostTiles;
}

void MapRenderer::Frames::before(QPainter& g, const QRectF& mapArea, const Style& style) {
    if (mWaiting.empty()) {
        return;
    }
    QRect tiles;
    if (!tilesOf(mapArea, tiles)) {
        flush(g, style);
        return;
    }
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        const quint8* taken = mTaken.data() + static_cast<size_t>(y) * mColumns;
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            if (taken[x]) {
                flush(g, style);
                return;
            }
        }
    }
}

void MapRenderer::Frames::add(QPainter& g, const QRectF& frame, const Style& style) {
    // The pen reaches a pixel beyond the frame's line each way.
    QRect tiles;
    if (!tilesOf(frame.adjusted(-1.0, -1.0, 1.0, 1.0), tiles)) {
        mWaiting.push_back(frame);
        flush(g, style);
        return;
    }
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        const size_t start = static_cast<size_t>(y) * mColumns;
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            quint8& taken = mTaken[start + static_cast<size_t>(x)];
            if (!taken) {
                taken = 1;
                mTakenList.push_back(static_cast<qint32>(start) + x);
            }
        }
    }
    mWaiting.push_back(frame);
}

void MapRenderer::Frames::flush(QPainter& g, const Style& style) {
    if (mWaiting.empty()) {
        return;
    }
    {
        const InMap inMap(g, style);
        g.setPen(framePen());
        g.setBrush(Qt::NoBrush);
        g.drawRects(mWaiting.data(), static_cast<int>(mWaiting.size()));
    }
    mWaiting.clear();
    for (const qint32 tile : mTakenList) {
        mTaken[static_cast<size_t>(tile)] = 0;
    }
    mTakenList.clear();
}

void MapRenderer::drawDrivingLine(QPainter& g, const std::vector<QPointF>& curve,
                                  const std::vector<QPointF>& waypoints, double pixel) {
    DrawnLine(curve, waypoints, pixel).draw(g);
}

namespace {
// The driving line's dashes, in widths of their pen: 4 drawn, 3 left out.
constexpr double kDashOn = 4.0;
constexpr double kDashOff = 3.0;
constexpr QRgb kLineInk = qRgb(20, 50, 170);
// The fewest points of a piece of the drawn line.
constexpr std::size_t kPiecePoints = 32;
}  // namespace

MapRenderer::DrawnLine::DrawnLine(std::vector<QPointF> curve, const std::vector<QPointF>& waypoints,
                                  double pixel)
    : mCurve(std::move(curve)), mPixel(pixel) {
    const std::size_t n = mCurve.size();
    if (n < 2 || !(pixel > 0.0)) {
        mCurve.clear();
        return;
    }
    // Each span from one waypoint to the next begins in the middle of a gap of its dashes;
    // pieces begin well inside a gap too, where the pieces' ends cannot show.
    const double width = 2.0 * pixel;
    const double period = (kDashOn + kDashOff) * width;
    const double spanStart = (kDashOn + kDashOff / 2.0) * width;
    const double gapFrom = (kDashOn + 0.5) * width;
    const double gapTo = (kDashOn + kDashOff - 0.5) * width;
    // A chevron every 80 screen pixels along each span, the first 40 pixels into it; a few
    // thousand at most however long the line.
    double total = 0.0;
    // Lengths by their squares' roots: QLineF::length's std::hypot costs many times more, and
    // a curve's points are finite and far from overflowing.
    std::vector<double> lengths(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const QPointF d = mCurve[i] - mCurve[i - 1];
        lengths[i] = std::sqrt(d.x() * d.x() + d.y() * d.y());
        total += lengths[i];
    }
    if (!std::isfinite(total)) {
        mCurve.clear();
        return;
    }
    const double every = std::max(80.0 * pixel, total / 5000.0);
    Piece piece;
    piece.along = spanStart;
    double along = spanStart;   // the dashes' phase
    double next = every / 2.0;  // the next chevron, along the span
    double walked = 0.0;        // along the span
    std::size_t waypoint = 1;   // the next waypoint the curve reaches
    const auto close = [&](std::size_t at) {
        piece.to = at;
        QPointF least = mCurve[piece.from];
        QPointF most = least;
        for (std::size_t k = piece.from + 1; k <= at; ++k) {
            least = QPointF(std::min(least.x(), mCurve[k].x()), std::min(least.y(), mCurve[k].y()));
            most = QPointF(std::max(most.x(), mCurve[k].x()), std::max(most.y(), mCurve[k].y()));
        }
        piece.box = QRectF(least, most);
        mPieces.push_back(piece);
    };
    for (std::size_t i = 1; i < n; ++i) {
        const double length = lengths[i];
        while (length > 0.0 && walked + length >= next) {
            mChevrons.emplace_back(
                mCurve[i - 1] + (mCurve[i] - mCurve[i - 1]) * ((next - walked) / length),
                (mCurve[i] - mCurve[i - 1]) / length);
            next += every;
        }
        walked += length;
        along += length;
        while (waypoint < waypoints.size() && waypoints[waypoint] == waypoints[waypoint - 1]) {
            ++waypoint;
        }
        const bool atWaypoint = waypoint < waypoints.size() && mCurve[i] == waypoints[waypoint];
        if (i + 1 < n && atWaypoint) {
            ++waypoint;
            close(i);
            piece = Piece{i, i, spanStart, {}};
            along = spanStart;
            walked = 0.0;
            next = every / 2.0;
            continue;
        }
        const double phase = std::fmod(along, period);
        if (i + 1 < n && i - piece.from >= kPiecePoints && phase >= gapFrom && phase <= gapTo) {
            close(i);
            piece = Piece{i, i, along, {}};
        }
    }
    close(n - 1);
}

void MapRenderer::DrawnLine::draw(QPainter& g, const QRectF& visible) const {
    if (isEmpty()) {
        return;
    }
    const double reach = kDrivingLineReach * mPixel;
    const QRectF area = visible.adjusted(-reach, -reach, reach, reach);
    const auto shown = [&](const QRectF& box) {
        return visible.isEmpty() || box.adjusted(-reach, -reach, reach, reach).intersects(area);
    };
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    const auto polyline = [&](const Piece& piece) {
        g.drawPolyline(&mCurve[piece.from], static_cast<int>(piece.to - piece.from + 1));
    };
    // A light band under dark dashes reads on asphalt and on grass alike.
    g.setPen(QPen(QColor(250, 250, 250), 4.0 * mPixel, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    for (const Piece& piece : mPieces) {
        if (shown(piece.box)) {
            polyline(piece);
        }
    }
    const double width = 2.0 * mPixel;
    QPen dashes(QColor(kLineInk), width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({kDashOn, kDashOff});
    for (const Piece& piece : mPieces) {
        if (shown(piece.box)) {
            dashes.setDashOffset(piece.along / width);
            g.setPen(dashes);
            polyline(piece);
        }
    }
    g.setPen(QPen(QColor(kLineInk), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double size = 6.0 * mPixel;
    for (const auto& [at, way] : mChevrons) {
        if (!visible.isEmpty() && !area.contains(at)) {
            continue;
        }
        const QPointF side(-way.y(), way.x());
        g.drawPolyline(
            QPolygonF({at - way * size + side * size, at, at - way * size - side * size}));
    }
    g.restore();
}

QColor MapRenderer::speedColour(double share) {
    // Stops of the viridis scale.
    static constexpr std::array<QRgb, 5> kStops = {0x440154, 0x3b528b, 0x21918c, 0x5ec962,
                                                   0xfde725};
    const double at = std::clamp(std::isfinite(share) ? share : 0.0, 0.0, 1.0) *
                      static_cast<double>(kStops.size() - 1);
    const auto low = std::min(static_cast<std::size_t>(at), kStops.size() - 2);
    const double t = at - static_cast<double>(low);
    const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    const QRgb a = kStops[low];
    const QRgb b = kStops[low + 1];
    return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

void MapRenderer::drawSpeedLine(QPainter& g, const std::vector<QPointF>& points,
                                const std::vector<double>& speeds, std::size_t topAt, double pixel,
                                const QRectF& visible) {
    const std::size_t n = std::min(points.size(), speeds.size());
    if (n < 2 || topAt >= n || !(speeds[topAt] > 0.0)) {
        return;
    }
    const double top = speeds[topAt];
    // Points closer together than a screen pixel and a half add nothing one can see.
    std::vector<std::size_t> kept{0};
    for (std::size_t i = 1; i < n; ++i) {
        if (i + 1 == n || QLineF(points[kept.back()], points[i]).length() >= 1.5 * pixel) {
            kept.push_back(i);
        }
    }
    // The pieces of one colour step, each drawn only where it reaches the area.
    constexpr int kSteps = 32;
    const auto step = [&](std::size_t i) {
        return std::clamp(static_cast<int>(speeds[i] / top * kSteps), 0, kSteps - 1);
    };
    struct Piece {
        QPolygonF points;
        int colour;
    };
    std::vector<Piece> pieces;
    const double reach = kDrivingLineReach * pixel;
    const QRectF area = visible.adjusted(-reach, -reach, reach, reach);
    std::size_t from = 0;
    while (from + 1 < kept.size()) {
        const int colour = step(kept[from + 1]);
        std::size_t to = from + 1;
        while (to + 1 < kept.size() && step(kept[to + 1]) == colour) {
            ++to;
        }
        QPolygonF piece;
        for (std::size_t k = from; k <= to; ++k) {
            piece.append(points[kept[k]]);
        }
        if (visible.isEmpty() || piece.boundingRect().intersects(area)) {
            pieces.push_back({std::move(piece), colour});
        }
        from = to;
    }
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(40, 40, 40), 7.0 * pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Piece& piece : pieces) {
        g.drawPolyline(piece.points);
    }
    for (const Piece& piece : pieces) {
        g.setPen(QPen(speedColour((piece.colour + 0.5) / kSteps), 4.0 * pixel, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(piece.points);
    }
    // The point of top speed: a white ring.
    g.setPen(QPen(QColor(0, 0, 0), 1.5 * pixel));
    g.setBrush(QColor(255, 255, 255));
    g.drawEllipse(points[topAt], 6.0 * pixel, 6.0 * pixel);
    g.setPen(Qt::NoPen);
    g.setBrush(speedColour(1.0));
    g.drawEllipse(points[topAt], 3.0 * pixel, 3.0 * pixel);
    g.restore();
}

void MapRenderer::drawLeftEdge(QPainter& g, double height, const QColor& colour) {
    g.setPen(colour);
    g.drawLine(QLineF(0, 0, 0, height));
}

void MapRenderer::drawGrid(QPainter& g, qint64 width, qint64 height, qint64 steps,
                           qint64 horizStart, const QRectF& visible) {
    const auto size = static_cast<double>(steps);
    const auto rows = static_cast<qint64>(static_cast<double>(height) / size);
    const auto cols = static_cast<qint64>(static_cast<double>(width) / size);
    // The lines that meet the visible area, a line's width either side.
    qint64 firstRow = 0, lastRow = rows, firstCol = 0, lastCol = cols;
    if (!visible.isNull()) {
        const double pen = std::max(1.0, g.pen().widthF());
        firstRow =
            std::max<qint64>(0, static_cast<qint64>(std::floor((visible.top() - pen) / size)));
        lastRow =
            std::min<qint64>(rows, static_cast<qint64>(std::ceil((visible.bottom() + pen) / size)));
        const double start = static_cast<double>(horizStart);
        firstCol = std::max<qint64>(
            0, static_cast<qint64>(std::floor((visible.left() - pen - start) / size)));
        lastCol = std::min<qint64>(
            cols, static_cast<qint64>(std::ceil((visible.right() + pen - start) / size)));
    }
    for (qint64 i = firstRow; i <= lastRow; ++i) {
        const double y = static_cast<double>(i * steps);
        g.drawLine(QLineF(0, y, static_cast<double>(width), y));
    }
    for (qint64 i = firstCol; i <= lastCol; ++i) {
        const double x = static_cast<double>(i * steps + horizStart);
        g.drawLine(QLineF(x, 0, x, static_cast<double>(height)));
    }
}

QRectF MapRenderer::paintedArea(const CanvasObject& object, const QFontMetrics& metrics) {
    return paintedArea(object,
                       object.Caption.isEmpty() ? 0.0 : metrics.horizontalAdvance(object.Caption),
                       metrics.height());
}

QRectF MapRenderer::paintedArea(const CanvasObject& object, double captionWidth,
                                double lineHeight) {
    if (!object.pix || !object.pix->hasPicture()) {
        return QRectF();
    }
    // Worked out once for the object's picture and caption, then moved to its place: a group
    // that moves keeps its reach.
    return object.paintedReach(captionWidth, lineHeight)
        .translated(static_cast<double>(object.Left), static_cast<double>(object.Top));
}

QRectF MapRenderer::paintedReach(const CanvasObject& object, double captionWidth,
                                 double lineHeight) {
    if (!object.pix || !object.pix->hasPicture()) {
        return QRectF();
    }
    const PictureShape& pix = *object.pix;
    const double w = static_cast<double>(object.Width());
    const double h = static_cast<double>(object.Height());
    // The picture turned any way stays within its half diagonal of its centre, a pixel more
    // for the smoothing; the frame lies 3 pixels outside the box.
    const double cx = -(pix.width() / 2.0 - w / 2.0) + pix.X;
    const double cy = -(pix.height() / 2.0 - h / 2.0) + pix.Y;
    const double reach = std::hypot(pix.width(), pix.height()) / 2.0 + 1.0;
    QRectF area = QRectF(cx - reach, cy - reach, 2.0 * reach, 2.0 * reach)
                      .united(QRectF(-3.0, -3.0, w + 6.0, h + 6.0));
    if (!object.Caption.isEmpty()) {
        // Either caption's baseline (2 pixels below or above), glyphs a line height either way.
        const double tw = captionWidth;
        const double line = lineHeight;
        const double baseline = line + h;
        area = area.united(QRectF(w / 2.0 - tw / 2.0 - line, baseline - 2.0 * line - 2.0,
                                  tw + 2.0 * line, 3.0 * line + 4.0));
    }
    return area;
}

QPointF MapRenderer::turnHandle(const CanvasObject& object) {
    const double w = static_cast<double>(object.Width());
    const double h = static_cast<double>(object.Height());
    const QPointF middle(static_cast<double>(object.Left) + w / 2.0,
                         static_cast<double>(object.Top) + h / 2.0);
    const double reach = h / 2.0 + kTurnHandleReach;
    const double angle = std::isfinite(object.rotation) ? object.rotation : 0.0;
    return middle + QPointF(reach * std::sin(angle), -reach * std::cos(angle));
}

QRectF MapRenderer::circlesArea(const CanvasObject& object, const Style& style) {
    if (!style.selection || !object.Selected) {
        return QRectF();
    }
    if (!style.showGate) {
        if (!style.turnHandle) {
            return QRectF();
        }
        // The handle and its line, turned any way about the middle; the pen and smoothing a
        // pixel or two beyond.
        const double w = static_cast<double>(object.Width());
        const double h = static_cast<double>(object.Height());
        const double reach = h / 2.0 + kTurnHandleReach + kTurnHandleRadius + 3.0;
        const QPointF middle(static_cast<double>(object.Left) + w / 2.0,
                             static_cast<double>(object.Top) + h / 2.0);
        return QRectF(middle - QPointF(reach, reach), QSizeF(2.0 * reach, 2.0 * reach));
    }
    QRectF area;
    for (const qint64 width : {style.gateWidth, style.slalomWidth}) {
        const double D = static_cast<double>(style.gateDivWidth);
        const double w = static_cast<double>(width);
        const double s = static_cast<double>(style.gridSteps);
        const double q = (D - w) / D;
        const double d = (s - (s / 100.0 - q / 100.0) * q * 100.0) * 2.0;
        const double u = d / 2.0 - static_cast<double>(object.Width()) / 2.0;
        if (std::isfinite(d) && std::isfinite(u)) {
            // The pen (2 pixels) reaches a pixel beyond the circle, a pixel more for smoothing.
            area = area.united(QRectF(static_cast<double>(object.Left) - u,
                                      static_cast<double>(object.Top) - u, d, d)
                                   .normalized()
                                   .adjusted(-2.0, -2.0, 2.0, 2.0));
        }
    }
    return area;
}
