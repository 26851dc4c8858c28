// Drawing picture shapes turned: a turned picture is rendered once and kept, and every draw of
// it must still show what drawing the picture turned through the painter gives.
#include <QPainter>
#include <QTest>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/ObjectPictures.h"
#include "document/PictureShape.h"
#include "palettes/WindowState.h"

namespace {
// Largest difference, per colour channel, allowed between a kept turned picture blitted and the
// same picture drawn turned directly: the two differ by rounding only.
constexpr int kTolerance = 2;

// A backdrop with a different colour at every pixel, so that a blend that differs shows. Its
// pixel (x, y) has the colour of the point (x - margin, y - margin).
QImage backdrop(int width = 200, int height = 160, int margin = 0) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int u = x - margin + 256;
            const int v = y - margin + 256;
            image.setPixel(x, y, qRgb((u * 7) % 256, (v * 5) % 256, ((u + v) * 3) % 256));
        }
    }
    return image;
}

// A 41 x 27 picture, so that its centre lies on half pixels, with opaque, translucent and
// transparent parts.
QImage oddPicture() {
    QImage image(41, 27, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 90, 20));
    painter.drawEllipse(QRectF(2, 2, 30, 23));
    painter.setBrush(QColor(20, 40, 200, 140));
    painter.drawRect(QRectF(20, 6, 19, 12));
    return image;
}

// The picture drawn turned straight through the painter's rotation, its centre at (cx, cy).
// The box of the pixels of picture that differ from background.
QRect changedBox(const QImage& picture, const QImage& background) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

void drawDirectly(QPainter& painter, const QImage& picture, double cx, double cy, double angle) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(cx, cy);
    painter.rotate(angle * 180.0 / M_PI);
    painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    painter.restore();
}

// The backdrop() with what draw paints on it through a plain painter. Drawn on a larger
// picture and cut out, so that nothing drawn is cut at the picture's edge: Qt's turned drawing
// of a picture that the edge cuts resamples from the edge on and rounds differently (by up to
// ten levels), which a whole-pixel move does not undo.
template <typename Draw>
QImage drawnWhole(Draw draw, int width = 200, int height = 160) {
    constexpr int kMargin = 100;
    QImage whole = backdrop(width + 2 * kMargin, height + 2 * kMargin, kMargin);
    {
        QPainter painter(&whole);
        painter.translate(kMargin, kMargin);
        draw(painter);
    }
    return whole.copy(kMargin, kMargin, width, height);
}

// The largest difference of one colour channel (or alpha) between the two pictures in area.
int largestDifference(const QImage& a, const QImage& b, const QRect& area) {
    if (a.size() != b.size() || a.format() != b.format()) {
        return 256;
    }
    int largest = 0;
    const QRect inside = area.intersected(a.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pa = lineA[x];
            const QRgb pb = lineB[x];
            largest =
                std::max({largest, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                          std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
        }
    }
    return largest;
}

int largestDifference(const QImage& a, const QImage& b) {
    return largestDifference(a, b, a.rect());
}

// A shape of the picture whose centre point is the picture's centre, as a map object's is.
PictureShape shapeOf(const QImage& picture, double angle) {
    PictureShape shape(picture);
    shape.X = picture.width() / 2.0;
    shape.Y = picture.height() / 2.0;
    shape.rotation = angle;
    return shape;
}

// The area that a map object's picture may cover when turned.
QRect turnedArea(const CanvasObject& object) {
    const int reach = static_cast<int>(std::ceil(std::hypot(object.Width(), object.Height()) / 2));
    const QPoint centre(static_cast<int>(object.Left + object.Width() / 2),
                        static_cast<int>(object.Top + object.Height() / 2));
    return QRect(centre - QPoint(reach + 2, reach + 2), centre + QPoint(reach + 2, reach + 2));
}
}  // namespace

