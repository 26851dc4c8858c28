#include "platform/Pictures.h"

#include "platform/BmpRows.h"
#include "platform/JpegBands.h"
#include "platform/PictureChecks.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {
int clampSide(qint64 side) {
    return static_cast<int>(std::clamp<qint64>(side, 1, Pictures::kMaxSide));
}

// The first bytes of a picture file, enough for every check made before decoding.
constexpr qint64 kHeadBytes = 34;
}  // namespace

bool Pictures::refuseIfTooLarge(qint64 width, qint64 height, QString* error) {
    if (width <= Pictures::kMaxBackgroundSide && height <= Pictures::kMaxBackgroundSide) {
        return false;
    }
    if (error) {
        *error = tr("The picture is %1 x %2 pixels; the largest that can be opened is %3 x %3.")
                     .arg(width)
                     .arg(height)
                     .arg(Pictures::kMaxBackgroundSide);
    }
    return true;
}

namespace {
// A GIF's logical screen, which is the size of the picture that decoding it gives, from its
// header: bytes 6 to 9 hold the width and height, little-endian. An invalid size when the
// bytes are not a GIF header.
QSize gifScreenSize(const QByteArray& head) {
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a"))) {
        return {};
    }
    const auto byte = [&head](int i) { return static_cast<int>(static_cast<uchar>(head[i])); };
    return {byte(6) | byte(7) << 8, byte(8) | byte(9) << 8};
}

// What a BMP file's header declares: the sides, and where the pixels end when they are
// stored uncompressed. Nothing when the bytes are not a BMP header.
struct BmpHeader {
    qint64 width = 0;
    qint64 height = 0;  // the number of rows, also of a BMP stored top down
    qint64 pixelsStart = 0;
    qint64 bitsPerPixel = 0;
    bool uncompressed = false;

    qint64 pixelsEnd() const { return pixelsStart + (width * bitsPerPixel + 31) / 32 * 4 * height; }
};

std::optional<BmpHeader> bmpHeader(const QByteArray& head) {
    if (head.size() < 26 || !head.startsWith("BM")) {
        return std::nullopt;
    }
    const auto u16 = [&head](int at) {
        return qint64{static_cast<uchar>(head[at])} | qint64{static_cast<uchar>(head[at + 1])} << 8;
    };
    const auto u32 = [&u16](int at) { return u16(at) | u16(at + 2) << 16; };
    const auto i32 = [&u32](int at) { return qint64{static_cast<qint32>(u32(at))}; };
    const qint64 infoSize = u32(14);
    BmpHeader bmp;
    if (infoSize == 12) {  // the oldest header: 16-bit sides, never compressed
        bmp.width = u16(18);
        bmp.height = u16(20);
        bmp.bitsPerPixel = u16(24);
        bmp.uncompressed = true;
    } else if (head.size() >= kHeadBytes) {
        bmp.width = std::abs(i32(18));
        bmp.height = std::abs(i32(22));
        bmp.bitsPerPixel = u16(28);
        bmp.uncompressed = u32(30) == 0 || u32(30) == 3;  // plain, or plain with bit masks
    } else {
        return std::nullopt;
    }
    bmp.pixelsStart = std::max(u32(10), 14 + infoSize);
    return bmp;
}

