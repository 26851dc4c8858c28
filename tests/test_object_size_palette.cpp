// The Object Size palette: its sliders resize their group of objects and store the size, and
// its open, close and notices.
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <memory>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/ObjectPictures.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"
#include "palettes/wObjectSize.h"
#include "support/PaletteFixture.h"
#include "support/Widgets.h"

namespace {
// Whether an object shows its kind's picture scaled to `percent` of the natural size, the way
// the canvas scales a group.
bool drawnAt(const CanvasObjectRef& object, const QImage& natural, int percent) {
    // The size is worked out as whole pixels by cutting off the fraction, so a side of 25 at 50
    // percent gives 12.5 and then 12. Rounding here instead would ask for a picture one pixel
    // larger and the comparison would fail.
    const double f = percent / 100.0;
    const QImage expected =
        ObjectContainerCanvas::ResizePicture(natural, static_cast<qint64>(natural.width() * f),
                                             static_cast<qint64>(natural.height() * f));
    // QImage equality covers the size and every pixel, with no tolerance, so the expected picture
    // has to come from the canvas's own ResizePicture.
    return object->pix->picture() == expected;
}

}  // namespace

// Each test moves a slider or calls a notice, then looks at three things: the pictures on the
// canvas, the sizes stored in Globals, and marks, the count that a slider's change raises. Tests
// that need a clean count set marks to 0 after their setup.
class TestObjectSizePalette : public QObject, public PaletteFixture {
    Q_OBJECT

    // One object of each group: cone, marker, pointer, marker pointer, arrow.
    void addOneOfEachGroup() {
        // The order matters, because the tests reach the objects by index: 0 and 1 follow the cone
        // slider, 2 and 3 the pointer slider, 4 the arrow slider.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas->AddObject(ObjectPictures::Cone_Top_Green(), "", "marker");
        canvas->AddObject(ObjectPictures::Cone_Pointer_Orange(), "", "pointer");
        canvas->AddObject(ObjectPictures::Cone_Pointer_Green(), "", "marker_pointer");
        canvas->AddObject(ObjectPictures::direction_arrow(), "", "directional");
    }
    // A QImage's cache key is shared by its copies and differs once the image is changed or
    // replaced. An equal key therefore shows that an object was left alone, where comparing pixels
    // would miss a replacement that looks the same.
    qint64 pictureKey(size_t index) const {
        return canvas->mCanvasObjects[index]->pix->picture().cacheKey();
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so sizes and
    // objects from one row do not reach the next.
    void init() { setUpHost(); }
    void cleanup() { tearDownHost(); }

    void controlsAsBuilt() {
        // Built directly and owned by the test, not fetched through instance(), so the open flag
        // checked at the end must still be false.
        const auto palette = std::make_unique<wObjectSize>();
        QCOMPARE(palette->windowTitle(), QString("Object Size"));
        QCOMPARE(palette->size(), QSize(274, 181));
        QCOMPARE(palette->Label1->text(), QString("Cones"));
        QCOMPARE(palette->Label2->text(), QString("Pointers"));
        QCOMPARE(palette->Label3->text(), QString("Directional Arrows"));
        for (QSlider* slider :
             {palette->slConeSize, palette->slPointerSize, palette->slDirectionalSize}) {
            QCOMPARE(slider->minimum(), 10);
            QCOMPARE(slider->maximum(), 100);
            QCOMPARE(slider->value(), 100);
            QCOMPARE(slider->singleStep(), 10);
            QCOMPARE(slider->pageStep(), 1);
            // With tracking on, a slider reports its value during a drag and not just on release.
            QVERIFY(slider->hasTracking());
        }
        QCOMPARE(tabOrder(palette->slConeSize),
                 (QList<QWidget*>{palette->slConeSize, palette->slPointerSize,
                                  palette->slDirectionalSize}));
        QVERIFY(!Globals::objectSizeWindow);
        QCOMPARE(marks, 0);
    }

    void geometryFollowsTheWidth_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("wide");    // at 274, the layout width
        QTest::addColumn<QRect>("narrow");  // at 200
        QTest::newRow("Label1") << "Label1" << QRect(20, 10, 100, 20) << QRect(20, 10, 100, 20);
        // This slider keeps 20 pixels free on both sides: 274 - 40 = 234 and 200 - 40 = 160. It is
        // the one control whose width follows the palette; the other two sliders stay at 234.
        QTest::newRow("slConeSize")
            << "slConeSize" << QRect(20, 36, 234, 24) << QRect(20, 36, 160, 24);
        QTest::newRow("Label2") << "Label2" << QRect(20, 67, 100, 20) << QRect(20, 67, 100, 20);
        QTest::newRow("slPointerSize")
            << "slPointerSize" << QRect(20, 93, 234, 24) << QRect(20, 93, 234, 24);
        QTest::newRow("Label3") << "Label3" << QRect(20, 124, 100, 20) << QRect(20, 124, 100, 20);
        QTest::newRow("slDirectionalSize")
            << "slDirectionalSize" << QRect(20, 149, 234, 24) << QRect(20, 149, 234, 24);
    }
    void geometryFollowsTheWidth() {
        QFETCH(QString, name);
        QFETCH(QRect, wide);
        QFETCH(QRect, narrow);
        wObjectSize* palette = wObjectSize::instance();
        // The lookup goes by object name, so the row names must match the names set on the
        // controls.
        auto* control = palette->findChild<QWidget*>(name);
        QVERIFY(control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A label shows its whole text: it is at least as wide as laid out, wider where
            // the font needs it.
            QVERIFY(label->width() >= label->sizeHint().width());
            // If the font needs 130 pixels, for example, both expected widths become 130 in place
            // of 100, since a label's width does not depend on the palette's.
            wide.setWidth(std::max(wide.width(), label->sizeHint().width()));
            narrow.setWidth(wide.width());
        }
        QCOMPARE(control->geometry(), wide);
        palette->resize(200, palette->height());
        // The new geometry may arrive only once events are processed, so the check is retried
        // until it holds or times out.
        QTRY_COMPARE(control->geometry(), narrow);
        palette->resize(274, palette->height());
        QTRY_COMPARE(control->geometry(), wide);
    }

