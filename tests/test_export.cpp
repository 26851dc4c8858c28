// The JPEG export's picture: the background with every object cut off at its own box, the
// captions under the objects and the title line at the bottom left.
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/MapExport.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"
#include "platform/Pictures.h"

#include "support/CanvasFixture.h"
namespace {
// The export of what a canvas shows, its text measured at the canvas's resolution, as
// File > Export to JPG makes it.
QImage exportOf(const ObjectContainerCanvas& canvas, const QString& title) {
    return MapExport::render(canvas.document(), title, canvas.logicalDpiX(), canvas.logicalDpiY());
}

const QString kTitle = QStringLiteral("Marvane Map Tool v 1.1.0");

// QImage's constructor leaves the pixels uninitialised, so the fill gives every pixel a known
// value to compare against.
QImage plain(int width, int height, QColor colour = Qt::white) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A background whose every pixel differs from its neighbours, so a shifted or altered copy
// shows.
QImage pattern(int width, int height) {
    // Red steps by 7 along a row, green by 5 down a column and blue by 1 in both directions, each
    // wrapping at 256. Pixel (40, 60), for example, gets red 280 % 256 = 24, green 300 % 256 = 44
    // and blue 100.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        }
    }
    return image;
}

// The box of the pixels of picture that differ from background inside area.
QRect changedBox(const QImage& picture, const QImage& background, const QRect& area) {
    // The box starts null, and uniting a null box with a pixel gives that pixel's box. The first
    // difference therefore sets it and later ones stretch it. Two equal pictures give back a null
    // box, which counts as empty.
    QRect box;
    // Clipping to the picture lets a caller pass an area that hangs over its edges. The background
    // must cover the same pixels, as it is read at the same coordinates.
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (picture.pixel(x, y) != background.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Each edge is judged by itself, so the sizes may differ by twice the slack: with a slack of 1, a
// box one pixel further out on both the left and the right still passes.
bool near(const QRect& a, const QRect& b, int slack) {
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
           std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

QString describe(const QRect& r) {
    return QStringLiteral("(%1, %2) to (%3, %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right())
        .arg(r.bottom());
}

// The largest difference of any colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // Alpha is left out of the comparison. The loops run over the size of a, so b must be at least
    // as large.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The object's picture turned by angle into a transparent tile of the object's size.
QImage tileOf(const CanvasObject& object, double angle) {
    // The tile has exactly the object's size, so whatever the turned picture paints beyond those
    // edges is lost. This is what cuts the object off at its box.
    QImage tile = Pictures::blank(object.Width(), object.Height());
    QPainter painter(&tile);
    // The shape is copied because several objects may share one through pix. Turning the copy
    // leaves the rotation stored in the shared shape alone.
    PictureShape shape = *object.pix;
    shape.rotation = angle;
    shape.drawAt(painter, 0, 0);
    return tile;
}

// The objects drawn the plain way, a fresh tile for each one, with no text.
QImage tileByTile(const ObjectContainerCanvas& canvas) {
    // The painter works on a copy, so the canvas keeps its own background. Objects are drawn in
    // list order, a later one over an earlier one.
    QImage picture = canvas.backdrop().copy();
    QPainter painter(&picture);
    for (const CanvasObjectRef& object : canvas.mCanvasObjects) {
        // Positions are 64-bit and can lie far outside the range of int, so the box is built in
        // doubles, which hold a value such as 1,000,000,000,000 exactly.
        const QRectF box(static_cast<double>(object->Left), static_cast<double>(object->Top),
                         static_cast<double>(object->Width()),
                         static_cast<double>(object->Height()));
        // An object wholly off the picture would leave no pixel, so no tile is made for it.
        if (box.intersects(QRectF(picture.rect()))) {
            painter.drawImage(box.topLeft(), tileOf(*object, object->rotation));
        }
    }
    return picture;
}
}  // namespace

// QObject has to be the first base, as moc requires. Qt Test runs each private slot as a test,
// apart from init, cleanup and the slots ending in _data, which supply rows to the test of the
// same name.
class TestExport : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, and cleanup after each, so
    // each begins with a newly set up canvas.
    void init() { setUpCanvas(); }
    void cleanup() { tearDownCanvas(); }

    void noBackgroundGivesNoPicture() {
        canvas->AddObject(ObjectPictures::Cone_Top(), "A", "cone");
        // An object and a title are both present here, so the null picture can only come from the
        // lack of a background.
        QVERIFY(exportOf(*canvas, kTitle).isNull());
    }

    void emptyMapGivesTheBackgroundAndTheBoldTitle() {
        const QImage background = pattern(320, 200);
        canvas->setBackdrop(background);
        const QImage exported = exportOf(*canvas, kTitle);
        QCOMPARE(exported.size(), background.size());

        QFont bold;
        bold.setBold(true);
        bold.setPointSize(12);
        // The tight box is measured from a baseline starting at (0, 0), so moving it puts the
        // start of the text at x = 14 and its baseline 18 above the picture's height, which is y =
        // 182 for this 200-pixel background.
        const QRect expected = QFontMetrics(bold, canvas.get())
                                   .tightBoundingRect(kTitle)
                                   .translated(14, exported.height() - 18);
        const QRect changed = changedBox(exported, background, exported.rect());
        QVERIFY2(near(changed, expected, 2),
                 qPrintable(describe(changed) + " expected " + describe(expected)));
        // The title is black: its darkest pixel is (nearly) black.
        int darkest = 255;
        // The background inside the box is scanned too, but it cannot pass for black: in row 182
        // its green is 910 % 256 = 142, which alone makes qGray at least 71.
        for (int y = changed.top(); y <= changed.bottom(); ++y) {
            for (int x = changed.left(); x <= changed.right(); ++x) {
                darkest = std::min(darkest, qGray(exported.pixel(x, y)));
            }
        }
        QVERIFY(darkest < 20);
    }

    void objectOffTheTopLeftLosesItsStrips() {
        canvas->setBackdrop(plain(100, 100));
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        // The position is absolute, so 10 columns and 10 rows of the 40 by 40 cone fall outside
        // the picture and 30 by 30 pixels remain.
        canvas->MoveObject(canvas->mCanvasObjects[0], -10, -10);
        const QImage exported = exportOf(*canvas, "");

        QImage whole = plain(40, 40);
        // The unnamed painter ends with this statement, so the picture is finished before it is
        // read.
        QPainter(&whole).drawImage(0, 0, ObjectPictures::Cone_Top());
        // The corner of the export must match the cone from its own pixel (10, 10) onwards. Had
        // the cone been pushed back to (0, 0) or scaled to fit, the pixels would differ.
        QCOMPARE(exported.copy(0, 0, 30, 30), whole.copy(10, 10, 30, 30));
        QCOMPARE(
            changedBox(exported, plain(100, 100), exported.rect()),
            changedBox(whole, plain(40, 40), whole.rect()).translated(-10, -10) & exported.rect());
    }

    void turnedObjectIsCutOffAtItsBox() {
        const QImage background = plain(200, 200);
        canvas->setBackdrop(background);
        canvas->AddObject(ObjectPictures::Cone_Pointer_Orange(), "", "pointer");
        canvas->DeselectAll();
        const CanvasObjectRef pointer = canvas->mCanvasObjects[0];
        canvas->MoveObject(pointer, 60, 60);
        pointer->rotation = 0.8;
        const QRect box(60, 60, static_cast<int>(pointer->Width()),
                        static_cast<int>(pointer->Height()));

        // This is the uncut reference: the object draws itself straight onto a copy of the
        // background, with no tile to stop it at its box.
        QImage whole = background.copy();
        {
            QPainter painter(&whole);
            pointer->Draw(painter, pointer->rotation, false, 0);
        }
        const QImage exported = exportOf(*canvas, "");

        // The turned picture reaches out of its box on the canvas; the export stops at the box.
        QVERIFY(!box.contains(changedBox(whole, background, whole.rect())));
        // The check just above makes sure that the turned picture really leaves its box; without
        // that, a box that holds the export's changes would prove nothing about the cut.
        const QRect changed = changedBox(exported, background, exported.rect());
        QVERIFY(!changed.isEmpty());
        QVERIFY2(box.contains(changed), qPrintable(describe(changed)));
        // Inside the box both ways of drawing must agree, with up to 2 levels per channel allowed
        // for small differences in blending.
        QVERIFY(largestDifference(exported.copy(box), whole.copy(box)) <= 2);
    }

    void sharedPictureShapeExportsEachObjectWithItsOwnRotation() {
        const QImage background = plain(200, 100);
        canvas->setBackdrop(background);
        canvas->AddObject(ObjectPictures::Cone_Pointer_Green(), "", "marker_pointer");
        const CanvasObjectRef source = canvas->mCanvasObjects[0];
        canvas->PasteObject(source, false);
        const CanvasObjectRef copy = canvas->mCanvasObjects[1];
        // The rest of the test depends on the pasted object sharing its source's shape, so this is
        // confirmed first.
        QCOMPARE(copy->pix, source->pix);
        canvas->MoveObject(source, 20, 20);
        canvas->MoveObject(copy, 120, 20);
        copy->rotation = 1.5;
        source->pix->rotation = 3.0;  // whatever the shape last drew with

        const QImage exported = exportOf(*canvas, "");
        // Each object is compared with a tile turned by its own rotation. An export that used the
        // shared shape's stored 3.0, or carried the first object's angle over to the second, would
        // fail here.
        for (const CanvasObjectRef& object : {source, copy}) {
            const QRect box(static_cast<int>(object->Left), static_cast<int>(object->Top),
                            static_cast<int>(object->Width()), static_cast<int>(object->Height()));
            QImage expected = background.copy(box);
            QPainter(&expected).drawImage(0, 0, tileOf(*object, object->rotation));
            QCOMPARE(exported.copy(box), expected);
        }
        // The export must leave the shared shape's rotation as it found it. tileOf turns a copy,
        // so it cannot be what changes this value.
        QCOMPARE(source->pix->rotation, 3.0);
    }

    void everyObjectLooksAsDrawnThroughAFreshTile() {
        const QImage background = pattern(300, 220);
        canvas->setBackdrop(background);
        const QImage& pictures = ObjectPictures::Cone_Top();
        QImage flag(23, 17, QImage::Format_ARGB32);  // not premultiplied, odd sides
        flag.fill(QColor(0, 0, 255, 128));
        struct Placed {
            QImage picture;
            const char* kind;
            qint64 left, top;
            double rotation;
        };
        // The rows mix turned and unturned objects, some crossing an edge of the 300 by 220
        // background: (280, 200) at the bottom right, -20 at the left and -30 at the top. The last
        // position does not fit in 32 bits, so narrowing it too early could bring the object back
        // into view.
        const Placed placed[] = {
            {pictures, "cone", 10, 10, 0.0},
            {ObjectPictures::Cone_Top_Green(), "marker", 30, 20, 0.0},
            {pictures, "cone", 50, 40, 2.3},
            {ObjectPictures::Cone_Pointer_Orange(), "pointer", 280, 200, 0.4},
            {ObjectPictures::Cone_Pointer_Green(), "marker_pointer", -20, 100, 0.0},
            {ObjectPictures::direction_arrow(), "directional", 100, 100, 6.2},
            {ObjectPictures::direction_left_arrow(), "directional_left", 120, 110, 0.0},
            {ObjectPictures::direction_right_arrow(), "directional_right", 140, -30, 3.1},
            {flag, "flag", 200, 50, 0.0},
            {flag, "flag", 210, 60, 1.0},
            {pictures, "cone", 1'000'000'000'000, -1'000'000'000'000, 0.5},
        };
        Globals::ConeSize = 60;
        for (const Placed& p : placed) {
            canvas->AddObject(p.picture, "", p.kind);
            // AddObject appends to the list, so the last entry is the object just added.
            const CanvasObjectRef object = canvas->mCanvasObjects.back();
            canvas->MoveObject(object, p.left, p.top);
            object->rotation = p.rotation;
        }
        // The pasted copy of the cone turned by 2.3 is set back to 0, so two objects from one
        // source need different angles in the same export.
        canvas->PasteObject(canvas->mCanvasObjects[2], false);
        canvas->mCanvasObjects.back()->rotation = 0.0;
        const CanvasObjectRef selected = canvas->SelectedObject();
        // Neither the grid nor the selection's frame or guide circles go into the export.
        Globals::setShowGrid(true);
        canvas->setGridSteps(50);
        canvas->setShowGate(true);

        const QImage exported = exportOf(*canvas, "");
        // The match has to be exact, with no margin, unlike the comparison with an uncut drawing
        // in turnedObjectIsCutOffAtItsBox.
        QCOMPARE(exported, tileByTile(*canvas));

        // The map is as it was: background, selection, objects.
        QCOMPARE(canvas->backdrop(), background);
        QCOMPARE(canvas->SelectedObject(), selected);
        // The 11 rows and the pasted cone make 12 objects, including the one far off the picture,
        // which the export skips but must not remove.
        QCOMPARE(canvas->mCanvasObjects.size(), std::size(placed) + 1);
    }

    void captionSitsUnderItsObject_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("top");
        QTest::newRow("short") << "Start" << qint64(100) << qint64(100);
        QTest::newRow("wider than the object") << "Finish line here" << qint64(120) << qint64(40);
    }
    void captionSitsUnderItsObject() {
        QFETCH(QString, caption);
        QFETCH(qint64, left);
        QFETCH(qint64, top);
        const QImage background = plain(320, 240);
        canvas->setBackdrop(background);
        canvas->AddObject(ObjectPictures::Cone_Top(), caption, "cone");
        const CanvasObjectRef cone = canvas->mCanvasObjects[0];
        canvas->MoveObject(cone, left, top);
        const QImage exported = exportOf(*canvas, "");

        const QFontMetrics metrics(QFont(), canvas.get());
        // For the cone at Top 100, Height 40: line height + 138, where the canvas has + 142.
        const int baseline = metrics.height() + static_cast<int>(top + cone->Height()) - 2;
        // The caption is centred on the object. For the second row the centre is 120 + 20 = 140,
        // so a text 100 pixels wide would start at 90, to the left of the cone.
        const double x = static_cast<double>(left) + cone->Width() / 2.0 -
                         metrics.horizontalAdvance(caption) / 2.0;
        const QRect expected = metrics.tightBoundingRect(caption).translated(qRound(x), baseline);
        // The area begins just under the cone, so the cone's own pixels do not count as caption.
        // It reaches past the bottom of the picture, which changedBox clips.
        const QRect below(0, static_cast<int>(top + cone->Height()), exported.width(),
                          exported.height());
        const QRect changed = changedBox(exported, background, below);
        QVERIFY2(near(changed, expected, 1),
                 qPrintable(describe(changed) + " expected " + describe(expected)));
        // Neither caption has a letter that goes below the baseline, so the lowest changed row
        // must lie above it.
        QVERIFY(changed.bottom() < baseline);
    }

    void captionsAreMeasuredAtTheCanvasResolution() {
        // A background file may declare any resolution; the text keeps the canvas's size and
        // the picture keeps its declared resolution.
        QImage fine = plain(200, 150);
        fine.setDotsPerMeterX(11811);  // 300 dpi
        fine.setDotsPerMeterY(11811);
        canvas->setBackdrop(fine);
        canvas->AddObject(ObjectPictures::Cone_Top(), "Start", "cone");
        const QImage fromFine = exportOf(*canvas, kTitle);
        QCOMPARE(fromFine.dotsPerMeterY(), 11811);

        QImage coarse = plain(200, 150);
        coarse.setDotsPerMeterX(1000);
        coarse.setDotsPerMeterY(1000);
        // The cone and its caption stay on the canvas while the background is replaced, so the two
        // exports differ only in the declared resolution.
        canvas->setBackdrop(coarse);
        const QImage fromCoarse = exportOf(*canvas, kTitle);
        QCOMPARE(fromCoarse.dotsPerMeterY(), 1000);
        // QImage compares size, format and pixels but not the declared resolution, so these two
        // can be equal although one says 11811 and the other 1000.
        QCOMPARE(fromFine, fromCoarse);
    }

private:
};

// This supplies a main() that creates the QApplication, which widgets and font metrics need. The
// class is declared in a .cpp file, so moc's output for it has to be included after it.
QTEST_MAIN(TestExport)
#include "test_export.moc"
