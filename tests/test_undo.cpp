// Undo and redo: every kind of edit is one step that puts the map back exactly, with its
// selection; gestures merge into one step; the changed mark follows the saved state; the
// history starts afresh with each map and keeps a bounded number of steps.
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUndoStack>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/ObjectPictures.h"
#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "platform/Pictures.h"
#include "support/MapState.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
QImage site(QRgb colour) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

}  // namespace

class TestUndo : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        // A site with three objects, the middle one selected, and every palette open.
        canvas->setBackdrop(site(qRgb(90, 120, 60)));
        window->toolOrangeCone_Action();
        window->toolOrangePointer_Action();
        window->toolArrow_Action();
        canvas->MoveObject(qint64(0), 20, 30);
        canvas->MoveObject(qint64(1), 120, 60);
        canvas->MoveObject(qint64(2), 220, 90);
        canvas->SelectObject(1);
        window->Menus->WindowGrid->trigger();
        window->Menus->WindowObjectSize->trigger();
        window->Menus->WindowRotate->trigger();
        window->Menus->WindowCaption->trigger();
        map().clearHistory();
        window->setDirty(false);
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() { closeWindow(); }

    void everyEditIsOneStepThatUndoesAndRedoesExactly_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("undoText");
        const QStringList edits = {"add",       "paste",     "cut",        "delete",
                                   "move",      "turn",      "caption",    "object size",
                                   "grid size", "show grid", "gate width", "background"};
        const QStringList texts = {"Add Orange cone", "Paste",       "Cut",
                                   "Delete",          "Move",        "Turn",
                                   "Caption",         "Object Size", "Grid Size",
                                   "Show Grid",       "Gate Width",  "Background Image"};
        for (int i = 0; i < edits.size(); ++i) {
            QTest::newRow(qPrintable(edits[i])) << edits[i] << "&Undo " + texts[i];
        }
    }
    void everyEditIsOneStepThatUndoesAndRedoesExactly() {
        QFETCH(QString, edit);
        QFETCH(QString, undoText);
        const MapState before = MapState::of(map());
        QVERIFY(!window->Menus->EditUndo->isEnabled());

        makeEdit(edit);
        const MapState after = MapState::of(map());
        QVERIFY2(!(after == before), "the edit changed the map");
        QCOMPARE(map().history().count(), 1);
        QCOMPARE(window->Menus->EditUndo->text(), undoText);
        QVERIFY(window->dirty());

        window->Menus->EditUndo->trigger();
        COMPARE_STATE(MapState::of(map()), before);
        QVERIFY(!window->Menus->EditUndo->isEnabled());
        QCOMPARE(window->Menus->EditRedo->text(), "&Redo " + undoText.mid(6));
        QVERIFY(!window->dirty());  // back at the state the map started from

        window->Menus->EditRedo->trigger();
        COMPARE_STATE(MapState::of(map()), after);
        QVERIFY(window->dirty());
        // And back once more, through the keys.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        COMPARE_STATE(MapState::of(map()), before);
        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        COMPARE_STATE(MapState::of(map()), after);
    }

    void undoShowsThePutBackValuesInTheOpenPalettes() {
        wRotateTool::existing()->Slider1->setValue(25);
        wObjectSize::existing()->slConeSize->setValue(40);
        wGrid::existing()->slGridSize->setValue(80);
        QTest::keyClicks(CaptionEdit::existing()->tfCaption, "G1");
        window->Menus->EditUndo->trigger();  // the caption
        QCOMPARE(CaptionEdit::existing()->tfCaption->text(), QString());
        window->Menus->EditUndo->trigger();  // the grid size
        QCOMPARE(wGrid::existing()->slGridSize->value(), 50);
        QCOMPARE(canvas->gridSteps(), 50);
        window->Menus->EditUndo->trigger();  // the cones' size
        QCOMPARE(wObjectSize::existing()->slConeSize->value(), 100);
        window->Menus->EditUndo->trigger();  // the turn
        QCOMPARE(wRotateTool::existing()->Slider1->value(), 0);
        QCOMPARE(canvas->SelectedObject()->rotation, 0.0);
        QVERIFY(!window->Menus->EditUndo->isEnabled());
        // Showing the put-back values made no new step.
        QCOMPARE(map().history().count(), 4);
        QCOMPARE(map().history().index(), 0);
    }

    void gesturesMergeIntoOneStep() {
        // A drag of many moves is one step, as is one drag of a slider and one caption typed.
        const CanvasObjectRef pointer = canvas->mCanvasObjects[1];
        const QPoint grab(125, 65);
        press(canvas, grab);
        for (int step = 1; step <= 10; ++step) {
            dragTo(canvas, grab + QPoint(step * 3, step));
        }
        release(canvas, grab + QPoint(30, 10));
        QSlider* slider = wRotateTool::existing()->Slider1;
        slider->setSliderDown(true);
        for (const int tenths : {5, 10, 15, 20}) {
            slider->setValue(tenths);
        }
        slider->setSliderDown(false);
        QTest::keyClicks(CaptionEdit::existing()->tfCaption, "Gate 12");
        QCOMPARE(map().history().count(), 3);
        QCOMPARE(pointer->Caption, QString("Gate 12"));

        window->Menus->EditUndo->trigger();
        QCOMPARE(pointer->Caption, QString());
        window->Menus->EditUndo->trigger();
        QCOMPARE(pointer->rotation, 0.0);
        window->Menus->EditUndo->trigger();
        QCOMPARE(pointer->Left, 120);
        QCOMPARE(pointer->Top, 60);

        // Moves of the slider that are not one drag are steps of their own; so is a press that
        // moved nothing (no step at all).
        map().clearHistory();
        slider->setValue(7);
        slider->setValue(8);
        press(canvas, grab);
        release(canvas, grab);
        QCOMPARE(map().history().count(), 2);
    }

    void theChangedMarkFollowsTheSavedState() {
        QTemporaryDir folder;
        dialogs->answerSave(folder.filePath("saved.mv_map"));
        window->Menus->FileSave->trigger();
        QVERIFY(!window->dirty());

        canvas->MoveObject(qint64(0), 50, 50);
        window->Menus->EditUndo->trigger();
        QVERIFY(!window->dirty());  // back at the saved map
        window->Menus->EditRedo->trigger();
        QVERIFY(window->dirty());
        window->Menus->FileSave->trigger();  // saved again: this is now the saved state
        QVERIFY(!window->dirty());
        window->Menus->EditUndo->trigger();
        QVERIFY(window->dirty());  // stepping away from what was saved

        // Opening a map, or a new one, starts a fresh history.
        dialogs->answerAsk(Dialogs::Answer::No);
        dialogs->answerOpen(folder.filePath("saved.mv_map"));
        window->Menus->FileOpen->trigger();
        QVERIFY(!window->Menus->EditUndo->isEnabled());
        QVERIFY(!window->Menus->EditRedo->isEnabled());
        window->toolGreenCone_Action();
        dialogs->answerAsk(Dialogs::Answer::No);
        window->Menus->FileNewMap->trigger();
        QCOMPARE(map().history().count(), 0);
    }

    void historyIsBoundedAndSharesPictures() {
        const CanvasObjectRef cone = canvas->mCanvasObjects[0];
        for (int i = 0; i < MapDocument::kHistorySteps + 100; ++i) {
            canvas->MoveObject(cone, i, i);
        }
        QCOMPARE(map().history().count(), MapDocument::kHistorySteps);
        // Changing the background keeps the pictures themselves, never copies of them.
        const QImage first = canvas->backdrop();
        canvas->setBackdrop(site(qRgb(10, 20, 30)));
        window->Menus->EditUndo->trigger();
        QCOMPARE(canvas->backdrop().cacheKey(), first.cacheKey());
        QCOMPARE(canvas->backdrop().constBits(), first.constBits());
    }

    void historyKeepsWithinItsMemory_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("bounded");
        // A BMP keeps its pixels in the history; a PNG only its bytes, decoded on undo.
        QTest::newRow("bmp, bounded") << "bmp" << true;
        QTest::newRow("png, bounded") << "png" << true;
        QTest::newRow("png, default bound") << "png" << false;
    }
    void historyKeepsWithinItsMemory() {
        QFETCH(QString, format);
        QFETCH(bool, bounded);
        constexpr int kLoads = 40;
        const auto picture = [](int i) {
            QImage made(2000, 1500, QImage::Format_RGB32);
            made.fill(qRgb(i * 5, 100, 250 - i * 5));
            return made;
        };
        const qint64 pixels = picture(0).sizeInBytes();
        QTemporaryDir folder;
        const QString path = folder.filePath("site." + format);
        QVERIFY(picture(0).save(path));
        const qint64 onePicture = format == "bmp" ? pixels : QFileInfo(path).size();
        const qint64 bound = bounded ? 3 * onePicture : MapDocument::kHistoryBytes;
        map().setHistoryBound(bound);
        for (int i = 0; i < kLoads; ++i) {
            QVERIFY(picture(i).save(path));
            dialogs->answerOpen(path);
            window->Menus->FileLoadImage->trigger();
            // A large BMP's rows are read on another thread: the picture is in once they are.
            QThreadPool::globalInstance()->waitForDone();
            window->finishSiteDecode();
            QCOMPARE(canvas->backdrop().pixel(0, 0), picture(i).pixel(0, 0));
            // The first step keeps the site of init() decoded: it was given no bytes.
            QVERIFY2(i == 0 || map().historyMemory() <= bound + onePicture,
                     qPrintable(QString::number(map().historyMemory())));
            if (i == kLoads - 2) {
                map().markSaved();
            }
        }
        const int steps = map().history().count();
        if (bounded) {
            QVERIFY2(steps >= 2 && steps < 10, qPrintable(QString::number(steps)));
        } else {
            QCOMPARE(steps, kLoads);
            QVERIFY(map().historyMemory() < pixels);  // no picture kept decoded
        }
        // The state saved stays the saved one, whatever steps went before it.
        QVERIFY(map().isModified());
        window->Menus->EditUndo->trigger();
        QVERIFY(!map().isModified());
        QCOMPARE(canvas->backdrop().pixel(0, 0), picture(kLoads - 2).pixel(0, 0));
        // Every step kept undoes, and then there is no more to undo.
        for (int k = 1; k < steps; ++k) {
            QVERIFY(window->Menus->EditUndo->isEnabled());
            window->Menus->EditUndo->trigger();
            const int shown = kLoads - 2 - k;  // before the first load: the site of init()
            QCOMPARE(canvas->backdrop().pixel(0, 0),
                     shown >= 0 ? picture(shown).pixel(0, 0) : qRgb(90, 120, 60));
        }
        QVERIFY(!window->Menus->EditUndo->isEnabled());
        QCOMPARE(map().history().index(), 0);
        if (bounded) {
            QVERIFY(map().isModified());  // the state before the oldest step kept was never saved
        }
        for (int k = 0; k < steps; ++k) {
            window->Menus->EditRedo->trigger();
        }
        QCOMPARE(canvas->backdrop().pixel(0, 0), picture(kLoads - 1).pixel(0, 0));
        QVERIFY(map().isModified());
        QVERIFY(map().historyMemory() <= bound + onePicture);
    }

