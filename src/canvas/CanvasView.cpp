// The canvas as a view of the map: zoom and scroll, the scroll bars, and the view following a
// drag past its edge.
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "canvas/SelectTool.h"
#include "platform/Keyboard.h"
#include "platform/Pictures.h"

namespace {
// The zooms that Zoom In and Zoom Out step through.
constexpr std::array<double, 20> kZooms = {0.05, 0.0625, 0.0833, 0.1,    0.125, 0.1667, 0.2,
                                           0.25, 0.3333, 0.5,    0.6667, 0.75,  1.0,    1.25,
                                           1.5,  2.0,    3.0,    4.0,    6.0,   8.0};
// How far a scroll bar's arrows, or a wheel notch (three of these), scroll.
constexpr int kScrollStep = 20;
// How often a drag past the viewport's edge steps on while the pointer stays there.
constexpr int kFollowMilliseconds = 40;
// Clamps before the cast, since converting a double outside int's range is undefined, and 1e9
// leaves room to add small offsets such as placingSpot()'s inset. The cast itself drops the
// fraction towards zero, so callers floor, ceil or round first.
int bounded(double value) {
    return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}
}  // namespace

void ObjectContainerCanvas::setUpView() {
    Keyboard::watchSpace();
    for (QScrollBar* bar : {mHorizontal, mVertical}) {
        bar->hide();
        bar->setRange(0, 0);
        bar->setSingleStep(kScrollStep);
        bar->setFocusPolicy(Qt::NoFocus);
        // A method that sets both bars, or their ranges, raises mLayingOut meanwhile and does its
        // own single repaint and viewChanged() afterwards; without the flag each bar would set off
        // its own.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!mLayingOut) {
                repaintAll();
                Q_EMIT viewChanged();
            }
        });
    }
    mFollow.setInterval(kFollowMilliseconds);
    // With the pointer held still no mouse event comes, yet each scroll puts another map point
    // under it. So every tick works out the map position afresh from the kept canvas point, drags
    // to it, and lets followPointer() scroll again or stop the timer.
    connect(&mFollow, &QTimer::timeout, this, [this] {
        if (!mSelect->pressTaken()) {
            mFollow.stop();
            return;
        }
        const QPoint at = mapPosition(mFollowAt);
        Event_MouseDrag(at.x(), at.y());
        followPointer(mFollowAt);
    });
    connect(&mScaling, &QFutureWatcher<QImage>::finished, this, [this] { takeScaledBackground(); });
}

// ---- Zoom and scroll ----

QPoint ObjectContainerCanvas::scrollPosition() const {
    return QPoint(mHorizontal->value(), mVertical->value());
}

// The same mapping as toCanvas(), as a matrix: at zoom 2 and scroll (30, 0), map point (100, 50)
// lands on canvas point (170, 100). The two must change together, along with their inverse,
// toMap().
QTransform ObjectContainerCanvas::viewTransform() const {
    const QPoint scroll = scrollPosition();
    return QTransform(mZoom, 0.0, 0.0, mZoom, -scroll.x(), -scroll.y());
}

QPointF ObjectContainerCanvas::toMap(QPointF canvasPoint) const {
    const QPoint scroll = scrollPosition();
    return QPointF((canvasPoint.x() + scroll.x()) / mZoom, (canvasPoint.y() + scroll.y()) / mZoom);
}

QPointF ObjectContainerCanvas::toCanvas(QPointF mapPoint) const {
    const QPoint scroll = scrollPosition();
    return QPointF(mapPoint.x() * mZoom - scroll.x(), mapPoint.y() * mZoom - scroll.y());
}

// Floors rather than truncates, so that points left of or above the origin keep to their own
// pixel: -0.5 becomes -1, where a plain cast would give 0 and make pixel 0 twice as wide.
QPoint ObjectContainerCanvas::mapPosition(QPointF canvasPoint) const {
    const QPointF at = toMap(canvasPoint);
    return QPoint(bounded(std::floor(at.x())), bounded(std::floor(at.y())));
}

// A bar counts only while it is visible on screen. QRect's right and bottom are the last pixels
// inside, hence the pixel before the bar.
QRect ObjectContainerCanvas::viewport() const {
    QRect area = rect();
    if (mVertical->isVisible()) {
        area.setRight(mVertical->x() - 1);
    }
    if (mHorizontal->isVisible()) {
        area.setBottom(mHorizontal->y() - 1);
    }
    return area;
}

