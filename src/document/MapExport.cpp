#include "document/MapExport.h"

#include <QFont>
#include <QPainter>

#include "document/MapDocument.h"
#include "document/MapRenderer.h"

namespace {
constexpr QRgb kTextColour = 0x000000;
constexpr int kTitlePointSize = 12;
constexpr double kTitleX = 14.0;
constexpr double kTitleBaselineFromBottom = 18.0;
}  // namespace

QString MapExport::title() {
    return QStringLiteral("Marvane Map Tool v ") + QStringLiteral(MV_VERSION_TEXT);
}

QImage MapExport::render(const MapDocument& map, const QString& title, int dpiX, int dpiY) {
    const QImage& background = map.background();
    if (background.isNull()) {
        return {};
    }
    QImage exported = background.format() == QImage::Format_RGB32 ||
                              background.format() == QImage::Format_ARGB32_Premultiplied
                          ? background.copy()
                          : background.convertToFormat(background.hasAlphaChannel()
                                                           ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
    // Text is measured at the given resolution, whatever resolution the background picture's
    // file declares. The picture's own resolution is put back afterwards and goes into the
    // JPEG file.
    const int fileDotsPerMeterX = exported.dotsPerMeterX();
    const int fileDotsPerMeterY = exported.dotsPerMeterY();
    exported.setDotsPerMeterX(qRound(dpiX / 0.0254));
    exported.setDotsPerMeterY(qRound(dpiY / 0.0254));
    {
        QPainter painter(&exported);
        QFont captionFont;  // the default font at its default size
        captionFont.setBold(false);
        painter.setFont(captionFont);

        MapRenderer::Style style = MapRenderer::exportStyle();
        style.visible = QRectF(exported.rect());
        for (const CanvasObjectRef& object : map.objects()) {
            if (object) {
                MapRenderer::drawObject(painter, *object, object->rotation, style);
            }
        }

        QFont titleFont;
        titleFont.setBold(true);
        titleFont.setPointSize(kTitlePointSize);
        painter.setFont(titleFont);
        painter.setPen(QPen(QColor::fromRgb(kTextColour)));
        painter.drawText(
            QPointF(kTitleX, static_cast<double>(exported.height()) - kTitleBaselineFromBottom),
            title);
    }
    exported.setDotsPerMeterX(fileDotsPerMeterX);
    exported.setDotsPerMeterY(fileDotsPerMeterY);
    return exported;
}
