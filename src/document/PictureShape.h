#pragma once

#include <QImage>
#include <QPointF>

class QPainter;

// What a drawing of an object last blitted from the kept pictures, so that drawing it again the
// same way (a repaint) takes the kept picture from here instead of looking it up, as long as
// nothing was put in the kept pictures since (which might have pushed it out). A drawing of the
// same picture at the same angle, scale and device position blits it where it went last time.
struct KeptDrawing {
    qint64 picture = 0;
    double angle = 0.0;
    double fractionX = 0.0;
    double fractionY = 0.0;
    bool antialiased = false;
    double scale = 0.0;
    const void* kept = nullptr;
    quint64 generation = 0;
    // The drawing as it was asked for: the angle as given, the centre in device pixels, and
    // where the kept picture went.
    double askedAngle = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    QPoint at;
    bool placed = false;
};

// A picture with a centre point and an angle. Drawn at (x, y), the picture is turned by the
// angle about its own centre, with that centre at (x + X, y + Y).
class PictureShape {
public:
    PictureShape() = default;
    explicit PictureShape(QImage picture);

    const QImage& picture() const { return mPicture; }
    void setPicture(const QImage& picture);
    // The picture's cache key (QImage::cacheKey()).
    qint64 pictureKey() const { return mKey; }

    // The part of the picture that has pixels (its smallest rectangle holding every pixel that
    // is not fully transparent), and where that part lies in the picture. A plain blit of the
    // part gives what a blit of the whole picture gives; pictures that share their pixels share
    // the part too, found once (and kept for the pictures drawn most recently). The part shows
    // the picture's own pixels: it is good for as long as the shape keeps this picture.
    QImage shownPart() const;
    QPoint shownAt() const;

    double X = 0.0;
    double Y = 0.0;
    double rotation = 0.0;

    // The size of the shape, which is the size of its picture.
    double width() const { return mWidth; }
    double height() const { return mHeight; }
    bool hasPicture() const { return mWidth > 0; }

    // Draws the picture turned by rotation, its centre at (x + X, y + Y). A turned picture is
    // rendered once and kept (shared by every shape with the same picture and angle), so that
    // drawing it again is a plain blit; unturned, the picture is blitted at the exact point.
    void drawAt(QPainter& painter, double x, double y) const { drawAt(painter, x, y, rotation); }
    // The same, turned by angle instead of the shape's own rotation.
    void drawAt(QPainter& painter, double x, double y, double angle) const;

    // The same on a painter that draws in device pixels (see MapRenderer::Style), for a map
    // shown at `scale` and moved by `offset`: device = map x scale + offset. Where `blits`
    // (what blitsServe() says of the painter), kept pictures are blitted straight; this is how
    // a zoomed canvas draws its many objects.
    void drawOnDevice(QPainter& painter, double x, double y, double angle, double scale,
                      QPointF offset, bool blits, KeptDrawing* memo = nullptr) const;
    // Blits the picture as drawOnDevice did last time with this memo, when that drawing was the
    // same (picture, angle, scale, place, smoothing) and its kept picture is still kept; false,
    // having drawn nothing, otherwise.
    bool drawAgain(QPainter& painter, double x, double y, double angle, double scale,
                   QPointF offset, bool blits, const KeptDrawing& memo) const;
    // True when kept pictures can be blitted straight onto the painter: a raster device that
    // the painter's whole transform moves by whole pixels at most, drawing source-over.
    static bool blitsServe(const QPainter& painter);

    // The angle a picture is drawn at for a rotation: the rotation itself, but a rotation that
    // is not a number is none, and one of more than a million radians is taken within one turn.
    static double drawableAngle(double angle);

    // How many turned pictures have been rendered to be kept so far (on this thread).
    static qint64 turnedRenders();

private:
    QImage mPicture;
    int mWidth = 0;
    int mHeight = 0;
    qint64 mKey = 0;
};
