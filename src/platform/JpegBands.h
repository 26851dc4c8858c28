#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QIODevice;

// A JPEG file written a band of rows at a time with libjpeg-turbo, with the very settings and
// markers that Qt's JPEG writer uses at its default quality (75, baseline, JFIF density from
// the picture's dots per metre, its text as comments, its colour space as an ICC profile), so
// the bytes are the same as QImageWriter's for the same pixels.
class JpegBands {
public:
    // A file of a picture of that size goes to the device; like gives what the file says
    // besides the pixels (resolution, text, colour space). Nothing is written before start().
    JpegBands(QIODevice& device, QSize size, const QImage& like);
    ~JpegBands();
    JpegBands(const JpegBands&) = delete;
    JpegBands& operator=(const JpegBands&) = delete;

    bool start(QString* error = nullptr);
    // The next rows, from the top down: a picture as wide as the file in one of the 32-bit
    // formats (its bytes are read as blue, green, red, unused).
    bool write(const QImage& rows, QString* error = nullptr);
    // Ends the file once every row was written.
    bool finish(QString* error = nullptr);

    static bool takes(QImage::Format format) {
        return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
               format == QImage::Format_ARGB32_Premultiplied;
    }

    // The JPEG file's picture decoded at a share of its size (denominator 1, 2, 4 or 8) with
    // libjpeg-turbo's scaled decoding, which skips most of the work of the smaller shares; the
    // file's full size in size. A null picture when the bytes are no JPEG file that decodes.
    static QImage readReduced(QByteArrayView bytes, int denominator, QSize* size = nullptr);
    // The full size that a JPEG file's header declares; invalid when it is no JPEG file.
    static QSize declaredSize(QByteArrayView bytes);

private:
    struct State;
    std::unique_ptr<State> d;
};
