// The main window as a person meets it: start-up, layout, tool buttons, menu bar, edit
// commands with their shortcuts, mouse gestures and the context menu on the canvas, and
// closing with its prompt.
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/ConeCount.h"
#include "document/Globals.h"
#include "document/MapFileWriter.h"
#include "document/ObjectPictures.h"
#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "platform/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"

namespace {
// True when the picture's dark pixels (the middle of it, away from a button's frame) stand
// on light ones: the pixels around them are light on average.
bool darkOnLight(const QImage& shot) {
    // Four pixels are trimmed on each side, so a dark line of the button's frame can't be taken
    // for part of the picture.
    const QRect middle = shot.rect().adjusted(4, 4, -4, -4);
    QRect dark;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 60) {
                // The box starts null, and uniting a null rectangle with another gives the other
                // one, so the first dark pixel becomes the box and later ones stretch it.
                dark |= QRect(x, y, 1, 1);
            }
        }
    }
    // A shot with no dark pixel leaves the box null, with width 0, and ends here.
    if (dark.width() < 4 || dark.height() < 4) {
        return false;  // no picture to see
    }
    // Growing the box by 2 takes in some ground even around a picture that fills it. This is less
    // than the 4 trimmed above, so the outermost pixels stay out.
    const QRect around = dark.adjusted(-2, -2, 2, 2) & shot.rect();
    qint64 light = 0;
    qint64 pixels = 0;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            // The limit of 60 is the one used above, so a pixel counts either as picture or as
            // ground. On a bare dark button of 53, 53, 53 the grey is 53: the ground then counts
            // as dark too, and few or no light pixels are left to average.
            if (grey >= 60) {
                light += grey;
                ++pixels;
            }
        }
    }
    // The test for zero comes first, since a box with no lighter pixel would divide by zero. The
    // division is whole, so the average has to reach 171 to pass.
    return pixels > 0 && light / pixels > 170;
}
}  // namespace