// Gives the fixed spot (10, 10) while that is in view, or when there is no view at all; otherwise
// a spot 10 map pixels in from the shown corner. At zoom 1 scrolled to (500, 300), that is (510,
// 310).
QPoint ObjectContainerCanvas::placingSpot() const {
    constexpr int kInset = 10;
    const QRect area = viewport();
    const QRectF shown(toMap(QPointF(area.topLeft())),
                       toMap(QPointF(area.right() + 1, area.bottom() + 1)));
    if (area.isEmpty() || shown.contains(QPointF(kInset, kInset))) {
        return QPoint(kInset, kInset);
    }
    return QPoint(bounded(std::round(shown.left())) + kInset,
                  bounded(std::round(shown.top())) + kInset);
}

void ObjectContainerCanvas::scrollTo(QPoint position) {
    setScroll(position);
}

// Clamps to the bars' ranges here, because setScroll() compares the position asked for with the
// present one: one out of range would repaint and signal although the bars stay put.
void ObjectContainerCanvas::centreOn(QPointF mapPoint) {
    const QPointF at = mapPoint * mZoom - QPointF(viewport().center());
    setScroll(QPoint(std::clamp(qRound(at.x()), mHorizontal->minimum(), mHorizontal->maximum()),
                     std::clamp(qRound(at.y()), mVertical->minimum(), mVertical->maximum())));
}

void ObjectContainerCanvas::setScroll(QPoint position) {
    if (position == scrollPosition()) {
        return;
    }
    mLayingOut = true;
    mHorizontal->setValue(position.x());
    mVertical->setValue(position.y());
    mLayingOut = false;
    repaintAll();
    Q_EMIT viewChanged();
}

void ObjectContainerCanvas::layoutScrollBars() {
    // What can be scrolled to: the site and every object, zoomed, and always the map's origin.
    QRectF content = mDocument->hasBackground()
                         ? QRectF(QPointF(0.0, 0.0), QSizeF(mDocument->siteSize()))
                         : QRectF(0.0, 0.0, 0.0, 0.0);
    const QRectF objects = mIndex.bounds();
    // With no site and no objects the content stays empty at the origin, which leaves both bars
    // hidden with a range of just 0.
    if (!objects.isNull()) {
        content = content.united(objects);
    }
    // A fitted site's zoom times its size can come out a hair above the window's width (1600
    // pixels at 830 / 1600 make 830.0000000001): edges that close to a whole pixel are on it.
    const auto onPixel = [](double edge) {
        const double pixel = std::round(edge);
        return std::abs(edge - pixel) < 1e-6 ? pixel : edge;
    };
    const QRectF zoomed(
        QPointF(onPixel(content.left() * mZoom), onPixel(content.top() * mZoom)),
        QPointF(onPixel(content.right() * mZoom), onPixel(content.bottom() * mZoom)));
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The canvas reaches a pixel past the window's edges: the bars keep clear of that pixel.
    const int width = std::max(0, this->width() - 1);
    const int height = std::max(0, this->height() - 1);
    bool horizontal = false;
    bool vertical = false;
    // A bar takes room from the other direction, so the second pass tests again with the bars the
    // first found. With 16 pixel bars, content of 800 by 700 in an 800 by 600 canvas first needs
    // only the vertical bar; that leaves 784 across, so the second pass adds the horizontal one.
    // Bars are only ever added between passes, so two are enough.
    for (int pass = 0; pass < 2; ++pass) {
        const double shownWidth = width + 1 - (vertical ? extent : 0);
        const double shownHeight = height + 1 - (horizontal ? extent : 0);
        horizontal = zoomed.left() < 0.0 || zoomed.right() > shownWidth;
        vertical = zoomed.top() < 0.0 || zoomed.bottom() > shownHeight;
    }
    const int shownWidth = width + 1 - (vertical ? extent : 0);
    const int shownHeight = height + 1 - (horizontal ? extent : 0);

    mLayingOut = true;
    const QPoint before = scrollPosition();
    // The range takes in 0 whatever the content, which keeps the origin within reach. Content from
    // -50 to 900 with 800 shown gives -50 to 100.
    mHorizontal->setRange(bounded(std::floor(std::min(0.0, zoomed.left()))),
                          bounded(std::ceil(std::max(0.0, zoomed.right() - shownWidth))));
    mVertical->setRange(bounded(std::floor(std::min(0.0, zoomed.top()))),
                        bounded(std::ceil(std::max(0.0, zoomed.bottom() - shownHeight))));
    mHorizontal->setPageStep(std::max(1, shownWidth));
    mVertical->setPageStep(std::max(1, shownHeight));
    mHorizontal->setGeometry(0, height - extent, width - (vertical ? extent : 0), extent);
    mVertical->setGeometry(width - extent, 0, extent, height - (horizontal ? extent : 0));
    mHorizontal->setVisible(horizontal);
    mVertical->setVisible(vertical);
    mLayingOut = false;
    // A narrower range makes a bar pull its value in, silently while mLayingOut is set, so the
    // move is found by comparing. Callers that need a repaint in any case do it themselves.
    if (scrollPosition() != before) {
        repaintAll();
        Q_EMIT viewChanged();
    }
}

