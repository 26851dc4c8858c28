#pragma once

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <memory>

#include "document/PictureShape.h"
#include "document/Saturating.h"

class QFontMetrics;
class QObject;
class QPainter;

// One placed map object: a picture of one of the seven kinds, its position, rotation,
// caption and selection flag.
class CanvasObject {
public:
    // The index that a newly made object carries; the program gives it no meaning.
    static constexpr qint64 kDefaultIndex = 0;

    // The empty object: no picture shape, no kind, empty caption, zeros.
    CanvasObject() = default;
    // An object for the window with a blank placeholder picture of width x height (each
    // truncated toward zero), whose shape's centre point puts the picture's top-left corner
    // on (Left, Top).
    CanvasObject(QObject* window, double width, double height);

    QString Caption;
    double diffAngle = 0.0;
    qint64 Left = 0;
    QObject* ParentWindow = nullptr;
    std::shared_ptr<PictureShape> pix;
    double rotation = 0.0;
    bool Selected = false;
    qint64 Top = 0;
    QString type;
    qint64 Index = kDefaultIndex;

    // Size of the picture shape, truncated toward zero; 0 for the empty object.
    qint64 Width() const;
    qint64 Height() const;
    // Left + Width and Top + Height, held at the end of the 64-bit range.
    qint64 RIght() const { return Saturating::add(Left, Width()); }
    qint64 Bottom() const { return Saturating::add(Top, Height()); }

    // Draws the object as the canvas does: its picture turned by angle, its caption under it,
    // and when it is selected a frame, or with showGate the gate and slalom circles at the
    // grid's scale (gridSteps pixels per grid cell) and the active map's widths. Changes
    // nothing of the object.
    void Draw(QPainter& g, double angle, bool showGate, qint64 gridSteps) const;

    // The caption laid out in a font, with its width; kept until the caption or the font
    // changes, so that a repaint does not lay it out again.
    const QStaticText& captionLaidOut(const QFont& font, const QFontMetrics& metrics,
                                      double& width) const;

    // The caption's width in the font (its horizontal advance in metrics of that font); kept
    // until the caption or the font changes, so that working out where the object is drawn
    // does not lay the caption out again.
    double captionWidth(const QFont& font, const QFontMetrics& metrics) const;

    // Where its drawing reaches from its top left (MapRenderer::paintedReach), kept for the
    // picture, caption width and line height it was last worked out for.
    QRectF paintedReach(double captionWidth, double lineHeight) const;

    // What drawing the object last blitted (see KeptDrawing).
    KeptDrawing& keptDrawing() const { return mKept; }
    // Where the view that shows the object last found its drawing to reach (kept by that view).
    QRectF& viewArea() const { return mViewArea; }

private:
    mutable KeptDrawing mKept;
    mutable QRectF mViewArea;
    mutable QString mCaptionLaidOut;
    mutable QFont mCaptionFont;
    mutable QStaticText mCaptionText;
    mutable double mCaptionWidth = 0.0;
    mutable QString mMeasuredCaption;
    mutable QFont mMeasuredFont;
    mutable double mMeasuredWidth = 0.0;
    struct Reach {
        double width = -1.0, height = -1.0, x = 0.0, y = 0.0;
        double captionWidth = 0.0, lineHeight = 0.0;
        bool captioned = false;
        QRectF area;
        bool operator==(const Reach& other) const {
            return width == other.width && height == other.height && x == other.x && y == other.y &&
                   captionWidth == other.captionWidth && lineHeight == other.lineHeight &&
                   captioned == other.captioned;
        }
    };
    mutable Reach mReach;
};

using CanvasObjectRef = std::shared_ptr<CanvasObject>;