// Each test gets fresh global settings and scripted dialogs from init(), then calls open() itself,
// so it can change the settings a window starts with. Answers to dialogs are given before the
// action that brings the dialog up, and calls() is read afterwards to see what was shown. The
// tests drive real widgets with key and mouse events and then look at the canvas's objects, the
// window's dirty flag and the Globals.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No window is opened here: the tests of stored geometry and of palettes at start must set
    // their Globals first.
    void init() {
        // The Globals outlive a test. The close tests, for one, leave a stored size and a Grid
        // palette marked for the next start, which would change the layout that a later test
        // expects.
        Globals::resetToStart();
        dialogs = &ScriptedDialogs::install();
        shift = false;
        // The lambda reads the member at each call, so a test can press or let go of Shift in the
        // middle of a gesture by setting the flag.
        Keyboard::overrideShift([this] { return shift; });
    }
    // Qt Test runs this after a failed test as well, so the window may be in any state here, or
    // may never have been made.
    void cleanup() {
        if (window) {
            // Close without a prompt: the tests that care close it themselves.
            window->setDirty(false);
            // The dirty flag is cleared before this call because a changed map with a background
            // would ask about saving, and no answer is waiting for that question.
            window->close();
            // Deleting the window clears the QPointer, so a next test that fails before opening
            // its own window finds null here.
            delete window;
        }
        flushDeletes();
        // The lambda holds a pointer to this test object, so it is replaced once the window that
        // could ask for Shift is gone.
        Keyboard::overrideShift({});
        ScriptedDialogs::uninstall();
    }

    // Fixes the pixel layout of a first start, with no stored geometry and no palette open, and
    // then checks that the canvas grows with the window.
    void startUpLayout() {
        open();
        QCOMPARE(window->windowTitle(), QString("Marvane Map Tool"));
        QCOMPARE(window->centralWidget()->size(), QSize(942, 554));
        // QCOMPARE wants both sides to be of one type, hence the cast up to QMenuBar.
        QCOMPARE(window->menuBar(), static_cast<QMenuBar*>(window->Menus));
        // The canvas reaches one pixel past the central widget on the right and at the bottom: 113
        // + 830 is 943 against a width of 942, and 555 stands against 554. The check after the
        // resize keeps the same extra pixel.
        QCOMPARE(window->DrawingCanvas->geometry(), QRect(113, 0, 830, 555));
        // The buttons stand in two columns 48 apart and in rows 31 apart. At 49 by 32 each,
        // neighbours share one pixel of their frames.
        const QList<std::tuple<QToolButton*, QPoint, QString>> buttons = {
            {window->toolOrangeCone, {7, 7}, "Orange cone"},
            {window->toolGreenCone, {55, 7}, "Green cone"},
            {window->toolOrangePointer, {7, 38}, "Orange pointer"},
            {window->toolGreenPointer, {55, 38}, "Green pointer"},
            {window->toolArrowRight, {7, 69}, "Right arrow"},
            {window->toolArrowLeft, {55, 69}, "Left arrow"},
            {window->toolArrow, {7, 100}, "Straight arrow"}};
        for (const auto& [button, at, tip] : buttons) {
            QCOMPARE(button->geometry(), QRect(at, QSize(49, 32)));
            QVERIFY(!button->icon().isNull());
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->toolTip(), tip);
        }
        QVERIFY(!window->dirty());
        QVERIFY(window->MapFile.isEmpty());
        // The kept object is there from the start but with an empty type, which is how "nothing
        // copied yet" looks. Code that reads its type needs no null check at start-up.
        QVERIFY(window->copySelection && window->copySelection->type.isEmpty());
        QVERIFY(!wGrid::existing() && !CaptionEdit::existing());
        QCOMPARE(Globals::GridSize(), 50);

        // The canvas follows the window's size.
        window->resize(1200, 800);
        // The new size may take effect only after some events, so the width is polled. Once it
        // fits, the height can be compared directly.
        QTRY_COMPARE(window->DrawingCanvas->width(), window->centralWidget()->width() - 113 + 1);
        QCOMPARE(window->DrawingCanvas->height(), window->centralWidget()->height() + 1);
    }

    // The rows stand on both edges of the rule: left 1 with width 100 is not applied, while width
    // 101 alone or left 2 alone is enough. The last row shows that a left far below zero does no
    // harm when the width passes.
    void storedGeometryIsAppliedOnlyPastItsTests_data() {
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<bool>("applied");
        QTest::newRow("100 and 1") << qint64(1) << qint64(100) << false;
        QTest::newRow("101") << qint64(0) << qint64(101) << true;
        QTest::newRow("left 2") << qint64(2) << qint64(90) << true;
        QTest::newRow("left -500") << qint64(-500) << qint64(800) << true;
    }
    void storedGeometryIsAppliedOnlyPastItsTests() {
        QFETCH(qint64, left);
        QFETCH(qint64, width);
        QFETCH(bool, applied);
        // These must be set before open(), as the window takes its geometry while it starts.
        Globals::MainLeft = left;
        Globals::MainTop = 40;
        Globals::MainWidth = width;
        Globals::MainHeight = 500;
        open();
        if (applied) {
            QCOMPARE(window->pos(), QPoint(int(left), 40));
            // The template argument is written out because width is a qint64 and 64 an int, which
            // std::max can't match by itself.
            QCOMPARE(window->size(), QSize(int(std::max<qint64>(width, 64)), 500));
        } else {
            // A refused geometry leaves the size that startUpLayout expects of a first start.
            QCOMPARE(window->centralWidget()->size(), QSize(942, 554));
        }
    }

    // Only the two palettes marked here may exist afterwards; the Caption and Object Size
    // palettes, not marked, must not be created.
    void palettesMarkedForStartShowAndTheMapStaysUnchanged() {
        Globals::showGridOnOpen = true;
        Globals::showRotateOnOpen = true;
        open();
        QVERIFY(wGrid::existing() && wRotateTool::existing());
        QVERIFY(!CaptionEdit::existing() && !wObjectSize::existing());
        QVERIFY(!window->dirty());  // the Grid palette's handlers marked it; start-up clears
        // The same 50 that startUpLayout reads from GridSize(), here as the canvas holds it with
        // the Grid palette open.
        QCOMPARE(window->DrawingCanvas->gridSteps(), 50);
    }

    // Each menu is flattened into one string of "text|shortcut" entries, so a wrong order, name,
    // access key or shortcut shows up in a single comparison. An entry that opens a submenu is
    // listed by its own text only; its items are not visited.
    void menuBarItemsInOrder() {
        open();
        QStringList seen;
        for (QAction* menu : window->Menus->actions()) {
            QStringList items;
            for (QAction* item : menu->menu()->actions()) {
                // shortcut() gives just the first key sequence of an action, so Redo appears with
                // Ctrl+Shift+Z and its second one is checked on its own below. toString() uses the
                // portable form by default, so the text is the same on each platform.
                items << (item->isSeparator() ? QString("-") : item->text()) + "|" +
                             item->shortcut().toString();
                // Undo and Redo are enabled only when there is a step to take; the rest always.
                const bool history =
                    item == window->Menus->EditUndo || item == window->Menus->EditRedo;
                // The map is new and has no steps yet, so both history items must be disabled
                // here. Separators count among the rest and are enabled by default.
                QCOMPARE(item->isEnabled(), !history);
            }
            seen << menu->text() + ": " + items.join(", ");
        }
        // The whole list is compared, so an item added to a menu, or moved within it, has to be
        // added or moved here too.
        QCOMPARE(seen,
                 QStringList({
                     "&File: &New Map...|Ctrl+N, &Open...|Ctrl+O, Open &Recent|, &Save...|Ctrl+S, "
                     "Save &As...|Ctrl+Shift+S, Keep Site Picture &Compressed|, "
                     "Background &Image...|, Export to &JPG...|Ctrl+E, &Print...|Ctrl+P, "
                     "Export S&heet...|, Export Set&up Sheets...|, Export Op&tions...|, "
                     "Export &Web Page...|, E&xit|",
                     "&Edit: &Undo|Ctrl+Z, &Redo|Ctrl+Shift+Z, -|, &Delete|Del, -|, "
                     "Cu&t|Ctrl+X, &Copy|Ctrl+C, &Paste|Ctrl+V, "
                     "-|, Duplicat&e|Ctrl+D, Select &All|Ctrl+A, -|, Copy Cone &Count|, -|, "
                     "&Turn To...|Ctrl+T",
                     "&Arrange: Align &Left|, Align &Centre|, Align &Right|, Align &Top|, "
                     "Align &Middle|, Align &Bottom|, -|, Distribute &Horizontally|, "
                     "Distribute &Vertically|, Distribute Along Li&ne|, -|, "
                     "Make &Slalom...|",
                     "&View: Zoom &In|Ctrl++, Zoom &Out|Ctrl+-, &Actual Size|Ctrl+0, "
                     "&Fit Site in Window|Ctrl+9, &Snap to Grid|, Caption &Halo|, &Driving Line|, "
                     "Speed &Colours|, Course &Elements|, &Pylon Numbers|",
                     "&Tools: &Measure|Ctrl+M, Set &Scale...|, Distance &Unit|, &Driving Line|, "
                     "&Features|, &Vehicle...|, Course &Rules...|, Course &Panel|",
                     "&Window: &Grid|Ctrl+Shift+G, &Caption|Ctrl+Shift+C, "
                     "&Rotate|Ctrl+Shift+R, &Object Size|Ctrl+Shift+O",
                     "&Help: Help &Topics...|F1, Open &Sample Course|, &About MV-Map Tool...|",
                 }));
        QCOMPARE(window->Menus->EditRedo->shortcuts(),
                 QList<QKeySequence>({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        QCOMPARE(App::EditCopy(), window->Menus->EditCopy);
        QCOMPARE(App::EditCut(), window->Menus->EditCut);
    }

    // The clicks follow one another on one map without moving anything, so the seven objects lie
    // on top of each other at 10, 10 and their order in the list is the order of the clicks.
    void toolButtonsAddTheirKinds() {
        open();
        const QList<std::pair<QToolButton*, QString>> buttons = {
            {window->toolOrangeCone, "cone"},
            {window->toolGreenCone, "marker"},
            {window->toolOrangePointer, "pointer"},
            {window->toolGreenPointer, "marker_pointer"},
            {window->toolArrowLeft, "directional_left"},
            {window->toolArrowRight, "directional_right"},
            {window->toolArrow, "directional"}};
        for (const auto& [button, kind] : buttons) {
            // Cleared in each round, so that each button has to mark the map changed by itself and
            // can't pass on the mark of the one before.
            window->setDirty(false);
            QTest::mouseClick(button, Qt::LeftButton);
            const CanvasObjectRef added = window->DrawingCanvas->mCanvasObjects.back();
            QCOMPARE(added->type, kind);
            QCOMPARE(added->Left, 10);
            QCOMPARE(added->Top, 10);
            QCOMPARE(window->DrawingCanvas->SelectedObject(), added);
            QVERIFY(window->dirty());
        }
        QCOMPARE(window->DrawingCanvas->mCanvasObjects.size(), size_t(7));
        // Index 5 is the sixth button clicked, the right arrow. On the map it has a picture of its
        // own, not the icon that its button shows.
        QCOMPARE(window->DrawingCanvas->mCanvasObjects[5]->pix->picture(),
                 ObjectPictures::direction_right_arrow());
    }

    // The arrows, black on a clear ground, show on a light plate under a dark colour scheme,
    // on the tool buttons and in the status bar's count; under the light one every picture is
    // as drawn.
    void darkPicturesShowOnALightPlateUnderADarkScheme() {
        open();
        // Ties a widget to the picture it should show and says whether that picture needs the
        // plate, so the same list serves all three passes: before, under the dark scheme, and
        // after.
        struct Shown {
            QWidget* widget;
            QImage drawn;  // the picture as drawn
            bool dark;     // drawn dark on a clear ground
        };
        QList<Shown> pictures = {
            {window->toolOrangeCone, ObjectPictures::Cone_Top(), false},
            {window->toolGreenCone, ObjectPictures::Cone_Top_Green(), false},
            {window->toolOrangePointer, ObjectPictures::Cone_Pointer_Orange(), false},
            {window->toolGreenPointer, ObjectPictures::Cone_Pointer_Green(), false},
            {window->toolArrowRight, ObjectPictures::direction_right_icon(), true},
            {window->toolArrowLeft, ObjectPictures::direction_left_icon(), true},
            {window->toolArrow, ObjectPictures::direction_icon(), true}};
        // The count shows each kind's picture, in the count's order, before its number.
        QList<QLabel*> countPictures;
        // The bar's labels that hold no pixmap are passed over. findChildren() gives direct
        // children in the order they were added, and the pairing with the count's order below
        // rests on that.
        for (QLabel* label : window->Course->countBar->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                countPictures << label;
            }
        }
        // This has to hold before the loop, which indexes countPictures by kind; a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(countPictures.size(), ConeCount::kKinds);
        for (int i = 0; i < ConeCount::kKinds; ++i) {
            const ObjectKind& kind = *ConeCount::order()[size_t(i)];
            // The expected picture is scaled just as the count's label should have it: within 24
            // by 16, keeping its proportions. Another size or scaling mode would differ in its
            // pixels.
            pictures << Shown{
                countPictures[i],
                kind.buttonIcon().scaled(24, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                kind.group == SizeGroup::Directionals};
        }
        // What the widget shows of a picture: a button its icon at the icon's size.
        const auto shownOf = [](QWidget* widget, const QPixmap& picture) {
            const auto* button = qobject_cast<QToolButton*>(widget);
            return (button ? QIcon(picture).pixmap(button->iconSize()) : picture)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const auto shown = [&](QWidget* widget) {
            const auto* button = qobject_cast<QToolButton*>(widget);
            // The cast to QLabel is reached only for a widget that is no tool button, and the list
            // holds nothing but tool buttons and labels.
            return shownOf(widget, button ? button->icon().pixmap(button->iconSize())
                                          : static_cast<QLabel*>(widget)->pixmap());
        };
        const auto asDrawn = [&](const Shown& picture) {
            return shownOf(picture.widget, QPixmap::fromImage(picture.drawn));
        };
        for (const Shown& picture : pictures) {
            QCOMPARE(shown(picture.widget), asDrawn(picture));
        }

        // Style and palette belong to the whole application and would carry over into later tests.
        // The guard puts them back if a check below leaves the test early.
        const QString style = QApplication::style()->name();
        const QPalette palette = QApplication::palette();
        auto restore = qScopeGuard([&] {
            QApplication::setStyle(style);
            QApplication::setPalette(palette);
        });
        // Fusion paints from the palette, whereas a platform's own style may paint buttons in the
        // system's colours and ignore the dark ones set below.
        QApplication::setStyle("Fusion");
        QPalette dark;
        for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(45, 45, 45)},
                                           std::pair{QPalette::Button, QColor(53, 53, 53)},
                                           std::pair{QPalette::Base, QColor(30, 30, 30)},
                                           std::pair{QPalette::WindowText, QColor(Qt::white)},
                                           std::pair{QPalette::ButtonText, QColor(Qt::white)},
                                           std::pair{QPalette::Text, QColor(Qt::white)}}) {
            dark.setColor(role, colour);
        }
        QApplication::setPalette(dark);
        // The widgets take the scheme as their events come.
        QTRY_COMPARE(window->toolArrow->palette().color(QPalette::Button), QColor(53, 53, 53));
        // The dark pictures are judged by what is painted on the screen, plate included, as no
        // fixed image is expected of them. The coloured ones must stay exactly as drawn, so a
        // plate put behind all pictures would fail.
        for (const Shown& picture : pictures) {
            const QImage shot = picture.widget->grab().toImage();
            if (picture.dark) {
                QVERIFY2(darkOnLight(shot), qPrintable(picture.widget->objectName()));
            } else {
                QCOMPARE(shown(picture.widget), asDrawn(picture));
            }
        }

        // The old scheme is put back by hand here, because the last checks have to run under it;
        // the guard has no more to do.
        restore.dismiss();
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
        QTRY_COMPARE(window->toolArrow->palette().color(QPalette::Button),
                     palette.color(QPalette::Button));
        // The plate must go again with the dark scheme, not stay in the icons and labels once it
        // has been added.
        for (const Shown& picture : pictures) {
            QCOMPARE(shown(picture.widget), asDrawn(picture));
        }
    }

    // One long session in which each step builds on the objects left by the one before. The canvas
    // holds 0, 1, 2, 1, 3, 3 and at last 2 objects, so a step put in between changes the indexes
    // that follow.
    void editCommandsThroughTheirShortcuts() {
        open();
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        // Paste before any Copy or Cut adds nothing.
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(canvas->mCanvasObjects.empty());

        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        const CanvasObjectRef cone = canvas->SelectedObject();
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        // Copy keeps a reference to the cone itself, not a copy of its state. That is why the move
        // below changes where Paste puts the new object.
        QCOMPARE(window->copySelection, cone);

        // Copy, move the copied object, Paste: the copy lands by the new position.
        canvas->MoveObject(cone, 100, 60);
        window->setDirty(false);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        // The cone now stands at 100, 60, and Paste adds 20 each way: 120, 80. A position
        // remembered at the time of Copy would have given 30, 30.
        QCOMPARE(canvas->mCanvasObjects[1]->Left, 120);
        QCOMPARE(canvas->mCanvasObjects[1]->Top, 80);
        QVERIFY(window->dirty());

        // Cut, then Paste twice: two copies where the cut object was, plus 20.
        canvas->setSelectedObject(cone);
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        // Both pastes count from the kept cone, which holds its position of 100 after being cut.
        // The second one therefore lands at 120 on top of the first, not at 140.
        QCOMPARE(canvas->mCanvasObjects[2]->Left, 120);
        QCOMPARE(canvas->mCanvasObjects[1]->Left, 120);

        // Cut with nothing selected keeps the kept object and marks the map changed.
        canvas->DeselectAll();
        window->setDirty(false);
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(window->copySelection, cone);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        QVERIFY(window->dirty());

        // Delete removes the selection, leaves the kept object.
        canvas->SelectObject(0);
        QTest::keyClick(window, Qt::Key_Delete);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        QCOMPARE(window->copySelection, cone);
    }

    void pressDragAndRelease() {
        open();
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        QTest::mouseClick(window->toolGreenCone, Qt::LeftButton);
        const CanvasObjectRef first = canvas->mCanvasObjects[0];
        // Both cones come in at 10, 10. They are set 20 apart here so that they overlap from x 120
        // on, which puts the press at 125 inside both.
        first->Left = 100;
        first->Top = 100;
        const CanvasObjectRef second = canvas->mCanvasObjects[1];
        second->Left = 120;
        second->Top = 100;
        window->setDirty(false);

        // Where the two overlap, the earlier (underneath) wins; the right edge counts.
        press(canvas, {125, 110});
        QCOMPARE(canvas->SelectedObject(), first);
        release(canvas, {125, 110});
        QVERIFY(window->dirty());  // a click without moving marks the map changed
        // The point lies exactly on the right and bottom edges, so a hit test that left the edges
        // out would find nothing of the first cone here.
        press(canvas, QPoint(int(first->RIght()), int(first->Bottom())));
        QCOMPARE(canvas->SelectedObject(), first);
        release(canvas, QPoint(int(first->RIght()), int(first->Bottom())));

        // Grab 10 pixels right of Left; the first drag event only measures.
        press(canvas, {110, 105});
        // The first drag event takes the grab offset, 110 - 100 = 10 across and 105 - 100 = 5
        // down. Later events subtract it: 140 and 110 give 130 and 105, and -40 and -30 give -50
        // and -35.
        dragTo(canvas, {110, 105});
        QCOMPARE(first->Left, 100);
        dragTo(canvas, {140, 110});
        QCOMPARE(first->Left, 130);
        QCOMPARE(first->Top, 105);
        dragTo(canvas, {-40, -30});  // off the canvas is allowed
        QCOMPARE(first->Left, -50);
        QCOMPARE(first->Top, -35);
        release(canvas, {-40, -30});

        // A press on an empty spot clears the selection and starts no gesture.
        window->setDirty(false);
        press(canvas, {600, 400});
        QVERIFY(!canvas->SelectedObject());
        // With no gesture started, neither this drag nor the release may touch the map. The flag
        // stays clear, unlike after a click on an object.
        dragTo(canvas, {610, 410});
        release(canvas, {610, 410});
        QVERIFY(!window->dirty());
        QCOMPARE(second->Left, 120);
    }

    // The press at 20, 20 is on the cone, whose corner is at 10, 10. The key's state counts at the
    // press and at each drag event, while the release hides the circles even though Shift is still
    // held.
    void shiftShowsTheCirclesUntilTheRelease() {
        open();
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        shift = true;
        press(canvas, {20, 20});
        QVERIFY(canvas->ShowGate());
        shift = false;
        dragTo(canvas, {20, 20});
        QVERIFY(!canvas->ShowGate());  // read again at each drag event
        shift = true;
        dragTo(canvas, {25, 20});
        QVERIFY(canvas->ShowGate());
        release(canvas, {25, 20});
        QVERIFY(!canvas->ShowGate());
    }

    void pressTellsTheOpenPalettes() {
        open();
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        // A rotation that falls between two steps of the slider: the palette shows it as 15 whole
        // steps.
        canvas->mCanvasObjects[0]->rotation = 1.57;
        canvas->mCanvasObjects[0]->Caption = "A1";
        // Nothing is selected while the palettes open, so the values checked below can only have
        // come with the press.
        canvas->DeselectAll();
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(wRotateTool::existing() && CaptionEdit::existing());
        press(canvas, {15, 15});
        release(canvas, {15, 15});
        QCOMPARE(wRotateTool::existing()->rotation(), 15);
        QCOMPARE(wRotateTool::existing()->Slider1->value(), 15);
        // The palette is told the rotation but must not write its rounded step back, or merely
        // clicking an object would turn it slightly.
        QCOMPARE(canvas->mCanvasObjects[0]->rotation, 1.57);
        QCOMPARE(CaptionEdit::existing()->caption(), QString("A1"));
        QCOMPARE(CaptionEdit::existing()->tfCaption->text(), QString("A1"));
    }

    void contextMenuOnAnObjectAndOnAnEmptySpot() {
        open();
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        const CanvasObjectRef cone = canvas->SelectedObject();
        // Cleared so that the selection seen after the right click is the click's own doing.
        canvas->DeselectAll();

        // On the object: it is selected, and Copy runs the menu bar's Copy.
        dialogs->answerPopup("&Copy");
        rightClick(canvas, {20, 20});
        QCOMPARE(dialogs->calls().back().text, QString("Edit Caption|Cu&t|&Copy"));
        QCOMPARE(canvas->SelectedObject(), cone);
        QCOMPARE(window->copySelection, cone);

        // On an empty spot: the one-item menu; Paste puts the copy's corner at the click.
        dialogs->answerPopup("Paste");
        // This Paste adds no 20: the copy's corner is exactly at 300, 250. The click on an empty
        // spot has also cleared the selection of the cone, and the new copy is left unselected.
        rightClick(canvas, {300, 250});
        QCOMPARE(dialogs->calls().back().text, QString("Paste"));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        QCOMPARE(canvas->mCanvasObjects[1]->Left, 300);
        QCOMPARE(canvas->mCanvasObjects[1]->Top, 250);
        QVERIFY(!canvas->mCanvasObjects[1]->Selected);
        QVERIFY(!canvas->SelectedObject());

        // Dismissed: nothing happens.
        dialogs->answerPopup("");
        rightClick(canvas, {20, 20});
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));

        // Cut from the menu removes the object and keeps it.
        dialogs->answerPopup("Cu&t");
        // The point is 5 pixels inside the copy pasted at 300, 250, so the copy is removed and the
        // first cone stays.
        rightClick(canvas, {305, 255});
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QCOMPARE(canvas->mCanvasObjects[0], cone);

        // Edit Caption shows the Caption palette modally; what is typed goes into the object.
        dialogs->answerPopup("Edit Caption");
        // Given in advance because the palette holds up the right click until it closes. The
        // lambda runs while it is open, and may cast as it does because Edit Caption opens no
        // other window.
        dialogs->answerModal([](QWidget* palette) {
            auto* caption = static_cast<CaptionEdit*>(palette);
            caption->tfCaption->clear();
            QTest::keyClicks(caption->tfCaption, "G1");
        });
        rightClick(canvas, {20, 20});
        // Zero left over shows that both the menu and the palette really came up and used their
        // answers.
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(cone->Caption, QString("G1"));
    }

    // The first two rows each lack one of the two conditions, a changed map and a background, and
    // neither may prompt. Yes has a test of its own below, since it goes on to the save dialog.
    void closePromptsOnlyForAChangedMapWithABackground_data() {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("answer");  // -1: no prompt expected
        QTest::addColumn<bool>("closes");
        QTest::newRow("unchanged") << false << true << -1 << true;
        QTest::newRow("changed, no background") << true << false << -1 << true;
        QTest::newRow("No") << true << true << int(Dialogs::Answer::No) << true;
        QTest::newRow("Cancel") << true << true << int(Dialogs::Answer::Cancel) << false;
    }
    void closePromptsOnlyForAChangedMapWithABackground() {
        QFETCH(bool, dirty);
        QFETCH(bool, background);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        open();
        // Opens the Grid palette so that closing has one to shut and remember; the Rotate palette
        // stays closed for contrast.
        QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(Globals::showGridWindow);
        if (background) {
            window->DrawingCanvas->setBackdrop(QImage(50, 40, QImage::Format_RGB32));
        }
        // Set after the palette and the background, so that the row's value holds whatever those
        // steps did to the flag.
        window->setDirty(dirty);
        if (answer >= 0) {
            dialogs->answerAsk(Dialogs::Answer(answer));
        }
        QCOMPARE(window->close(), closes);
        // An answer left over would mean that the prompt never appeared, even if the window closed
        // as expected.
        QCOMPARE(dialogs->pending(), 0);
        if (answer >= 0) {
            QCOMPARE(dialogs->calls().back().text,
                     QString("Do you want to save this map before Exiting?"));
        }
        // The palettes are closed and remembered either way.
        QVERIFY(!Globals::showGridWindow);
        QVERIFY(Globals::showGridOnOpen);
        QVERIFY(!Globals::showRotateOnOpen);
        QCOMPARE(Globals::MainWidth, window->width());
        QCOMPARE(Globals::MainLeft, window->x());
    }

    // The same window is closed twice. A cancelled save dialog must stop the close and leave the
    // map marked changed, so that the second try prompts again and can then save and close.
    void yesAtTheClosePromptKeepsTheWindowUnlessTheSaveCompletes() {
        open();
        window->DrawingCanvas->setBackdrop(QImage(50, 40, QImage::Format_RGB32));
        window->setDirty(true);
        dialogs->answerAsk(Dialogs::Answer::Yes);
        dialogs->answerSave("");  // the save dialog is cancelled
        QVERIFY(!window->close());
        QVERIFY(window->dirty());

        QTemporaryDir folder;
        dialogs->answerAsk(Dialogs::Answer::Yes);
        dialogs->answerSave(folder.filePath("site.mv_map"));
        QVERIFY(window->close());
        QVERIFY(QFile::exists(folder.filePath("site.mv_map")));
        QVERIFY(!window->dirty());
    }

    // A save that kept a JPEG or PNG site as a bitmap past 10 MB says how small the file would
    // be kept compressed, with a button that keeps it so and saves again; smaller files, sites
    // with no such bytes and compressed saves say nothing.
    void aBigBitmapSaveOffersToSaveSmaller_data() {
        // 2000 by 1800 is 3.6 million pixels, 10.8 million bytes at three bytes each and so past
        // the limit. 1500 by 1000 stays under it even at four bytes, with 6 million.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("withPng");
        QTest::addColumn<bool>("offered");
        QTest::newRow("past 10 MB, from a PNG") << QSize(2000, 1800) << true << true;
        QTest::newRow("under 10 MB") << QSize(1500, 1000) << true << false;
        QTest::newRow("no PNG to keep") << QSize(2000, 1800) << false << false;
    }
    void aBigBitmapSaveOffersToSaveSmaller() {
        QFETCH(QSize, size);
        QFETCH(bool, withPng);
        QFETCH(bool, offered);
        open();
        QImage site(size, QImage::Format_RGB32);
        for (int y = 0; y < site.height(); ++y) {
            for (int x = 0; x < site.width(); ++x) {
                site.setPixel(x, y, qRgb(x % 256, y % 256, 90));
            }
        }
        // Left empty when the row has no PNG. The canvas then has only the pixels, and there are
        // no compressed bytes that a smaller file could keep.
        QByteArray png;
        if (withPng) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(site.save(&buffer, "PNG"));
        }
        window->DrawingCanvas->setBackdrop(site, png);
        QTemporaryDir folder;
        const QString path = folder.filePath("site.mv_map");
        dialogs->answerSave(path);
        window->Menus->FileSaveAs->trigger();
        auto* button = window->findChild<QToolButton*>("saveSmaller");
        // A button that was never made and one that is hidden both count as no offer.
        QCOMPARE(button && button->isVisible(), offered);
        // The rest needs the button, which may be null in these rows.
        if (!offered) {
            return;
        }
        // Read now, because the second save writes to the same path.
        const qint64 bitmap = QFileInfo(path).size();
        QVERIFY(bitmap > MainWindow::kMailableBytes);
        // The size is written in millions of bytes with one decimal, in the locale's own form, so
        // the test also holds where the decimal sign is a comma.
        QVERIFY(window->statusBar()->currentMessage().startsWith(
            QStringLiteral("Saved %1 MB").arg(QLocale().toString(bitmap / 1.0e6, 'f', 1))));
        // Worked out before the click. The file saved afterwards must have exactly this many
        // bytes, so the figure on the button is no estimate.
        const qint64 promised = MapFileWriter::compressedFileSize(window->map());
        QVERIFY(button->text().contains(QLocale().toString(promised / 1.0e6, 'f', 1) + " MB"));

        const int steps = window->map().history().count();
        // No further answer for a save dialog is given: the second save goes to the path already
        // chosen.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(window->Menus->FileKeepCompressed->isChecked());
        QCOMPARE(QFileInfo(path).size(), promised);
        QVERIFY(!button->isVisible());
        // Keeping the picture compressed changes how the map is stored, not the map, so it must
        // add no step for Undo.
        QCOMPARE(window->map().history().count(), steps);  // saving is no edit
        QVERIFY(!window->dirty());
    }

    // The map named on the command line opens; one whose name was not text in the system's
    // encoding is refused with a message that says so, and nothing else is opened.
    void startMapOpensUnlessItsNameIsUnusable() {
        // The window first writes the map file itself and then starts a new map, so that objects
        // found later can only have come from opening the file.
        open();
        QTemporaryDir folder;
        const QString path = folder.filePath("site.mv_map");
        window->DrawingCanvas->setBackdrop(QImage(50, 40, QImage::Format_RGB32));
        window->toolOrangeCone_Action();
        dialogs->answerSave(path);
        window->Menus->FileSaveAs->trigger();
        window->Menus->FileNewMap->trigger();
        QVERIFY(window->map().objects().empty());

        dialogs->expectMessage();
        // The path is good and the file exists, so the refusal comes from the second argument
        // alone. The same call with true opens it below.
        window->openStartMap(path, false);
        QVERIFY(dialogs->calls().back().text.contains("not valid text in this system's encoding"));
        QVERIFY(window->map().objects().empty());
        QVERIFY(window->MapFile.isEmpty());

        window->openStartMap(path, true);
        QCOMPARE(window->map().objects().size(), size_t(1));
        QCOMPARE(window->MapFile, path);
    }

private:
    // Called by the tests and not by init(), after any Globals have been set. It waits until the
    // window is active, because menu shortcuts sent as key events work only in an active window.
    void open() {
        window = new MainWindow();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // Becomes null by itself when the window is destroyed, which cleanup() relies on before it
    // touches the window.
    QPointer<MainWindow> window;
    ScriptedDialogs* dialogs = nullptr;
    // Read by the lambda given to Keyboard in init(); it stands in for the real Shift key.
    bool shift = false;
};

// The test class is defined in a .cpp file, so the code that moc makes for its Q_OBJECT has to be
// included after it; without that the program doesn't link.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