// Keeps the map point under `anchor` (canvas coordinates) where it is, as far as the scroll ranges
// allow. From zoom 1 to 2 with the anchor at 100 and scroll 50, the point is 150 and the new
// scroll 150 * 2 - 100 = 200.
void ObjectContainerCanvas::setZoom(double zoom, QPointF anchor) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == mZoom) {
        return;
    }
    // Must be read before mZoom changes, as toMap() uses the current zoom and scroll.
    const QPointF under = toMap(anchor);
    mZoom = zoom;
    mLineArea = drawnLineArea();
    mDrawnLine = MapRenderer::DrawnLine(mLineCurve, mDocument->course().line, 1.0 / mZoom);
    placeFeatures();
    // The ranges must be those of the new zoom before the values are set below, or the bars would
    // clamp the new scroll to the old ranges.
    layoutScrollBars();
    const QPointF shifted = under * mZoom - anchor;
    mLayingOut = true;
    mHorizontal->setValue(bounded(std::round(shifted.x())));
    mVertical->setValue(bounded(std::round(shifted.y())));
    mLayingOut = false;
    makeScaledBackground();
    repaintAll();
    Q_EMIT viewChanged();
}

void ObjectContainerCanvas::setZoom(double zoom) {
    setZoom(zoom, QRectF(viewport()).center());
}

// The margin of a thousandth keeps a zoom that all but equals a step from moving to that step:
// 0.333 goes on to 0.5, not to 0.3333.
void ObjectContainerCanvas::zoomIn() {
    const auto next = std::upper_bound(kZooms.begin(), kZooms.end(), mZoom * 1.001);
    setZoom(next == kZooms.end() ? kMaxZoom : *next);
}

// Finds the first step not below the present zoom, less the margin, and takes the one before it:
// from 1.0 that is 0.75.
void ObjectContainerCanvas::zoomOut() {
    const auto next = std::lower_bound(kZooms.begin(), kZooms.end(), mZoom / 1.001);
    setZoom(next == kZooms.begin() ? kMinZoom : *(next - 1));
}

void ObjectContainerCanvas::actualSize() {
    setZoom(1.0);
}

// Divides by the site's sides, so the size must not be empty; both callers see to that first. It
// measures the whole canvas, not viewport(), since a fitted site needs no bars.
double ObjectContainerCanvas::fittingZoom(QSizeF site) const {
    return std::clamp(std::min(width() / site.width(), height() / site.height()), kMinZoom,
                      kMaxZoom);
}

void ObjectContainerCanvas::fitSite() {
    QRectF site = mDocument->hasBackground()
                      ? QRectF(QPointF(0.0, 0.0), QSizeF(mDocument->siteSize()))
                      : mIndex.bounds();
    if (site.isEmpty()) {
        // With nothing to fit, the canvas's own size stands in, which comes to a zoom of 1.
        site = QRectF(rect());
    }
    setZoom(fittingZoom(site.size()), QPointF(0.0, 0.0));
    // Needed even after setZoom(), which returns early when the zoom is unchanged and otherwise
    // only holds the anchor's point. Without a site, the objects' bounds may also start away from
    // the origin.
    setScroll(
        QPoint(bounded(std::floor(site.left() * mZoom)), bounded(std::floor(site.top() * mZoom))));
}

