// The map canvas's list and editing operations: adding, selecting, removing, pasting and
// resizing objects.
#include <QSignalSpy>
#include <QTest>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"

#include "support/CanvasFixture.h"
namespace {
// The shipped cone, unscaled: the tests take the expected box from its size and the expected
// drawing from its visible pixels.
QImage cone() {
    return ObjectPictures::Cone_Top();
}

// The bounding box of the pixels that are not fully transparent.
QRect visibleBox(const QImage& picture) {
    // Starts null, and uniting a null rectangle with another gives the other. A fully transparent
    // picture therefore returns a null box of width 0.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0) {
                // Grows the box pixel by pixel: (3, 4) and then (7, 4) give x 3, y 4, 5 wide and 1
                // high.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}
}  // namespace

// Drives the canvas through its public operations and checks the object list, the selection and
// the number of mapChanged signals. The selection is held twice, as the canvas's SelectedObject
// and as the Selected mark on an object, and the two can differ, so both are checked. Where
// objects are added only as preparation, the spy is cleared before the operation that is counted.
// Globals is shared by the whole process, so a size set in one test reaches the next unless the
// fixture puts it back.
class TestCanvasContainer : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        setUpCanvas();
        // Connected after the canvas is set up, so signals sent during the setup are not counted.
        changed = std::make_unique<QSignalSpy>(canvas.get(), &ObjectContainerCanvas::mapChanged);
    }
    void cleanup() {
        // The spy goes before the canvas it is connected to is torn down.
        changed.reset();
        tearDownCanvas();
    }

    void addObjectScalesPlacesSelectsAndMarksChanged() {
        // A percentage, read when the object is added, so it has to be set before AddObject.
        Globals::ConeSize = 50;
        canvas->AddObject(cone(), "", "cone");
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        const CanvasObjectRef object = canvas->mCanvasObjects[0];
        QCOMPARE(object->Left, 10);
        QCOMPARE(object->Top, 10);
        QCOMPARE(object->type, QString("cone"));
        QVERIFY(object->Selected);
        QCOMPARE(canvas->SelectedObject(), object);
        QCOMPARE(changed->count(), 1);
        // The box keeps the picture's natural size; the drawing is half size and centred.
        QCOMPARE(object->Width(), cone().width());
        QCOMPARE(object->Height(), cone().height());
        const QRect box = visibleBox(object->pix->picture());
        // Allows up to two pixels less than half for rounding and clear margins: a picture 41 wide
        // would have to show 18 to 20 columns.
        QVERIFY2(box.width() <= cone().width() / 2 && box.width() >= cone().width() / 2 - 2,
                 qPrintable(QString::number(box.width())));
        QVERIFY(std::abs(box.center().x() - cone().width() / 2) <= 1);
        QVERIFY(std::abs(box.center().y() - cone().height() / 2) <= 1);

        // A second object lands on the same spot, on top, and takes the selection.
        canvas->AddObject(ObjectPictures::Cone_Top_Green(), "", "marker");
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        QVERIFY(!object->Selected);
        QCOMPARE(canvas->SelectedObject(), canvas->mCanvasObjects[1]);
        QCOMPARE(canvas->mCanvasObjects[1]->Left, 10);
    }

    void addObjectOfUnknownKindKeepsItsPictureAndNullPictureAddsNothing() {
        QImage own = QImage(13, 11, QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::red);
        canvas->AddObject(own, "Hi", "flag");
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        // Copies of a QImage keep the same cache key until one is modified, so equal keys prove
        // the picture was neither scaled nor redrawn.
        QCOMPARE(canvas->mCanvasObjects[0]->pix->picture().cacheKey(), own.cacheKey());
        QCOMPARE(canvas->mCanvasObjects[0]->Caption, QString("Hi"));

        // The kind is a known one here, so it is the null picture alone that makes AddObject
        // refuse.
        canvas->AddObject(QImage(), "", "cone");
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
    }

    void selectionRules() {
        for (int i = 0; i < 3; ++i) {
            canvas->AddObject(cone(), "", "cone");
        }
        // The last object added, at index 2, holds the selection until now; selecting index 0 must
        // also take its mark away.
        canvas->SelectObject(0);
        QVERIFY(canvas->mCanvasObjects[0]->Selected);
        QVERIFY(!canvas->mCanvasObjects[2]->Selected);

        QSignalSpy selected(canvas.get(), &ObjectContainerCanvas::ObjectSelected);
        const int repaints = canvas->repaintRequests();
        // One step past each end of a list of three. Both calls must leave the selection alone,
        // with no repaint and no signal.
        canvas->SelectObject(-1);
        canvas->SelectObject(3);
        QCOMPARE(canvas->SelectedObject(), canvas->mCanvasObjects[0]);
        QCOMPARE(canvas->repaintRequests(), repaints);
        QCOMPARE(selected.count(), 0);

        // An object outside the list becomes the selection with no object marked.
        auto outside = std::make_shared<CanvasObject>(nullptr, 10, 10);
        canvas->setSelectedObject(outside);
        QCOMPARE(canvas->SelectedObject(), outside);
        QVERIFY(!outside->Selected);
        for (const auto& object : canvas->mCanvasObjects) {
            QVERIFY(!object->Selected);
        }

        // The selection is still the object outside the list, so DeselectAll has to drop it as
        // well, not just clear the marks in the list.
        canvas->DeselectAll();
        QVERIFY(!canvas->SelectedObject());
    }

    void removeByIndexSelectsTheFollowingObject() {
        for (int i = 0; i < 5; ++i) {
            canvas->AddObject(cone(), QString::number(i), "cone");
        }
        changed->clear();
        // The cast picks the overload that takes an index. Captions 0, 1, 3 and 4 remain, so "3"
        // moves into slot 2 and becomes the selection.
        canvas->RemoveObject(qint64(2));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(4));
        QCOMPARE(canvas->SelectedObject()->Caption, QString("3"));
        QVERIFY(canvas->mCanvasObjects[2]->Selected);
        QCOMPARE(changed->count(), 1);

        // Out of range: nothing removed, still marked changed.
        canvas->RemoveObject(qint64(9));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(4));
        QCOMPARE(changed->count(), 2);

        // The last entry: nothing follows, and the selection must not name the removed object.
        canvas->SelectObject(3);
        canvas->RemoveObject(canvas->SelectedObject());
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        QVERIFY(!canvas->SelectedObject());

        // An object that is not in the list only marks the map changed.
        changed->clear();
        // One object that matches no entry and one null reference: each call still sends
        // mapChanged once, which makes the two counted below.
        canvas->RemoveObject(std::make_shared<CanvasObject>());
        canvas->RemoveObject(CanvasObjectRef());
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        QCOMPARE(changed->count(), 2);
    }

    void removeTheOnlyObjectEmptiesTheList() {
        canvas->AddObject(cone(), "", "cone");
        changed->clear();
        const int repaints = canvas->repaintRequests();
        canvas->RemoveObject(qint64(0));
        QVERIFY(canvas->mCanvasObjects.empty());
        QVERIFY(!canvas->SelectedObject());
        QCOMPARE(changed->count(), 1);
        // The emptied canvas must still ask for a repaint, or the removed object would stay on the
        // screen.
        QVERIFY(canvas->repaintRequests() > repaints);
    }

    void moveObjectMarksChangedEvenWithoutAnObject() {
        canvas->AddObject(cone(), "", "cone");
        changed->clear();
        // The negative Top is kept as given: positions are not clamped to the canvas.
        canvas->MoveObject(canvas->mCanvasObjects[0], 70, -3);
        QCOMPARE(canvas->mCanvasObjects[0]->Left, 70);
        QCOMPARE(canvas->mCanvasObjects[0]->Top, -3);
        // The null reference here and index 4 below move nothing in a list of one, yet count as
        // changes. The object ends at 5, 6 from the call with index 0.
        canvas->MoveObject(CanvasObjectRef(), 1, 1);
        canvas->MoveObject(qint64(0), 5, 6);
        canvas->MoveObject(qint64(4), 5, 6);
        QCOMPARE(canvas->mCanvasObjects[0]->Left, 5);
        QVERIFY(changed->count() >= 4);
    }

    void pastePlacesCopiesAndSharesThePicture() {
        canvas->AddObject(cone(), "A1", "cone");
        const CanvasObjectRef source = canvas->mCanvasObjects[0];
        source->rotation = 1.2;
        source->diffAngle = 0.25;
        source->Index = 7;
        changed->clear();

        // Both copies are expected at 30, 30: a second paste does not step on from the first but
        // lands on top of it.
        canvas->PasteObject(source, false);
        canvas->PasteObject(source, false);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        for (size_t i : {size_t(1), size_t(2)}) {
            const CanvasObjectRef copy = canvas->mCanvasObjects[i];
            QCOMPARE(copy->Left, 30);
            QCOMPARE(copy->Top, 30);
            QCOMPARE(copy->Caption, QString("A1"));
            QCOMPARE(copy->rotation, 1.2);
            QCOMPARE(copy->diffAngle, 0.25);
            QCOMPARE(copy->type, QString("cone"));
            // Compares addresses: the copies hold the very picture object of the source, so
            // altering it in place would show on all three.
            QCOMPARE(copy->pix.get(), source->pix.get());
            QVERIFY(!copy->Selected);
            QVERIFY(copy->ParentWindow == nullptr);
        }
        // The source stays selected, without its mark.
        QCOMPARE(canvas->SelectedObject(), source);
        QVERIFY(!source->Selected);
        // A paste changes the map.
        QCOMPARE(changed->count(), 2);

        // A source with no kind (the blank kept object) adds nothing.
        changed->clear();
        canvas->PasteObject(std::make_shared<CanvasObject>(), false);
        canvas->PasteObject(CanvasObjectRef(), false);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        // Unlike RemoveObject and MoveObject, a paste that finds nothing to do leaves the map
        // unchanged.
        QCOMPARE(changed->count(), 0);
    }

    void resizeByGroupKeepsBoxesAndCentresTheImage() {
        canvas->AddObject(cone(), "", "cone");
        canvas->AddObject(ObjectPictures::Cone_Top_Green(), "", "marker");
        canvas->AddObject(ObjectPictures::direction_arrow(), "", "directional");
        canvas->AddObject(ObjectPictures::Cone_Pointer_Orange(), "", "pointer");
        // The keys are taken before the resize; finding them the same afterwards shows that cones
        // and markers form one size group, without arrows and pointers.
        const qint64 arrowKey = canvas->mCanvasObjects[2]->pix->picture().cacheKey();
        const qint64 pointerKey = canvas->mCanvasObjects[3]->pix->picture().cacheKey();
        changed->clear();

        canvas->ResizeAllCones(50);
        for (size_t i : {size_t(0), size_t(1)}) {
            const CanvasObjectRef object = canvas->mCanvasObjects[i];
            QCOMPARE(object->pix->picture().size(), cone().size());
            const QRect box = visibleBox(object->pix->picture());
            // Measured against the visible part of the full-size cone, as clear margins shrink
            // too. The marker is held to the same figures, so both shipped pictures must be drawn
            // about equally large.
            const QRect full = visibleBox(cone());
            QVERIFY(std::abs(box.width() - full.width() / 2) <= 1);
            QVERIFY(std::abs(box.height() - full.height() / 2) <= 1);
            QVERIFY(std::abs(box.center().x() - cone().width() / 2) <= 1);
            QVERIFY(std::abs(box.center().y() - cone().height() / 2) <= 1);
        }
        QCOMPARE(canvas->mCanvasObjects[2]->pix->picture().cacheKey(), arrowKey);
        QCOMPARE(canvas->mCanvasObjects[3]->pix->picture().cacheKey(), pointerKey);
        QCOMPARE(changed->count(), 0);

        // Back to 100 %: the picture equals the shipped one again.
        canvas->ResizeAllCones(100);
        // Exact equality after a trip through 50 % works only if each resize starts from the
        // shipped picture. Enlarging the halved one would have lost detail.
        QCOMPARE(canvas->mCanvasObjects[0]->pix->picture(), cone());

        canvas->ResizeAllPointers(10);
        QCOMPARE(canvas->mCanvasObjects[3]->pix->picture().size(),
                 ObjectPictures::Cone_Pointer_Orange().size());
        QVERIFY(visibleBox(canvas->mCanvasObjects[3]->pix->picture()).width() <= 5);
    }

    void resizeOutsideTheSliderRangeDoesNotFail_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-50);
        QTest::newRow("double") << qint64(200);
        // Beyond the 32-bit range, whose upper end is 2147483647, so a size narrowed to int or
        // multiplied carelessly would go wrong here.
        QTest::newRow("huge") << qint64(9000000000LL);
    }
    void resizeOutsideTheSliderRangeDoesNotFail() {
        QFETCH(qint64, size);
        canvas->AddObject(cone(), "", "cone");
        canvas->ResizeAllCones(size);
        // Takes the same size through the second path: the first cone was resized after it was
        // added, this one is scaled while being added.
        Globals::ConeSize = size;
        canvas->AddObject(cone(), "", "cone");
        for (const auto& object : canvas->mCanvasObjects) {
            // Only the box is fixed for zero and negative sizes; what is drawn inside it is left
            // open.
            QCOMPARE(object->pix->picture().size(), cone().size());
        }
        // Larger than natural: the centre of the drawing fills the box.
        if (size == 200) {
            QCOMPARE(qAlpha(canvas->mCanvasObjects[0]->pix->picture().pixel(20, 20)), 255);
        }
    }

    void defaultsWhenTheCanvasOpens() {
        QCOMPARE(Globals::GateWidth(), 15);
        QCOMPARE(Globals::GridSize(), 50);
        QCOMPARE(Globals::SlalomWidth(), 25);
        // The test before this one leaves ConeSize at 9000000000, so 100 here also shows that the
        // fixture restores the globals.
        QCOMPARE(Globals::ConeSize, 100);
        QCOMPARE(Globals::PointerSize, 100);
        QCOMPARE(Globals::DirectionalSize, 100);
        QCOMPARE(Globals::GateDivWidth(), 0);
        QCOMPARE(Globals::GridHorzontal(), 0);
        QCOMPARE(Globals::GridHorizMax(), 0);
        QCOMPARE(Globals::ShowGrid(), false);
        QCOMPARE(canvas->gridSteps(), 0);
        QCOMPARE(canvas->gridHorizStartPos(), 0);
    }

private:
    std::unique_ptr<QSignalSpy> changed;
};

QTEST_MAIN(TestCanvasContainer)
#include "test_canvas_container.moc"
