#include "canvas/MapExport.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/CanvasObject.h"
#include "platform/Pictures.h"

namespace {
constexpr QRgb kTextColour = 0x000000;
constexpr int kTitlePointSize = 12;
constexpr double kTitleX = 14.0;
constexpr double kTitleBaselineFromBottom = 18.0;
// The caption sits this far above where the canvas puts it (the canvas adds 2 instead).
constexpr double kCaptionBaselineOffset = -2.0;

// The object's tile: the object's picture turned by the object's own rotation about the
// shape's centre point, cut off at Width x Height. Pasted copies share one picture shape, so
// the shape's stored rotation is not the object's and is never read or changed here.
class TilePainter {
public:
    const QImage& paint(const CanvasObject& object) {
        const QSize size(static_cast<int>(object.Width()), static_cast<int>(object.Height()));
        if (mTile.size() != size) {
            mTile = Pictures::blank(size.width(), size.height());
        } else {
            mTile.fill(Qt::transparent);
        }
        PictureShape shape = *object.pix;  // shares the picture's pixels, not a copy
        shape.rotation = object.rotation;
        QPainter painter(&mTile);
        shape.drawAt(painter, 0.0, 0.0);
        return mTile;
    }

private:
    QImage mTile;
};

// True when drawing the object's picture straight onto the export gives the very pixels that
// drawing it through a fresh transparent tile gives: unturned, its centre point in the middle
// of the picture (so it lands on the tile's corner), and in a format that goes onto a
// transparent tile unchanged.
bool drawsStraight(const CanvasObject& object) {
    const PictureShape& shape = *object.pix;
    const QImage& picture = shape.picture();
    return object.rotation == 0.0 && shape.X - picture.width() / 2.0 == 0.0 &&
           shape.Y - picture.height() / 2.0 == 0.0 &&
           (picture.format() == QImage::Format_ARGB32_Premultiplied ||
            picture.format() == QImage::Format_RGB32);
}

// True when the box from (left, top) of width x height touches the picture.
bool touches(const QImage& picture, double left, double top, double width, double height) {
    return left < picture.width() && top < picture.height() && left + width > 0.0 &&
           top + height > 0.0;
}
}  // namespace

QImage MapExport::render(const ObjectContainerCanvas& canvas, const QString& title) {
    const QImage& backdrop = canvas.backdrop();
    if (backdrop.isNull()) {
        return {};
    }
    QImage exported = backdrop.format() == QImage::Format_RGB32 ||
                              backdrop.format() == QImage::Format_ARGB32_Premultiplied
                          ? backdrop.copy()
                          : backdrop.convertToFormat(backdrop.hasAlphaChannel()
                                                         ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
    // Text is measured at the canvas's resolution, so captions come out at the size the canvas
    // shows them, whatever resolution the background picture's file declares. The picture's
    // own resolution is put back afterwards and goes into the JPEG file.
    const int fileDotsPerMeterX = exported.dotsPerMeterX();
    const int fileDotsPerMeterY = exported.dotsPerMeterY();
    exported.setDotsPerMeterX(qRound(canvas.logicalDpiX() / 0.0254));
    exported.setDotsPerMeterY(qRound(canvas.logicalDpiY() / 0.0254));
    {
        QPainter painter(&exported);
        QFont captionFont;  // the default font at its default size
        captionFont.setBold(false);
        painter.setFont(captionFont);
        const QFontMetrics metrics = painter.fontMetrics();
        const double lineHeight = metrics.height();
        const QPen textPen{QColor::fromRgb(kTextColour)};

        TilePainter tiles;
        for (const CanvasObjectRef& object : canvas.mCanvasObjects) {
            if (!object || !object->pix || !object->pix->hasPicture()) {
                continue;  // an object without a picture is left out, as on the canvas
            }
            const double tileWidth = static_cast<double>(object->Width());
            const double tileHeight = static_cast<double>(object->Height());
            const double left = static_cast<double>(object->Left);
            const double top = static_cast<double>(object->Top);
            if (touches(exported, left, top, tileWidth, tileHeight)) {
                const QPoint at(static_cast<int>(object->Left), static_cast<int>(object->Top));
                if (drawsStraight(*object)) {
                    painter.drawImage(at, object->pix->picture());
                } else {
                    painter.drawImage(at, tiles.paint(*object));
                }
            }

            if (object->Caption.isEmpty()) {
                continue;
            }
            const double tw = metrics.horizontalAdvance(object->Caption);
            const double x = left + tileWidth / 2.0 - tw / 2.0;
            const double baseline = lineHeight + (top + tileHeight) + kCaptionBaselineOffset;
            // Glyphs may reach past their advance; a line height either side covers that.
            if (touches(exported, x - lineHeight, baseline - lineHeight, tw + 2.0 * lineHeight,
                        2.0 * lineHeight)) {
                painter.setPen(textPen);
                painter.drawText(QPointF(x, baseline), object->Caption);
            }
        }

        QFont titleFont;
        titleFont.setBold(true);
        titleFont.setPointSize(kTitlePointSize);
        painter.setFont(titleFont);
        painter.setPen(textPen);
        painter.drawText(
            QPointF(kTitleX, static_cast<double>(exported.height()) - kTitleBaselineFromBottom),
            title);
    }
    exported.setDotsPerMeterX(fileDotsPerMeterX);
    exported.setDotsPerMeterY(fileDotsPerMeterY);
    return exported;
}
