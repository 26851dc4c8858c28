#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

class Progress;

class QPainter;

// Picture primitives: making, scaling, drawing turned, encoding and decoding.
class Pictures {
    Q_DECLARE_TR_FUNCTIONS(Pictures)

public:
    // The largest picture side the program makes or accepts.
    static constexpr int kMaxSide = 32767;
    // The largest background picture side that the decoder accepts.
    static constexpr int kMaxBackgroundSide = 16384;

    // A new all-transparent picture; sides are clamped to 1 .. kMaxSide.
    static QImage blank(qint64 width, qint64 height);
    // The whole of source scaled into a new picture of width x height (clamped as blank()).
    static QImage scaled(const QImage& source, qint64 width, qint64 height);
    // Draws the picture turned by angle radians about its centre, with its centre at
    // (cx, cy). A positive angle turns clockwise on the screen.
    static void drawTurned(QPainter& painter, const QImage& picture, double cx, double cy,
                           double angle);
    // The bytes of a BMP file of the picture; empty when it cannot be encoded.
    static QByteArray encodeBmp(const QImage& picture);
    // Decodes BMP, JPEG or PNG bytes (or another format Qt reads, such as GIF), recognising
    // the format from the bytes. Returns a null picture and says why in error when the bytes
    // are not a picture it can read or the picture is larger than kMaxBackgroundSide either
    // way, so that every picture it gives can be stored in a map file and read back.
    static QImage decode(const QByteArray& bytes, QString* error = nullptr);
    // Decodes as decode() does, on a thread of its own, telling the progress every few
    // milliseconds (as work whose length is not known) until the picture is there. When the
    // progress says stop, returns a null picture at once with cancelled set; the decode then
    // runs on to its end unseen and is dropped. With no progress, decodes here.
    static QImage decodeWatched(const QByteArray& bytes, QString* error, Progress* progress,
                                bool* cancelled);
    // Reads a picture file (JPEG, PNG or BMP, or another format Qt reads), recognising the
    // format from the content, not the name. Refuses what decode() refuses, and what is not an
    // ordinary file.
    static QImage load(const QString& path, QString* error = nullptr);
    // As load, and when the file is a JPEG or PNG, its bytes as they are in compressed (else
    // empty), to be stored in place of a BMP of the picture.
    static QImage load(const QString& path, QByteArray& compressed, QString* error = nullptr);
    // Whether the bytes start as a JPEG or a PNG file does.
    static bool isJpegOrPng(QByteArrayView bytes);
    // The bytes of a JPEG file of the picture at the encoder's default quality.
    static QByteArray encodeJpeg(const QImage& picture);
    // Saves the picture as a JPEG file at the encoder's default quality, through a temporary
    // file, so a failed write leaves an earlier file as it was.
    static bool saveJpeg(const QImage& picture, const QString& path, QString* error = nullptr);
    // True, saying why in error, when a picture of that size is larger than
    // kMaxBackgroundSide either way.
    static bool refuseIfTooLarge(qint64 width, qint64 height, QString* error);
    // Raises Qt's image allocation limit so that site pictures of kMaxBackgroundSide each way
    // can be decoded.
    static void allowLargePictures();
    // Keeps the decoders' notes on damaged pictures off standard error: a picture that cannot
    // be opened is reported with the program's own reason.
    static void quietDecoders();
};