    void conesSliderResizesConesAndMarkersOnly() {
        addOneOfEachGroup();
        // These keys are taken before the slider moves, to prove afterwards that the other two
        // groups kept their pictures.
        const qint64 pointerKey = pictureKey(2);
        const qint64 markerPointerKey = pictureKey(3);
        const qint64 arrowKey = pictureKey(4);
        wObjectSize* palette = wObjectSize::instance();
        marks = 0;
        const int repaints = canvas->repaintRequests();

        palette->slConeSize->setValue(50);
        QVERIFY(drawnAt(canvas->mCanvasObjects[0], ObjectPictures::Cone_Top(), 50));
        QVERIFY(drawnAt(canvas->mCanvasObjects[1], ObjectPictures::Cone_Top_Green(), 50));
        QCOMPARE(pictureKey(2), pointerKey);
        QCOMPARE(pictureKey(3), markerPointerKey);
        QCOMPARE(pictureKey(4), arrowKey);
        QCOMPARE(Globals::ConeSize, 50);
        QCOMPARE(Globals::PointerSize, 100);
        QCOMPARE(Globals::DirectionalSize, 100);
        // One slider move marks once, although two objects were resized.
        QCOMPARE(marks, 1);
        QVERIFY(canvas->repaintRequests() > repaints);

        // A cone added afterwards comes at the new size.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        QVERIFY(drawnAt(canvas->mCanvasObjects.back(), ObjectPictures::Cone_Top(), 50));
    }

    void eachSliderDrivesItsOwnGroup() {
        addOneOfEachGroup();
        const qint64 coneKey = pictureKey(0);
        wObjectSize* palette = wObjectSize::instance();
        // The two values differ, so a slider wired to the wrong group or the wrong stored size
        // would show.
        palette->slPointerSize->setValue(30);
        palette->slDirectionalSize->setValue(70);
        QVERIFY(drawnAt(canvas->mCanvasObjects[2], ObjectPictures::Cone_Pointer_Orange(), 30));
        QVERIFY(drawnAt(canvas->mCanvasObjects[3], ObjectPictures::Cone_Pointer_Green(), 30));
        QVERIFY(drawnAt(canvas->mCanvasObjects[4], ObjectPictures::direction_arrow(), 70));
        QCOMPARE(pictureKey(0), coneKey);
        QCOMPARE(Globals::PointerSize, 30);
        QCOMPARE(Globals::DirectionalSize, 70);
        QCOMPARE(Globals::ConeSize, 100);
    }

