#include "document/MapExport.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "document/DrivingLine.h"
#include "document/FeatureDrawing.h"
#include "document/MapDocument.h"
#include "document/MapRenderer.h"
#include "document/OutOfMemory.h"
#include "platform/JpegBands.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"

namespace {
constexpr QRgb kTextColour = 0x000000;
constexpr int kTitlePointSize = 12;
constexpr double kTitleX = 14.0;
constexpr double kTitleBaselineFromBottom = 18.0;
// How finely the driving line is drawn, in map pixels: as the window draws it.
constexpr double kLineStep = 2.0;

void setError(QString* error, const QString& reason) {
    if (error) {
        *error = reason;
    }
}

// The format the export is drawn in: the background's own when it is one of the two that the
// raster painter draws on fastest (the map keeps its background so), else the nearer of them.
QImage::Format drawingFormat(const QImage& background) {
    if (background.format() == QImage::Format_RGB32 ||
        background.format() == QImage::Format_ARGB32_Premultiplied) {
        return background.format();
    }
    return background.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                        : QImage::Format_RGB32;
}

// Draws the export's rows from top on: rows holds them, already filled with the background's
// rows. The objects, their captions and the title land on exactly the pixels they take in the
// whole picture, wherever the band starts.
class Drawing {
public:
    Drawing(const MapDocument& map, const QString& title, int dpiX, int dpiY, bool captionHalo,
            bool drivingLine)
        : mMap(map),
          mTitle(title),
          mDotsPerMeterX(qRound(dpiX / 0.0254)),
          mDotsPerMeterY(qRound(dpiY / 0.0254)),
          mHeight(map.background().height()),
          mCaptionHalo(captionHalo) {
        if (drivingLine) {
            std::vector<QPointF> curve =
                DrivingLine::curve(map.course().line, kLineStep, DrivingLine::kMostDrawnPoints);
            const QPolygonF points(QList<QPointF>(curve.begin(), curve.end()));
            const double reach = MapRenderer::kDrivingLineReach + 1.0;
            mLineArea = points.boundingRect().adjusted(-reach, -reach, reach, reach);
            mLine = MapRenderer::DrawnLine(std::move(curve), map.course().line, 1.0);
        }
        mCaptionFont.setBold(false);
        mTitleFont.setBold(true);
        mTitleFont.setPointSize(kTitlePointSize);
    }

    void draw(QImage& rows, int top) {
        const int fileDotsPerMeterX = rows.dotsPerMeterX();
        const int fileDotsPerMeterY = rows.dotsPerMeterY();
        // Text is measured at the given resolution, whatever resolution the background
        // picture's file declares; the picture's own goes back afterwards.
        rows.setDotsPerMeterX(mDotsPerMeterX);
        rows.setDotsPerMeterY(mDotsPerMeterY);
        {
            QPainter painter(&rows);
            painter.translate(0, -top);
            painter.setFont(mCaptionFont);
            if (mReach < 0) {
                // What a caption can reach below its object's box: its baseline, a line below
                // the box, and glyphs a line height past that.
                mReach = 3.0 * QFontMetricsF(painter.font()).height() + 4.0;
            }
            MapRenderer::Style style = MapRenderer::exportStyle();
            style.captionHalo = mCaptionHalo;
            style.visible = QRectF(0, top, rows.width(), rows.height());
            const double bandTop = top;
            const double bandBottom = static_cast<double>(top) + rows.height();
            // The site's features, then the driving line when asked for, above the site and
            // below the objects.
            FeatureDrawing::draw(painter, mMap.course().features, 1.0, mMap.course().scale,
                                 style.visible);
            if (!mLine.isEmpty() && mLineArea.top() < bandBottom && mLineArea.bottom() > bandTop) {
                mLine.draw(painter, style.visible);
            }
            for (const CanvasObjectRef& object : mMap.objects()) {
                if (!object) {
                    continue;
                }
                // Objects whose box and caption lie wholly above or below the band leave it
                // as it is; the rest are drawn, cut off at its edges.
                const double objectTop = static_cast<double>(object->Top);
                const double objectBottom = objectTop + static_cast<double>(object->Height());
                if (objectTop - 2.0 >= bandBottom || objectBottom + mReach <= bandTop) {
                    continue;
                }
                MapRenderer::drawObject(painter, *object, object->rotation, style);
            }
            // The title, on the bands it reaches (a line height and more either side of its
            // baseline).
            painter.setFont(mTitleFont);
            const double baseline = static_cast<double>(mHeight) - kTitleBaselineFromBottom;
            const double titleReach = 2.0 * QFontMetricsF(painter.font()).height() + 4.0;
            if (baseline - titleReach < bandBottom && baseline + titleReach > bandTop) {
                painter.setPen(QPen(QColor::fromRgb(kTextColour)));
                painter.drawText(QPointF(kTitleX, baseline), mTitle);
            }
        }
        rows.setDotsPerMeterX(fileDotsPerMeterX);
        rows.setDotsPerMeterY(fileDotsPerMeterY);
    }

private:
    const MapDocument& mMap;
    QString mTitle;
    int mDotsPerMeterX;
    int mDotsPerMeterY;
    int mHeight;
    bool mCaptionHalo;
    // The driving line's curve and the rows it reaches, when it is drawn.
    MapRenderer::DrawnLine mLine;
    QRectF mLineArea;
    QFont mCaptionFont;  // the default font at its default size
    QFont mTitleFont;
    double mReach = -1.0;
};
}  // namespace

