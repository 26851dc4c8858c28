// The Object Size palette: its sliders resize their group of objects and store the size, and
// its open, close and notices.
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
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
    // The expected sizes are cut down to whole pixels, not rounded: a side of 25 at 50 percent is
    // 12.5 and becomes 12. Rounding here would ask for a picture one pixel larger than the
    // expected one.
    const double f = percent / 100.0;
    const QImage expected =
        ObjectContainerCanvas::ResizePicture(natural, static_cast<qint64>(natural.width() * f),
                                             static_cast<qint64>(natural.height() * f));
    // QImage compares size and pixels here, so a picture that was built anew still matches. Tests
    // that care whether it is the very same picture compare cache keys through pictureKey instead.
    return object->pix->picture() == expected;
}

}  // namespace

// Tests look at an object's picture in two ways: drawnAt asks whether it has the right pixels for
// a size, pictureKey whether it was replaced at all. Tests that count marks set the counter to 0
// after their preparation, so that only the step under test is counted.
class TestObjectSizePalette : public QObject, public PaletteFixture {
    Q_OBJECT

    // One object of each group: cone, marker, pointer, marker pointer, arrow.
    void addOneOfEachGroup() {
        // The order of these calls is relied on by the tests, which reach the objects by index: 0
        // cone, 1 marker, 2 pointer, 3 marker pointer, 4 arrow. A new kind belongs at the end, and
        // tests that add a further object expect it at index 5.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas->AddObject(ObjectPictures::Cone_Top_Green(), "", "marker");
        canvas->AddObject(ObjectPictures::Cone_Pointer_Orange(), "", "pointer");
        canvas->AddObject(ObjectPictures::Cone_Pointer_Green(), "", "marker_pointer");
        canvas->AddObject(ObjectPictures::direction_arrow(), "", "directional");
    }
    // Copies of a QImage share their cache key until one is changed, while a newly made image gets
    // a new key even when its pixels are equal. An unchanged key therefore shows that the object's
    // picture was left alone, not rebuilt to look the same.
    qint64 pictureKey(size_t index) const {
        return canvas->mCanvasObjects[index]->pix->picture().cacheKey();
    }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function and each data row, so a row does not
    // start with the host of the row before it.
    void init() { setUpHost(); }
    void cleanup() { tearDownHost(); }

    void controlsAsBuilt() {
        // Built directly, not through instance(), so the palette is examined without being opened:
        // the open flag has to stay false, whereas openingDoesNotLoadTheSliders finds it true
        // after instance().
        const auto palette = std::make_unique<wObjectSize>();
        QCOMPARE(palette->windowTitle(), QString("Object Size"));
        QCOMPARE(palette->size(), QSize(274, 181));
        QCOMPARE(palette->Label1->text(), QString("Cones"));
        QCOMPARE(palette->Label2->text(), QString("Pointers"));
        QCOMPARE(palette->Label3->text(), QString("Directional Arrows"));
        for (QSlider* slider :
             {palette->slConeSize, palette->slPointerSize, palette->slDirectionalSize}) {
            // These limits also decide what happens to a stored size outside them;
            // documentOpenHoldsASizeAtTheSliderEnd depends on the maximum of 100.
            QCOMPARE(slider->minimum(), 10);
            QCOMPARE(slider->maximum(), 100);
            QCOMPARE(slider->value(), 100);
            QCOMPARE(slider->singleStep(), 10);
            QCOMPARE(slider->pageStep(), 1);
            // With tracking on, the slider reports each value while it is held down, so the
            // objects follow a drag instead of changing at its end.
            QVERIFY(slider->hasTracking());
        }
        QCOMPARE(tabOrder(palette->slConeSize),
                 (QList<QWidget*>{palette->slConeSize, palette->slPointerSize,
                                  palette->slDirectionalSize}));
        QVERIFY(!Globals::objectSizeWindow);
        QCOMPARE(marks, 0);
    }