int ObjectContainerCanvas::sitePreviewReduction(QSize site) const {
    // A site that fits opens at its own size (see showNewSite).
    if (site.isEmpty() || (site.width() <= width() && site.height() <= height())) {
        return 1;
    }
    // Shown only for the moment that the whole picture takes to decode, the reduced picture
    // may be enlarged up to twice: the decode of an eighth costs less than a quarter's. A site
    // that opens at a scale above a half waits for its whole picture.
    const double scale = fittingZoom(QSizeF(site)) * devicePixelRatioF();
    // A site 4000 wide in a canvas 800 wide, with height to spare, has scale 0.2 at a pixel ratio
    // of 1, so a reduction for 0.1 is asked for.
    return scale > 0.5 ? 1 : Pictures::reductionFor(scale / 2.0);
}

void ObjectContainerCanvas::showSitePreview(const QImage& reduced, QSize site) {
    mSitePreview = reduced;
    mSitePreviewSize = site;
    // Paints at once instead of queueing as update() would, so the preview is drawn before
    // sitePreviewShown() goes out.
    repaint();
    Q_EMIT sitePreviewShown();
}

void ObjectContainerCanvas::endSitePreview() {
    if (mSitePreview.isNull()) {
        return;
    }
    mSitePreview = QImage();
    mSitePreviewSize = QSize();
    repaintAll();
}

// fitSite() would enlarge a small site to fill the canvas, so it is used only when a side is too
// long.
void ObjectContainerCanvas::showNewSite() {
    const QSize site = mDocument->siteSize();
    if (site.width() > width() || site.height() > height()) {
        fitSite();
    } else {
        setZoom(1.0, QPointF(0.0, 0.0));
        setScroll(QPoint(0, 0));
    }
}

void ObjectContainerCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutScrollBars();
    // layoutScrollBars() repaints only if the scroll moved, which a resize often doesn't cause.
    repaintAll();
}

void ObjectContainerCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int notches = delta.y() != 0 ? delta.y() : delta.x();
    if (notches == 0) {
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // About the point under the pointer.
        const auto next = notches > 0
                              ? std::upper_bound(kZooms.begin(), kZooms.end(), mZoom * 1.001)
                              : std::lower_bound(kZooms.begin(), kZooms.end(), mZoom / 1.001);
        const double zoom = notches > 0 ? (next == kZooms.end() ? kMaxZoom : *next)
                                        : (next == kZooms.begin() ? kMinZoom : *(next - 1));
        setZoom(zoom, event->position());
    } else {
        const bool sideways = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
        // Qt reports 120 for a usual wheel notch, so one notch up gives -60 pixels, towards the
        // top. Multiplying before dividing keeps finer wheels working: a delta of 40 gives -20,
        // where 40 / 120 would be 0.
        const int by = -notches * 3 * kScrollStep / 120;
        setScroll(scrollPosition() + (sideways ? QPoint(by, 0) : QPoint(0, by)));
    }
    event->accept();
}

// Measures how far the pointer is past the edge, signed, and scrolls by that much up to 40 pixels.
// With the last column at 799, a pointer at 830 scrolls 31 and one at 900 scrolls 40.
void ObjectContainerCanvas::followPointer(QPoint canvasPoint) {
    const QRect shown = viewport();
    const int dx = canvasPoint.x() < shown.left()    ? canvasPoint.x() - shown.left()
                   : canvasPoint.x() > shown.right() ? canvasPoint.x() - shown.right()
                                                     : 0;
    const int dy = canvasPoint.y() < shown.top()      ? canvasPoint.y() - shown.top()
                   : canvasPoint.y() > shown.bottom() ? canvasPoint.y() - shown.bottom()
                                                      : 0;
    if (dx == 0 && dy == 0) {
        mFollow.stop();
        return;
    }
    // The object has moved with the pointer: the view follows, at most a step at a time.
    const auto step = [](int by) { return std::clamp(by, -2 * kScrollStep, 2 * kScrollStep); };
    setScroll(scrollPosition() + QPoint(step(dx), step(dy)));
    mFollowAt = canvasPoint;
    // Starting a running QTimer begins its interval again, so a steady stream of moves would keep
    // putting off the tick.
    if (!mFollow.isActive()) {
        mFollow.start();
    }
}