    void openingDoesNotLoadTheSliders() {
        addOneOfEachGroup();
        // The stored size and the canvas are both set to 40 before the palette exists. The slider
        // still comes up at 100, so the two can disagree until DocumentOpen is called.
        Globals::ConeSize = 40;
        canvas->ResizeAllCones(40);
        marks = 0;
        const qint64 coneKey = pictureKey(0);
        wObjectSize* palette = wObjectSize::instance();
        QVERIFY(Globals::objectSizeWindow);
        QCOMPARE(palette->slConeSize->value(), 100);
        QCOMPARE(Globals::ConeSize, 40);
        QCOMPARE(pictureKey(0), coneKey);
        QCOMPARE(marks, 0);
    }

    void documentOpenLoadsTheSliders() {
        addOneOfEachGroup();
        wObjectSize* palette = wObjectSize::instance();
        // Only the stored sizes change here and the canvas is not resized, so the pictures checked
        // below can reach 40 and 20 only through DocumentOpen.
        Globals::ConeSize = 40;
        Globals::DirectionalSize = 20;
        palette->DocumentOpen();
        QCOMPARE(palette->slConeSize->value(), 40);
        QCOMPARE(palette->slDirectionalSize->value(), 20);
        QCOMPARE(palette->slPointerSize->value(), 100);
        QCOMPARE(Globals::ConeSize, 40);
        QVERIFY(drawnAt(canvas->mCanvasObjects[0], ObjectPictures::Cone_Top(), 40));
        QVERIFY(drawnAt(canvas->mCanvasObjects[4], ObjectPictures::direction_arrow(), 20));
    }

    void documentOpenHoldsASizeAtTheSliderEnd_data() {
        QTest::addColumn<int>("sliderBefore");
        QTest::addColumn<qint64>("pointerSizeAfter");
        QTest::addColumn<bool>("resized");
        // The slider moves to 100 and its handler applies and stores 100.
        QTest::newRow("slider at 60") << 60 << qint64(100) << true;
        // The slider stays at 100: nothing runs, the map keeps the file's 150.
        QTest::newRow("slider at 100") << 100 << qint64(150) << false;
    }
    void documentOpenHoldsASizeAtTheSliderEnd() {
        QFETCH(int, sliderBefore);
        QFETCH(bool, resized);
        addOneOfEachGroup();
        wObjectSize* palette = wObjectSize::instance();
        // From its start at 100, setting 60 is a change and runs the handler, while setting 100
        // changes nothing and emits no signal.
        palette->slPointerSize->setValue(sliderBefore);
        // What the map reader does with "PointerSize" 150.
        Globals::PointerSize = 150;
        canvas->ResizeAllPointers(150);
        // Taken after the resize to 150, so a different key later can only come from DocumentOpen.
        const qint64 pointerKey = pictureKey(2);

        palette->DocumentOpen();
        // The slider's maximum holds 150 to 100 in both rows; what differs is whether that counts
        // as a change.
        QCOMPARE(palette->slPointerSize->value(), 100);
        // QTEST compares with the named column directly, and the cast gives the value that
        // column's type.
        QTEST(qint64(Globals::PointerSize), "pointerSizeAfter");
        QCOMPARE(pictureKey(2) != pointerKey, resized);
        if (resized) {
            // At 100 the picture equals the natural one pixel for pixel, so nothing of the
            // enlargement to 150 remains.
            QCOMPARE(canvas->mCanvasObjects[2]->pix->picture(),
                     ObjectPictures::Cone_Pointer_Orange());
        }
    }

    void newDocumentPutsEverySliderAt100() {
        wObjectSize* palette = wObjectSize::instance();
        // All three start away from 100, so each slider has to move and each stored size has to
        // follow it.
        palette->slConeSize->setValue(30);
        palette->slPointerSize->setValue(40);
        palette->slDirectionalSize->setValue(50);
        palette->NewDocument();
        for (QSlider* slider :
             {palette->slConeSize, palette->slPointerSize, palette->slDirectionalSize}) {
            QCOMPARE(slider->value(), 100);
        }
        QCOMPARE(Globals::ConeSize, 100);
        QCOMPARE(Globals::PointerSize, 100);
        QCOMPARE(Globals::DirectionalSize, 100);
    }
};

QTEST_MAIN(TestObjectSizePalette)
#include "test_object_size_palette.moc"
