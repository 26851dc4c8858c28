/*
 * Encodes a picture into a QIODevice band by band, and decodes JPEG bytes at reduced scale, both
 * through libjpeg's C interface. Writing runs in a fixed order, start(), write() for the bands
 * from the top down, then finish(), on one compressor that lives in State with its output buffer
 * and error handler. Coded bytes gather in that buffer and reach the device when it fills up and
 * once more at the end. libjpeg reports errors by a callback that must not return, so they leave
 * by longjmp, and start(), write() and finish() each set their own jump point and turn a jump into
 * false. Reading shares none of this state.
 */
#include "platform/JpegBands.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QIODevice>
#include <QMap>
#include <QtMath>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {
constexpr size_t kOutputBytes = 256 * 1024;
constexpr int kQuality = 75;       // Qt's JPEG writer's default
constexpr int kMaxMarker = 65533;  // the longest marker Qt's writer writes
}  // namespace

// cinfo keeps pointers to errors and output in the same object, so a State must stay at one
// address once start() has run.
struct JpegBands::State {
    struct Errors : jpeg_error_mgr {
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX] = {};
    };
    struct Output : jpeg_destination_mgr {
        QIODevice* device = nullptr;
        std::vector<JOCTET> buffer;
        // Tells a device that refused bytes from an error within libjpeg, so that failed() can
        // choose the message.
        bool failed = false;
    };

    // Not owned: it has to stay open and alive until finish() has returned.
    QIODevice& device;
    QSize size;
    QImage like;
    jpeg_compress_struct cinfo{};
    Errors errors;
    Output output;
    // Lets the destructor skip a compressor that was never set up, as when start() was not called.
    bool created = false;
    // Row pointers for write(), kept here so that their storage is reused and does not belong to a
    // function that a longjmp may leave.
    std::vector<JSAMPROW> rows;

    State(QIODevice& out, QSize pictureSize, const QImage& picture)
        : device(out), size(pictureSize), like(picture) {}

    // The message is formatted before the jump, while the error's code and parameters are still at
    // hand in cinfo.
    static void errorExit(j_common_ptr cinfo) {
        auto* errors = static_cast<Errors*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, errors->message);
        std::longjmp(errors->jump, 1);
    }
    // Replaces the default, which prints warnings to stderr.
    static void outputMessage(j_common_ptr) {}

    // Nothing to do, as start() has already pointed libjpeg at the empty buffer.
    static void initDestination(j_compress_ptr) {}
    // A short write counts as a failure just as an error does, since the rest of the bytes would
    // be missing from the file.
    static bool flush(Output& out, size_t count) {
        if (out.device->write(reinterpret_cast<const char*>(out.buffer.data()),
                              static_cast<qint64>(count)) != static_cast<qint64>(count)) {
            out.failed = true;
            return false;
        }
        return true;
    }
    // Called when the buffer is full. libjpeg expects the whole buffer to be written whatever
    // free_in_buffer says at that moment, and both fields to be reset before TRUE is returned.
    static boolean emptyOutputBuffer(j_compress_ptr cinfo) {
        auto* out = static_cast<Output*>(cinfo->dest);
        if (!flush(*out, out->buffer.size())) {
            ERREXIT(cinfo, JERR_FILE_WRITE);
        }
        out->next_output_byte = out->buffer.data();
        out->free_in_buffer = out->buffer.size();
        return TRUE;
    }
    // Called from jpeg_finish_compress() and writes only the filled part: with 262000 of the
    // 262144 bytes free, the last 144 go out.
    static void termDestination(j_compress_ptr cinfo) {
        auto* out = static_cast<Output*>(cinfo->dest);
        if (!flush(*out, out->buffer.size() - out->free_in_buffer)) {
            ERREXIT(cinfo, JERR_FILE_WRITE);
        }
    }

    // Returns false in every case, so that a jump point can pass its result straight on.
    bool failed(QString* error) {
        if (error) {
            // A device that failed a write once it was open has run out of room (its own
            // error string says "Unknown error" when it gave no reason).
            *error = output.failed
                         ? QCoreApplication::translate("JpegBands", "The disk may be full.")
                         : QString::fromLocal8Bit(errors.message);
        }
        return false;
    }

    // The comments Qt's writer adds: the picture's text, one key and value each, by key.
    void writeText() {
        // A QMap keeps its keys sorted, which fixes the order of the comments in the file.
        QMap<QString, QString> text;
        for (const QString& key : like.textKeys()) {
            if (!key.isEmpty()) {
                text.insert(key, like.text(key));
            }
        }
        for (auto it = text.cbegin(); it != text.cend(); ++it) {
            QByteArray comment = it.key().toUtf8();
            comment += ": ";
            comment += it.value().toUtf8();
            // A marker's 16-bit length counts its own two bytes, which leaves 65535 - 2 = 65533
            // for the text; anything beyond is cut off.
            if (comment.size() > kMaxMarker) {
                comment.truncate(kMaxMarker);
            }
            jpeg_write_marker(&cinfo, JPEG_COM,
                              reinterpret_cast<const JOCTET*>(comment.constData()),
                              static_cast<unsigned>(comment.size()));
        }
    }

    // The colour space as an ICC profile in APP2 markers, as Qt's writer stores it.
    void writeIccProfile() {
        const QByteArray profile = like.colorSpace().iccProfile();
        if (profile.isEmpty()) {
            return;
        }
        // Eleven letters and the terminating zero, which is part of the signature; hence the
        // explicit length.
        const QByteArray signature("ICC_PROFILE", 12);
        constexpr qsizetype kMaxPart = kMaxMarker - (12 + 2);
        // Rounded up. Each part gives 14 bytes to the signature, its number from 1 and the count,
        // leaving 65519: a profile of 70000 bytes makes two parts, of 65519 and 4481.
        const qsizetype parts = (profile.size() + kMaxPart - 1) / kMaxPart;
        qsizetype at = 0;
        for (qsizetype part = 1; part <= parts; ++part) {
            const qsizetype length = std::min(profile.size() - at, kMaxPart);
            const QByteArray block = signature + char(part) + char(parts) + profile.mid(at, length);
            jpeg_write_marker(&cinfo, JPEG_APP0 + 2,
                              reinterpret_cast<const JOCTET*>(block.constData()),
                              static_cast<unsigned>(block.size()));
            at += length;
        }
    }
};

