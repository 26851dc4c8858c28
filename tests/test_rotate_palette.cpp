// The Rotate palette: its slider turns the selected object, a press on an object shows that
// object's rotation without turning anything, and its place is kept between showings.
#include <QSlider>
#include <QTest>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/ObjectPictures.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"
#include "palettes/wRotateTool.h"
#include "support/PaletteFixture.h"

class TestRotatePalette : public QObject, public PaletteFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        setUpHost();
        // Two objects side by side; the second one is selected.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        first = canvas->mCanvasObjects[0];
        second = canvas->mCanvasObjects[1];
        second->Left = first->RIght() + 50;
        marks = 0;  // the palette's own edits are counted
    }
    void cleanup() {
        first.reset();
        second.reset();
        tearDownHost();
        QVERIFY(!Globals::rotateWindowOpen);
    }

    void opensWithItsLayoutAndFlag() {
        wRotateTool* palette = wRotateTool::instance();
        QVERIFY(Globals::rotateWindowOpen);
        QCOMPARE(palette->windowTitle(), QString("Rotate"));
        QCOMPARE(palette->size(), QSize(274, 72));
        QCOMPARE(palette->Slider1->minimum(), 0);
        QCOMPARE(palette->Slider1->maximum(), 63);
        QCOMPARE(palette->Slider1->singleStep(), 1);
        QCOMPARE(palette->Slider1->pageStep(), 1);
        QVERIFY(palette->Slider1->hasTracking());
        QCOMPARE(wRotateTool::instance(), palette);  // never a second one
    }

    // A press on an object shows its rotation on the slider; neither the object pressed nor the
    // object selected before is turned. The next slider step turns the pressed object.
    void pressShowsRotationWithoutTurning_data() {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("turned");
        QTest::newRow("between tenths") << 1.57 << 15 << int(Qt::Key_Right) << 1.6;
        QTest::newRow("past the end") << 7.2 << 63 << int(Qt::Key_Left) << 6.2;
        QTest::newRow("negative") << -0.5 << 0 << int(Qt::Key_Right) << 0.1;
    }
    void pressShowsRotationWithoutTurning() {
        QFETCH(double, rotation);
        QFETCH(int, slider);
        QFETCH(int, key);
        QFETCH(double, turned);
        second->rotation = 0.3;
        wRotateTool* palette = wRotateTool::instance();
        QCOMPARE(palette->Slider1->value(), 3);
        first->rotation = rotation;

        QVERIFY(canvas->Event_MouseDown(first->Left + 2, first->Top + 2));
        QCOMPARE(canvas->SelectedObject(), first);
        QCOMPARE(palette->Slider1->value(), slider);
        QCOMPARE(palette->rotation(), static_cast<qint64>(rotation * 10));
        QCOMPARE(first->rotation, rotation);
        QCOMPARE(second->rotation, 0.3);
        QCOMPARE(marks, 0);

        const int repaints = canvas->repaintRequests();
        QTest::keyClick(palette->Slider1, Qt::Key(key));
        QCOMPARE(first->rotation, turned);
        QCOMPARE(second->rotation, 0.3);
        QVERIFY(canvas->repaintRequests() > repaints);
        QCOMPARE(marks, 1);  // a real turn marks the map changed
    }

    // Opening the palette takes the selected object's rotation onto the slider, in whole
    // tenths; the object keeps its exact rotation and the map is not marked changed.
    void openingTakesSelectedRotation_data() {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("slider");
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("expectedMarks");
        QTest::newRow("between tenths") << 1.57 << 15 << 1.57 << 0;
        QTest::newRow("whole tenths") << 1.5 << 15 << 1.5 << 0;
        QTest::newRow("past the end") << 7.2 << 63 << 7.2 << 0;
        QTest::newRow("negative") << -0.5 << 0 << -0.5 << 0;
        QTest::newRow("zero") << 0.0 << 0 << 0.0 << 0;
    }
    void openingTakesSelectedRotation() {
        QFETCH(double, rotation);
        QFETCH(int, slider);
        QFETCH(double, after);
        QFETCH(int, expectedMarks);
        second->rotation = rotation;
        wRotateTool* palette = wRotateTool::instance();
        QCOMPARE(palette->Slider1->value(), slider);
        QCOMPARE(second->rotation, after);
        QCOMPARE(first->rotation, 0.0);
        QCOMPARE(marks, expectedMarks);
    }

    // Every slider position survives the trip through the object: reopening the palette on an
    // object the slider turned shows the same position and changes nothing.
    void everyPositionRoundTrips() {
        for (int k = 0; k <= 63; ++k) {
            wRotateTool::instance()->Slider1->setValue(k);
            QCOMPARE(second->rotation, k / 10.0);
            wRotateTool::existing()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            marks = 0;
            QCOMPARE(wRotateTool::instance()->Slider1->value(), k);
            QCOMPARE(second->rotation, k / 10.0);
            QCOMPARE(marks, 0);
        }
    }

    void sliderWithNothingSelectedChangesNothing() {
        wRotateTool* palette = wRotateTool::instance();
        canvas->DeselectAll();
        const int repaints = canvas->repaintRequests();
        palette->Slider1->setValue(20);
        QCOMPARE(first->rotation, 0.0);
        QCOMPARE(second->rotation, 0.0);
        QCOMPARE(canvas->repaintRequests(), repaints);
        QCOMPARE(marks, 0);

        // The next press shows the pressed object's rotation.
        first->rotation = 0.3;
        canvas->Event_MouseDown(first->Left, first->Top);
        QCOMPARE(palette->Slider1->value(), 3);
        QCOMPARE(first->rotation, 0.3);
    }

    void zeroSliderAndNewDocument() {
        second->rotation = 4.0;
        wRotateTool* palette = wRotateTool::instance();
        QCOMPARE(palette->Slider1->value(), 40);
        palette->ZeroSlider();
        QCOMPARE(palette->Slider1->value(), 0);
        QCOMPARE(second->rotation, 4.0);

        palette->Slider1->setValue(40);
        // New Map empties the canvas before it tells the palette.
        canvas->RemoveAllObjects();
        canvas->DeselectAll();
        marks = 0;
        palette->NewDocument();
        QCOMPARE(palette->Slider1->value(), 0);
        QCOMPARE(marks, 0);
    }

    // The stored bounds are applied only when the stored width is over 100; closing stores
    // them again.
private:
    CanvasObjectRef first;
    CanvasObjectRef second;
};

QTEST_MAIN(TestRotatePalette)
#include "test_rotate_palette.moc"
