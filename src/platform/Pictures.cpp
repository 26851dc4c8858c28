#include "platform/Pictures.h"

#include "platform/TextFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
int clampSide(qint64 side) {
    return static_cast<int>(std::clamp<qint64>(side, 1, Pictures::kMaxSide));
}

QImage readFrom(QImageReader& reader, QString* error) {
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > Pictures::kMaxBackgroundSide ||
                           size.height() > Pictures::kMaxBackgroundSide)) {
        if (error) {
            *error = QStringLiteral(
                         "The picture is %1 x %2 pixels; the largest that can be opened "
                         "is %3 x %3.")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(Pictures::kMaxBackgroundSide);
        }
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) {
            *error = reader.errorString();
        }
        return {};
    }
    return image;
}
}  // namespace

QImage Pictures::blank(qint64 width, qint64 height) {
    QImage image(clampSide(width), clampSide(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Pictures::scaled(const QImage& source, qint64 width, qint64 height) {
    return source
        .scaled(clampSide(width), clampSide(height), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void Pictures::drawTurned(QPainter& painter, const QImage& picture, double cx, double cy,
                          double angle) {
    if (angle == 0.0) {
        painter.drawImage(QPointF(cx - picture.width() / 2.0, cy - picture.height() / 2.0),
                          picture);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(cx, cy);
    painter.rotate(angle * 180.0 / M_PI);
    painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    painter.restore();
}

QByteArray Pictures::encodeBmp(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(picture)) {
        return {};
    }
    return bytes;
}

QImage Pictures::decode(const QByteArray& bytes, QString* error) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, error);
}

QImage Pictures::load(const QString& path, QString* error) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, error);
}

QByteArray Pictures::encodeJpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    if (!writer.write(picture)) {
        return {};
    }
    return bytes;
}

bool Pictures::saveJpeg(const QImage& picture, const QString& path, QString* error) {
    const QByteArray bytes = encodeJpeg(picture);
    if (bytes.isEmpty()) {
        if (error) {
            *error = QStringLiteral("The picture could not be encoded as JPEG.");
        }
        return false;
    }
    return TextFile::writeReplace(path, bytes, error);
}

void Pictures::allowLargePictures() {
    // A 16384 x 16384 picture in 32-bit colour takes 1024 MiB.
    QImageReader::setAllocationLimit(1100);
}