JpegBands::JpegBands(QIODevice& device, QSize size, const QImage& like)
    : d(std::make_unique<State>(device, size, like)) {}

JpegBands::~JpegBands() {
    if (d->created) {
        jpeg_destroy_compress(&d->cinfo);
    }
}

bool JpegBands::start(QString* error) {
    State& s = *d;
    // The error handler goes in before jpeg_create_compress(), which can itself report an error.
    s.cinfo.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = &State::errorExit;
    s.errors.output_message = &State::outputMessage;
    if (setjmp(s.errors.jump)) {
        return s.failed(error);
    }
    jpeg_create_compress(&s.cinfo);
    s.created = true;
    s.output.device = &s.device;
    s.output.buffer.resize(kOutputBytes);
    s.output.next_output_byte = s.output.buffer.data();
    s.output.free_in_buffer = s.output.buffer.size();
    s.output.init_destination = &State::initDestination;
    s.output.empty_output_buffer = &State::emptyOutputBuffer;
    s.output.term_destination = &State::termDestination;
    // Set only after jpeg_create_compress(), which clears the struct apart from its error handler.
    s.cinfo.dest = &s.output;

    const QImage& like = s.like;
    s.cinfo.image_width = static_cast<JDIMENSION>(s.size.width());
    s.cinfo.image_height = static_cast<JDIMENSION>(s.size.height());
    // The rows are read as they lie in memory: blue, green, red and a byte that is skipped.
    // The encoder turns them into the same YCbCr as red, green, blue bytes would give.
    s.cinfo.input_components = 4;
    s.cinfo.in_color_space = JCS_EXT_BGRX;
    // Needs in_color_space, from which it picks the file's colour space. It also resets density
    // and quality, so those are set after it.
    jpeg_set_defaults(&s.cinfo);

    // The density in whichever unit holds the picture's resolution more exactly, as Qt does.
    const int dpmX = like.dotsPerMeterX();
    const int dpmY = like.dotsPerMeterY();
    // Both sums are rounding errors in dots per inch, hence the factor 2.54 on the second. 3780
    // dots per metre are 96.012 per inch but 37.8 per centimetre, so 96 per inch is stored; 4000
    // are 101.6 and exactly 40, so 40 per centimetre is. A tie goes to centimetres.
    const qreal diffInch = qAbs(dpmX * 2.54 / 100. - qRound(dpmX * 2.54 / 100.)) +
                           qAbs(dpmY * 2.54 / 100. - qRound(dpmY * 2.54 / 100.));
    const qreal diffCm =
        (qAbs(dpmX / 100. - qRound(dpmX / 100.)) + qAbs(dpmY / 100. - qRound(dpmY / 100.))) * 2.54;
    if (diffInch < diffCm) {
        s.cinfo.density_unit = 1;  // dots per inch
        s.cinfo.X_density = static_cast<UINT16>(qRound(dpmX * 2.54 / 100.));
        s.cinfo.Y_density = static_cast<UINT16>(qRound(dpmY * 2.54 / 100.));
    } else {
        s.cinfo.density_unit = 2;  // dots per centimetre
        s.cinfo.X_density = static_cast<UINT16>((dpmX + 50) / 100);
        s.cinfo.Y_density = static_cast<UINT16>((dpmY + 50) / 100);
    }
    // TRUE keeps the quantization values within the 8 bits that baseline JPEG allows.
    jpeg_set_quality(&s.cinfo, kQuality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);
    // Extra markers are accepted only between jpeg_start_compress() and the first row.
    s.writeText();
    s.writeIccProfile();
    return true;
}

