// What the map canvas draws: objects turned and captioned, the selection frame, the gate and
// slalom circles, the left edge and the grid.
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"

#include "support/CanvasFixture.h"
namespace {
// Opaque white. Pixels of an RGB32 image read back with alpha 255, so they can be compared with it
// directly.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Limits instead of exact colours, because a smoothed line blends with its ground. Black covering
// half of a white pixel reads about 128 and does not count.
bool isBlack(QRgb pixel) {
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}
// Pure blue on white has to cover a little more than half the pixel: at half cover, red and green
// are still near 128, above the limit of 120.
bool isBlue(QRgb pixel) {
    return qBlue(pixel) > 150 && qRed(pixel) < 120 && qGreen(pixel) < 120;
}
bool isRed(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

// A flat picture of one colour, so that positions are easy to read back.
QImage flat(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}
}  // namespace

class TestCanvasPaint : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUpCanvas(); }
    void cleanup() { tearDownCanvas(); }

    void objectsAreDrawnAtTheirPlaceInListOrder() {
        canvas->AddObject(flat(20, 10, Qt::red), "", "flag");
        canvas->AddObject(flat(20, 10, Qt::green), "", "flag");
        canvas->mCanvasObjects[0]->Left = 100;
        canvas->mCanvasObjects[0]->Top = 50;
        canvas->mCanvasObjects[1]->Left = 110;
        canvas->mCanvasObjects[1]->Top = 50;
        canvas->DeselectAll();
        const QImage image = paint();
        // The red object covers columns 100 to 119 and the green one 110 to 129. Red therefore
        // shows up to 109, green ends at 129, and 130 is bare.
        QCOMPARE(image.pixel(100, 50), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(109, 59), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(110, 50), qRgb(0, 255, 0));  // the later object is on top
        QCOMPARE(image.pixel(129, 59), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(130, 50), kWhite);
        QCOMPARE(image.pixel(100, 60), kWhite);
    }

    void shippedPictureIsDrawnAsIs() {
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas->MoveObject(canvas->mCanvasObjects[0], 300, 200);
        canvas->DeselectAll();
        const QImage image = paint();
        QImage expected = white();
        {
            QPainter g(&expected);
            // The expected image repeats the canvas's own order: the left edge line in the
            // palette's dark colour first, then the object.
            g.setPen(palette().color(QPalette::Dark));
            g.drawLine(QLineF(0, 0, 0, 555));
            g.drawImage(300, 200, ObjectPictures::Cone_Top());
        }
        // Comparing whole images also catches stray pixels, smoothing or a shift of one pixel,
        // which single probes could miss.
        QCOMPARE(image, expected);
    }

    void aTurnedPictureTurnsAboutItsCentre() {
        QImage picture = flat(30, 10, Qt::blue);
        canvas->AddObject(picture, "", "flag");
        const CanvasObjectRef object = canvas->mCanvasObjects[0];
        object->Left = 200;
        object->Top = 100;
        // The angle is in radians, so this is a quarter turn. A plain bar looks the same turned
        // either way; the probes check its centre and its upright stand.
        object->rotation = M_PI / 2;
        canvas->DeselectAll();
        const QImage image = paint();
        // The 30 x 10 bar centred on (215, 105) stands upright: 10 wide, 30 high.
        QVERIFY(isBlue(image.pixel(215, 92)));
        QVERIFY(isBlue(image.pixel(215, 118)));
        // Columns 202 and 228 were inside the bar while it lay flat, from 200 to 229. Upright it
        // spans about 210 to 220, so both must now be bare.
        QCOMPARE(image.pixel(202, 105), kWhite);
        QCOMPARE(image.pixel(228, 105), kWhite);
        QCOMPARE(image.pixel(215, 88), kWhite);
    }

    void captionStartIsTruncatedTowardZero() {
        // Find a caption whose width is even and wider than the object, so that its start
        // (20.5 - width / 2) is negative with a half pixel: truncation and flooring differ.
        QImage probe = white();
        QPainter probePainter(&probe);
        // Taken from a painter on the same kind of image as paint() uses, so the widths match
        // those of the text drawn later.
        const QFontMetrics metrics = probePainter.fontMetrics();
        QString caption;
        // Text widths depend on the fonts of the machine, so several captions are tried until one
        // meets the condition.
        for (const char* text : {"WWWWWW", "WWWWWWW", "Slalom start", "Slalom starts", "MMMMMM"}) {
            const int tw = metrics.horizontalAdvance(QLatin1String(text));
            if (tw % 2 == 0 && tw > 41) {
                caption = QLatin1String(text);
                break;
            }
        }
        QVERIFY(!caption.isEmpty());
        const int tw = metrics.horizontalAdvance(caption);
        const auto cx = static_cast<qint64>(20.5 - tw / 2.0);
        // With a width of 60 the start is 20.5 - 30 = -9.5, which the cast makes -9; 60 / 2 - 21
        // is 9, negated the same -9. Floor would give -10.
        QCOMPARE(cx, -(tw / 2 - 21));  // toward zero: floor would give one less

        canvas->AddObject(flat(41, 20, Qt::red), caption, "flag");
        canvas->mCanvasObjects[0]->Left = 0;
        canvas->mCanvasObjects[0]->Top = 100;
        canvas->DeselectAll();
        const QImage image = paint();

        QImage expected = white();
        {
            QPainter g(&expected);
            g.setPen(palette().color(QPalette::Dark));
            g.drawLine(QLineF(0, 0, 0, 555));
            g.drawImage(0, 100, flat(41, 20, Qt::red));
            g.setPen(Qt::black);
            // The y given to drawText is the baseline: the font height plus 2 below the object's
            // lower edge at 100 + 20.
            g.drawText(QPointF(static_cast<double>(cx), metrics.height() + 100 + 20 + 2), caption);
        }
        QCOMPARE(image, expected);
    }

    void aChangedCaptionIsDrawnAnew() {
        canvas->AddObject(flat(20, 20, Qt::red), "A1", "flag");
        canvas->mCanvasObjects[0]->Left = 100;
        canvas->mCanvasObjects[0]->Top = 100;
        canvas->DeselectAll();
        // This first paint matters: anything the canvas keeps from drawing "A1" must not be reused
        // once the caption is "Finish".
        const QImage first = paint();
        canvas->mCanvasObjects[0]->Caption = "Finish";
        const QImage changed = paint();
        QVERIFY(changed != first);

        // The same as an object that never showed another caption.
        ObjectContainerCanvas other;
        other.resize(830, 555);
        other.AddObject(flat(20, 20, Qt::red), "Finish", "flag");
        other.mCanvasObjects[0]->Left = 100;
        other.mCanvasObjects[0]->Top = 100;
        other.DeselectAll();
        QImage expected = white();
        QPainter g(&expected);
        other.Event_Paint(g);
        g.end();
        QCOMPARE(changed, expected);
    }

    void emptyCaptionDrawsNoText() {
        canvas->AddObject(flat(20, 20, Qt::red), "", "flag");
        canvas->mCanvasObjects[0]->Left = 100;
        canvas->mCanvasObjects[0]->Top = 100;
        canvas->DeselectAll();
        const QImage image = paint();
        // The object ends at row 119. The scan covers the 40 rows below it and 20 columns to
        // either side, where a centred caption would show.
        for (int y = 120; y < 160; ++y) {
            for (int x = 80; x < 140; ++x) {
                QCOMPARE(image.pixel(x, y), kWhite);
            }
        }
    }

    void selectionFrameLiesTwoPixelsOutsideTheBox() {
        canvas->AddObject(flat(40, 30, Qt::green), "", "flag");
        const CanvasObjectRef object = canvas->mCanvasObjects[0];
        object->Left = 100;
        object->Top = 200;
        // Painted without DeselectAll, since AddObject has left the object selected and the frame
        // is what is tested.
        const QImage image = paint();
        // The 2-pixel pen is centred on the rectangle at Left - 2: columns 97 and 98.
        for (int y : {199, 215, 231}) {
            QVERIFY(isBlack(image.pixel(97, y)) && isBlack(image.pixel(98, y)));
            // The box spans columns 100 to 139, so the frame's rectangle runs from 98 to 142 and
            // its pen covers 141 and 142 on the right.
            QVERIFY(isBlack(image.pixel(141, y)) && isBlack(image.pixel(142, y)));
            QCOMPARE(image.pixel(96, y), kWhite);
            QCOMPARE(image.pixel(143, y), kWhite);
        }
        QVERIFY(isBlack(image.pixel(120, 197)) && isBlack(image.pixel(120, 232)));
        QCOMPARE(image.pixel(99, 215), kWhite);
        QCOMPARE(image.pixel(100, 215), qRgb(0, 255, 0));

        // With Shift the circles show instead of the frame.
        Globals::setGateDivWidth(50);
        canvas->setGridSteps(50);
        // The object is still selected; showing the gate is what takes the frame away, so column
        // 97 turns white again.
        canvas->setShowGate(true);
        const QImage gated = paint();
        QCOMPARE(gated.pixel(97, 215), kWhite);
    }

    // Frames of a selected group, as the canvas repaints them: an object drawn after another
    // covers the earlier one's frame where they overlap, and its own frame lies over the earlier
    // object, at any zoom.
    void aLaterObjectCoversAnEarlierOnesFrame_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("300 %") << 3.0;
    }
    void aLaterObjectCoversAnEarlierOnesFrame() {
        QFETCH(double, zoom);
        // Red, then green over its lower right corner, then blue far off.
        const QList<std::pair<QColor, QPoint>> objects = {
            {Qt::red, {20, 20}}, {Qt::green, {40, 35}}, {Qt::blue, {180, 20}}};
        for (const auto& [colour, at] : objects) {
            canvas->AddObject(flat(40, 30, colour), "", "flag");
            canvas->mCanvasObjects.back()->Left = at.x();
            canvas->mCanvasObjects.back()->Top = at.y();
        }
        canvas->selectAll();
        canvas->setZoom(zoom, QPointF(0, 0));
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The canvas pixels under a map row from x0 to x1 (a frame's line is 2 map pixels).
        const auto row = [&](double x0, double x1, double y) {
            QList<QRgb> pixels;
            const QPointF from = canvas->toCanvas(QPointF(x0, y));
            const QPointF to = canvas->toCanvas(QPointF(x1, y));
            for (int x = int(std::floor(from.x())); x < int(std::ceil(to.x())); ++x) {
                pixels << shown.pixel(x, int(std::floor(from.y())));
            }
            return pixels;
        };
        const auto column = [&](double x, double y0, double y1) {
            QList<QRgb> pixels;
            const QPointF from = canvas->toCanvas(QPointF(x, y0));
            const QPointF to = canvas->toCanvas(QPointF(x, y1));
            for (int y = int(std::floor(from.y())); y < int(std::ceil(to.y())); ++y) {
                pixels << shown.pixel(int(std::floor(from.x())), y);
            }
            return pixels;
        };
        const auto anyBlack = [](const QList<QRgb>& pixels) {
            return std::any_of(pixels.begin(), pixels.end(), isBlack);
        };
        // The red one's right frame (map columns 61 and 62): black above the green one, covered
        // within it.
        QVERIFY(anyBlack(row(61.0, 63.0, 27.5)));
        for (const QRgb pixel : row(61.0, 63.0, 45.5)) {
            QCOMPARE(pixel, qRgb(0, 255, 0));
        }
        // Its bottom frame (map rows 51 and 52) likewise.
        QVERIFY(anyBlack(column(30.5, 51.0, 53.0)));
        for (const QRgb pixel : column(50.5, 51.0, 53.0)) {
            QCOMPARE(pixel, qRgb(0, 255, 0));
        }
        // The green one's left frame (map columns 37 and 38) lies over the red one.
        QVERIFY(anyBlack(row(37.0, 39.0, 42.5)));
        // The blue one shows its frame too.
        QVERIFY(anyBlack(row(177.0, 179.0, 35.5)));
    }

    void gateAndSlalomCirclesFollowTheGridScale() {
        Globals::setGateDivWidth(50);
        Globals::setGateWidth(15);
        Globals::setSlalomWidth(25);
        canvas->setGridSteps(50);
        canvas->AddObject(flat(40, 10, Qt::green), "", "flag");
        const CanvasObjectRef object = canvas->mCanvasObjects[0];
        // The circles centre 20 to the right of Left and 20 below Top, although the picture is
        // only 10 high; a square picture would not show this.
        object->Left = 100;
        object->Top = 200;
        canvas->setShowGate(true);
        const QImage image = paint();
        // Gate: bounding square (104.51, 204.51), 30.98 wide; centre (120, 220).
        // Slalom: (94.75, 194.75), 50.5 wide; the same centre.
        QVERIFY(isBlue(image.pixel(105, 220)));
        QVERIFY(isBlue(image.pixel(135, 220)));
        QVERIFY(isBlue(image.pixel(120, 205)));
        QVERIFY(isBlue(image.pixel(120, 235)));
        QVERIFY(isRed(image.pixel(95, 220)));
        QVERIFY(isRed(image.pixel(145, 220)));
        QVERIFY(isRed(image.pixel(120, 195)));
        // The slalom circle reaches up to about 194.75 and left to about 94.75, so these two
        // probes lie just outside it.
        QCOMPARE(image.pixel(120, 192), kWhite);
        QCOMPARE(image.pixel(92, 220), kWhite);
        QVERIFY(!isBlack(image.pixel(97, 205)));  // no frame

        // A grid division width of 0 gives circles of no size: none are drawn.
        Globals::setGateDivWidth(0);
        const QImage none = paint();
        // Row 220 runs through the common centre, so a circle of any visible size would cross it
        // on both sides.
        for (int x = 80; x < 160; ++x) {
            QVERIFY(!isRed(none.pixel(x, 220)) && !isBlue(none.pixel(x, 220)));
        }
    }

    void gridLines_data() {
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("columns");
        QList<int> rows10, cols10, rows50, cols50;
        for (int y = 0; y <= 550; y += 10) {
            rows10 << y;
        }
        for (int x = 0; x <= 820; x += 10) {
            cols10 << x;  // the line at 830 lies past the edge
        }
        for (int y = 0; y <= 550; y += 50) {
            rows50 << y;
        }
        // The offset of 20 moves only the columns, to 20, 70 and so on up to 820; the rows still
        // start at 0.
        for (int x = 20; x <= 820; x += 50) {
            cols50 << x;
        }
        QTest::newRow("10 pixels") << qint64(10) << qint64(0) << true << rows10 << cols10;
        QTest::newRow("50 pixels shifted 20")
            << qint64(50) << qint64(20) << true << rows50 << cols50;
        // Together with the 10-pixel case this pins the limit: a spacing of 10 draws lines, 9
        // draws none.
        QTest::newRow("9 pixels: none")
            << qint64(9) << qint64(0) << true << QList<int>{} << QList<int>{};
        QTest::newRow("hidden") << qint64(50) << qint64(0) << false << QList<int>{} << QList<int>{};
        QTest::newRow("never set")
            << qint64(0) << qint64(0) << true << QList<int>{} << QList<int>{};
    }
    void gridLines() {
        QFETCH(qint64, steps);
        QFETCH(qint64, offset);
        QFETCH(bool, show);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, columns);
        canvas->setGridSteps(steps);
        canvas->MoveGridHorizontal(offset);
        Globals::setShowGrid(show);
        const QImage image = paint();
        QList<int> foundRows, foundColumns;
        for (int y = 0; y < image.height(); ++y) {
            // Column 5, and row 5 below, lie between the lines in every case, so a dark pixel
            // there can only belong to a line that crosses.
            if (isBlack(image.pixel(5, y))) {
                foundRows << y;
            }
        }
        // Starts at 1 because column 0 holds the left edge line, grid or not.
        for (int x = 1; x < image.width(); ++x) {
            if (isBlack(image.pixel(x, 5))) {
                foundColumns << x;
            }
        }
        if (!columns.isEmpty() && columns.first() == 0) {
            columns.removeFirst();  // x = 0 lies under the edge line
        }
        QCOMPARE(foundRows, rows);
        QCOMPARE(foundColumns, columns);
        // The left edge is drawn in the dark edge colour whenever the grid is not over it.
        if (rows.isEmpty()) {
            QCOMPARE(image.pixel(0, 300), palette().color(QPalette::Dark).rgb());
        }
    }

    void backdropIsPaintedUnderEverything() {
        QImage background(1000, 700, QImage::Format_RGB32);
        background.fill(qRgb(50, 120, 60));
        canvas->setBackdrop(background);
        canvas->AddObject(flat(10, 10, Qt::red), "", "flag");
        canvas->DeselectAll();
        // grab() goes through the widget's own painting, while paint() calls Event_Paint directly.
        // The conversion gives opaque pixels that compare with qRgb values.
        const QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.pixel(400, 300), qRgb(50, 120, 60));
        QCOMPARE(image.pixel(12, 12), qRgb(255, 0, 0));
    }

private:
    // The edge line takes its colour from the canvas's palette, so the expected images must ask
    // the same widget.
    QPalette palette() const { return canvas->palette(); }
    // Used for painted and expected images alike, so the two agree in size and format when
    // compared.
    static QImage white() {
        QImage image(830, 555, QImage::Format_RGB32);
        image.fill(kWhite);
        return image;
    }
    QImage paint() {
        QImage image = white();
        QPainter g(&image);
        canvas->Event_Paint(g);
        // Painting is finished before the image is handed out, so no painter is still active on
        // it.
        g.end();
        return image;
    }
};

QTEST_MAIN(TestCanvasPaint)
#include "test_canvas_paint.moc"
