// Where windows first show: the main window at the first start, inside the screen at its usual
// size or smaller; each palette without bounds of its own beside the main window where the
// screen has room, else over the right-hand side of the canvas, clear of the menu bar, the tool
// buttons and the other palettes.
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "palettes/PalettePlace.h"
#include "platform/Screens.h"
#include "support/WindowFixture.h"
#include "support/WindowPlaces.h"

// Checks first placement at two levels. The data-driven tests call the placing functions
// Screens::firstPlace and PalettePlace::firstPlace with made-up rectangles, so screens of many
// sizes are covered without opening a window; each row pairs its inputs with one exact result. The
// last two tests open the real window through the fixture, open the palettes from the menu and
// compare the frames on the screen. Those two depend on the size of the real screen, the first on
// its exact width and height.
class TestWindowPlaces : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every test function and data row, also when a check has failed and
    // returned early. The data-driven tests open no window, hence the condition.
    void cleanup() {
        if (window) {
            closeWindow();
        }
    }

    void firstWindowFitsTheArea_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("bounds");
        const QSize usual(942, 610);
        QTest::newRow("room") << usual << QRect(0, 0, 1600, 1000) << QRect(0, 0, 942, 610);
        QTest::newRow("a panel above")
            << usual << QRect(0, 40, 1280, 760) << QRect(0, 40, 942, 610);
        QTest::newRow("second screen")
            << usual << QRect(1600, 0, 1024, 768) << QRect(1600, 0, 942, 610);
        // The frame takes 36 pixels of height, so 600 - 36 = 564 remain; the width of 942 still
        // fits. In the next row both directions shrink, the width by 8: 800 - 8 = 792 and 500 - 36
        // = 464.
        QTest::newRow("small screen") << usual << QRect(0, 0, 1024, 600) << QRect(0, 0, 942, 564);
        QTest::newRow("scale factor 2") << usual << QRect(0, 0, 800, 500) << QRect(0, 0, 792, 464);
        // An empty area sets no limit: the usual size is kept, at the origin.
        QTest::newRow("no screen") << usual << QRect() << QRect(0, 0, 942, 610);
    }
    void firstWindowFitsTheArea() {
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QRect, bounds);
        const QMargins frame = Screens::kFrameGuess;
        QCOMPARE(Screens::firstPlace(size, frame, area), bounds);
        // An empty area contains no rectangle, so the "no screen" row must skip this check. The
        // place is the corner of the frame while the size excludes it, so the frame is added to
        // the size alone.
        if (!area.isEmpty()) {
            QVERIFY(area.contains(QRect(bounds.topLeft(), bounds.size().grownBy(frame))));
        }
    }

    void paletteFirstPlaces_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("canvas");
        QTest::addColumn<QSize>("palette");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QPoint>("place");
        const QRect desktop(0, 0, 1600, 1000);
        const QRect usual(0, 0, 950, 650);
        const QRect usualCanvas(117, 57, 830, 555);
        const QSize grid(278, 328);
        // A gap of 8 pixels separates the palette from the main window: 950 + 8 = 958. The same
        // gap lies between palettes, so the next row gives 328 + 8 = 336.
        QTest::newRow("room to the right")
            << desktop << usual << usualCanvas << grid << QList<QRect>() << QPoint(958, 0);
        QTest::newRow("room to the right, below a palette")
            << desktop << usual << usualCanvas << grid << QList<QRect>{{958, 0, 278, 328}}
            << QPoint(958, 336);
        QTest::newRow("room to the right, a panel above")
            << QRect(1600, 40, 1024, 728) << QRect(1600, 0, 700, 500) << QRect(1717, 57, 583, 443)
            << QSize(278, 100) << QList<QRect>() << QPoint(2308, 40);
        const QRect maximisedCanvas(117, 57, 1483, 919);
        // No room beside the window, so the palette goes 8 pixels inside the canvas's top right
        // corner: x = 117 + 1483 - 8 - 278 = 1314, y = 57 + 8 = 65.
        QTest::newRow("maximised")
            << desktop << desktop << maximisedCanvas << grid << QList<QRect>() << QPoint(1314, 65);
        // The next free y is 373 + 300 + 8 = 681, and 681 + 328 = 1009 passes the canvas's bottom
        // at 976. A new column starts to the left: 1314 - 8 - 278 = 1028.
        QTest::newRow("maximised, the right-hand column full")
            << desktop << desktop << maximisedCanvas << grid
            << QList<QRect>{{1314, 65, 278, 300}, {1314, 373, 278, 300}} << QPoint(1028, 65);
        QTest::newRow("small screen")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600) << QRect(117, 57, 907, 500) << grid
            << QList<QRect>() << QPoint(738, 65);
        const QRect half(0, 0, 800, 500);
        const QRect halfCanvas(117, 25, 678, 416);
        QTest::newRow("scale factor 2") << half << QRect(0, 0, 794, 466) << halfCanvas
                                        << QSize(276, 294) << QList<QRect>() << QPoint(511, 33);
        QTest::newRow("scale factor 2, below the Grid palette")
            << half << QRect(0, 0, 794, 466) << halfCanvas << QSize(276, 74)
            << QList<QRect>{{511, 33, 276, 294}} << QPoint(511, 335);
        // Below the taken palette, 335 + 183 = 518 would pass the canvas's bottom at 441, whereas
        // the 74 pixels of the row before end at 409.
        QTest::newRow("scale factor 2, no room below the Grid palette")
            << half << QRect(0, 0, 794, 466) << halfCanvas << QSize(276, 183)
            << QList<QRect>{{511, 33, 276, 294}} << QPoint(227, 33);
        QTest::newRow("taller than the canvas: held inside the screen")
            << half << half << QRect(117, 25, 683, 150) << grid << QList<QRect>()
            << QPoint(514, 33);
    }
    void paletteFirstPlaces() {
        QFETCH(QRect, screen);
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, canvas);
        QFETCH(QSize, palette);
        QFETCH(QList<QRect>, taken);
        QFETCH(QPoint, place);
        const QPoint placed = PalettePlace::firstPlace(screen, mainFrame, canvas, palette, taken);
        QCOMPARE(placed, place);
        const QRect frame(placed, palette);
        // Holds for every row, even where the palette is taller than the canvas and the check
        // below lets it reach past the canvas.
        QVERIFY(screen.contains(frame));
        // Beside the window, or over the canvas where it fits there.
        QVERIFY(!frame.intersects(mainFrame) || canvas.contains(frame) ||
                canvas.height() < palette.height());
    }

    // The real window, on a screen of 1600 x 1000 pixels.
    void firstStartShowsTheUsualWindowAndPalettesBesideIt() {
        openWindow();
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY(screen.contains(window->frameGeometry()));
        QCOMPARE(window->centralWidget()->size(), QSize(942, 554));
        const QList<QWidget*> palettes = openPalettesFromMenu(*window);
        const QString problems = paletteProblems(*window, palettes);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        for (const QWidget* palette : palettes) {
            QVERIFY(palette->frameGeometry().left() > window->frameGeometry().right());
        }
    }

    void palettesOfAMaximisedWindowGoOverTheCanvas() {
        openWindow();
        window->showMaximized();
        // Maximising may take effect only after events are processed, so this waits for the new
        // width before the palettes are opened and placed against it.
        QTRY_VERIFY(window->width() > 1500);
        const QList<QWidget*> palettes = openPalettesFromMenu(*window);
        const QString problems = paletteProblems(*window, palettes);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // Only the part of the canvas inside the central widget counts.
        const QRect canvasArea = onScreen(canvas).intersected(onScreen(window->centralWidget()));
        for (const QWidget* palette : palettes) {
            QVERIFY(canvasArea.contains(palette->frameGeometry()));
            // On the right-hand side.
            QVERIFY(palette->frameGeometry().center().x() > canvasArea.center().x());
        }
    }
};

QTEST_MAIN(TestWindowPlaces)
#include "test_window_places.moc"