bool JpegBands::write(const QImage& rows, QString* error) {
    State& s = *d;
    Q_ASSERT(takes(rows.format()) && rows.width() == s.size.width());
    s.rows.resize(static_cast<size_t>(rows.height()));
    for (int y = 0; y < rows.height(); ++y) {
        s.rows[static_cast<size_t>(y)] = const_cast<JSAMPROW>(rows.constScanLine(y));
    }
    // The jump point set in start() died when that function returned, so a new one is needed
    // before libjpeg is called again.
    if (setjmp(s.errors.jump)) {
        return s.failed(error);
    }
    JDIMENSION done = 0;
    while (done < static_cast<JDIMENSION>(rows.height())) {
        // The call may take fewer rows than offered, so the next one goes on from the count it
        // returned.
        done += jpeg_write_scanlines(&s.cinfo, s.rows.data() + done,
                                     static_cast<JDIMENSION>(rows.height()) - done);
    }
    return true;
}

bool JpegBands::finish(QString* error) {
    State& s = *d;
    if (setjmp(s.errors.jump)) {
        return s.failed(error);
    }
    // Codes what is still pending and flushes the buffer through termDestination(). If fewer rows
    // were written than the height given to start(), libjpeg raises an error and the result is
    // false.
    jpeg_finish_compress(&s.cinfo);
    return true;
}

namespace {
// A decompression that gives up on errors by jumping back to read().
struct Decompression {
    struct Errors : jpeg_error_mgr {
        std::jmp_buf jump;
    };
    jpeg_decompress_struct cinfo{};
    Errors errors;

    static void errorExit(j_common_ptr cinfo) {
        std::longjmp(static_cast<Errors*>(cinfo->err)->jump, 1);
    }
    static void outputMessage(j_common_ptr) {}
};

// Decodes at 1 / denominator of the size (0: the header only); the full size in size.
QImage readScaled(QByteArrayView bytes, int denominator, QSize* size) {
    // Cleared first, so that a failure before the header is read leaves an invalid size.
    if (size) {
        *size = QSize();
    }
    if (bytes.size() < 4 || !bytes.startsWith("\xFF\xD8\xFF")) {
        return {};
    }
    Decompression d;
    d.cinfo.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = &Decompression::errorExit;
    d.errors.output_message = &Decompression::outputMessage;
    jpeg_create_decompress(&d.cinfo);
    // Made before the jump point: what is assigned after setjmp() is not to be read after a
    // jump back to it.
    QImage picture;
    std::vector<JSAMPROW> rows;
    if (setjmp(d.errors.jump)) {
        jpeg_destroy_decompress(&d.cinfo);
        return {};
    }
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&d.cinfo);
        return {};
    }
    // From here on the size stays set even if the picture comes back null; declaredSize() relies
    // on that.
    if (size) {
        *size =
            QSize(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height));
    }
    // libjpeg converts only these to BGRX. A CMYK file, for one, yields its size but no picture.
    const bool colour = d.cinfo.jpeg_color_space == JCS_GRAYSCALE ||
                        d.cinfo.jpeg_color_space == JCS_YCbCr ||
                        d.cinfo.jpeg_color_space == JCS_RGB;
    if (denominator <= 0 || !colour) {
        jpeg_destroy_decompress(&d.cinfo);
        return {};
    }
    // These settings belong between jpeg_read_header(), which fills in defaults, and
    // jpeg_start_decompress(), which acts on them.
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = static_cast<unsigned>(denominator);
    d.cinfo.out_color_space = JCS_EXT_BGRX;
    // A picture to be seen at once and replaced soon: the quicker transform and upsampling.
    d.cinfo.dct_method = JDCT_IFAST;
    d.cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&d.cinfo);
    // The output size is known only now and is rounded up: 1001 pixels at a quarter give 251.
    picture = QImage(static_cast<int>(d.cinfo.output_width),
                     static_cast<int>(d.cinfo.output_height), QImage::Format_RGB32);
    if (picture.isNull()) {
        jpeg_destroy_decompress(&d.cinfo);
        return {};
    }
    constexpr int kRowsAtOnce = 16;
    rows.resize(kRowsAtOnce);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int top = static_cast<int>(d.cinfo.output_scanline);
        // The last group may be smaller: of 251 rows, 15 groups of 16 leave 11. Fewer rows may
        // also be decoded than asked for, so the pointers are worked out afresh from
        // output_scanline each time.
        const int count = std::min(kRowsAtOnce, picture.height() - top);
        for (int i = 0; i < count; ++i) {
            rows[static_cast<size_t>(i)] = picture.scanLine(top + i);
        }
        jpeg_read_scanlines(&d.cinfo, rows.data(), static_cast<JDIMENSION>(count));
    }
    jpeg_finish_decompress(&d.cinfo);
    jpeg_destroy_decompress(&d.cinfo);
    return picture;
}
}  // namespace

QImage JpegBands::readReduced(QByteArrayView bytes, int denominator, QSize* size) {
    // Raised to at least 1, because 0 would stop readScaled() after the header.
    return readScaled(bytes, std::max(1, denominator), size);
}

QSize JpegBands::declaredSize(QByteArrayView bytes) {
    QSize size;
    readScaled(bytes, 0, &size);
    return size;
}
