// Map objects, the shipped pictures and the map settings.
#include <QSignalSpy>
#include <QTest>

#include "document/CanvasObject.h"
#include "document/Globals.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"

// Checks the document layer without opening a window: the shared object pictures, the table of
// object kinds, the geometry of a single object and the map settings. The settings belong to one
// active map shared by the whole process, so they are reset before each test. Tests read and write
// them through Globals, while signal spies on the active MapDocument record what those writes
// announce. The order matters there: a spy counts only what is emitted after it was made.
class TestDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. settingsStartAtZero relies on
    // it, because the setter test leaves grid sizes and widths behind.
    void init() { Globals::resetToStart(); }

    void picturesAreLoadedOnceAndShared() {
        const int before = ObjectPictures::loadCount();
        const QImage& first = ObjectPictures::Cone_Top();
        const int afterFirst = ObjectPictures::loadCount();
        const QImage& second = ObjectPictures::Cone_Top();
        QCOMPARE(&first, &second);
        QCOMPARE(first.cacheKey(), second.cacheKey());
        QCOMPARE(ObjectPictures::loadCount(), afterFirst);
        // Another test may have loaded this picture already, so the first call adds either 0 or 1
        // to the count.
        QVERIFY(afterFirst - before <= 1);
    }

    void everyPictureIsUsable_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("buttonIcon");
        int i = 0;
        for (const ObjectKind& kind : ObjectKinds::all()) {
            QTest::newRow(kind.name) << i << false;
            // Compares the two picture functions, not their images. A kind that uses one function
            // for both gets no second row, which would only repeat the first.
            if (kind.buttonIcon != kind.picture) {
                QTest::newRow(qPrintable(QStringLiteral("%1 icon").arg(kind.name))) << i << true;
            }
            // Counts kinds, not rows, so the index still fits ObjectKinds::all() after a kind that
            // added two rows.
            ++i;
        }
    }
    void everyPictureIsUsable() {
        QFETCH(int, which);
        QFETCH(bool, buttonIcon);
        const ObjectKind& kind = ObjectKinds::all()[static_cast<size_t>(which)];
        const QImage& picture = buttonIcon ? kind.buttonIcon() : kind.picture();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 10 && picture.height() >= 10);
        if (buttonIcon) {
            QVERIFY(picture.width() <= 49 && picture.height() <= 32);
        } else {
            QVERIFY(picture.width() <= 64 && picture.height() <= 64);
        }
        QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);  // transparent background
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                opaque += qAlpha(picture.pixel(x, y)) == 255;
            }
        }
        // More than a tenth of the pixels must be fully opaque: a 64 by 64 picture has 4096, so at
        // least 410. A blank or merely faint picture fails here.
        QVERIFY2(opaque > picture.width() * picture.height() / 10, "the picture shows something");
    }

    void kindsMapToTheirPicturesAndGroups() {
        QCOMPARE(ObjectKinds::all().size(), size_t(7));
        QVERIFY(ObjectKinds::find("marker")->picture == &ObjectPictures::Cone_Top_Green);
        QCOMPARE(ObjectKinds::find("marker_pointer")->group, SizeGroup::Pointers);
        QVERIFY(ObjectKinds::find("directional_left")->buttonIcon ==
                &ObjectPictures::direction_left_icon);
        // The lookup is by exact name. An unknown or empty name gives a null pointer, which
        // callers have to expect.
        QVERIFY(ObjectKinds::find("Cone") == nullptr);
        QVERIFY(ObjectKinds::find("") == nullptr);
    }

    void constructorsAndDerivedGeometry() {
        CanvasObject empty;
        QVERIFY(!empty.pix);
        QVERIFY(empty.type.isEmpty() && empty.Caption.isEmpty());
        QCOMPARE(empty.Left, 0);
        QCOMPARE(empty.Width(), 0);

        CanvasObject object(nullptr, 41.9, 30.2);
        QVERIFY(object.pix);
        // The picture's size drops the fraction, 41.9 by 30.2 becoming 41 by 30, while the centre
        // keeps it: X is 20.95, not 20.5.
        QCOMPARE(object.pix->picture().size(), QSize(41, 30));
        QCOMPARE(object.pix->X, 41.9 / 2);
        QCOMPARE(object.pix->Y, 30.2 / 2);
        QCOMPARE(object.Width(), 41);
        QCOMPARE(object.Height(), 30);
        object.Left = -7;
        object.Top = 12;
        QCOMPARE(object.RIght() - object.Left, object.Width());
        QCOMPARE(object.Bottom() - object.Top, object.Height());
        // The right edge is Left plus the whole-number width, -7 + 41 = 34, so it also holds for
        // an object partly off the left side.
        QCOMPARE(object.RIght(), 34);
        QCOMPARE(object.diffAngle, 0.0);
        QCOMPARE(object.rotation, 0.0);
        QVERIFY(!object.Selected);
    }

    void settingsStartAtZero() {
        QCOMPARE(Globals::GridSize(), 0);
        QCOMPARE(Globals::GridHorzontal(), 0);
        QCOMPARE(Globals::GridHorizMax(), 0);
        QCOMPARE(Globals::ShowGrid(), false);
        QCOMPARE(Globals::GateDivWidth(), 0);
        QCOMPARE(Globals::GateWidth(), 0);
        QCOMPARE(Globals::SlalomWidth(), 0);
        QCOMPARE(Globals::ConeSize, 0);
    }

    void gridSettersAnnounceTheirValuesAndTheWidthsOnlyStore() {
        MapDocument& map = MapDocument::active();
        QSignalSpy size(&map, &MapDocument::gridSizeSet);
        QSignalSpy lateral(&map, &MapDocument::gridHorzontalSet);
        QSignalSpy max(&map, &MapDocument::gridHorizMaxSet);
        QSignalSpy show(&map, &MapDocument::showGridSet);
        QSignalSpy changed(&map, &MapDocument::settingsChanged);

        // Each of the four tells whoever listens (an open Grid palette) its value.
        Globals::setGridSize(40);
        Globals::setGridHorzontal(7);
        Globals::setGridHorizMax(40);
        Globals::setShowGrid(true);
        QCOMPARE(size.count(), 1);
        QCOMPARE(size.first().first().toLongLong(), 40);
        QCOMPARE(lateral.first().first().toLongLong(), 7);
        QCOMPARE(max.first().first().toLongLong(), 40);
        QCOMPARE(show.first().first().toBool(), true);
        QCOMPARE(Globals::GridSize(), 40);
        QCOMPARE(Globals::ShowGrid(), true);

        // The widths only store.
        Globals::setGateWidth(12);
        Globals::setGateDivWidth(60);
        Globals::setSlalomWidth(30);
        // One announcement from each of the four grid setters. A width setter that emitted any of
        // these signals would raise the sum.
        QCOMPARE(size.count() + lateral.count() + max.count() + show.count(), 4);
        QCOMPARE(Globals::GateWidth(), 12);
        QCOMPARE(Globals::GateDivWidth(), 60);
        QCOMPARE(Globals::SlalomWidth(), 30);
        // Four grid values and three widths, each different from its starting value, make seven
        // changes.
        QCOMPARE(changed.count(), 7);

        // A setter given the value the setting has still tells its palette, and changes
        // nothing.
        Globals::setGridSize(40);
        QCOMPARE(size.count(), 2);
        QCOMPARE(changed.count(), 7);
    }
};

QTEST_MAIN(TestDocument)
#include "test_document.moc"