// Refuses a picture larger than kMaxBackgroundSide either way, before decoding where its
// header tells, and always after decoding: what decode() accepts must read back from the BMP
// that the map file stores, and that goes through decode() again. bytes is the whole picture
// file, or for a picture that is neither a JPEG nor a PNG at least its first kHeadBytes;
// fileSize is the size of the whole file.
QImage readFrom(QImageReader& reader, QByteArrayView bytes, qint64 fileSize, QString* error) {
    const QByteArray head =
        bytes.first(std::min<qsizetype>(bytes.size(), kHeadBytes)).toByteArray();
    // The size that the reader gives for a GIF is that of its first frame, yet decoding
    // gives a picture of the whole logical screen, which can be far larger.
    const QSize screen = gifScreenSize(head);
    if (screen.isValid() && Pictures::refuseIfTooLarge(screen.width(), screen.height(), error)) {
        return {};
    }
    // The reader gives no size at all for a BMP whose sides multiply to more than it takes.
    const std::optional<BmpHeader> bmp = bmpHeader(head);
    if (bmp && Pictures::refuseIfTooLarge(bmp->width, bmp->height, error)) {
        return {};
    }
    // The reader leaves the rows that a BMP cut short does not hold as the memory was before.
    if (bmp && bmp->uncompressed && bmp->pixelsEnd() > fileSize) {
        if (error) {
            *error = QCoreApplication::translate(
                "Pictures", "The picture is damaged: its file ends before its last row.");
        }
        return {};
    }
    // Checked before the reader sees them: it makes the picture from the size alone, and
    // libpng already reads the chunks before the pixels to tell the size.
    if (Pictures::isJpegOrPng(head) && bytes.size() == fileSize &&
        (head.startsWith("\xFF") ? PictureChecks::refuseJpeg(bytes, error)
                                 : PictureChecks::refusePng(bytes, error))) {
        return {};
    }
    // A BMP stored top down has a negative height, which the reader reports as it is.
    const QSize size = reader.size();
    if (Pictures::refuseIfTooLarge(std::abs(qint64{size.width()}), std::abs(qint64{size.height()}),
                                   error)) {
        return {};
    }
    // Nor does it set the pixels that a run-length BMP skips: it reads into a cleared picture
    // of the format it makes, when it is given one.
    QImage image;
    const QSize sides(size.width(), std::abs(size.height()));
    const qint64 limit = qint64{QImageReader::allocationLimit()} * 1024 * 1024;
    if (bmp && reader.imageFormat() != QImage::Format_Invalid &&
        (limit == 0 || qint64{sides.width()} * sides.height() * 4 <= limit)) {
        image = QImage(sides, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image) || image.isNull()) {
        if (error) {
            *error = reader.errorString();
        }
        return {};
    }
    // Any other format whose header does not tell the decoded size.
    if (Pictures::refuseIfTooLarge(image.width(), image.height(), error)) {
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
    return readFrom(reader, bytes, bytes.size(), error);
}

int Pictures::reductionFor(double scale) {
    for (const int reduction : {8, 4, 2}) {
        if (scale > 0.0 && scale <= 1.0 / reduction) {
            return reduction;
        }
    }
    return 1;
}

QImage Pictures::reducedJpeg(QByteArrayView bytes, SitePreview& preview, QSize* site) {
    const QSize size = JpegBands::declaredSize(bytes);
    if (site) {
        *site = size;
    }
    if (size.isEmpty() || refuseIfTooLarge(size.width(), size.height(), nullptr)) {
        return {};
    }
    const int reduction = preview.reduction(size);
    // What the whole decode refuses before it decodes is not shown either.
    if (reduction <= 1 || PictureChecks::refuseJpeg(bytes, nullptr)) {
        return {};
    }
    return JpegBands::readReduced(bytes, reduction);
}

QImage Pictures::decodeWatched(const QByteArray& bytes, QString* error, Progress* progress,
                               bool* cancelled, SitePreview* preview) {
    if (cancelled) {
        *cancelled = false;
    }
    if (!progress) {
        return decode(bytes, error);
    }
    // What the decoding thread and this one share; the last of the two to let go frees it.
    struct Shared {
        QByteArray bytes;
        QImage picture;
        QString why;
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto shared = std::make_shared<Shared>();
    shared->bytes = bytes;
    std::thread([shared] {
        QString why;
        QImage picture = decode(shared->bytes, &why);
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->picture = std::move(picture);
        shared->why = std::move(why);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
    if (preview) {
        QSize site;
        const QImage reduced = reducedJpeg(bytes, *preview, &site);
        if (!reduced.isNull()) {
            preview->show(reduced, site);
        }
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->done.wait_for(lock, std::chrono::milliseconds(10),
                                  [&shared] { return shared->finished; })) {
        lock.unlock();
        const bool goOn = progress->step(0, 0);
        lock.lock();
        if (!goOn) {
            if (cancelled) {
                *cancelled = true;
            }
            return {};
        }
    }
    if (error) {
        *error = shared->why;
    }
    return std::move(shared->picture);
}

QImage Pictures::load(const QString& path, QString* error) {
    QByteArray unused;
    return load(path, unused, error);
}

bool Pictures::isJpegOrPng(QByteArrayView bytes) {
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG\r\n\x1A\n");
}

QImage Pictures::load(const QString& path, QByteArray& compressed, QString* error) {
    compressed.clear();
    // A pipe would keep the reader waiting, a device such as /dev/zero has no end.
    if (TextFile::isNotOrdinaryFile(path, error)) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return {};
    }
    const QByteArray head = file.peek(kHeadBytes);
    // A JPEG or PNG file is checked whole before it is decoded, and kept as it is.
    if (isJpegOrPng(head)) {
        file.close();
        QByteArray bytes;
        if (!TextFile::readBytes(path, bytes, error)) {
            return {};
        }
        QImage picture = decode(bytes, error);
        // Kept only when smaller than the picture's pixels: never more than its BMP would take.
        if (!picture.isNull() && bytes.size() < picture.sizeInBytes()) {
            compressed = std::move(bytes);
        }
        return picture;
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, head, file.size(), error);
}

QImage Pictures::loadShowingRows(const QString& path, QByteArray& compressed, int reduction,
                                 const std::function<void(const QImage&, QSize)>& seen,
                                 QString* error, const std::atomic<bool>* stop) {
    if (reduction > 1 && !TextFile::isNotOrdinaryFile(path, nullptr)) {
        BmpRows::Reader rows;
        BmpRows::Sample sample;
        QByteArray held;  // the file's bytes from `from` on that the rows still need
        qint64 from = 0;
        QElapsedTimer shown;
        shown.start();
        int rowsShown = 0;
        const auto take = [&](const char* data, qint64 size, qint64, qint64) {
            if (stop && stop->load()) {
                return false;
            }
            held.append(data, static_cast<qsizetype>(size));
            const BmpRows::Reader::State state = rows.feed(held.constData(), held.size(), from);
            if (state != BmpRows::Reader::State::Rows && state != BmpRows::Reader::State::Done &&
                state != BmpRows::Reader::State::Header) {
                return false;
            }
            const qint64 needed = std::min(rows.neededFrom(), from + held.size());
            if (needed > from) {
                held.remove(0, static_cast<qsizetype>(needed - from));
                from = needed;
            }
            // Every tenth of a second, or once another eighth of the rows is in.
            if (sample.follow(rows, reduction) && rows.rowsRead() > rowsShown &&
                (shown.elapsed() >= 100 ||
                 rows.rowsRead() - rowsShown >= sample.site().height() / 8)) {
                seen(sample.picture(), sample.site());
                rowsShown = rows.rowsRead();
                shown.restart();
            }
            return true;
        };
        if (TextFile::readPieces(path, take, nullptr) &&
            rows.state() == BmpRows::Reader::State::Done) {
            compressed.clear();
            return rows.take();
        }
        if (stop && stop->load()) {
            return {};
        }
    }
    // Any other file, and a BMP that the rows cannot be read from, the usual way.
    return load(path, compressed, error);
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
            *error = tr("The picture could not be encoded as JPEG.");
        }
        return false;
    }
    return TextFile::writeReplace(path, bytes, error);
}

void Pictures::allowLargePictures() {
    // A 16384 x 16384 picture in 32-bit colour takes 1024 MiB.
    QImageReader::setAllocationLimit(1100);
}

void Pictures::quietDecoders() {
    // The categories of Qt's picture plugins: qt.gui.imageio and qt.gui.imageio.jpeg.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
}
