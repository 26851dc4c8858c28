#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>

class Progress;

class QPainter;

// What shows a reduced picture of a large site while its whole picture is decoded, so that the
// site is seen at once. Told on the thread that waits for the decode.
class SitePreview {
public:
    virtual ~SitePreview() = default;
    // How many times smaller than the site, of that size, the reduced picture may be (2, 4 or
    // 8, see Pictures::reductionFor); 1 when it is to be shown at a scale that no reduced
    // picture covers, so that none is made.
    virtual int reduction(QSize site) = 0;
    // Shows the reduced picture in place of the site of that size.
    virtual void show(const QImage& reduced, QSize site) = 0;
    // Whether the site opens with its reduced picture at once, the whole picture decoded
    // afterwards by whoever opens it, in place of a decode that the open waits for.
    virtual bool opensPending() const { return false; }
};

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
    // A preview, when there is one, is first shown a reduced picture of a JPEG site, decoded
    // here while the whole picture is decoded on the other thread.
    static QImage decodeWatched(const QByteArray& bytes, QString* error, Progress* progress,
                                bool* cancelled, SitePreview* preview = nullptr);
    // The reduced decode of a JPEG file that the preview asks for: its picture at a half, a
    // quarter or an eighth of its size. A null picture when the preview wants none or the
    // bytes are no JPEG file that decodes so, or one that decode() refuses before decoding
    // (PictureChecks). The file's full size in site.
    static QImage reducedJpeg(QByteArrayView bytes, SitePreview& preview, QSize* site = nullptr);
    // How many times smaller than the picture a picture covering a view at scale may be: 8,
    // 4 or 2, or 1 for a scale above a half.
    static int reductionFor(double scale);
    // Reads a picture file (JPEG, PNG or BMP, or another format Qt reads), recognising the
    // format from the content, not the name. Refuses what decode() refuses, and what is not an
    // ordinary file.
    static QImage load(const QString& path, QString* error = nullptr);
    // As load, and when the file is a JPEG or PNG, its bytes as they are in compressed (else
    // empty), to be stored in place of a BMP of the picture.
    static QImage load(const QString& path, QByteArray& compressed, QString* error = nullptr);
    // As load, and while the rows of a BMP file of the kind BmpRows reads stream in, tells
    // `seen` (on the thread that reads) a reduced picture of the rows read so far, of every
    // reduction-th row and column, every little while; the whole picture's size in site.
    // Once `stop` is set, the read ends at its next piece with a null picture.
    static QImage loadShowingRows(const QString& path, QByteArray& compressed, int reduction,
                                  const std::function<void(const QImage&, QSize)>& seen,
                                  QString* error = nullptr,
                                  const std::atomic<bool>* stop = nullptr);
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
