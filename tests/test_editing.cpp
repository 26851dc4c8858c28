// Editing many objects as a person does it: selecting with Ctrl+click, the rubber band and
// Select All; moving, deleting, cutting, pasting, duplicating, nudging, turning, lining up and
// spreading a group, each one undo step; Snap to Grid; placing objects where the user points
// (dropping or arming a tool button, a slalom); and Save As with the dialogs' start folders.
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <cmath>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wRotateTool.h"
#include "platform/Keyboard.h"
#include "support/MapState.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
// QImage leaves a new picture's pixels undefined, so the fill gives every test the same plain
// site. Its 800 by 600 pixels also give fitSite() something larger than the view: one test needs
// the fitted zoom to come out below 100 %.
QImage site() {
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(qRgb(90, 120, 60));
    return picture;
}

// The cones' places (each 40 x 40): 0 alone, 1 to 3 the group, 4 a pointer alone.
const QList<QPoint> kPlaces = {{40, 40}, {200, 60}, {330, 120}, {470, 90}, {600, 300}};

// Cuts to whole pixels, so a middle at 137.4 counts as 137. A 40 x 40 object at (200, 60) gives
// (220, 80). The result is a map point; it serves as a canvas point only at 100 % and unscrolled,
// and tests that zoom send it through toCanvas first.
QPoint middleOf(const CanvasObjectRef& object) {
    return QPoint(int(object->Left + object->Width() / 2), int(object->Top + object->Height() / 2));
}
}  // namespace

