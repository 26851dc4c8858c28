/*
 * Gives an object its placeholder picture and size, hands its drawing to MapRenderer and keeps
 * measurements that repaints need again. Each kept result is stored with the inputs it came from
 * and renewed when one differs, so code that changes the public fields has nothing to clear.
 */
#include "document/CanvasObject.h"

#include <QFontMetrics>

#include "document/MapDocument.h"
#include "document/MapRenderer.h"
#include "platform/Pictures.h"

CanvasObject::CanvasObject(QObject* window, double width, double height)
    : ParentWindow(window),
      pix(std::make_shared<PictureShape>(
          Pictures::blank(static_cast<qint64>(width), static_cast<qint64>(height)))) {
    // Half the size asked for, not half the truncated picture: a width of 33.5 gives 33 pixels and
    // X = 16.75.
    pix->X = width / 2.0;
    pix->Y = height / 2.0;
}

qint64 CanvasObject::Width() const {
    return pix ? static_cast<qint64>(pix->width()) : 0;
}

qint64 CanvasObject::Height() const {
    return pix ? static_cast<qint64>(pix->height()) : 0;
}

void CanvasObject::Draw(QPainter& g, double angle, bool showGate, qint64 gridSteps) const {
    MapRenderer::drawObject(
        g, *this, angle,
        MapRenderer::canvasStyle(MapDocument::active().settings(), showGate, gridSteps));
}

const QStaticText& CanvasObject::captionLaidOut(const QFont& font, const QFontMetrics& metrics,
                                                double& width) const {
    // The metrics are not compared, so they must belong to the font.
    if (Caption != mCaptionLaidOut || font != mCaptionFont) {
        mCaptionLaidOut = Caption;
        mCaptionFont = font;
        mCaptionText.setText(Caption);
        // Otherwise a caption that looks like markup could be laid out as rich text.
        mCaptionText.setTextFormat(Qt::PlainText);
        mCaptionText.prepare(QTransform(), mCaptionFont);
        mCaptionWidth = metrics.horizontalAdvance(Caption);
    }
    width = mCaptionWidth;
    return mCaptionText;
}

double CanvasObject::captionWidth(const QFont& font, const QFontMetrics& metrics) const {
    if (Caption != mMeasuredCaption || font != mMeasuredFont) {
        mMeasuredCaption = Caption;
        mMeasuredFont = font;
        mMeasuredWidth = Caption.isEmpty() ? 0.0 : metrics.horizontalAdvance(Caption);
    }
    return mMeasuredWidth;
}

QRectF CanvasObject::paintedReach(double captionWidth, double lineHeight) const {
    if (!pix) {
        return QRectF();
    }
    const Reach key{pix->width(), pix->height(),      pix->X,  pix->Y, captionWidth,
                    lineHeight,   !Caption.isEmpty(), QRectF()};
    // The comparison leaves out the area; the initial width of -1 makes the first call work it
    // out.
    if (!(key == mReach)) {
        mReach = key;
        mReach.area = MapRenderer::paintedReach(*this, captionWidth, lineHeight);
    }
    return mReach.area;
}