QString MapExport::title() {
    return QStringLiteral("Marvane Map Tool v ") + QStringLiteral(MV_VERSION_TEXT);
}

QImage MapExport::render(const MapDocument& map, const QString& title, int dpiX, int dpiY,
                         bool captionHalo, bool drivingLine) {
    const QImage& background = map.background();
    if (background.isNull()) {
        return {};
    }
    const QImage::Format format = drawingFormat(background);
    QImage exported =
        background.format() == format ? background.copy() : background.convertToFormat(format);
    Drawing(map, title, dpiX, dpiY, captionHalo, drivingLine).draw(exported, 0);
    return exported;
}

bool MapExport::writeJpeg(const MapDocument& map, const QString& title, int dpiX, int dpiY,
                          const QString& path, QString* error, Progress* progress, int bandRows,
                          bool captionHalo, bool drivingLine) {
    return failOnNoMemory(error, tr(kNoMemory), [&] {
        return writeJpegBands(map, title, dpiX, dpiY, path, error, progress, bandRows, captionHalo,
                              drivingLine);
    });
}

bool MapExport::writeJpegBands(const MapDocument& map, const QString& title, int dpiX, int dpiY,
                               const QString& path, QString* error, Progress* progress,
                               int bandRows, bool captionHalo, bool drivingLine) {
    const QImage& background = map.background();
    if (background.isNull()) {
        setError(error, tr(kNoBackground));
        return false;
    }
    if (QFileInfo(path).isDir()) {
        setError(error, tr(kIsFolder));
        return false;
    }
    const QImage::Format format = drawingFormat(background);
    const int width = background.width();
    const int height = background.height();
    bandRows = std::clamp(bandRows, 1, height);

    // One band's memory, drawn into again for every band; its text, colour space and
    // resolution are the background's, as a copy of the background would have them.
    QImage band(width, bandRows, format);
    if (band.isNull()) {
        setError(error, tr(kNoMemory));
        return false;
    }
    band.setDotsPerMeterX(background.dotsPerMeterX());
    band.setDotsPerMeterY(background.dotsPerMeterY());
    // The last band may be shorter: it is drawn into the start of the same memory.
    const int lastRows = height - (height - 1) / bandRows * bandRows;
    QImage lastBand(band.bits(), width, lastRows, band.bytesPerLine(), format);
    lastBand.setDotsPerMeterX(background.dotsPerMeterX());
    lastBand.setDotsPerMeterY(background.dotsPerMeterY());

    TextFile::SafeWrite file(path);
    if (!file.open(error)) {
        return false;
    }
    // The file says what a copy of the background would say besides its pixels: its
    // resolution, text and colour space.
    JpegBands jpeg(file.device(), background.size(), background.copy(0, 0, 1, 1));
    if (!jpeg.start(error)) {
        return false;
    }
    Drawing drawing(map, title, dpiX, dpiY, captionHalo, drivingLine);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        QImage& part = rows == bandRows ? band : lastBand;
        if (background.format() == format) {
            std::copy_n(background.constScanLine(top),
                        static_cast<size_t>(background.bytesPerLine()) * static_cast<size_t>(rows),
                        part.bits());
        } else {
            const QImage source(background.constScanLine(top), width, rows,
                                background.bytesPerLine(), background.format());
            const QImage converted = source.convertToFormat(format);
            for (int y = 0; y < rows; ++y) {
                std::copy_n(converted.constScanLine(y), static_cast<size_t>(width) * 4,
                            part.scanLine(y));
            }
        }
        drawing.draw(part, top);
        if (!jpeg.write(part, error)) {
            return false;
        }
        if (!Progress::tell(progress, top + rows, height)) {
            file.cancel();
            setError(error, QString::fromLatin1(kCancelled));
            return false;
        }
    }
    return jpeg.finish(error) && file.commit(error);
}