private:
    MapDocument& map() { return window->map(); }

    void makeEdit(const QString& edit) {
        const CanvasObjectRef pointer = canvas->mCanvasObjects[1];
        if (edit == "add") {
            window->toolOrangeCone_Action();
        } else if (edit == "paste") {
            window->Menus->EditCopy->trigger();
            window->Menus->EditPaste->trigger();
        } else if (edit == "cut") {
            window->Menus->EditCut->trigger();
        } else if (edit == "delete") {
            window->Menus->EditDelete->trigger();
        } else if (edit == "move") {
            press(canvas, QPoint(125, 65));
            dragTo(canvas, QPoint(126, 66));
            dragTo(canvas, QPoint(160, 80));
            release(canvas, QPoint(160, 80));
        } else if (edit == "turn") {
            wRotateTool::existing()->Slider1->setValue(16);
        } else if (edit == "caption") {
            QTest::keyClicks(CaptionEdit::existing()->tfCaption, "G1");
        } else if (edit == "object size") {
            wObjectSize::existing()->slPointerSize->setValue(50);
        } else if (edit == "grid size") {
            wGrid::existing()->slGridSize->setValue(80);
        } else if (edit == "show grid") {
            wGrid::existing()->dbGrid->setChecked(true);
        } else if (edit == "gate width") {
            wGrid::existing()->tfGateWidth->setText("20");
        } else if (edit == "background") {
            QTemporaryDir folder;
            const QString path = folder.filePath("site.png");
            QVERIFY(site(qRgb(200, 10, 10)).save(path));
            dialogs->answerOpen(path);
            window->Menus->FileLoadImage->trigger();
        } else {
            QFAIL(qPrintable("no such edit: " + edit));
        }
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