class TestPictureShape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Globals::resetToStart(); }

    void turnedDrawEqualsDirectDraw_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("at");
        const QImage cone = ObjectPictures::Cone_Top();
        const QImage pointer = ObjectPictures::Cone_Pointer_Orange();
        const QImage arrow = ObjectPictures::direction_left_arrow();
        QTest::newRow("cone 0.1") << cone << 0.1 << QPointF(60, 50);
        QTest::newRow("cone 0.8") << cone << 0.8 << QPointF(60, 50);
        QTest::newRow("cone a quarter turn") << cone << M_PI / 2 << QPointF(60, 50);
        QTest::newRow("cone 1.6") << cone << 1.6 << QPointF(60, 50);
        QTest::newRow("cone 3.1") << cone << 3.1 << QPointF(60, 50);
        QTest::newRow("cone 6.3") << cone << 6.3 << QPointF(60, 50);
        QTest::newRow("cone negative") << cone << -2.2 << QPointF(60, 50);
        QTest::newRow("pointer 0.5") << pointer << 0.5 << QPointF(61, 47);
        QTest::newRow("pointer 4.4") << pointer << 4.4 << QPointF(61, 47);
        QTest::newRow("arrow 2.3") << arrow << 2.3 << QPointF(40, 40);
        QTest::newRow("odd size, half-pixel centre") << oddPicture() << 0.7 << QPointF(50, 50);
        QTest::newRow("odd size, quarter pixel") << oddPicture() << 5.1 << QPointF(50.25, 49.75);
        QTest::newRow("partly off the left edge") << cone << 1.2 << QPointF(-25, 30);
        QTest::newRow("partly off the top edge") << pointer << 2.9 << QPointF(70, -12);
    }
    void turnedDrawEqualsDirectDraw() {
        QFETCH(QImage, picture);
        QFETCH(double, angle);
        QFETCH(QPointF, at);
        const PictureShape shape = shapeOf(picture, angle);
        const QPointF moved = at + QPointF(83, 61);  // a whole-pixel move
        const QPointF centre = at + QPointF(shape.X, shape.Y);

        QImage drawn = backdrop();
        const qint64 rendersBefore = PictureShape::turnedRenders();
        {
            QPainter painter(&drawn);
            shape.drawAt(painter, at.x(), at.y());        // renders the turned picture and keeps it
            shape.drawAt(painter, moved.x(), moved.y());  // the kept picture, elsewhere
        }
        const QImage expected = drawnWhole([&](QPainter& reference) {
            drawDirectly(reference, picture, centre.x(), centre.y(), angle);
            drawDirectly(reference, picture, centre.x() + 83, centre.y() + 61, angle);
        });
        QVERIFY2(largestDifference(expected, backdrop()) > 50, "the picture does not show");
        const int difference = largestDifference(drawn, expected);
        QVERIFY2(difference <= kTolerance, qPrintable(QString::number(difference)));
        QCOMPARE(PictureShape::turnedRenders(), rendersBefore + 1);

        // Drawn again: the kept picture gives the very same pixels.
        QImage again = backdrop();
        {
            QPainter painter(&again);
            shape.drawAt(painter, at.x(), at.y());
            shape.drawAt(painter, moved.x(), moved.y());
        }
        QCOMPARE(again, drawn);
        QCOMPARE(PictureShape::turnedRenders(), rendersBefore + 1);
    }

    void unturnedIsPlainBlitAtExactPoint_data() {
        QTest::addColumn<QPointF>("at");
        QTest::newRow("whole pixels") << QPointF(30, 40);
        QTest::newRow("half pixels") << QPointF(30.5, 40.5);
        QTest::newRow("negative") << QPointF(-12, -7);
    }
    void unturnedIsPlainBlitAtExactPoint() {
        QFETCH(QPointF, at);
        const QImage picture = oddPicture();
        PictureShape shape = shapeOf(picture, 0.0);
        const qint64 rendersBefore = PictureShape::turnedRenders();
        QImage drawn = backdrop();
        QImage expected = backdrop();
        {
            QPainter painter(&drawn);
            shape.drawAt(painter, at.x(), at.y());
            QPainter reference(&expected);
            reference.drawImage(at, picture);
        }
        QCOMPARE(drawn, expected);
        QCOMPARE(PictureShape::turnedRenders(), rendersBefore);
    }

    // Unturned, only the part of a picture that has pixels is blitted where the plain painter
    // can do that, and the drawing is the plain drawing of the whole picture, pixel for pixel,
    // on every painter.
    void unturnedPartGivesTheWholeBlit_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("whole pixels") << "translate" << QPointF(40, 30);
        QTest::newRow("half pixels, moved by half a pixel") << "fraction" << QPointF(40.5, 30.5);
        QTest::newRow("moved by a fraction") << "fraction" << QPointF(40, 30);
        QTest::newRow("half opacity") << "opacity" << QPointF(40, 30);
        QTest::newRow("clipped") << "clip" << QPointF(40, 30);
        QTest::newRow("source composition") << "source" << QPointF(40, 30);
        QTest::newRow("device pixel ratio 2") << "ratio" << QPointF(40, 30);
        QTest::newRow("at the edge") << "translate" << QPointF(-20, 150);
    }
    void unturnedPartGivesTheWholeBlit() {
        QFETCH(QString, setting);
        QFETCH(QPointF, at);
        const QImage picture = oddPicture();
        const PictureShape shape = shapeOf(picture, 0.0);
        // The part is smaller than the picture, and shows its pixels.
        const QRect part(shape.shownAt(), shape.shownPart().size());
        QVERIFY(part.width() < picture.width() && part.height() < picture.height());
        QCOMPARE(shape.shownPart(), picture.copy(part));
        const auto prepare = [&setting](QPainter& painter) {
            if (setting == "translate") {
                painter.translate(7, -5);
            } else if (setting == "fraction") {
                painter.translate(0.5, 0.5);
            } else if (setting == "opacity") {
                painter.setOpacity(0.5);
            } else if (setting == "clip") {
                painter.setClipRect(QRect(50, 36, 21, 13));
            } else if (setting == "source") {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            }
        };
        QImage drawn = backdrop();
        QImage expected = backdrop();
        if (setting == "ratio") {
            drawn.setDevicePixelRatio(2.0);
            expected.setDevicePixelRatio(2.0);
        }
        {
            QPainter painter(&drawn);
            prepare(painter);
            shape.drawAt(painter, at.x(), at.y());
            QPainter reference(&expected);
            prepare(reference);
            reference.drawImage(at, picture);
        }
        QVERIFY(largestDifference(expected, backdrop()) > 50);
        QCOMPARE(drawn, expected);
    }

    // A painter that a blit of a kept picture cannot serve gets the direct turned drawing;
    // one that it can serve still gets what the direct drawing gives.
    void everyPainterGetsTheTurnedDrawing_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("kept");
        QTest::newRow("moved by whole pixels") << "translate" << true;
        QTest::newRow("antialiased") << "antialias" << true;
        QTest::newRow("half opacity") << "opacity" << true;
        QTest::newRow("moved by a fraction") << "fraction" << false;
        QTest::newRow("turned") << "rotate" << false;
        QTest::newRow("source composition") << "source" << false;
        QTest::newRow("device pixel ratio 2") << "ratio" << false;
    }
    void everyPainterGetsTheTurnedDrawing() {
        QFETCH(QString, setting);
        QFETCH(bool, kept);
        const QImage picture = oddPicture();  // a picture of its own: nothing of it is kept yet
        const PictureShape shape = shapeOf(picture, 1.3);
        const auto prepare = [&setting](QPainter& painter) {
            if (setting == "translate") {
                painter.translate(7, -5);
            } else if (setting == "antialias") {
                painter.setRenderHint(QPainter::Antialiasing);
            } else if (setting == "opacity") {
                painter.setOpacity(0.5);
            } else if (setting == "fraction") {
                painter.translate(0.5, 0.25);
            } else if (setting == "scale") {
                painter.scale(1.5, 1.5);
            } else if (setting == "rotate") {
                painter.rotate(10);
            } else if (setting == "source") {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            }
        };
        QImage drawn = backdrop();
        QImage expected = backdrop();
        if (setting == "ratio") {
            drawn.setDevicePixelRatio(2.0);
            expected.setDevicePixelRatio(2.0);
        }
        const qint64 rendersBefore = PictureShape::turnedRenders();
        {
            QPainter painter(&drawn);
            prepare(painter);
            shape.drawAt(painter, 40, 30);
            QPainter reference(&expected);
            prepare(reference);
            drawDirectly(reference, picture, 40 + shape.X, 30 + shape.Y, 1.3);
        }
        QVERIFY(largestDifference(expected, backdrop()) > 50);
        const int difference = largestDifference(drawn, expected);
        QVERIFY2(difference <= kTolerance, qPrintable(QString::number(difference)));
        QCOMPARE(PictureShape::turnedRenders(), rendersBefore + (kept ? 1 : 0));
    }

    // On a zoomed canvas the pictures are kept scaled as well, turned or not: drawn where the
    // direct drawing puts them, smooth (shrunk by averaging), and shared by every object of a
    // picture, which renders nothing again wherever it lies.
    void scaledPaintersGetKeptScaledPictures_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("angle");
        QTest::newRow("enlarged, turned") << 1.5 << 1.3;
        QTest::newRow("shrunk, turned") << 0.3 << 1.3;
        QTest::newRow("shrunk, not turned") << 0.45 << 0.0;
    }
    void scaledPaintersGetKeptScaledPictures() {
        QFETCH(double, scale);
        QFETCH(double, angle);
        const QImage picture = oddPicture();
        const PictureShape shape = shapeOf(picture, angle);
        QImage drawn = backdrop();
        QImage expected = backdrop();
        const qint64 rendersBefore = PictureShape::turnedRenders();
        {
            QPainter painter(&drawn);
            painter.scale(scale, scale);
            shape.drawAt(painter, 40, 30);
            QPainter reference(&expected);
            reference.scale(scale, scale);
            drawDirectly(reference, picture, 40 + shape.X, 30 + shape.Y, angle);
        }
        QCOMPARE(PictureShape::turnedRenders(), rendersBefore + 1);
        const QRect where = changedBox(drawn, backdrop());
        const QRect wanted = changedBox(expected, backdrop());
        QVERIFY2((where.topLeft() - wanted.topLeft()).manhattanLength() <= 2 &&
                     (where.bottomRight() - wanted.bottomRight()).manhattanLength() <= 2,
                 qPrintable(QString("(%1, %2) to (%3, %4)")
                                .arg(where.left())
                                .arg(where.top())
                                .arg(where.right())
                                .arg(where.bottom())));
        // Another object of the picture, elsewhere by whole map pixels: nothing new rendered
        // when the move is whole device pixels too.
        {
            QPainter painter(&drawn);
            painter.scale(scale, scale);
            shape.drawAt(painter, 40 + 20 / scale, 30 + 40 / scale);
        }
        QCOMPARE(PictureShape::turnedRenders(), rendersBefore + 1);
    }

    // A pasted copy shares its source's shape; each object still shows its own rotation, and
    // every rotation stays kept, so a repaint renders nothing again.
    void sharedShapeShowsEveryObjectsRotation() {
        ObjectContainerCanvas canvas;
        canvas.resize(400, 300);
        canvas.Event_Open();
        canvas.AddObject(ObjectPictures::Cone_Pointer_Green(), "", "marker_pointer");
        const CanvasObjectRef source = canvas.mCanvasObjects[0];
        for (int i = 1; i < 12; ++i) {
            canvas.PasteObject(source, false);
        }
        QCOMPARE(canvas.mCanvasObjects.size(), size_t(12));
        for (int i = 0; i < 12; ++i) {
            const CanvasObjectRef& object = canvas.mCanvasObjects[static_cast<size_t>(i)];
            QVERIFY(object->pix == source->pix);
            object->Left = 40 + (i % 4) * 90;
            object->Top = 40 + (i / 4) * 90;
            object->rotation = 0.3 + i * 0.5;
        }
        canvas.DeselectAll();

        const auto paint = [&canvas] {
            QImage image = backdrop(400, 300);
            QPainter painter(&image);
            canvas.Event_Paint(painter);
            return image;
        };
        const QImage first = paint();
        const qint64 rendersAfterFirst = PictureShape::turnedRenders();
        QImage expected = backdrop(400, 300);
        {
            QPainter reference(&expected);
            for (const CanvasObjectRef& object : canvas.mCanvasObjects) {
                drawDirectly(reference, object->pix->picture(),
                             static_cast<double>(object->Left) + object->pix->X,
                             static_cast<double>(object->Top) + object->pix->Y, object->rotation);
            }
        }
        for (const CanvasObjectRef& object : canvas.mCanvasObjects) {
            const int difference = largestDifference(first, expected, turnedArea(*object));
            QVERIFY2(difference <= kTolerance,
                     qPrintable(
                         QStringLiteral("rotation %1: %2").arg(object->rotation).arg(difference)));
        }
        // Two objects of the one shape look different: each has its own rotation.
        const CanvasObject& a = *canvas.mCanvasObjects[0];
        const CanvasObject& b = *canvas.mCanvasObjects[1];
        const QImage shownA = first.copy(turnedArea(a));
        const QImage shownB = first.copy(turnedArea(b));
        QVERIFY(largestDifference(shownA, backdrop(400, 300).copy(turnedArea(a))) > 50);
        QVERIFY(largestDifference(shownA, shownB) > 50);

        const QImage second = paint();
        QCOMPARE(second, first);
        QCOMPARE(PictureShape::turnedRenders(), rendersAfterFirst);
    }

    // A zoomed repaint blits each picture where the same drawing went before; whatever changed
    // since (a move, a turn, a new picture, a scroll) shows as a first drawing shows it.
    void zoomedRepaintShowsWhatAFirstDrawingShows_data() {
        QTest::addColumn<QString>("change");
        for (const char* change : {"nothing", "a move", "a move the scroll makes up for", "a turn",
                                   "a new size", "a scroll", "another picture turned"}) {
            QTest::newRow(change) << QString(change);
        }
    }
    void zoomedRepaintShowsWhatAFirstDrawingShows() {
        QFETCH(QString, change);
        ObjectContainerCanvas canvas;
        canvas.resize(400, 300);
        canvas.Event_Open();
        canvas.setBackdrop(backdrop(1600, 1200));
        for (int i = 0; i < 6; ++i) {
            const bool cone = i % 2 == 1;
            canvas.AddObject(
                cone ? ObjectPictures::Cone_Top() : ObjectPictures::Cone_Pointer_Green(), "",
                cone ? "cone" : "marker_pointer");
            const CanvasObjectRef& object = canvas.mCanvasObjects.back();
            object->Left = 60 + i * 110;
            object->Top = 80 + (i % 3) * 130;
            object->rotation = 0.4 + 0.7 * i;
        }
        canvas.DeselectAll();
        canvas.setZoom(0.5);
        canvas.scrollTo(QPoint(10, 10));
        canvas.settleBackground();
        const auto paint = [&canvas] {
            QImage image = backdrop(400, 300);
            QPainter painter(&image);
            canvas.paintView(painter, canvas.rect());
            return image;
        };
        const QImage first = paint();
        const qint64 renders = PictureShape::turnedRenders();
        QCOMPARE(paint(), first);
        QCOMPARE(PictureShape::turnedRenders(), renders);

        MapDocument& map = canvas.document();
        const CanvasObjectRef object = canvas.mCanvasObjects[2];
        if (change == "a move") {
            canvas.MoveObject(object, object->Left + 3, object->Top + 1);
        } else if (change == "a move the scroll makes up for") {
            // Two map pixels at 50 %: the object stays where it was on the screen.
            canvas.MoveObject(object, object->Left + 2, object->Top);
            canvas.scrollTo(canvas.scrollPosition() + QPoint(1, 0));
        } else if (change == "a turn") {
            map.setRotation(object, object->rotation + 0.3);
        } else if (change == "a new size") {
            canvas.ResizeAllCones(60);
        } else if (change == "a scroll") {
            canvas.scrollTo(canvas.scrollPosition() + QPoint(3, 2));
        } else if (change == "another picture turned") {
            QImage scratch = backdrop();
            QPainter painter(&scratch);
            shapeOf(oddPicture(), 2.2).drawAt(painter, 20, 20);
        }
        const QImage again = paint();
        // The same view drawn with nothing remembered of the drawings before.
        for (const CanvasObjectRef& each : canvas.mCanvasObjects) {
            each->keptDrawing() = KeptDrawing();
        }
        QCOMPARE(again, paint());
        QCOMPARE(again == first, change == "nothing" || change == "another picture turned");
    }

    // A shape given a new picture shows the new picture turned, never a kept turning of the old.
    void newPictureIsDrawnNotTheKeptOne() {
        const QImage orange = ObjectPictures::Cone_Top();
        const QImage green = ObjectPictures::Cone_Top_Green();
        PictureShape shape = shapeOf(orange, 1.1);
        const auto draw = [&shape] {
            QImage image = backdrop();
            QPainter painter(&image);
            shape.drawAt(painter, 50, 40);
            return image;
        };
        const auto direct = [&shape](const QImage& picture) {
            QImage image = backdrop();
            QPainter painter(&image);
            drawDirectly(painter, picture, 50 + shape.X, 40 + shape.Y, 1.1);
            return image;
        };
        QVERIFY(largestDifference(draw(), direct(orange)) <= kTolerance);

        shape.setPicture(green);
        const QImage drawnGreen = draw();
        QVERIFY(largestDifference(drawnGreen, direct(green)) <= kTolerance);
        QVERIFY(largestDifference(drawnGreen, direct(orange)) > 50);

        // A copy of the picture painted over is a new picture as well.
        {
            QImage changed = shape.picture();
            QPainter painter(&changed);
            painter.fillRect(QRect(0, 0, 40, 20), Qt::blue);
            painter.end();
            shape.setPicture(changed);
        }
        QVERIFY(largestDifference(draw(), direct(shape.picture())) <= kTolerance);
        QVERIFY(largestDifference(draw(), direct(green)) > 50);
    }

    // At 100 % the canvas blits only the part of each unturned picture that has pixels: what it
    // paints is what blitting each whole picture where the object lies paints, overlapping
    // objects too, at every size of the group.
    void unturnedObjectsAtEverySizeArePlainBlits_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("100 %") << qint64(100);
        QTest::newRow("50 %") << qint64(50);
        QTest::newRow("10 %") << qint64(10);
        QTest::newRow("250 %") << qint64(250);
    }
    void unturnedObjectsAtEverySizeArePlainBlits() {
        QFETCH(qint64, size);
        const auto canvasWith = [](ObjectContainerCanvas& canvas, bool objects, qint64 size) {
            canvas.resize(200, 160);
            canvas.Event_Open();
            if (!objects) {
                return;
            }
            for (int i = 0; i < 6; ++i) {
                canvas.AddObject(
                    i % 2 ? ObjectPictures::Cone_Top_Green() : ObjectPictures::Cone_Top(), "",
                    i % 2 ? "marker" : "cone");
                canvas.MoveObject(qint64(i), 20 + i * 13, 30 + (i % 3) * 9);
            }
            canvas.DeselectAll();
            canvas.ResizeAllCones(size);
        };
        ObjectContainerCanvas canvas;
        canvasWith(canvas, true, size);
        ObjectContainerCanvas empty;
        canvasWith(empty, false, size);
        QImage drawn = backdrop();
        QImage expected = backdrop();
        {
            QPainter painter(&drawn);
            canvas.Event_Paint(painter);
            QPainter reference(&expected);
            empty.Event_Paint(reference);
            for (const CanvasObjectRef& object : canvas.mCanvasObjects) {
                QCOMPARE(object->rotation, 0.0);
                reference.drawImage(QPoint(int(object->Left), int(object->Top)),
                                    object->pix->picture());
            }
        }
        QVERIFY(largestDifference(drawn, backdrop()) > 50);
        QCOMPARE(drawn, expected);
    }

    // Resizing all cones gives them new pictures: the next repaint shows them at the new size.
    void resizedObjectsAreDrawnAtTheirNewSize() {
        ObjectContainerCanvas canvas;
        canvas.resize(200, 160);
        canvas.Event_Open();
        canvas.AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas.DeselectAll();
        const CanvasObjectRef cone = canvas.mCanvasObjects[0];
        cone->Left = 60;
        cone->Top = 50;
        cone->rotation = 0.9;
        const auto paint = [&canvas] {
            QImage image = backdrop();
            QPainter painter(&image);
            canvas.Event_Paint(painter);
            return image;
        };
        const auto direct = [&cone] {
            QImage image = backdrop();
            QPainter painter(&image);
            drawDirectly(painter, cone->pix->picture(), 60 + cone->pix->X, 50 + cone->pix->Y, 0.9);
            return image;
        };
        const QImage full = paint();
        QVERIFY(largestDifference(full, direct(), turnedArea(*cone)) <= kTolerance);

        canvas.ResizeAllCones(50);
        const QImage half = paint();
        QVERIFY(largestDifference(half, direct(), turnedArea(*cone)) <= kTolerance);
        QVERIFY(largestDifference(half, full, turnedArea(*cone)) > 50);
    }
};

QTEST_MAIN(TestPictureShape)
#include "test_picture_shape.moc"
