#include "platform/PictureChecks.h"

#include "platform/Pictures.h"

#include <QCoreApplication>

#include <zlib.h>

#include <array>

namespace {
quint32 bigEndian(QByteArrayView bytes, qsizetype at, int length) {
    quint32 value = 0;
    for (int i = 0; i < length; ++i) {
        value = value << 8 | static_cast<uchar>(bytes[at + i]);
    }
    return value;
}

bool say(QString* error, const QString& why) {
    if (error) {
        *error = why;
    }
    return true;
}

// A picture of width x height needs at least minimum bytes of file: fewer cannot hold it,
// yet a decoder would make the whole picture and fill in what the file does not give.
bool refuseIfTooShort(QByteArrayView bytes, qint64 width, qint64 height, qint64 minimum,
                      QString* error) {
    if (bytes.size() >= minimum) {
        return false;
    }
    return say(error, QCoreApplication::translate("PictureChecks",
                                                  "The picture is damaged: its file is too short "
                                                  "for a picture of %1 x %2 pixels.")
                          .arg(width)
                          .arg(height));
}

// What the markers of a JPEG file tell, read without decoding it.
struct JpegLayout {
    qint64 width = 0;
    qint64 height = 0;  // 0 when the frame leaves it to be told after the first scan
    int scans = 0;
    bool dcScan = false;  // a scan that codes the blocks' first coefficients
};

// Refused by its size alone, with the reason that gives.
bool tooLarge(qint64 width, qint64 height) {
    return width > Pictures::kMaxBackgroundSide || height > Pictures::kMaxBackgroundSide;
}

bool isFrameMarker(uchar marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers: each segment is skipped by its length, and the coded data after a scan's
// header up to the next marker that is not a restart or stuffed byte. Stops when more than
// kMaxJpegScans scans have been seen.
JpegLayout jpegLayout(QByteArrayView bytes) {
    JpegLayout layout;
    qsizetype at = 2;  // after the start of image
    while (at + 1 < bytes.size()) {
        if (static_cast<uchar>(bytes[at]) != 0xFF) {
            ++at;  // not a marker: skipped as decoders do
            continue;
        }
        const uchar marker = static_cast<uchar>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        at += 2;
        if (marker == 0xD9) {
            break;  // end of image
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a segment
        }
        if (at + 2 > bytes.size()) {
            break;
        }
        const qsizetype length = bigEndian(bytes, at, 2);
        if (length < 2 || at + length > bytes.size()) {
            break;
        }
        if (isFrameMarker(marker) && length >= 7) {
            layout.height = bigEndian(bytes, at + 3, 2);
            layout.width = bigEndian(bytes, at + 5, 2);
        }
        if (marker == 0xDA) {
            ++layout.scans;
            const qsizetype components = length >= 3 ? static_cast<uchar>(bytes[at + 2]) : 0;
            const qsizetype start = at + 3 + components * 2;  // the first coefficient coded
            if (start < at + length && bytes[start] == 0) {
                layout.dcScan = true;
            }
            if (layout.scans > PictureChecks::kMaxJpegScans) {
                break;
            }
            at += length;
            // The coded data: a 0xFF in it is followed by 0x00 or a restart marker.
            while (at + 1 < bytes.size()) {
                const uchar next = static_cast<uchar>(bytes[at + 1]);
                if (static_cast<uchar>(bytes[at]) == 0xFF && next != 0x00 &&
                    !(next >= 0xD0 && next <= 0xD7)) {
                    break;
                }
                ++at;
            }
            continue;
        }
        at += length;
    }
    return layout;
}
}  // namespace

bool PictureChecks::refuseJpeg(QByteArrayView bytes, QString* error) {
    const JpegLayout layout = jpegLayout(bytes);
    if (layout.scans > kMaxJpegScans) {
        return say(error, QCoreApplication::translate(
                              "PictureChecks",
                              "The picture has more than %1 scans, more than can be opened; "
                              "saving it again as an ordinary JPEG helps.")
                              .arg(kMaxJpegScans));
    }
    if (layout.width == 0 || layout.height == 0 || tooLarge(layout.width, layout.height)) {
        return false;  // the decoder tells what is wrong, or the size is refused
    }
    if (!layout.dcScan) {
        return say(error, QCoreApplication::translate(
                              "PictureChecks",
                              "The picture is damaged: its file holds none of its pixels."));
    }
    // Each block of 8 x 8 samples takes at least one bit, and a colour's samples are at most
    // four times as far apart as the pixels either way.
    const qint64 blocks = ((layout.width + 31) / 32) * ((layout.height + 31) / 32);
    return refuseIfTooShort(bytes, layout.width, layout.height, blocks / 8, error);
}

namespace {
// The bytes of the rows of an interlaced PNG: seven passes of a row filter byte and pixels.
qint64 interlacedBytes(qint64 width, qint64 height, qint64 bits) {
    struct Pass {
        int x, y, dx, dy;
    };
    constexpr std::array<Pass, 7> passes{{{0, 0, 8, 8},
                                          {4, 0, 8, 8},
                                          {0, 4, 4, 8},
                                          {2, 0, 4, 4},
                                          {0, 2, 2, 4},
                                          {1, 0, 2, 2},
                                          {0, 1, 1, 2}}};
    qint64 total = 0;
    for (const Pass& pass : passes) {
        const qint64 columns = (width - pass.x + pass.dx - 1) / pass.dx;
        const qint64 rows = (height - pass.y + pass.dy - 1) / pass.dy;
        if (columns > 0 && rows > 0) {
            total += rows * (1 + (columns * bits + 7) / 8);
        }
    }
    return total;
}

// Why a PNG is refused as damaged, each reason a whole sentence.
constexpr const char* kEndsEarly = QT_TRANSLATE_NOOP(
    "PictureChecks", "The picture is damaged: its file ends before its last row.");
constexpr const char* kUnknownPart = QT_TRANSLATE_NOOP(
    "PictureChecks", "The picture is damaged: its file has a part that cannot be read.");
constexpr const char* kWrongChecksum = QT_TRANSLATE_NOOP(
    "PictureChecks", "The picture is damaged: a checksum in its file does not match.");
constexpr const char* kNotUnpacked =
    QT_TRANSLATE_NOOP("PictureChecks", "The picture is damaged: its pixels cannot be unpacked.");

bool damaged(QString* error, const char* why) {
    return say(error, QCoreApplication::translate("PictureChecks", why));
}

// Walks the chunks, checking those that libpng needs, and unpacks the pixels without keeping
// them: rowBytes is how many bytes the rows take unpacked.
bool refuseDamagedPng(QByteArrayView bytes, qint64 rowBytes, QString* error) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;  // left to the decoder
    }
    std::array<Bytef, 65536> scratch{};
    qint64 unpacked = 0;
    int state = Z_OK;
    bool ended = false;
    const auto finish = [&stream](bool refused) {
        inflateEnd(&stream);
        return refused;
    };
    qsizetype at = 8;
    while (!ended) {
        if (at + 12 > bytes.size()) {
            return finish(damaged(error, kEndsEarly));
        }
        const qsizetype length = bigEndian(bytes, at, 4);
        if (length > bytes.size() - at - 12) {
            return finish(damaged(error, kEndsEarly));
        }
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        const QByteArrayView data = bytes.sliced(at + 8, length);
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && type != "IHDR" && type != "PLTE" && type != "IDAT" && type != "IEND") {
            return finish(damaged(error, kUnknownPart));
        }
        const uLong sum =
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type.data()), 4);
        if (critical && crc32(sum, reinterpret_cast<const Bytef*>(data.data()),
                              static_cast<uInt>(length)) != bigEndian(bytes, at + 8 + length, 4)) {
            return finish(damaged(error, kWrongChecksum));
        }
        if (type == "IDAT" && state == Z_OK) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
            stream.avail_in = static_cast<uInt>(length);
            while (state == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0)) {
                stream.next_out = scratch.data();
                stream.avail_out = static_cast<uInt>(scratch.size());
                state = inflate(&stream, Z_NO_FLUSH);
                unpacked += static_cast<qint64>(scratch.size() - stream.avail_out);
                if (state == Z_BUF_ERROR) {
                    state = Z_OK;  // more input is needed
                }
            }
            if (state != Z_OK && state != Z_STREAM_END) {
                return finish(damaged(error, kNotUnpacked));
            }
        }
        ended = type == "IEND";
        at += 12 + length;
    }
    return finish(unpacked < rowBytes && damaged(error, kEndsEarly));
}
}  // namespace

bool PictureChecks::refusePng(QByteArrayView bytes, QString* error) {
    // The signature, then the header chunk: its length, "IHDR", the sides, the bit depth and
    // the colour type.
    if (bytes.size() < 8 + 8 + 13 || bytes.sliced(12, 4) != "IHDR") {
        return false;  // the decoder tells what is wrong
    }
    const qint64 width = bigEndian(bytes, 16, 4);
    const qint64 height = bigEndian(bytes, 20, 4);
    const qint64 depth = static_cast<uchar>(bytes[24]);
    const int colourType = static_cast<uchar>(bytes[25]);
    if (tooLarge(width, height)) {
        return false;  // refused by its size
    }
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // The rows' bytes, compressed at most 1032 to 1 by deflate.
    const qint64 bits = depth * channels;
    const qint64 rowBytes = (width * bits + 7) / 8;
    if (refuseIfTooShort(bytes, width, height, height * rowBytes / 1032, error)) {
        return true;
    }
    const bool interlaced = bytes[28] != 0;
    return refuseDamagedPng(
        bytes, interlaced ? interlacedBytes(width, height, bits) : height * (1 + rowBytes), error);
}
