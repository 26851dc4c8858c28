// The Grid palette: its controls, the chain from the grid size to the lateral position and the
// canvas, the width fields and their arrows, and its open, close and notices.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <array>
#include <limits>
#include <memory>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/PaletteHost.h"
#include "palettes/UpDownArrows.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "support/PaletteFixture.h"
#include "support/Widgets.h"

// Drives the Grid palette through its sliders, check box, text fields and arrows, then compares
// what arrived in the controls, in Globals and on the canvas. Changes run both ways: a control's
// handler stores its value and passes it on, while a Globals setter, opening the palette or a
// document notice fills the controls. The counter marks shows whether a change counted as an edit,
// so tests set it to zero just before the step they measure. Except for controlsAsBuilt(), the
// tests get the palette from wGrid::instance(), which opens it on the settings as they stand, so
// settings meant to be loaded must be stored before that call.
class TestGridPalette : public QObject, public PaletteFixture {
    Q_OBJECT

    QLineEdit* field(wGrid* grid, int row) {
        // The row is not range-checked and must be 0, 1 or 2. The order division, gate, slalom has
        // to stay the same in field(), arrows() and setting(), because a test uses one row number
        // for all three.
        return std::array{grid->tfGateDivWidth, grid->tfGateWidth, grid->tfSlalomWidth}[row];
    }
    // Sits above the slots section, so Qt Test does not take it for a test; the overload without
    // parameters further down is the test.
    UpDownArrows* arrows(wGrid* grid, int row) {
        return std::array{grid->uGridDiv, grid->uGateWidth, grid->uSlalomWidth}[row];
    }
    // Calls all three getters and then picks one. The array's type is deduced from them, so they
    // must share one return type.
    static qint64 setting(int row) {
        return std::array{Globals::GateDivWidth(), Globals::GateWidth(),
                          Globals::SlalomWidth()}[row];
    }
    // Closes the open palette and lets its window go.
private Q_SLOTS:
    // Qt Test runs this before each test and before each data row, and cleanup() after it, even
    // when the test failed, so a row never works on the palette of the row before.
    void init() { setUpHost(); }
    void cleanup() { tearDownHost(); }

    void controlsAsBuilt() {
        // Built, not opened: the layout values, and nothing reaches the map.
        const auto grid = std::make_unique<wGrid>();
        QCOMPARE(grid->windowTitle(), QString("Grid"));
        QCOMPARE(grid->size(), QSize(274, 292));
        QCOMPARE(grid->dbGrid->text(), QString("Show Grid"));
        QVERIFY(!grid->dbGrid->isChecked());

        struct SliderSetup {
            QSlider* slider;
            int min, max, value, singleStep;
        };
        // The lateral slider is built with a maximum of 50 although the size slider stands at 10.
        // The maximum follows the size only once the size slider moves, which is why some opening
        // rows below still expect 50.
        for (const SliderSetup& s : {SliderSetup{grid->slGridSize, 10, 200, 10, 10},
                                     SliderSetup{grid->slGridHorzontal, 1, 50, 1, 1}}) {
            QCOMPARE(s.slider->minimum(), s.min);
            QCOMPARE(s.slider->maximum(), s.max);
            QCOMPARE(s.slider->value(), s.value);
            QCOMPARE(s.slider->singleStep(), s.singleStep);
            QCOMPARE(s.slider->pageStep(), 1);
            // With tracking on, a slider reports its value while the handle is being dragged and
            // not just on release.
            QVERIFY(s.slider->hasTracking());
        }

        struct LabelSetup {
            QLabel* label;
            const char* text;
            const char* tip;
            bool right;
        };
        for (const LabelSetup& l :
             {LabelSetup{grid->lbGridSize, "Grid Size", "Grid Size", false},
              LabelSetup{grid->lbGridWidth, "Grid Lateral Position", "Grid Position", false},
              LabelSetup{grid->lbGridWidth2, "Grid Division Width:", "Division Width/Height", true},
              LabelSetup{grid->lbGridWidth1, "Gate Width:", "Gate Width", true},
              LabelSetup{grid->lbGridWidth3, "Slalom Width:", "Slalom Width", true}}) {
            QCOMPARE(l.label->text(), QString(l.text));
            QCOMPARE(l.label->toolTip(), QString(l.tip));
            QCOMPARE((l.label->alignment() & Qt::AlignRight) != 0, l.right);
        }

        const QStringList texts{"50", "15", "25"};
        // The division width takes one character more than the other two. These limits decide
        // where typing stops in the later tests: four characters for the division, three for the
        // gate.
        const QList<int> lengths{4, 3, 3};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(field(grid.get(), row)->text(), texts[row]);
            QCOMPARE(field(grid.get(), row)->maxLength(), lengths[row]);
            QVERIFY((field(grid.get(), row)->alignment() & Qt::AlignRight) != 0);
            UpDownArrows* a = arrows(grid.get(), row);
            // Without focus, a click on an arrow leaves the keyboard in the field being edited,
            // and the arrows stay out of the tab order compared below.
            QCOMPARE(a->focusPolicy(), Qt::NoFocus);
            QCOMPARE(a->upButton()->focusPolicy(), Qt::NoFocus);
            QCOMPARE(a->downButton()->focusPolicy(), Qt::NoFocus);
        }