    // Each row gives a control's rectangle at both widths. The cone slider keeps 20 pixels free on
    // either side: 274 - 40 = 234 wide, and 200 - 40 = 160 narrow. The other rows expect the same
    // rectangle at both widths.
    void geometryFollowsTheWidth_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("wide");    // at 274, the layout width
        QTest::addColumn<QRect>("narrow");  // at 200
        QTest::newRow("Label1") << "Label1" << QRect(20, 10, 100, 20) << QRect(20, 10, 100, 20);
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
        auto* control = palette->findChild<QWidget*>(name);
        QVERIFY(control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A label shows its whole text: it is at least as wide as laid out, wider where
            // the font needs it.
            QVERIFY(label->width() >= label->sizeHint().width());
            wide.setWidth(std::max(wide.width(), label->sizeHint().width()));
            // The label rows have equal rectangles in both columns, so the narrow one takes the
            // width just worked out. With a size hint of 130, both become 130 instead of 100. This
            // has to come after the line that widens the first rectangle.
            narrow.setWidth(wide.width());
        }
        QCOMPARE(control->geometry(), wide);
        palette->resize(200, palette->height());
        // The new layout may arrive only once events are processed, so this check retries while
        // running the event loop. A plain comparison could still see the old rectangle.
        QTRY_COMPARE(control->geometry(), narrow);
        // Going back to the first width shows that the geometry depends on the present width alone
        // and does not drift with each resize.
        palette->resize(274, palette->height());
        QTRY_COMPARE(control->geometry(), wide);
    }

    void conesSliderResizesConesAndMarkersOnly() {
        addOneOfEachGroup();
        const qint64 pointerKey = pictureKey(2);
        const qint64 markerPointerKey = pictureKey(3);
        const qint64 arrowKey = pictureKey(4);
        wObjectSize* palette = wObjectSize::instance();
        // Cleared after the palette is opened and the objects are added, so the single mark
        // expected below belongs to the slider.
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
        QCOMPARE(marks, 1);
        // Only an increase is asked for, since the number of repaint requests per resize is not
        // part of what the slider promises.
        QVERIFY(canvas->repaintRequests() > repaints);

        // A cone added afterwards comes at the new size.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        QVERIFY(drawnAt(canvas->mCanvasObjects.back(), ObjectPictures::Cone_Top(), 50));
    }

    // A drag of the slider is one undo step that keeps the group's change, not a picture per
    // object: undo gives back every object's very picture, area and pixels, redo the drag's.
    void aSliderDragIsOneStepThatUndoesExactly() {
        wObjectSize* palette = wObjectSize::instance();
        QSlider* slider = palette->slConeSize;
        // Cones of two sizes (some made before a resize to 70, some after), markers, captions,
        // a pointer that the drag leaves alone.
        const auto addCones = [this](int count) {
            // The remainders give a fixed mix: objects 0, 3, 6 are markers, 0, 7, 14 carry a
            // caption, and 21 is both. The positions spread over x 0 to 779 and y 0 to 499 and are
            // the same in each run, so the grabbed pixels can be compared.
            for (int i = 0; i < count; ++i) {
                canvas->AddObject(ObjectPictures::Cone_Top(), i % 7 == 0 ? "Gate" : "",
                                  i % 3 == 0 ? "marker" : "cone");
                canvas->MoveObject(canvas->lastIndex(), (i * 37) % 780, (i * 53) % 500);
            }
        };
        addCones(60);
        // Called on the canvas and not through the slider, this changes the 60 pictures but leaves
        // the stored size at 100, which is why the undo further down expects ConeSize 100 and not
        // 70.
        canvas->ResizeAllCones(70);
        addCones(40);
        // Added last, so it has index 100 and its key is the last in the list, where the check
        // after the drag looks for it.
        canvas->AddObject(ObjectPictures::Cone_Pointer_Orange(), "", "pointer");
        // Drops the steps made by the preparation, so that the count of 1 below is the drag's
        // alone.
        canvas->document().clearHistory();
        const auto keys = [this] {
            std::vector<qint64> all;
            for (const CanvasObjectRef& object : canvas->mCanvasObjects) {
                all.push_back(object->pix->picture().cacheKey());
            }
            return all;
        };
        const auto areas = [this] {
            std::vector<QRectF> all;
            for (const CanvasObjectRef& object : canvas->mCanvasObjects) {
                all.push_back(object->viewArea());
            }
            return all;
        };
        const std::vector<qint64> keysBefore = keys();
        const std::vector<QRectF> areasBefore = areas();
        const QImage pixelsBefore = canvas->grab().toImage();

        // Holding the slider down between the values is what makes them one drag. The last value
        // in the list is the size that remains.
        const auto dragTo = [slider](std::initializer_list<int> sizes) {
            slider->setSliderDown(true);
            for (const int size : sizes) {
                slider->setValue(size);
            }
            slider->setSliderDown(false);
        };
        dragTo({80, 60, 40});
        MapDocument& map = canvas->document();
        QCOMPARE(map.history().count(), 1);
        // The first 100 objects are the 60 and the 40 cones and markers. Each must be scaled from
        // its natural picture: scaling the shown picture again at each value would leave 0.8 * 0.6
        // * 0.4, about 19 percent, instead of 40.
        for (size_t i = 0; i < 100; ++i) {
            const bool marker = canvas->mCanvasObjects[i]->type == "marker";
            QVERIFY(drawnAt(canvas->mCanvasObjects[i],
                            marker ? ObjectPictures::Cone_Top_Green() : ObjectPictures::Cone_Top(),
                            40));
        }
        QCOMPARE(keys().back(), keysBefore.back());
        QCOMPARE(areas(), areasBefore);  // a size changes what is drawn, not where
        const std::vector<qint64> keysAfter = keys();
        const QImage pixelsAfter = canvas->grab().toImage();
        // Without a visible difference, the pixel comparisons after undo and redo would prove
        // nothing.
        QVERIFY(pixelsAfter != pixelsBefore);

        map.undo();
        QCOMPARE(map.settings().ConeSize, 100);
        QCOMPARE(slider->value(), 100);
        QCOMPARE(palette->findChild<QLabel*>("slConeSizeValue")->text(), QString("100 %"));
        QCOMPARE(areas(), areasBefore);
        QCOMPARE(canvas->grab().toImage(), pixelsBefore);
        // The undo has moved the slider back to 100. Had that movement recorded a step of its own,
        // the undo stack would have discarded the drag and there would be nothing to redo.
        map.redo();
        QCOMPARE(map.settings().ConeSize, 40);
        QCOMPARE(canvas->grab().toImage(), pixelsAfter);
        map.undo();
        QCOMPARE(canvas->grab().toImage(), pixelsBefore);

        // The history keeps the pictures the map no longer shows once, and little per object.
        map.clearHistory();
        dragTo({50, 30});
        const qint64 memory = map.historyMemory();
        QVERIFY(memory >= ObjectPictures::Cone_Top().sizeInBytes());
        addCones(100);
        map.clearHistory();
        dragTo({60, 20});
        QCOMPARE(map.history().count(), 1);
        // The second drag covers 100 more objects than the first, so the growth divided by 100 is
        // the cost of one. A growth of 6400 bytes gives exactly the limit of 64, far too little
        // for a picture per object.
        const qint64 perObject = (map.historyMemory() - memory) / 100;
        QVERIFY2(perObject <= 64, qPrintable(QString::number(perObject)));
    }

    // Undo and redo put back the very pictures each object showed.
    void undoGivesBackTheVeryPictures() {
        wObjectSize* palette = wObjectSize::instance();
        addOneOfEachGroup();
        canvas->ResizeAllCones(70);
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas->document().clearHistory();
        std::vector<qint64> before;
        for (size_t i = 0; i < canvas->mCanvasObjects.size(); ++i) {
            before.push_back(pictureKey(i));
        }
        palette->slConeSize->setSliderDown(true);
        palette->slConeSize->setValue(50);
        // A second value within the same drag: the undo has to skip the pictures at 50 and return
        // to those from before the drag.
        palette->slConeSize->setValue(20);
        palette->slConeSize->setSliderDown(false);
        std::vector<qint64> after;
        for (size_t i = 0; i < canvas->mCanvasObjects.size(); ++i) {
            after.push_back(pictureKey(i));
        }
        // The two cones started from different histories, yet after the drag they have equal keys:
        // objects of one kind at one size share a single picture.
        QVERIFY(after[0] != before[0] && after[5] != before[5] && after[0] == after[5]);
        QCOMPARE(after[2], before[2]);
        canvas->document().undo();
        for (size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(pictureKey(i), before[i]);
        }
        canvas->document().redo();
        for (size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(pictureKey(i), after[i]);
        }
    }

    // Between two sizes the map's objects come and go: the next size reaches exactly the cones
    // and markers the map holds then, and its undo gives each its picture back.
    void aSizeReachesTheObjectsTheMapHoldsThen_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a marker added") << "add";
        QTest::newRow("a cone removed") << "remove";
        QTest::newRow("a removal undone") << "undo removal";
        QTest::newRow("another map opened") << "open";
    }
    void aSizeReachesTheObjectsTheMapHoldsThen() {
        QFETCH(QString, change);
        addOneOfEachGroup();
        QSlider* slider = wObjectSize::instance()->slConeSize;
        // The group is resized once before the change, so anything remembered about its members
        // from this size would be out of date at the next one.
        slider->setValue(50);
        MapDocument& map = canvas->document();
        // This reference keeps the first cone at hand after the map has let go of it, for the
        // check near the end.
        const CanvasObjectRef first = canvas->mCanvasObjects[0];
        if (change == "add") {
            canvas->AddObject(ObjectPictures::Cone_Top_Green(), "", "marker");
        } else if (change == "remove" || change == "undo removal") {
            canvas->RemoveObject(qint64(0));
            if (change == "undo removal") {
                map.undo();
            }
        } else {
            QImage site(40, 30, QImage::Format_RGB32);
            site.fill(Qt::darkGreen);
            canvas->setBackdrop(site);
            QString error;
            // Reading the map's own text back puts new objects in place of the present ones, so
            // the cone held in "first" is no longer part of the map.
            QVERIFY2(canvas->AddObjects(MapFileWriter::documentText(map), &error),
                     qPrintable(error));
        }
        // Recorded after the change, because removing object 0 moves the others down by one and
        // the added marker makes the list longer.
        std::vector<qint64> before;
        for (size_t i = 0; i < canvas->mCanvasObjects.size(); ++i) {
            before.push_back(pictureKey(i));
        }
        slider->setValue(30);
        for (size_t i = 0; i < canvas->mCanvasObjects.size(); ++i) {
            const CanvasObjectRef& object = canvas->mCanvasObjects[i];
            // The group is looked up from the object's type and not from its index, since the
            // indexes differ between the rows.
            const ObjectKind* kind = ObjectKinds::find(object->type);
            QVERIFY(kind);
            if (kind->group == SizeGroup::Cones) {
                QVERIFY2(drawnAt(object, kind->picture(), 30), qPrintable(object->type));
            } else {
                QCOMPARE(pictureKey(i), before[i]);
            }
        }
        // An object the map no longer holds keeps what it showed.
        if (change == "remove" || change == "open") {
            QVERIFY(drawnAt(first, ObjectPictures::Cone_Top(), 50));
        }
        // Takes back only the step to 30. The two sizes were set without holding the slider down,
        // so they are separate steps and the cones return to their pictures at 50, not at 100.
        map.undo();
        for (size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(pictureKey(i), before[i]);
        }
    }

    void eachSliderDrivesItsOwnGroup() {
        addOneOfEachGroup();
        const qint64 coneKey = pictureKey(0);
        wObjectSize* palette = wObjectSize::instance();
        // Two different sizes are used so that a slider wired to the other's group would show up
        // in the checks.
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
        // Stored size and pictures are both set to 40 while the palette is still closed. Opening
        // it must neither read the 40 into the slider nor write the slider's 100 back over it.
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
        // Only the stored sizes change here; the pictures stay at 100. That they are drawn at 40
        // and 20 afterwards comes from DocumentOpen moving the sliders, whose handlers resize the
        // objects.
        Globals::ConeSize = 40;
        Globals::DirectionalSize = 20;
        palette->DocumentOpen();
        QCOMPARE(palette->slConeSize->value(), 40);
        QCOMPARE(palette->slDirectionalSize->value(), 20);
        // The stored pointer size was never changed, so this slider stays where it was.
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
        palette->slPointerSize->setValue(sliderBefore);
        // What the map reader does with "PointerSize" 150.
        Globals::PointerSize = 150;
        canvas->ResizeAllPointers(150);
        // Taken after the resize to 150, so a different key later means that DocumentOpen itself
        // caused another resize.
        const qint64 pointerKey = pictureKey(2);

        palette->DocumentOpen();
        // QSlider holds a value within its range, so 150 ends at 100 in both rows. Only a slider
        // that really moves reports a change, which is why the rows differ in the stored size.
        QCOMPARE(palette->slPointerSize->value(), 100);
        QTEST(qint64(Globals::PointerSize), "pointerSizeAfter");
        QCOMPARE(pictureKey(2) != pointerKey, resized);
        if (resized) {
            QCOMPARE(canvas->mCanvasObjects[2]->pix->picture(),
                     ObjectPictures::Cone_Pointer_Orange());
        }
    }

    void newDocumentPutsEverySliderAt100() {
        wObjectSize* palette = wObjectSize::instance();
        // Each slider is moved away from 100 first; one already there would not move, and its
        // handler would not run.
        palette->slConeSize->setValue(30);
        palette->slPointerSize->setValue(40);
        palette->slDirectionalSize->setValue(50);
        palette->NewDocument();
        for (QSlider* slider :
             {palette->slConeSize, palette->slPointerSize, palette->slDirectionalSize}) {
            QCOMPARE(slider->value(), 100);
        }
        // The stored sizes follow from the sliders' return to 100, so a new map does not inherit
        // the sizes of the last one.
        QCOMPARE(Globals::ConeSize, 100);
        QCOMPARE(Globals::PointerSize, 100);
        QCOMPARE(Globals::DirectionalSize, 100);
    }
};

// Provides main with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestObjectSizePalette)
#include "test_object_size_palette.moc"