// Qt Test runs init() and cleanup() around each test slot and again around each data row, so no
// test builds on another's objects. A slot named with _data supplies the rows of the slot with the
// same name. Helpers belong in the plain private section below, since a private slot without
// arguments would be run as a test. QObject has to stay the first base class for moc.
class TestEditing : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    // Builds the same five objects for each test and then wipes the traces of building them. Tests
    // compare history counts and the changed mark with absolute numbers, so both must start from
    // nothing here.
    void init() {
        control = false;
        // The lambda reads the member at each call, so a test can hold Ctrl down or let it go
        // merely by setting the flag. It captures this, which is why cleanup() takes the override
        // away again.
        Keyboard::overrideControl([this] { return control; });
        openWindow();
        canvas->setBackdrop(site());
        // Order matters: four cones become objects 0 to 3 and the pointer becomes object 4,
        // matching the indexes of kPlaces. The tests address objects by these numbers.
        for (int i = 0; i < 4; ++i) {
            window->toolOrangeCone_Action();
        }
        window->toolOrangePointer_Action();
        for (int i = 0; i < kPlaces.size(); ++i) {
            // MoveObject is called in this file with an index or with an object; the cast to
            // qint64 makes clear that an index is meant.
            canvas->MoveObject(qint64(i), kPlaces[i].x(), kPlaces[i].y());
        }
        // These three calls must follow the moves: adding and moving are edits themselves, and an
        // object left selected would join the first Ctrl+click's group.
        canvas->DeselectAll();
        map().clearHistory();
        window->setDirty(false);
        // Shortcuts and focus work only in the active window, so the test waits until the window
        // system has really made it so before any key is sent.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() {
        Keyboard::overrideControl({});
        closeWindow();
    }

    // ---- Selecting ----

    void ctrlClickAddsAndTakesOut() {
        // Ctrl+click toggles: the first two clicks build the group {1, 2} with the last one
        // clicked as the selected object, and a second click on 1 takes it out and leaves {2}.
        ctrlClick(1);
        ctrlClick(2);
        QCOMPARE(map().flagged(), std::vector<CanvasObjectRef>({object(1), object(2)}));
        QCOMPARE(canvas->SelectedObject(), object(2));
        ctrlClick(1);
        QCOMPARE(map().flagged(), std::vector<CanvasObjectRef>({object(2)}));
        // Selecting changes nothing of the map.
        QCOMPARE(map().history().count(), 0);
        QVERIFY(!window->dirty());

        // A plain press on an object outside the group selects it alone, as ever.
        ctrlClick(3);
        press(canvas, middleOf(object(0)));
        release(canvas, middleOf(object(0)));
        QCOMPARE(map().flagged(), std::vector<CanvasObjectRef>({object(0)}));
        // A click on one of a group, without a drag, selects that one alone.
        selectGroup();
        // The press must keep all three, because it may be the start of a group drag. Only the
        // release, when no drag came between, narrows the group to the object clicked.
        press(canvas, middleOf(object(2)));
        QCOMPARE(map().flagged().size(), size_t(3));
        release(canvas, middleOf(object(2)));
        QCOMPARE(map().flagged(), std::vector<CanvasObjectRef>({object(2)}));
    }

    void theRubberBandSelectsWhatItTouchesAtAnyZoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("from");  // map points
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<int>>("touched");
        // The scroll is in canvas pixels. At 200 % scrolled to (300, 50), map point (190, 50) lies
        // at (2 x 190 - 300, 2 x 50 - 50) = (80, 50) on the canvas.
        const QList<std::tuple<const char*, double, QPoint>> views = {
            {"50 %", 0.5, QPoint(0, 0)}, {"100 %", 1.0, QPoint(0, 0)}, {"200 %", 2.0, {300, 50}}};
        for (const auto& [name, zoom, scroll] : views) {
            // The band reaches only 4 map pixels into object 2, whose corner is at (330, 120), so
            // touching is enough and enclosing is not needed. addRow formats like printf; the
            // percent sign in a name such as "50 %" does no harm because the name is an argument
            // and not the format.
            QTest::addRow("%s, two touched", name)
                << zoom << scroll << QPoint(190, 50) << QPoint(334, 124) << QList<int>{1, 2};
            QTest::addRow("%s, dragged down and left", name)
                << zoom << scroll << QPoint(334, 50) << QPoint(190, 124) << QList<int>{1, 2};
            // Object 1 ends at x = 240 and object 2 begins at (330, 120), so this band stays 2 map
            // pixels clear of both. At 50 % that is a single canvas pixel, which shows up any
            // rounding outwards.
            QTest::addRow("%s, between them", name)
                << zoom << scroll << QPoint(242, 50) << QPoint(328, 118) << QList<int>{};
        }
    }
    void theRubberBandSelectsWhatItTouchesAtAnyZoom() {
        QFETCH(double, zoom);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<int>, touched);
        canvas->setZoom(zoom, QPointF(0, 0));
        canvas->scrollTo(scroll);
        // Selected beforehand and lying outside every band, object 4 shows that the press drops
        // the old selection: it must not appear in the result.
        canvas->SelectObject(4);
        const QPoint start = canvas->toCanvas(from).toPoint();
        const QPoint end = canvas->toCanvas(to).toPoint();
        press(canvas, start);
        QVERIFY(!canvas->SelectedObject());  // the press clears the selection, as ever
        // Stopping half way lets the test see the band while it is being drawn; after the release
        // it must be null again.
        dragTo(canvas, (start + end) / 2);
        QVERIFY(!canvas->rubberBand().isNull());
        dragTo(canvas, end);
        release(canvas, end);
        QVERIFY(canvas->rubberBand().isNull());
        std::vector<CanvasObjectRef> wanted;
        for (const int i : touched) {
            wanted.push_back(object(i));
        }
        QCOMPARE(map().flaggedInOrder(), wanted);
        QCOMPARE(map().history().count(), 0);
        QVERIFY(!window->dirty());  // a press on an empty spot does not mark the map changed
    }

    void selectAllAndEscape() {
        canvas->SelectObject(2);
        // Select All adds the others around object 2 and leaves 2 as the selected object, so what
        // depends on the single selected object does not jump to another.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(map().flagged().size(), size_t(5));
        QCOMPARE(canvas->SelectedObject(), object(2));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(map().flagged().empty());
        QVERIFY(!canvas->SelectedObject());
        // Escape ends a tool first and leaves the selection.
        canvas->SelectObject(2);
        // A Ctrl+click on a tool button arms it. With a tool armed and an object selected at once,
        // one Escape must end just the tool; it takes another to clear the selection.
        QTest::mouseClick(window->toolGreenCone, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(canvas->tool());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!canvas->tool());
        QCOMPARE(canvas->SelectedObject(), object(2));
    }

    // A tool button pressed twice stacks two cones at (10, 10): a drag there moves the newer,
    // selected one, the one on top. Where objects only overlap, the earlier still wins
    // (pressDragAndRelease of test_main_window).
    void theSelectedObjectOnTopOfAStackIsTheOneDragged() {
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        const CanvasObjectRef under = object(5);
        const CanvasObjectRef top = object(6);
        // Both new cones cover (10, 10) to (50, 50), so (30, 30) is the middle of each. The drag
        // to (90, 70) is a move by (60, 40), which takes the upper cone to (70, 50) and must leave
        // the lower one where it was.
        press(canvas, {30, 30});
        QCOMPARE(canvas->SelectedObject(), top);
        dragTo(canvas, {30, 30});
        dragTo(canvas, {90, 70});
        release(canvas, {90, 70});
        QCOMPARE(QPoint(int(top->Left), int(top->Top)), QPoint(70, 50));
        QCOMPARE(QPoint(int(under->Left), int(under->Top)), QPoint(10, 10));
        // With nothing selected, the earlier of two stacked objects is taken.
        window->toolOrangeCone_Action();
        // The upper cone was dragged away, so a third one is put on object 5 to make a new stack.
        // Deselecting then removes the preference for the selected object, and the lower index
        // wins.
        canvas->MoveObject(object(7), 10, 10);
        canvas->DeselectAll();
        press(canvas, {30, 30});
        QCOMPARE(canvas->SelectedObject(), under);
        release(canvas, {30, 30});
    }

    // ---- Group edits ----

    void everyGroupEditIsOneStepThatUndoesExactly_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("undoText");
        // Each name here needs a branch in makeEdit() as well as one in the chain of checks in the
        // test. The second text is the menu's wording, shown after "&Undo " where the ampersand
        // marks the mnemonic.
        const QList<std::pair<const char*, const char*>> rows = {
            {"drag", "Move"},
            {"delete", "Delete"},
            {"cut", "Cut"},
            {"paste", "Paste"},
            {"paste at the context click", "Paste"},
            {"duplicate", "Duplicate"},
            {"nudge", "Nudge"},
            {"nudge by ten", "Nudge"},
            {"turn each", "Turn"},
            {"turn about the middle", "Turn"},
            {"align left", "Align Left"},
            {"align centre", "Align Centre"},
            {"align bottom", "Align Bottom"},
            {"distribute horizontally", "Distribute Horizontally"},
            {"distribute along the line", "Distribute Along Line"}};
        for (const auto& [edit, text] : rows) {
            // The name serves twice, as the row's label and as the value of the edit column; Qt
            // Test turns a const char* into the QString the column holds.
            QTest::newRow(edit) << edit << QString("&Undo ") + text;
        }
    }
    void everyGroupEditIsOneStepThatUndoesExactly() {
        QFETCH(QString, edit);
        QFETCH(QString, undoText);
        // The turn rows fetch the rotate palette with wRotateTool::existing(), so it has to be
        // open before they run. It is opened in every row, ahead of the snapshot, so opening it is
        // no part of any edit.
        window->Menus->WindowRotate->trigger();
        selectGroup();
        if (edit.startsWith("paste")) {
            QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);  // no edit
            if (edit == "paste at the context click") {
                canvas->DeselectAll();  // as the right-click on an empty spot does
            }
        }
        // Taken after selecting and copying, so that only the edit itself lies between this
        // snapshot and the Undo that has to bring it back.
        const MapState before = MapState::of(map());
        // References and not indexes, because an edit may shift the list: after a delete, index 1
        // is the pointer. The middles are noted now since the turn is worked out from where the
        // objects stood.
        const std::vector<CanvasObjectRef> group = {object(1), object(2), object(3)};
        const QList<QPoint> was = {middleOf(object(1)), middleOf(object(2)), middleOf(object(3))};

        makeEdit(edit);
        // One step for the whole group is the point of the test: an edit that recorded a step for
        // each object would give 3 here, and a single Undo would restore only one of them.
        QCOMPARE(map().history().count(), 1);
        QCOMPARE(window->Menus->EditUndo->text(), undoText);
        QVERIFY(window->dirty());
        // The objects outside the group never move.
        QCOMPARE(QPoint(int(object(0)->Left), int(object(0)->Top)), kPlaces[0]);
        const auto places = [&group] {
            QList<QPoint> at;
            for (const CanvasObjectRef& o : group) {
                at << QPoint(int(o->Left), int(o->Top));
            }
            return at;
        };
        // Copies are appended, so copy i is object 5 + i and belongs to kPlaces[1 + i]. A failing
        // check in here returns from the lambda only; the test is marked failed but runs on.
        const auto added = [this](int count, QPoint by) {
            QCOMPARE(map().objects().size(), size_t(5 + count));
            for (int i = 0; i < count; ++i) {
                const CanvasObjectRef copy = object(5 + i);
                QVERIFY(copy->Selected);
                QCOMPARE(QPoint(int(copy->Left), int(copy->Top)), kPlaces[1 + i] + by);
            }
        };
        if (edit == "drag") {
            // The group moves as one by the pointer's whole way, (30, 15): object 1 goes from
            // (200, 60) to (230, 75).
            QCOMPARE(places(), QList<QPoint>({{230, 75}, {360, 135}, {500, 105}}));
        } else if (edit == "delete" || edit == "cut") {
            // The expected list is read from the same map, so this checks that two objects are
            // left. The next line checks that the pointer, formerly object 4, has moved up to
            // index 1.
            QCOMPARE(map().objects(), std::vector<CanvasObjectRef>({object(0), object(1)}));
            QCOMPARE(object(1)->type, QString("pointer"));
            QVERIFY(!canvas->SelectedObject());
        } else if (edit == "paste") {
            added(3, {20, 20});
        } else if (edit == "paste at the context click") {
            // The offset is (400, 400) - (200, 60) = (200, 340), the same for all three, so the
            // copies keep their layout: object 2 at (330, 120) is pasted at (530, 460).
            added(3, QPoint(400, 400) - kPlaces[1]);  // the box's corner at the click
        } else if (edit == "duplicate") {
            added(3, {10, 10});  // no grid shown: 10 pixels
        } else if (edit == "nudge") {
            QCOMPARE(places(), QList<QPoint>({{201, 60}, {331, 120}, {471, 90}}));
        } else if (edit == "nudge by ten") {
            QCOMPARE(places(), QList<QPoint>({{200, 70}, {330, 130}, {470, 100}}));
        } else if (edit == "turn each") {
            // The slider counts tenths of a radian, so 16 is 1.6. Without Ctrl, each object turns
            // about its own middle, and the places must stay as they were.
            for (const CanvasObjectRef& o : group) {
                QCOMPARE(o->rotation, 1.6);
            }
            QCOMPARE(places(), QList<QPoint>({kPlaces[1], kPlaces[2], kPlaces[3]}));
        } else if (edit == "turn about the middle") {
            // Every middle turned 1.6 radians (clockwise on the screen) about the box's middle.
            const QPointF centre((200 + 510) / 2.0, (60 + 160) / 2.0);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(group[size_t(i)]->rotation, 1.6);
                const QPointF d = QPointF(was[i]) - centre;
                // With y pointing down, the usual rotation formula turns clockwise. Object 3's
                // middle (490, 110) is (135, 0) from the centre; cos 1.6 is about -0.029 and sin
                // 1.6 nearly 1, so it goes to about (351, 245).
                const QPointF turned(centre.x() + d.x() * std::cos(1.6) - d.y() * std::sin(1.6),
                                     centre.y() + d.x() * std::sin(1.6) + d.y() * std::cos(1.6));
                const QPointF now = middleOf(group[size_t(i)]);
                // One pixel of tolerance, because middleOf() cuts the actual middle to whole
                // pixels while the expected point keeps its fraction.
                QVERIFY2(
                    std::abs(now.x() - turned.x()) <= 1.0 && std::abs(now.y() - turned.y()) <= 1.0,
                    qPrintable(QString("%1, %2").arg(now.x()).arg(now.y())));
            }
        } else if (edit == "align left") {
            QCOMPARE(places(), QList<QPoint>({{200, 60}, {200, 120}, {200, 90}}));
        } else if (edit == "align centre") {
            // The box reaches from 200 to 510: its middle, 355, is each one's middle.
            QCOMPARE(places(), QList<QPoint>({{335, 60}, {335, 120}, {335, 90}}));
        } else if (edit == "align bottom") {
            // The lowest bottom edge is object 2's, 120 + 40 = 160, so 40-pixel objects all get
            // 120 as their top. The columns do not change.
            QCOMPARE(places(), QList<QPoint>({{200, 120}, {330, 120}, {470, 120}}));
        } else if (edit == "distribute horizontally") {
            // The outer two stay and the middle one moves to (200 + 470) / 2 = 335, which leaves
            // gaps of 95 pixels on both sides. The rows are left alone, unlike in the spread along
            // the line.
            QCOMPARE(places(), QList<QPoint>({{200, 60}, {335, 120}, {470, 90}}));
        } else if (edit == "distribute along the line") {
            // Between the first selected (1) and the last (3), half way.
            QCOMPARE(places(), QList<QPoint>({{200, 60}, {335, 75}, {470, 90}}));
        }
        const MapState after = MapState::of(map());

        window->Menus->EditUndo->trigger();
        COMPARE_STATE(MapState::of(map()), before);
        // The map was unchanged before the edit, so undoing that one edit must also take the
        // changed mark back.
        QVERIFY(!window->dirty());
        window->Menus->EditRedo->trigger();
        COMPARE_STATE(MapState::of(map()), after);
    }

    // A dragged group is found where it went at any zoom, across the index's cells (256 map
    // pixels): the rubber band around the new place of one of its objects takes that object and
    // a click takes another; after Undo the band finds it at its old place, after Redo at its
    // new one again.
    void aDraggedGroupIsFoundWhereItWentAtAnyZoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("scroll");
        QTest::newRow("25 %") << 0.25 << QPoint(0, 0);
        QTest::newRow("100 %") << 1.0 << QPoint(0, 0);
        QTest::newRow("200 %, scrolled") << 2.0 << QPoint(600, 100);
    }
    void aDraggedGroupIsFoundWhereItWentAtAnyZoom() {
        QFETCH(double, zoom);
        QFETCH(QPoint, scroll);
        selectGroup();
        canvas->setZoom(zoom, QPointF(0, 0));
        canvas->scrollTo(scroll);
        const QPoint grab = canvas->toCanvas(QPointF(middleOf(object(3)))).toPoint();
        press(canvas, grab);
        // Step 0 is a move at the press point itself; the 25 further steps of (4, 2) add up to
        // (100, 50) canvas pixels, so the group passes through intermediate places as in a real
        // drag.
        for (int step = 0; step <= 25; ++step) {
            dragTo(canvas, grab + QPoint(4, 2) * step);
        }
        release(canvas, grab + QPoint(100, 50));
        QCOMPARE(map().history().count(), 1);
        const QPoint by(int(object(3)->Left) - kPlaces[3].x(),
                        int(object(3)->Top) - kPlaces[3].y());
        // The pointer's way is in canvas pixels and the objects move in map pixels: (100, 50) is
        // (400, 200) at 25 %, (100, 50) at 100 % and (50, 25) at 200 %.
        QCOMPARE(by, QPoint(int(std::floor(100 / zoom)), int(std::floor(50 / zoom))));
        QCOMPARE(QPoint(int(object(2)->Left), int(object(2)->Top)), kPlaces[2] + by);
        // Its box grown by 8 map pixels each way, dragged as a rubber band.
        const auto banded = [this](QPoint topLeft, QPoint size = QPoint(40, 40)) {
            const QPoint start = canvas->toCanvas(QPointF(topLeft - QPoint(8, 8))).toPoint();
            const QPoint end = canvas->toCanvas(QPointF(topLeft + size + QPoint(8, 8))).toPoint();
            press(canvas, start);
            dragTo(canvas, (start + end) / 2);
            dragTo(canvas, end);
            release(canvas, end);
            return map().flaggedInOrder();
        };
        // Holds object 3 alone, in spite of the plural sound. Being a reference, it still means
        // the same object after Undo and Redo.
        const std::vector<CanvasObjectRef> three = {object(3)};
        QCOMPARE(banded(kPlaces[3] + by), three);
        // The old place must be empty in the index as well. At 200 % the move is just 50 map
        // pixels: the band around the old box ends at x = 470 + 40 + 8 = 518, two short of the
        // object's new left edge at 520.
        QCOMPARE(banded(kPlaces[3]), std::vector<CanvasObjectRef>());
        const QPoint two = canvas->toCanvas(QPointF(middleOf(object(2)))).toPoint();
        press(canvas, two);
        release(canvas, two);
        QCOMPARE(canvas->SelectedObject(), object(2));
        // A press and release without a move in between selects but must not shift the object, not
        // even by a rounding of the zoomed point.
        QCOMPARE(QPoint(int(object(2)->Left), int(object(2)->Top)), kPlaces[2] + by);

        window->Menus->EditUndo->trigger();
        QCOMPARE(QPoint(int(object(3)->Left), int(object(3)->Top)), kPlaces[3]);
        QCOMPARE(banded(kPlaces[3]), three);
        QCOMPARE(banded(kPlaces[3] + by), std::vector<CanvasObjectRef>());
        window->Menus->EditRedo->trigger();
        QCOMPARE(banded(kPlaces[3] + by), three);
        QCOMPARE(banded(kPlaces[3]), std::vector<CanvasObjectRef>());

        // With one object gone, a drag of all the others moves them in the index too.
        press(canvas, two);
        release(canvas, two);
        QTest::keyClick(window, Qt::Key_Delete);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        // With object 2 gone the list closes up: the former object 3 is now at index 2 and the
        // pointer at index 3.
        const CanvasObjectRef moved = object(2);  // the former object 3
        const QPoint was(int(moved->Left), int(moved->Top));
        const CanvasObjectRef pointer = object(3);
        const QPoint size(int(pointer->Width()), int(pointer->Height()));
        const QPoint from = canvas->toCanvas(QPointF(middleOf(moved))).toPoint();
        press(canvas, from);
        for (int step = 0; step <= 10; ++step) {
            // Back up and to the left this time, by (40, 20) canvas pixels in all; at 25 % that is
            // (160, 80) on the map.
            dragTo(canvas, from - QPoint(4, 2) * step);
        }
        release(canvas, from - QPoint(40, 20));
        QVERIFY(QPoint(int(moved->Left), int(moved->Top)) != was);
        QCOMPARE(banded(QPoint(int(moved->Left), int(moved->Top))),
                 std::vector<CanvasObjectRef>({moved}));
        // The last object, which took the place of the one gone in the index: a band from
        // beyond its lower right corner to its middle touches it alone.
        const QPoint start =
            canvas->toCanvas(QPointF(middleOf(pointer) + size / 2 + QPoint(8, 8))).toPoint();
        const QPoint end = canvas->toCanvas(QPointF(middleOf(pointer))).toPoint();
        // The start depends on zoom and scroll, so this makes sure the press really falls on the
        // canvas before the band's result is believed.
        QVERIFY(canvas->rect().contains(start));
        press(canvas, start);
        dragTo(canvas, (start + end) / 2);
        dragTo(canvas, end);
        release(canvas, end);
        QCOMPARE(map().flaggedInOrder(), std::vector<CanvasObjectRef>({pointer}));
    }

    void duplicateStepsOneGridStepWithAGridShown() {
        // The step of the copies follows the grid once it is shown: 40 pixels here, against 10 in
        // the duplicate row above, where no grid is shown.
        canvas->setGridSteps(40);
        map().setShowGrid(true);
        selectGroup();
        window->Menus->EditDuplicate->trigger();
        QCOMPARE(map().objects().size(), size_t(8));
        QCOMPARE(QPoint(int(object(5)->Left), int(object(5)->Top)), kPlaces[1] + QPoint(40, 40));
        // The copies become the selection in the order of their originals, so a further Duplicate
        // or a drag works on the new group.
        QCOMPARE(map().flaggedInOrder(),
                 std::vector<CanvasObjectRef>({object(5), object(6), object(7)}));
    }

    // ---- Nudging ----

    void theArrowKeysNudgeOnlyWhileTheCanvasHasTheFocus() {
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, middleOf(object(0)));
        QVERIFY(canvas->hasFocus());
        // Sent to whichever widget has the focus, and not to the canvas by name, so the test
        // follows the path a real key press takes. Left moves by 1 and Shift+Up by 10, from (40,
        // 40) to (39, 30).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(QPoint(int(object(0)->Left), int(object(0)->Top)), QPoint(39, 30));
        QCOMPARE(map().history().count(), 2);
        // The menu shortcuts work on as ever.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(map().objects().size(), size_t(6));

        // In the Caption palette's field, the arrows move the text cursor, not the objects.
        window->Menus->WindowCaption->trigger();
        QLineEdit* field = CaptionEdit::existing()->tfCaption;
        QTest::keyClicks(field, "G1");
        // The cursor's position shows that the field itself used the arrow key. The selected
        // object is the copy made by Ctrl+D at (39 + 10, 30 + 10) = (49, 40), and it must still be
        // there.
        QCOMPARE(field->cursorPosition(), 2);
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(field->cursorPosition(), 1);
        QCOMPARE(QPoint(int(object(5)->Left), int(object(5)->Top)), QPoint(49, 40));
    }

    // ---- Snap to Grid ----

    void snapToGridPutsMiddlesOnTheGridLines_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("start");
        QTest::addColumn<QPoint>("snappedMiddle");  // of a drag to a middle at (137, 212)
        // The start shifts the columns and not the rows. With 50 from 20 the columns are 20, 70,
        // 120, 170, and 137 is nearest to 120; with 30 from 7 they include 127 and 157, so it goes
        // to 127. The rows count from 0: 212 goes to 200 or 210.
        QTest::newRow("50, from 0") << 50 << 0 << QPoint(150, 200);
        QTest::newRow("50, columns from 20") << 50 << 20 << QPoint(120, 200);
        QTest::newRow("30, columns from 7") << 30 << 7 << QPoint(127, 210);
        QTest::newRow("9: no grid drawn, no snap") << 9 << 0 << QPoint(137, 212);
    }
    void snapToGridPutsMiddlesOnTheGridLines() {
        QFETCH(int, steps);
        QFETCH(int, start);
        QFETCH(QPoint, snappedMiddle);
        canvas->setGridSteps(steps);
        canvas->MoveGridHorizontal(start);
        // Checked in each row, so a setting carried over from the row before would show here and
        // not as a puzzling place further down.
        QVERIFY(!window->Menus->ViewSnapToGrid->isChecked());  // off by default
        window->Menus->ViewSnapToGrid->trigger();
        QVERIFY(Globals::snapToGrid);

        // A drag: the middle, where the pointer takes it, goes onto the nearest crossing.
        const CanvasObjectRef cone = object(0);
        press(canvas, middleOf(cone));
        dragTo(canvas, middleOf(cone));
        dragTo(canvas, {137, 212});
        release(canvas, {137, 212});
        QCOMPARE(middleOf(cone), snappedMiddle);

        // A nudge goes to the next column, ten with Shift.
        const bool snaps = steps >= 10;
        canvas->nudge(1, 0, false);
        QCOMPARE(middleOf(cone), snappedMiddle + QPoint(snaps ? steps : 1, 0));
        canvas->nudge(0, -1, true);
        // Ten rows up lead off the map: with 50 steps the middle goes from y = 200 to -300.
        // Nudging is expected to apply the full distance and not to stop at the site's edge.
        QCOMPARE(middleOf(cone),
                 snappedMiddle + QPoint(snaps ? steps : 1, snaps ? -10 * steps : -10));

        // A placement lands there too.
        const CanvasObjectRef placed = canvas->placeObject("marker", QPointF(137.4, 212.6));
        QCOMPARE(middleOf(placed), snappedMiddle);
    }

    // ---- Placing where the user points ----

    void aToolButtonClickPlacesItsObjectInView_data() {
        QTest::addColumn<double>("zoom");  // 0: the whole site fitted in the view
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("as the map opens") << 1.0 << QPoint(0, 0) << QPoint(10, 10);
        // The object goes 10 map pixels in from the visible corner. Here that corner is (300 / 2,
        // 200 / 2) = (150, 100), which gives (160, 110).
        QTest::newRow("200 %, scrolled") << 2.0 << QPoint(300, 200) << QPoint(160, 110);
        // The corner is (250.5, 175.25), so 10 pixels in is (260.5, 185.25), and the nearest whole
        // pixels are (261, 185). The odd scroll values are there to bring out this rounding.
        QTest::newRow("400 %, scrolled away") << 4.0 << QPoint(1002, 701) << QPoint(261, 185);
        QTest::newRow("fitted") << 0.0 << QPoint(0, 0) << QPoint(10, 10);
    }
    void aToolButtonClickPlacesItsObjectInView() {
        QFETCH(double, zoom);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, topLeft);
        if (zoom > 0.0) {
            canvas->setZoom(zoom, QPointF(0, 0));
            canvas->scrollTo(scroll);
        } else {
            canvas->fitSite();
            QVERIFY(canvas->zoom() < 1.0);
        }
        // Confirms that the view took the scroll as given; had it been limited to some other
        // value, the expected place would be wrong for a reason that has nothing to do with the
        // button.
        QCOMPARE(canvas->scrollPosition(), scroll);
        QTest::mouseClick(window->toolGreenCone, Qt::LeftButton);
        const CanvasObjectRef added = object(5);
        QCOMPARE(added->type, QString("marker"));
        QCOMPARE(QPoint(int(added->Left), int(added->Top)), topLeft);
        QVERIFY(canvas->viewport().contains(canvas->toCanvas(QPointF(topLeft)).toPoint()));
        QCOMPARE(canvas->SelectedObject(), added);
        QCOMPARE(map().history().count(), 1);
    }

    void aToolButtonDroppedOnTheMapPlacesItsObjectThere() {
        canvas->setZoom(2.0, QPointF(0, 0));
        canvas->scrollTo({100, 40});
        const QPoint at(300, 200);
        // The test owns the data and the events hold only a plain pointer to it, so it has to
        // outlive both the enter and the drop.
        std::unique_ptr<QMimeData> data(ObjectContainerCanvas::kindData("marker"));
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
        const CanvasObjectRef added = object(5);
        QCOMPARE(added->type, QString("marker"));
        // At 200 % and scrolled by (100, 40), the canvas point (300, 200) is ((300 + 100) / 2,
        // (200 + 40) / 2) = (200, 120) on the map, and the object's middle goes there.
        const QPointF wanted = canvas->toMap(QPointF(at));
        QCOMPARE(middleOf(added), QPoint(int(std::floor(wanted.x())), int(std::floor(wanted.y()))));
        QCOMPARE(canvas->SelectedObject(), added);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Add Green cone"));

        // Anything else dropped is refused.
        QMimeData text;
        // The text is the name of a real object type, so the refusal shows that the format of the
        // data decides and not what it says.
        text.setText("cone");
        QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &other);
        QVERIFY(!other.isAccepted());
    }

    void anArmedToolButtonPlacesAtEveryClickUntilEscape() {
        QTest::mouseClick(window->toolArrowLeft, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(map().objects().size(), size_t(5));  // arming adds nothing
        for (const QPoint at : {QPoint(300, 400), QPoint(350, 420), QPoint(400, 440)}) {
            press(canvas, at);
            release(canvas, at);
            // The newest object is the last in the list. At 100 % and unscrolled the clicked
            // canvas point is the map point, so it can be compared with the middle directly.
            QCOMPARE(middleOf(object(int(map().objects().size()) - 1)), at);
        }
        QCOMPARE(map().objects().size(), size_t(8));
        QCOMPARE(object(7)->type, QString("directional_left"));
        QCOMPARE(map().history().count(), 3);  // a step each
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!canvas->tool());
        // A plain click adds at (10, 10), as ever.
        QTest::mouseClick(window->toolArrowLeft, Qt::LeftButton);
        QCOMPARE(QPoint(int(object(8)->Left), int(object(8)->Top)), QPoint(10, 10));

        // Held down, a button arms itself instead of adding.
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::mousePress(window->toolGreenCone, Qt::LeftButton);
        // Arming comes from a timer while the button is down, so the test polls for it. The
        // release that follows must not count as a click: the total stays at 5 + 3 + 1 = 9.
        QTRY_VERIFY(canvas->tool());
        QTest::mouseRelease(window->toolGreenCone, Qt::LeftButton);
        QCOMPARE(map().objects().size(), size_t(9));
        press(canvas, {500, 500});
        release(canvas, {500, 500});
        QCOMPARE(object(9)->type, QString("marker"));
    }

    // A press on a tool button that moves past the drag distance is a drag, paused or not;
    // only a press held still arms the button.
    void aToolButtonDragStaysADragWhateverItsPauses_data() {
        QTest::addColumn<bool>("holdFirst");  // held still past the hold time before anything
        QTest::addColumn<bool>("moves");      // moved past the drag distance, paused, then on
        QTest::addColumn<bool>("escape");     // Escape before the release
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("armed");
        QTest::newRow("moved, paused, dropped") << false << true << false << true << false;
        // Holding still arms the button first and the movement then turns it into a drag, so the
        // object is placed and the tool must be gone at the end.
        QTest::newRow("held, then dragged") << true << true << false << true << false;
        QTest::newRow("held still, released") << true << false << false << false << true;
        QTest::newRow("dragged, given up") << false << true << true << false << false;
    }
    void aToolButtonDragStaysADragWhateverItsPauses() {
        QFETCH(bool, holdFirst);
        QFETCH(bool, moves);
        QFETCH(bool, escape);
        QFETCH(bool, placed);
        QFETCH(bool, armed);
        QToolButton* button = window->toolGreenCone;
        const QPoint from = button->rect().center();
        // The button has the mouse from the press to the release, wherever the pointer goes.
        const QPoint dropAt(420, 330);
        // The events go to the button in its own coordinates, even when the pointer is over the
        // map, so the drop point is converted by way of the screen.
        const QPoint overMap = button->mapFromGlobal(canvas->mapToGlobal(dropAt));
        const QPoint released = moves ? overMap : from;
        press(button, from);
        if (holdFirst) {
            // Waits 200 ms beyond the hold time, so the timer has surely had its chance to arm the
            // button.
            QTest::qWait(MainWindow::kHoldToArmMilliseconds + 200);
        }
        if (moves) {
            // Two pixels past the system's drag distance is enough to make it a drag. The pause
            // after it is longer than the hold time, and the check shows that the timer no longer
            // arms the button and that an earlier arming has been undone.
            dragTo(button, from + QPoint(QApplication::startDragDistance() + 2, 0));
            QTest::qWait(MainWindow::kHoldToArmMilliseconds + 200);
            QVERIFY(!canvas->tool());
            if (escape) {
                QTest::keyClick(window, Qt::Key_Escape);
            }
            // In the row given up these moves and the release still arrive after the Escape; they
            // must neither take the drag up again nor place anything.
            dragTo(button, (from + overMap) / 2);
            dragTo(button, overMap);
        }
        release(button, released);
        // Whichever way it ended, nothing of the gesture may remain: a button still drawn pressed
        // or a drag cursor left on the application would outlast this row.
        QVERIFY(!button->isDown());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(canvas->tool() != nullptr, armed);
        QCOMPARE(map().objects().size(), size_t(placed ? 6 : 5));
        if (placed) {
            QCOMPARE(object(5)->type, QString("marker"));
            QCOMPARE(middleOf(object(5)), dropAt);
            QCOMPARE(canvas->SelectedObject(), object(5));
            QCOMPARE(map().history().count(), 1);
        }
    }

    void makeSlalomLaysConesAlongTheDraggedLine_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("green");
        QTest::addColumn<double>("spacing");  // 0: the map's, as proposed
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<QPoint>>("middles");
        // The drag is 300 pixels long but the cones cover only 100: the line gives the start and
        // the direction, while count and spacing decide how far the row reaches.
        QTest::newRow("the map's spacing, 5 orange")
            << 5 << false << 0.0 << QPoint(400, 300)
            << QList<QPoint>{{100, 300}, {125, 300}, {150, 300}, {175, 300}, {200, 300}};
        // From (100, 300) to (130, 340) is (30, 40), a length of 50. A spacing of 50 therefore
        // steps by exactly (30, 40), and the third cone lies beyond the end of the drag.
        QTest::newRow("typed, 3 green on a slant")
            << 3 << true << 50.0 << QPoint(130, 340)
            << QList<QPoint>{{100, 300}, {130, 340}, {160, 380}};
    }
    void makeSlalomLaysConesAlongTheDraggedLine() {
        QFETCH(int, count);
        QFETCH(bool, green);
        QFETCH(double, spacing);
        QFETCH(QPoint, to);
        QFETCH(QList<QPoint>, middles);
        // 50 pixels stand for 50 units: the slalom width of 25 units is 25 pixels.
        canvas->setGridSteps(50);
        map().setGateDivWidth(50);
        // Starts the count afresh after the settings above, so that the 1 expected further down is
        // the laying of the cones alone.
        map().clearHistory();
        // The answer has to be waiting before the menu item is triggered, since the dialog is
        // asked during that call. A row with spacing 0 gives back the 25 the map proposes.
        dialogs->answerSlalom(Dialogs::Slalom{count, green, spacing > 0 ? spacing : 25.0, {}, 0.0});
        window->Menus->ArrangeSlalom->trigger();
        QCOMPARE(dialogs->slalomProposed().spacing, 25.0);
        QVERIFY(canvas->tool());
        press(canvas, {100, 300});
        dragTo(canvas, (QPoint(100, 300) + to) / 2);
        dragTo(canvas, to);
        release(canvas, to);
        QVERIFY(!canvas->tool());  // laid once, the tool ends
        QCOMPARE(map().objects().size(), size_t(5 + count));
        for (int i = 0; i < count; ++i) {
            QCOMPARE(object(5 + i)->type, QString(green ? "marker" : "cone"));
            QCOMPARE(middleOf(object(5 + i)), middles[i]);
        }
        QCOMPARE(map().flagged().size(), size_t(count));
        QCOMPARE(map().history().count(), 1);
        // All the cones form one step, so a single Undo leaves the five objects of init().
        window->Menus->EditUndo->trigger();
        QCOMPARE(map().objects().size(), size_t(5));

        // Cancelled, nothing is armed.
        dialogs->answerSlalom(std::nullopt);
        window->Menus->ArrangeSlalom->trigger();
        QVERIFY(!canvas->tool());
    }

    // With a scale, the slalom's spacing is typed in the site's unit (Tools > Distance Unit, else
    // the scale's), with the pixels it makes beside it; the map gets pixels.
    void makeSlalomTakesTheSitesUnit_data() {
        QTest::addColumn<QString>("shownUnit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("perUnit");
        QTest::addColumn<QString>("proposed");  // 25 pixels in the unit
        // 25 pixels at 20 pixels to the metre are 1.25 m. In feet there are 20 x 0.3048 = 6.096
        // pixels to the unit, and 25 / 6.096 is 4.10 to two places.
        QTest::newRow("metres") << QString() << "m" << 20.0 << "1.25 m";
        QTest::newRow("feet") << "ft"
                              << "ft" << 20.0 * 0.3048 << "4.10 ft";
    }
    void makeSlalomTakesTheSitesUnit() {
        QFETCH(QString, shownUnit);
        QFETCH(QString, unit);
        QFETCH(double, perUnit);
        QFETCH(QString, proposed);
        Globals::DistanceUnit = shownUnit;
        // A failed check returns from the test at once, so the global unit is put back by a guard;
        // otherwise it would carry over into the tests after this one.
        const auto restore = qScopeGuard([] { Globals::DistanceUnit.clear(); });
        SiteScale scale;
        scale.pixelsPerMetre = 20.0;
        scale.unit = QStringLiteral("m");
        map().setScale(scale);
        canvas->setGridSteps(50);
        map().setGateDivWidth(50);  // the slalom width of 25 units is 25 pixels
        // Cancelling is enough here: the scripted dialogs still record what was proposed, and that
        // record is then handed to the real dialog below.
        dialogs->answerSlalom(std::nullopt);
        window->Menus->ArrangeSlalom->trigger();
        Dialogs::Slalom slalom = dialogs->slalomProposed();
        QCOMPARE(slalom.unit, unit);
        QCOMPARE(slalom.pixelsPerUnit, perUnit);

        // The dialog itself shows the proposal in the unit; 8 units typed are 8 x perUnit pixels.
        QString shown;
        // Queued before the dialog opens, because askSlalom() returns only when the dialog is
        // closed; the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            auto* spacing = dialog->findChild<QDoubleSpinBox*>("spacing");
            // A spin box's text includes its suffix, so the unit is checked along with the number.
            // It is read before the new value is set, the pixel label after.
            shown = spacing->text();
            spacing->setValue(8.0);
            shown += " | " + dialog->findChild<QLabel*>("spacingPixels")->text();
            dialog->accept();
        });
        QVERIFY(QtDialogs().askSlalom(window, slalom));
        QCOMPARE(shown,
                 proposed + " | = " + QString::number(8.0 * perUnit, 'f', 1) + " px on the map");
        // The result is not taken from the label, which is rounded to one place: 8 ft are 48.768
        // pixels, though "48.8" is shown.
        QCOMPARE(slalom.spacing, 8.0 * perUnit);
    }

    // ---- Save As ----

    void saveAsSplitsOffANewMapAndTheDialogsStartWhereTheUserWas() {
        QTemporaryDir saturday;
        QTemporaryDir sunday;
        dialogs->answerSave(saturday.filePath("sat.mv_map"));
        window->Menus->FileSaveAs->trigger();
        QCOMPARE(dialogs->calls().back().proposed, QString("Untitled.mv_map"));
        QCOMPARE(window->MapFile, saturday.filePath("sat.mv_map"));
        QVERIFY(!window->dirty());
        QFile first(saturday.filePath("sat.mv_map"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        // Kept to prove later that saving under the second name does not touch the first file. The
        // file is closed and opened again for that, so the second read starts from the beginning.
        const QByteArray saturdayBytes = first.readAll();
        first.close();

        // The Sunday variant: a change, saved under a new name from the map's folder.
        canvas->MoveObject(qint64(0), 90, 90);
        dialogs->answerSave(sunday.filePath("sun.mv_map"));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs->calls().back().folder, saturday.path());
        QCOMPARE(dialogs->calls().back().proposed, QString("sat.mv_map"));
        QCOMPARE(window->MapFile, sunday.filePath("sun.mv_map"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), saturdayBytes);  // Saturday's map is as it was
        first.close();

        // Save writes the new file without asking.
        canvas->MoveObject(qint64(0), 95, 95);
        window->Menus->FileSave->trigger();
        QVERIFY(!window->dirty());

        // A Save As that cannot write keeps the map's file and the file itself.
        const QByteArray sundayBytes = [&] {
            QFile f(sunday.filePath("sun.mv_map"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        canvas->MoveObject(qint64(0), 99, 99);
        // The folder does not exist, so the file cannot be created. The message has to be
        // announced beforehand, as it appears during the trigger.
        dialogs->answerSave(sunday.filePath("missing/folder/x.mv_map"));
        dialogs->expectMessage();
        window->Menus->FileSaveAs->trigger();
        QCOMPARE(window->MapFile, sunday.filePath("sun.mv_map"));
        // The move to (99, 99) has reached no file, so the map must still count as changed and
        // still belong to the file of the last good save.
        QVERIFY(window->dirty());
        QFile kept(sunday.filePath("sun.mv_map"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), sundayBytes);

        // Open and Background start in the folder last used.
        window->setDirty(false);
        dialogs->answerOpen("");
        window->Menus->FileOpen->trigger();
        // The folder chosen for the failed save counts as the last one used, although nothing was
        // written there. Opening a map and loading a background share that memory.
        QCOMPARE(dialogs->calls().back().folder, sunday.filePath("missing/folder"));
        dialogs->answerOpen("");
        window->Menus->FileLoadImage->trigger();
        QCOMPARE(dialogs->calls().back().folder, sunday.filePath("missing/folder"));
    }

private:
    MapDocument& map() { return window->map(); }
    // The index is the place in the list at the time of the call and must be below the number of
    // objects. Deleting shifts the later ones, so a test that needs the same object across an edit
    // keeps the reference.
    CanvasObjectRef object(int i) { return map().objects()[size_t(i)]; }

    void ctrlClick(int i) {
        // Ctrl travels with the mouse event here. The control member is a separate way, for code
        // that asks Keyboard for the state of the key.
        press(canvas, middleOf(object(i)), Qt::LeftButton, Qt::ControlModifier);
        release(canvas, middleOf(object(i)));
    }
    // Objects 1, 2 and 3 in that order: 3 is the selected object.
    void selectGroup() {
        // Needed because Ctrl+click toggles: an object already selected would be taken out of the
        // group instead of added.
        canvas->DeselectAll();
        ctrlClick(1);
        ctrlClick(2);
        ctrlClick(3);
    }

    void makeEdit(const QString& edit) {
        if (edit == "drag") {
            const QPoint grab = middleOf(object(3));
            press(canvas, grab);
            // A first move at the press point, as in the other object drags; the two moves after
            // it end at (30, 15), and just the end may count, not the sum of the moves.
            dragTo(canvas, grab);
            dragTo(canvas, grab + QPoint(10, 5));
            dragTo(canvas, grab + QPoint(30, 15));
            release(canvas, grab + QPoint(30, 15));
        } else if (edit == "delete") {
            QTest::keyClick(window, Qt::Key_Delete);
        } else if (edit == "cut") {
            QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(window->copyGroup.size(), size_t(3));
        } else if (edit == "paste") {
            QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        } else if (edit == "paste at the context click") {
            // The choice is set before the click because the popup is answered while the click is
            // handled. The click's point, (400, 400), is where the pasted box's corner goes.
            dialogs->answerPopup("Paste");
            rightClick(canvas, {400, 400});
        } else if (edit == "duplicate") {
            QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
        } else if (edit == "nudge") {
            // The arrow keys nudge only when the canvas has the focus, and the group was selected
            // before the edit, so the focus is set expressly.
            canvas->setFocus();
            QTest::keyClick(canvas, Qt::Key_Right);
        } else if (edit == "nudge by ten") {
            canvas->setFocus();
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        } else if (edit == "turn each") {
            wRotateTool::existing()->Slider1->setValue(16);
        } else if (edit == "turn about the middle") {
            // Held only while the slider changes, since the palette asks for the key then. A
            // slider signals only a real change of value, so it must not already stand at 16.
            control = true;
            wRotateTool::existing()->Slider1->setValue(16);
            control = false;
        } else if (edit == "align left") {
            window->Menus->ArrangeAlignLeft->trigger();
        } else if (edit == "align centre") {
            window->Menus->ArrangeAlignCentre->trigger();
        } else if (edit == "align bottom") {
            window->Menus->ArrangeAlignBottom->trigger();
        } else if (edit == "distribute horizontally") {
            window->Menus->ArrangeSpreadHorizontally->trigger();
        } else if (edit == "distribute along the line") {
            window->Menus->ArrangeSpreadAlongLine->trigger();
        } else {
            // Returns from this helper and not from the test, which goes on to its own checks with
            // the failure already noted.
            QFAIL(qPrintable("no such edit: " + edit));
        }
    }

    // What Keyboard reports as the Ctrl key during a test; init() sets it back so that a test
    // which stopped half way cannot leave the key held for the next.
    bool control = false;
};

// Supplies main() with a QApplication, which widgets need. The .moc include has to come after the
// class, because a Q_OBJECT class defined in a .cpp file gets its generated code that way.
QTEST_MAIN(TestEditing)
#include "test_editing.moc"
