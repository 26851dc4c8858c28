/*
 * Writes a tiny picture into memory with Qt's own JPEG and PNG writers, then patches the bytes:
 * scans repeated, sizes overwritten or the end cut off. The places to patch are found by marker
 * bytes or fixed offsets.
 */
#include "support/HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace {
QImage smallPicture() {
    QImage picture(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 10, y * 15, (x * y) % 256));
        }
    }
    return picture;
}

QByteArray written(const char* format, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(smallPicture());
    return bytes;
}

// Overwrites in place, highest byte first, so the file keeps its length: 0x0102 in 2 bytes becomes
// 01, 02.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value, int length) {
    for (int i = 0; i < length; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * (length - 1 - i)) & 0xFF);
    }
}

quint32 crc32(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<uchar>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
    }
    return ~crc;
}
}  // namespace

namespace HostilePictures {

QByteArray progressiveJpeg() {
    return written("JPEG", true);
}

QByteArray jpegWithScans(int scans) {
    QByteArray jpeg = progressiveJpeg();
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    // The last scan with its start marker but without the end-of-image marker, so that copies can
    // go in before that marker.
    const QByteArray scan = jpeg.sliced(last, end - last);
    const int has = static_cast<int>(jpeg.count("\xFF\xDA"));
    QByteArray more;
    // Adds only the scans still lacking: with 10 there, asking for 12 adds two copies, asking for
    // 10 or fewer none.
    for (int i = has; i < scans; ++i) {
        more += scan;
    }
    return jpeg.insert(end, more);
}

QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg = written("JPEG", false);
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    // The marker's 2 bytes, a 2-byte length and a precision byte come first, so height is at 5,
    // width at 7.
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = written("PNG", false);
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // Must follow both size writes: the checksum covers the 4-byte chunk type and the 13 header
    // bytes, from offset 12.
    putBigEndian(png, 29, crc32(QByteArrayView(png).sliced(12, 17)), 4);
    return png;
}

QByteArray pngCutShort() {
    QByteArray png = written("PNG", false);
    return png.left(png.indexOf("IDAT") + 20);
}

QString tooShort(int width, int height) {
    return QStringLiteral(
               "The picture is damaged: its file is too short for a picture of %1 x %2 pixels.")
        .arg(width)
        .arg(height);
}

}  // namespace HostilePictures