        // The chain starts at the size slider and reaches the check box second, although the check
        // box sits higher in the palette.
        QCOMPARE(tabOrder(grid->slGridSize),
                 (QList<QWidget*>{grid->slGridSize, grid->dbGrid, grid->slGridHorzontal,
                                  grid->tfGateDivWidth, grid->tfGateWidth, grid->tfSlalomWidth}));

        // Building shows "50" in the division field while the setting is still 0, so the layout
        // texts must not be stored. Only opening the palette may raise the flag or touch the
        // canvas.
        QVERIFY(!Globals::showGridWindow);
        QCOMPARE(canvas->gridSteps(), 0);
        QCOMPARE(Globals::GateDivWidth(), 0);
        QCOMPARE(marks, 0);
    }

    void geometryFollowsTheWidth_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("wide");    // at 274, the layout width
        QTest::addColumn<QRect>("narrow");  // at 200
        QTest::newRow("dbGrid") << "dbGrid" << QRect(20, 10, 100, 20) << QRect(20, 10, 100, 20);
        QTest::newRow("lbGridSize")
            << "lbGridSize" << QRect(20, 45, 83, 20) << QRect(20, 45, 83, 20);
        // The sliders stretch with the palette and keep 20 pixels free on both sides: 274 - 40 =
        // 234 wide, and 200 - 40 = 160 narrow.
        QTest::newRow("slGridSize")
            << "slGridSize" << QRect(20, 69, 234, 24) << QRect(20, 69, 160, 24);
        QTest::newRow("lbGridWidth")
            << "lbGridWidth" << QRect(20, 96, 133, 20) << QRect(20, 96, 133, 20);
        QTest::newRow("slGridHorzontal")
            << "slGridHorzontal" << QRect(20, 120, 234, 27) << QRect(20, 120, 160, 27);
        // The separator does not follow the width: it stays 267 wide even when the palette is 200.
        QTest::newRow("Separator1")
            << "Separator1" << QRect(4, 156, 267, 6) << QRect(4, 156, 267, 6);
        // The width labels keep their left edge and give up the whole 74 pixels lost between 274
        // and 200, here 119 - 74 = 45.
        QTest::newRow("lbGridWidth2")
            << "lbGridWidth2" << QRect(20, 180, 119, 20) << QRect(20, 180, 45, 20);
        // Fields and arrows keep their size and move left with the right edge, here 156 - 74 = 82.
        QTest::newRow("tfGateDivWidth")
            << "tfGateDivWidth" << QRect(156, 179, 80, 22) << QRect(82, 179, 80, 22);
        QTest::newRow("uGridDiv") << "uGridDiv" << QRect(238, 178, 16, 23)
                                  << QRect(164, 178, 16, 23);
        QTest::newRow("lbGridWidth1")
            << "lbGridWidth1" << QRect(39, 218, 100, 20) << QRect(39, 218, 26, 20);
        QTest::newRow("tfGateWidth")
            << "tfGateWidth" << QRect(156, 217, 80, 22) << QRect(82, 217, 80, 22);
        QTest::newRow("uGateWidth")
            << "uGateWidth" << QRect(238, 216, 16, 23) << QRect(164, 216, 16, 23);
        QTest::newRow("lbGridWidth3")
            << "lbGridWidth3" << QRect(39, 256, 100, 20) << QRect(39, 256, 26, 20);
        QTest::newRow("tfSlalomWidth")
            << "tfSlalomWidth" << QRect(156, 255, 80, 22) << QRect(82, 255, 80, 22);
        QTest::newRow("uSlalomWidth")
            << "uSlalomWidth" << QRect(238, 254, 16, 23) << QRect(164, 254, 16, 23);
    }
    void geometryFollowsTheWidth() {
        QFETCH(QString, name);
        QFETCH(QRect, wide);
        QFETCH(QRect, narrow);
        wGrid* grid = wGrid::instance();
        // Looks the control up by its object name, so renaming one in the palette breaks its row
        // here.
        auto* control = grid->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), wide);
        grid->resize(200, grid->height());
        // The new geometry may arrive only once events are handled, so the comparison is retried
        // instead of made once.
        QTRY_COMPARE(control->geometry(), narrow);
        // Widening again must give the first geometry back exactly, so narrowing may not lose a
        // control's original measures.
        grid->resize(274, grid->height());
        QTRY_COMPARE(control->geometry(), wide);
    }

    void gridSizeCarriesTheLateralPositionAlong() {
        wGrid* grid = wGrid::instance();
        // The size has to grow first: the palette opens with a lateral maximum of 50, which would
        // cut the 60 set next down to 50.
        grid->slGridSize->setValue(80);
        grid->slGridHorzontal->setValue(60);
        QCOMPARE(grid->slGridHorzontal->maximum(), 80);
        QCOMPARE(canvas->gridSteps(), 80);
        QCOMPARE(canvas->gridHorizStartPos(), 60);
        marks = 0;

        // One move sets off a chain: the size handler lowers the lateral maximum to 40, the slider
        // pulls its value from 60 to 40, and that change runs the lateral handler, which stores 40
        // and moves the canvas.
        grid->slGridSize->setValue(40);
        QCOMPARE(grid->slGridHorzontal->maximum(), 40);
        QCOMPARE(grid->slGridHorzontal->value(), 40);
        QCOMPARE(canvas->gridSteps(), 40);
        QCOMPARE(canvas->gridHorizStartPos(), 40);
        QCOMPARE(Globals::GridSize(), 40);
        QCOMPARE(Globals::GridHorizMax(), 40);
        QCOMPARE(Globals::GridHorzontal(), 40);
        QCOMPARE(marks, 1);  // one edit holds what both handlers changed

        // Growing again widens the range without moving the lateral position back.
        grid->slGridSize->setValue(120);
        QCOMPARE(grid->slGridHorzontal->maximum(), 120);
        QCOMPARE(grid->slGridHorzontal->value(), 40);

        // The check asks only for more repaint requests than before, so how many one click causes
        // is left open.
        const int repaints = canvas->repaintRequests();
        grid->dbGrid->click();
        QVERIFY(Globals::ShowGrid());
        QVERIFY(canvas->repaintRequests() > repaints);
    }

    // A handler runs only if loading really moves its slider. After start, a lateral position of 0
    // is held to 1, where the slider already stands, so the setting keeps 0 and the canvas keeps
    // 3, while the size moves from 10 to 50 and is passed on.
    void openingLoadsTheSettings_data() {
        QTest::addColumn<qint64>("gridSize");
        QTest::addColumn<qint64>("horzontal");
        QTest::addColumn<bool>("showGrid");
        QTest::addColumn<int>("sizeShown");
        QTest::addColumn<int>("lateralShown");
        QTest::addColumn<int>("lateralMax");
        QTest::addColumn<qint64>("gridSteps");  // 7: the canvas's own value was kept
        QTest::addColumn<qint64>("offset");     // 3: the canvas's own value was kept
        QTest::addColumn<qint64>("horzontalAfter");
        QTest::addColumn<bool>("marked");
        // Right after start: the size slider moves from 10 to the start-up 50.
        QTest::newRow("after start") << qint64(50) << qint64(0) << false << 50 << 1 << 50
                                     << qint64(50) << qint64(3) << qint64(0) << true;
        // The layout's own values: no control changes, no handler runs.
        QTest::newRow("grid size 10") << qint64(10) << qint64(1) << false << 10 << 1 << 50
                                      << qint64(7) << qint64(3) << qint64(1) << false;
        // The lateral position meets the layout range 1 .. 50 before the size widens it.
        QTest::newRow("lateral above the layout range")
            << qint64(100) << qint64(70) << true << 100 << 50 << 100 << qint64(100) << qint64(50)
            << qint64(50) << true;
        // Both values are held to the slider minimums, 10 and 1, where the sliders already stand.
        // No handler runs, so the setting stays at -9 instead of being corrected to 1.
        QTest::newRow("settings below the ranges")
            << qint64(-5) << qint64(-9) << false << 10 << 1 << 50 << qint64(7) << qint64(3)
            << qint64(-9) << false;
    }
    void openingLoadsTheSettings() {
        QFETCH(qint64, gridSize);
        QFETCH(qint64, horzontal);
        QFETCH(bool, showGrid);
        Globals::setGridSize(gridSize);
        Globals::setGridHorzontal(horzontal);
        Globals::setShowGrid(showGrid);
        Globals::setGateDivWidth(12);
        // The canvas gets values that no row expects from loading, so a handler that ran can be
        // told from one that did not.
        canvas->setGridSteps(7);
        canvas->MoveGridHorizontal(3);
        marks = 0;

        wGrid* grid = wGrid::instance();
        QVERIFY(Globals::showGridWindow);
        QTEST(grid->slGridSize->value(), "sizeShown");
        QTEST(grid->slGridHorzontal->value(), "lateralShown");
        QTEST(grid->slGridHorzontal->maximum(), "lateralMax");
        QTEST(canvas->gridSteps(), "gridSteps");
        QTEST(canvas->gridHorizStartPos(), "offset");
        QTEST(marks > 0, "marked");
        QTEST(Globals::GridHorzontal(), "horzontalAfter");
        QCOMPARE(grid->dbGrid->isChecked(), showGrid);
        QCOMPARE(grid->tfGateDivWidth->text(), QString("12"));
        // Gate and slalom width are not set by this test, so 15 and 25 are their start-up
        // settings.
        QCOMPARE(grid->tfGateWidth->text(), QString("15"));
        QCOMPARE(grid->tfSlalomWidth->text(), QString("25"));
        QCOMPARE(Globals::GateDivWidth(), 12);
    }

    void openingRightAfterStartShowsNoDivisionWidth() {
        wGrid* grid = wGrid::instance();
        // Opening replaces the layout's "50" with the start-up setting 0. The 50 comes back only
        // through NewDocument().
        QCOMPARE(grid->tfGateDivWidth->text(), QString("0"));
        QCOMPARE(Globals::GateDivWidth(), 0);
    }

    void documentOpenShowsLongNumbersWhole() {
        wGrid* grid = wGrid::instance();
        constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
        Globals::setGateDivWidth(123456);
        Globals::setGateWidth(-1000);
        Globals::setSlalomWidth(kLargest);
        // The setters above leave the open fields alone, so this call has to load the numbers. A
        // line edit cuts text at its maximum length: with the limit of 4 in force, 123456 would
        // show as "1234".
        grid->DocumentOpen();
        QCOMPARE(grid->tfGateDivWidth->text(), QString("123456"));
        QCOMPARE(grid->tfGateWidth->text(), QString("-1000"));
        QCOMPARE(grid->tfSlalomWidth->text(), QString::number(kLargest));
        // A shortened text would also have been stored back through the field's handler, so the
        // settings are compared as well as the texts.
        QCOMPARE(Globals::GateDivWidth(), 123456);
        QCOMPARE(Globals::GateWidth(), -1000);
        QCOMPARE(Globals::SlalomWidth(), kLargest);

        // Back to a short number, typing is held to the field's length again.
        grid->NewDocument();
        QCOMPARE(grid->tfGateDivWidth->maxLength(), 4);
        grid->tfGateDivWidth->clear();
        // Keys go through the length limit one at a time: 1 to 4 are taken, 5 and 6 are dropped.
        QTest::keyClicks(grid->tfGateDivWidth, "123456");
        QCOMPARE(grid->tfGateDivWidth->text(), QString("1234"));
        QCOMPARE(Globals::GateDivWidth(), 1234);
    }

    void arrows_data() {
        QTest::addColumn<int>("row");  // 0 division, 1 gate, 2 slalom
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("gate 10 down") << 1 << false << "10"
                                      << "9";
        // The gate arrows step down only from above 9 and up only from below 901, so at either end
        // a click leaves the number as it is.
        QTest::newRow("gate 9 down stops") << 1 << false << "9"
                                           << "9";
        QTest::newRow("gate 900 up") << 1 << true << "900"
                                     << "901";
        QTest::newRow("gate 901 up stops") << 1 << true << "901"
                                           << "901";
        // The stop is tested on the number with its fraction, but the step starts from the whole
        // part: 9.5 is above 9, so the result is 9 - 1 = 8.
        QTest::newRow("gate 9.5 down") << 1 << false << "9.5"
                                       << "8";
        // Each direction heeds only its own end. 950 lies above the upper stop yet still steps
        // down, just as 5 in the next row steps up from below the lower one.
        QTest::newRow("gate 950 down") << 1 << false << "950"
                                       << "949";
        QTest::newRow("gate 5 up") << 1 << true << "5"
                                   << "6";
        QTest::newRow("gate -3 down stays") << 1 << false << "-3"
                                            << "-3";
        // Text without a leading number counts as 0, so one step up gives 1.
        QTest::newRow("gate letters up") << 1 << true << "ab"
                                         << "1";
        QTest::newRow("division 9 up") << 0 << true << "9"
                                       << "10";
        QTest::newRow("division 1000 down") << 0 << false << "1000"
                                            << "999";
        QTest::newRow("slalom 25 up") << 2 << true << "25"
                                      << "26";
        QTest::newRow("slalom 25 down") << 2 << false << "25"
                                        << "24";
    }
    void arrows() {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QString, before);
        QFETCH(QString, after);
        wGrid* grid = wGrid::instance();
        QStringList others;
        for (int r = 0; r < 3; ++r) {
            others << field(grid, r)->text();
        }
        field(grid, row)->setText(before);
        // Filling the field above may itself count as an edit, so the counter restarts here and
        // measures the click alone.
        marks = 0;

        UpDownArrows* a = arrows(grid, row);
        QTest::mouseClick(up ? a->upButton() : a->downButton(), Qt::LeftButton);
        QCOMPARE(field(grid, row)->text(), after);
        // Holds for the rows that stop as well, since filling the field has already stored the
        // number that the click leaves in place.
        QCOMPARE(setting(row), after.toLongLong());
        for (int r = 0; r < 3; ++r) {
            if (r != row) {
                QCOMPARE(field(grid, r)->text(), others[r]);
            }
        }
        // A width is part of the map: a step that changed it marks the map changed.
        QCOMPARE(marks > 0, after.toLongLong() != before.toLongLong());
    }

    void typingStoresEveryKeystroke() {
        wGrid* grid = wGrid::instance();
        marks = 0;
        grid->tfGateWidth->clear();
        // Clearing the field stores 0 by itself. Putting 77 behind its back makes the 0 below
        // proof that typing letters stored a value.
        Globals::setGateWidth(77);
        QTest::keyClicks(grid->tfGateWidth, "ab");
        QCOMPARE(Globals::GateWidth(), 0);

        grid->tfGateWidth->clear();
        Globals::setGateWidth(77);
        QTest::keyClick(grid->tfGateWidth, '1');
        QCOMPARE(Globals::GateWidth(), 1);
        QTest::keyClick(grid->tfGateWidth, '2');
        QCOMPARE(Globals::GateWidth(), 12);
        // The field holds three characters, so 3 completes 123 and 4 is refused.
        QTest::keyClicks(grid->tfGateWidth, "34");
        QCOMPARE(grid->tfGateWidth->text(), QString("123"));
        QCOMPARE(Globals::GateWidth(), 123);
        QVERIFY(marks > 0);  // the gate width changed
        marks = 0;
        grid->tfGateWidth->setText("123.9");  // the same width: nothing to save
        QCOMPARE(marks, 0);
    }

    void fieldsReadTheLeadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("stored");
        // The texts are at most four characters long, so the division field takes them uncut.
        QTest::newRow("trailing letters") << "12ab" << qint64(12);
        QTest::newRow("fraction") << "7.9" << qint64(7);
        // The fraction is dropped towards zero, giving -7 and not -8.
        QTest::newRow("negative fraction") << "-7.9" << qint64(-7);
        QTest::newRow("plus sign") << "+4" << qint64(4);
        QTest::newRow("leading blank") << " 8" << qint64(8);
        QTest::newRow("only a fraction") << ".5" << qint64(0);
        QTest::newRow("letter first") << "x1" << qint64(0);
        QTest::newRow("sign only") << "-" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void fieldsReadTheLeadingNumber() {
        QFETCH(QString, text);
        wGrid* grid = wGrid::instance();
        // No row expects 99, so a row expecting 0 passes only if the handler stored it. The field
        // opens showing "0", so each text, even the empty one, is a change that runs the handler.
        Globals::setGateDivWidth(99);
        grid->tfGateDivWidth->setText(text);
        QTEST(Globals::GateDivWidth(), "stored");
    }

    void newDocumentResetsEveryControl() {
        wGrid* grid = wGrid::instance();
        // Each control is first moved away from its value for a new document, because a control
        // already there would send no change and leave its setting untested.
        grid->dbGrid->setChecked(true);
        grid->slGridSize->setValue(80);
        grid->slGridHorzontal->setValue(30);
        for (int row = 0; row < 3; ++row) {
            field(grid, row)->setText("7");
        }
        marks = 0;

        grid->NewDocument();
        QVERIFY(!grid->dbGrid->isChecked());
        QCOMPARE(grid->slGridHorzontal->value(), 1);
        QCOMPARE(grid->slGridSize->value(), 10);
        // The maximum follows the size down to 10, not back to the 50 the slider was built with.
        QCOMPARE(grid->slGridHorzontal->maximum(), 10);
        QCOMPARE(grid->tfGateDivWidth->text(), QString("50"));
        QCOMPARE(grid->tfGateWidth->text(), QString("15"));
        QCOMPARE(grid->tfSlalomWidth->text(), QString("25"));
        QVERIFY(!Globals::ShowGrid());
        QCOMPARE(Globals::GridHorzontal(), 1);
        QCOMPARE(Globals::GridSize(), 10);
        QCOMPARE(Globals::GridHorizMax(), 10);
        QCOMPARE(Globals::GateDivWidth(), 50);
        QCOMPARE(Globals::GateWidth(), 15);
        QCOMPARE(Globals::SlalomWidth(), 25);
        QCOMPARE(canvas->gridSteps(), 10);
        QCOMPARE(canvas->gridHorizStartPos(), 1);
        QVERIFY(marks > 0);
    }

    void newDocumentWithTheGridAlreadyHiddenRunsNoCheckBoxHandler() {
        wGrid* grid = wGrid::instance();
        QVERIFY(!grid->dbGrid->isChecked());
        // ShowGrid on behind the palette's back: only the check box handler would clear it.
        Globals::showGridWindow = false;
        // While the flag is down the setter does not reach the palette, so the box stays unticked
        // although the setting is on. The flag is raised again before NewDocument() so that the
        // palette counts as open.
        Globals::setShowGrid(true);
        Globals::showGridWindow = true;

        grid->NewDocument();
        // Unticking a box that is already unticked sends no signal, so the setting survives. The
        // two checks after this show that the rest of the reset did run.
        QVERIFY(Globals::ShowGrid());
        QCOMPARE(Globals::GridSize(), 10);
        QCOMPARE(Globals::GateDivWidth(), 50);
    }

    void settersReachTheOpenPalette() {
        wGrid* grid = wGrid::instance();
        Globals::setGridSize(80);
        QCOMPARE(grid->slGridSize->value(), 80);
        // Only the size was set; its slider's handler raised the lateral maximum, which makes room
        // for the 20 set next.
        QCOMPARE(Globals::GridHorizMax(), 80);
        QCOMPARE(grid->slGridHorzontal->maximum(), 80);
        QCOMPARE(canvas->gridSteps(), 80);

        Globals::setGridHorzontal(20);
        QCOMPARE(grid->slGridHorzontal->value(), 20);
        QCOMPARE(canvas->gridHorizStartPos(), 20);

        Globals::setShowGrid(true);
        QVERIFY(grid->dbGrid->isChecked());

        // A lower upper end pulls the lateral position down with it.
        Globals::setGridHorizMax(15);
        QCOMPARE(grid->slGridHorzontal->maximum(), 15);
        QCOMPARE(grid->slGridHorzontal->value(), 15);
        QCOMPARE(Globals::GridHorzontal(), 15);
        QCOMPARE(canvas->gridHorizStartPos(), 15);

        // An upper end below 1 keeps the lateral range at 1 .. 1.
        Globals::setGridHorizMax(-4);
        // A Qt slider given a maximum below its minimum lowers the minimum too, so passing -4
        // straight on would give a range of -4 to -4.
        QCOMPARE(grid->slGridHorzontal->minimum(), 1);
        QCOMPARE(grid->slGridHorzontal->maximum(), 1);
        QCOMPARE(Globals::GridHorzontal(), 1);

        Globals::setGateWidth(33);
        // The width setters, unlike those for the grid, do not update an open palette, so the
        // field keeps 15 while the setting is 33.
        QCOMPARE(grid->tfGateWidth->text(), QString("15"));
    }

    void closedItHearsNoSettingAndReloadsThemWhenShownAgain() {
        wGrid* grid = wGrid::instance();
        QVERIFY(grid->close());

        // Closed, whether its window is gone yet or not, it passes no setting on.
        Globals::setGridSize(120);
        // 50 is the start-up size that opening passed to the canvas.
        QCOMPARE(canvas->gridSteps(), 50);
        // Deletes at once what was scheduled for later deletion, so the next setter runs with the
        // closed palette really gone. The old pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::setGridSize(130);
        QCOMPARE(canvas->gridSteps(), 50);

        // Shown again: a new palette, reloading the settings.
        wGrid* again = wGrid::instance();
        QCOMPARE(again->slGridSize->value(), 130);
        // The new size slider starts at 10, so loading 130 moves it and its handler brings the
        // canvas up to date.
        QCOMPARE(canvas->gridSteps(), 130);
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included after it
// because the class is declared in this source file and not in a header.
QTEST_MAIN(TestGridPalette)
#include "test_grid_palette.moc"
