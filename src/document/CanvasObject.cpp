#include "document/CanvasObject.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "document/Globals.h"
#include "platform/Pictures.h"

namespace {
constexpr QRgb kCaptionColour = 0x000000;
constexpr QRgb kFrameColour = 0x000000;
constexpr QRgb kGateColour = 0x0000FF;
constexpr QRgb kSlalomColour = 0xFF0000;

void setPen(QPainter& g, QRgb colour, double width) {
    QPen pen(QColor::fromRgb(colour));
    pen.setWidthF(width);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
}

// A guide circle for a width w (in the site unit) around the object, at the grid's scale:
// its radius is w drawn at gridSteps pixels per GateDivWidth units.
void drawGuideCircle(QPainter& g, const CanvasObject& o, double w, QRgb colour, double s) {
    const double D = static_cast<double>(Globals::GateDivWidth());
    const double q = (D - w) / D;
    const double a = s / 100.0 - q / 100.0;
    const double b = a * q;
    const double d = (s - b * 100.0) * 2.0;
    const double u = d / 2.0 - static_cast<double>(o.Width()) / 2.0;
    if (!std::isfinite(d) || !std::isfinite(u)) {
        return;  // no grid division width: the circle has no size
    }
    setPen(g, colour, 2.0);
    g.drawEllipse(QRectF(static_cast<double>(o.Left) - u, static_cast<double>(o.Top) - u, d, d));
}
}  // namespace

CanvasObject::CanvasObject(QWidget* window, double width, double height)
    : ParentWindow(window),
      pix(std::make_shared<PictureShape>(
          Pictures::blank(static_cast<qint64>(width), static_cast<qint64>(height)))) {
    pix->X = width / 2.0;
    pix->Y = height / 2.0;
}

qint64 CanvasObject::Width() const {
    return pix ? static_cast<qint64>(pix->width()) : 0;
}

qint64 CanvasObject::Height() const {
    return pix ? static_cast<qint64>(pix->height()) : 0;
}

void CanvasObject::Draw(QPainter& g, double angle, bool showGate, qint64 gridSteps) {
    if (!pix || !pix->hasPicture()) {
        return;
    }
    const double w = static_cast<double>(Width());
    const double h = static_cast<double>(Height());
    pix->rotation = angle;
    pix->drawAt(g, static_cast<double>(Left) - (pix->width() / 2.0 - w / 2.0),
                static_cast<double>(Top) - (pix->height() / 2.0 - h / 2.0));

    if (!Caption.isEmpty()) {
        const QFontMetrics metrics = g.fontMetrics();
        if (Caption != mCaptionLaidOut || g.font() != mCaptionFont) {
            mCaptionLaidOut = Caption;
            mCaptionFont = g.font();
            mCaptionText.setText(Caption);
            mCaptionText.setTextFormat(Qt::PlainText);
            mCaptionText.prepare(QTransform(), mCaptionFont);
            mCaptionWidth = metrics.horizontalAdvance(Caption);
        }
        const auto cx =
            static_cast<qint64>(static_cast<double>(Left) + w / 2.0 - mCaptionWidth / 2.0);
        const double baseline = metrics.height() + static_cast<double>(Top) + h + 2.0;
        g.setPen(QColor::fromRgb(kCaptionColour));
        // A laid-out text is placed by its top left: the baseline lies one ascent below it.
        g.drawStaticText(QPointF(static_cast<double>(cx), baseline - metrics.ascent()),
                         mCaptionText);
    }

    if (!Selected) {
        return;
    }
    if (!showGate) {
        setPen(g, kFrameColour, 2.0);
        g.drawRect(QRectF(static_cast<double>(Left) - 2.0, static_cast<double>(Top) - 2.0, w + 4.0,
                          h + 4.0));
        return;
    }
    const double s = static_cast<double>(gridSteps);
    drawGuideCircle(g, *this, static_cast<double>(Globals::GateWidth()), kGateColour, s);
    drawGuideCircle(g, *this, static_cast<double>(Globals::SlalomWidth()), kSlalomColour, s);
}
