// The File and Help commands of the main window: New Map, Open, Save, Background Image,
// Export to JPG, Exit, Help Topics and About, with their prompts and dialogs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "platform/Browser.h"
#include "platform/Pictures.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowFixture.h"

using Answer = Dialogs::Answer;

namespace {
// Drives the File and Help commands through their menu actions and checks what becomes of the map,
// its file name, its changed mark and the open palettes. Each test gets a new window and scripts
// the answers to the coming dialogs before it triggers the action, because the dialogs run inside
// the trigger. Afterwards it reads the recorded calls, whose last entry is the latest prompt, file
// dialog or message. Within a test the steps share one window, so a later step often depends on
// the objects, background or changed mark left by an earlier one.
const QString kSaveBeforeNew = "Do you want to save this map before creating a new one?";
const QString kSaveBeforeOpen = "Do you want to save this map before opening another one?";
// Saving and exporting both refuse with this same text when the map has no background.
const QString kNoBackground = "There is no background image in this Map File.";

// Makes an opaque picture whose colour varies with the position. qRgb keeps the low eight bits of
// each part, so wide pictures wrap round: at x = 119 the red is 357, stored as 101. The tests rely
// on the size to tell one picture from another.
QImage site(int width = 64, int height = 48) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, qRgb(x * 3, y * 5, 90));
        }
    }
    return picture;
}
}  // namespace

class TestDocumentCommands : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { openWindow(); }
    // Qt Test runs this even when a test fails halfway. The browser replacement must go here
    // because the help test's one refers to a local variable that no longer exists once that test
    // returns.
    void cleanup() {
        Browser::override({});
        closeWindow();
    }

    void newMapOnAnUnchangedMapAsksNothing() {
        canvas->setBackdrop(site());
        window->toolOrangeCone_Action();
        Globals::ConeSize = 40;
        window->MapFile = "/somewhere/site.mv_map";
        // Adding the cone marked the map as changed. Without clearing the mark, New Map would ask
        // about saving, and this test expects no dialog at all.
        window->setDirty(false);
        window->Menus->FileNewMap->trigger();
        QVERIFY(dialogs->calls().empty());
        QVERIFY(canvas->mCanvasObjects.empty());
        QVERIFY(!canvas->hasBackdrop());
        QVERIFY(!canvas->SelectedObject());
        // New Map puts the cone size back to 100 rather than to the 0 of freshly reset settings.
        QCOMPARE(Globals::ConeSize, 100);
        QVERIFY(window->MapFile.isEmpty());
        QVERIFY(!window->dirty());
    }

    // Goes through the answers on one window. New Map may clear the map only after No, or after
    // Yes with a save that succeeded; a refused or cancelled save has to stop it, or the user's
    // work would be lost.
    void newMapPromptAnswers() {
        // Cancel: nothing changes.
        window->toolOrangeCone_Action();
        dialogs->answerAsk(Answer::Cancel);
        window->Menus->FileNewMap->trigger();
        QCOMPARE(dialogs->calls().back().text, kSaveBeforeNew);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QVERIFY(window->dirty());

        // Yes without a background: the save is refused, and the map is kept.
        dialogs->answerAsk(Answer::Yes);
        // Two dialogs follow one trigger: the question, then the refusal. The last recorded call
        // is therefore the message and not the prompt.
        dialogs->expectMessage();
        window->Menus->FileNewMap->trigger();
        QCOMPARE(dialogs->calls().back().text, kNoBackground);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));

        // Yes, then the save dialog is cancelled: the map is kept.
        canvas->setBackdrop(site());
        dialogs->answerAsk(Answer::Yes);
        // An empty path stands for a cancelled file dialog, here and in the open dialogs.
        dialogs->answerSave("");
        window->Menus->FileNewMap->trigger();
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QVERIFY(window->dirty());

        // Yes with a completed save: saved, then the new map.
        QTemporaryDir folder;
        dialogs->answerAsk(Answer::Yes);
        dialogs->answerSave(folder.filePath("kept.mv_map"));
        window->Menus->FileNewMap->trigger();
        QVERIFY(QFile::exists(folder.filePath("kept.mv_map")));
        QVERIFY(canvas->mCanvasObjects.empty());

        // No: the new map without saving.
        window->toolOrangeCone_Action();
        dialogs->answerAsk(Answer::No);
        window->Menus->FileNewMap->trigger();
        QVERIFY(canvas->mCanvasObjects.empty());
        QVERIFY(!window->dirty());
    }

    // The grid values are reset by the Grid palette, not by New Map itself. With the palette
    // closed a gate width of 40 survives; with it open the width becomes 15, the division 50 and
    // the grid size 10.
    void newMapResetsTheGridOnlyThroughAnOpenGridPalette() {
        Globals::setGateWidth(40);
        Globals::setShowGrid(true);
        window->setDirty(false);  // a map saved with these settings
        window->Menus->FileNewMap->trigger();
        QCOMPARE(Globals::GateWidth(), 40);  // the Grid palette was closed
        QVERIFY(Globals::ShowGrid());

        window->Menus->WindowGrid->trigger();
        window->Menus->WindowObjectSize->trigger();
        QVERIFY(window->dirty());  // opening the Grid palette moved its sliders
        dialogs->answerAsk(Answer::No);
        window->Menus->FileNewMap->trigger();
        QCOMPARE(Globals::GateWidth(), 15);
        QCOMPARE(Globals::GateDivWidth(), 50);
        QVERIFY(!Globals::ShowGrid());
        QCOMPARE(Globals::GridSize(), 10);
        // The canvas has to follow the reset as well, or it would go on drawing the old grid
        // spacing.
        QCOMPARE(canvas->gridSteps(), 10);
        // Moving the palette's sliders marks the map as changed, so New Map must end with the mark
        // cleared even though it has just reset them.
        QVERIFY(!window->dirty());
    }

    // The palettes are opened after the cone has its rotation and caption, so they start with its
    // values. New Map removes that cone, and they must then stop showing it.
    void newMapTellsTheOpenRotateAndCaptionPalettes() {
        window->toolOrangeCone_Action();
        canvas->SelectedObject()->rotation = 2.0;
        canvas->SelectedObject()->Caption = "Gate 1";
        window->Menus->WindowRotate->trigger();
        window->Menus->WindowCaption->trigger();
        // The slider counts in tenths of the rotation value: 2.0 is shown as 20.
        QCOMPARE(wRotateTool::existing()->Slider1->value(), 20);
        QCOMPARE(CaptionEdit::existing()->tfCaption->text(), QString("Gate 1"));
        dialogs->answerAsk(Answer::No);
        window->Menus->FileNewMap->trigger();
        QCOMPARE(wRotateTool::existing()->Slider1->value(), 0);
        QVERIFY(CaptionEdit::existing()->tfCaption->text().isEmpty());
        QVERIFY(canvas->mCanvasObjects.empty());
        // Emptying the palettes must not count as an edit of the new map.
        QVERIFY(!window->dirty());
    }

    void saveAsksForAFileOnceThenWritesWithoutAsking() {
        // No background: refused with the message.
        window->toolOrangeCone_Action();
        dialogs->expectMessage();
        window->Menus->FileSave->trigger();
        QCOMPARE(dialogs->calls().back().text, kNoBackground);
        QVERIFY(window->dirty());

        QTemporaryDir folder;
        const QString path = folder.filePath("site.mv_map");
        canvas->setBackdrop(site());
        dialogs->answerSave(path);
        window->Menus->FileSave->trigger();
        QCOMPARE(dialogs->calls().back().proposed, QString("Untitled.mv_map"));
        QVERIFY(dialogs->calls().back().filter.contains("*.mv_map"));
        QCOMPARE(window->MapFile, path);
        QVERIFY(!window->dirty());
        QVERIFY(QFile(path).size() > 0);

        // The number of dialogs so far. If it is the same after the next save, that save went
        // straight to the known file without asking.
        const int shown = int(dialogs->calls().size());
        window->toolGreenCone_Action();
        window->Menus->FileSave->trigger();
        QCOMPARE(int(dialogs->calls().size()), shown);
        QVERIFY(!window->dirty());

        // A write that fails: the message, the map stays changed, the file stays as it was.
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray written = before.readAll();
        before.close();
        // Save writes to MapFile without a dialog once it is set, so a path in a folder that does
        // not exist makes the write itself fail.
        window->MapFile = folder.filePath("missing-folder/site.mv_map");
        window->toolArrow_Action();
        dialogs->expectMessage();
        window->Menus->FileSave->trigger();
        QCOMPARE(dialogs->calls().back().text,
                 QString("Unable to save the Map File. Data is corrupt, or you're trying to save "
                         "a locked map file."));
        QVERIFY(window->dirty());
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // The bytes compared are those of the last successful save, which the failed one must
        // leave alone.
        QCOMPARE(after.readAll(), written);
    }

    void openReplacesTheMapAndTellsOpenPalettes() {
        QTemporaryDir folder;
        const QString path = folder.filePath("site.mv_map");
        canvas->setBackdrop(site());
        window->toolOrangeCone_Action();
        window->toolGreenPointer_Action();
        Globals::ConeSize = 40;
        // The setting and the cones already placed are separate, so both are brought to 40 before
        // saving.
        canvas->ResizeAllCones(40);
        dialogs->answerSave(path);
        window->Menus->FileSave->trigger();

        window->Menus->FileNewMap->trigger();
        // The palette is opened before the file, while the cone size is the 100 set by New Map. A
        // slider at 40 afterwards can only have been told by opening the map.
        window->Menus->WindowObjectSize->trigger();
        window->MapFile.clear();
        dialogs->answerOpen(path);
        window->Menus->FileOpen->trigger();
        QVERIFY(dialogs->calls().back().filter.contains("*.mv_map"));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        QCOMPARE(canvas->backdrop().size(), QSize(64, 48));
        QCOMPARE(window->MapFile, path);
        QCOMPARE(wObjectSize::existing()->slConeSize->value(), 40);
        QVERIFY(!window->dirty());
        QVERIFY(!canvas->SelectedObject());
    }

    void openPromptAndCancelledDialogChangeNothing() {
        canvas->setBackdrop(site());
        window->toolOrangeCone_Action();
        // Only a name to recognise later; nothing is read from or written to this path.
        window->MapFile = "/maps/current.mv_map";

        dialogs->answerAsk(Answer::Cancel);
        window->Menus->FileOpen->trigger();
        QCOMPARE(dialogs->calls().back().text, kSaveBeforeOpen);

        // No, then cancel the dialog: the map, its file and its changed mark stay.
        dialogs->answerAsk(Answer::No);
        dialogs->answerOpen("");
        window->Menus->FileOpen->trigger();
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QCOMPARE(window->MapFile, QString("/maps/current.mv_map"));
        QVERIFY(window->dirty());
    }

    // Three ways to fail: text that does not parse, valid JSON that lacks the background, and no
    // file at all. In the last row the content is unused.
    void aFileThatCannotBeLoadedLeavesTheMap_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("not JSON") << QByteArray("this is not a map") << true;
        QTest::newRow("no background") << QByteArray("{\"objects\":\"{}\"}\n") << true;
        QTest::newRow("missing file") << QByteArray() << false;
    }
    void aFileThatCannotBeLoadedLeavesTheMap() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.mv_map");
        if (exists) {
            // The file closes at the end of this block, which puts the content on disk before the
            // program tries to read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        canvas->setBackdrop(site());
        window->toolOrangeCone_Action();
        window->MapFile = "/maps/current.mv_map";
        // The cone made the map changed, so the question about saving comes before the open dialog
        // and needs its own answer.
        dialogs->answerAsk(Answer::No);
        dialogs->answerOpen(path);
        dialogs->expectMessage();
        window->Menus->FileOpen->trigger();
        QVERIFY(dialogs->calls().back().text.startsWith("The map file could not be opened.\n"));
        // The fixed first line is 34 characters including its line break, so a length above 35
        // means that at least two characters of explanation follow.
        QVERIFY(dialogs->calls().back().text.size() > 35);  // with a reason
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QVERIFY(canvas->hasBackdrop());
        QCOMPARE(window->MapFile, QString("/maps/current.mv_map"));
        QVERIFY(window->dirty());
    }

    void backgroundImage() {
        QTemporaryDir folder;
        const QString jpeg = folder.filePath("site.jpg");
        // The two pictures differ in size, 80 by 60 and 30 by 20, so the background's size tells
        // which one was loaded.
        QVERIFY(site(80, 60).save(jpeg, "JPEG"));
        const QString png = folder.filePath("other.png");
        QVERIFY(site(30, 20).save(png, "PNG"));

        dialogs->answerOpen("");
        window->Menus->FileLoadImage->trigger();
        QVERIFY(dialogs->calls().back().filter.contains("*.jpg"));
        QVERIFY(dialogs->calls().back().filter.contains("*.png"));
        QVERIFY(!canvas->hasBackdrop());
        QVERIFY(!window->dirty());

        dialogs->answerOpen(jpeg);
        window->Menus->FileLoadImage->trigger();
        QCOMPARE(canvas->backdrop().size(), QSize(80, 60));
        QVERIFY(window->dirty());

        // Cleared so that the check below shows the second picture marking the map by itself, not
        // the mark left by the first.
        window->setDirty(false);
        dialogs->answerOpen(png);
        window->Menus->FileLoadImage->trigger();
        QCOMPARE(canvas->backdrop().size(), QSize(30, 20));
        QVERIFY(window->dirty());

        // Not a picture: the message, and nothing changes.
        const QString text = folder.filePath("notes.jpg");
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("just some notes");
        // Closed by hand because the variable lives on to the end of the test, and the text has to
        // be on disk before the program opens it. The name ends in .jpg, so only the content can
        // give it away.
        notes.close();
        window->setDirty(false);
        dialogs->answerOpen(text);
        dialogs->expectMessage();
        window->Menus->FileLoadImage->trigger();
        QCOMPARE(dialogs->calls().back().text, QString("The picture could not be opened."));
        QCOMPARE(canvas->backdrop().size(), QSize(30, 20));
        QVERIFY(!window->dirty());
    }

    void exportToJpeg() {
        // No background: the message and no dialog.
        dialogs->expectMessage();
        window->Menus->FileExporttoPNG->trigger();
        QCOMPARE(dialogs->calls().back().text, kNoBackground);

        QTemporaryDir folder;
        canvas->setBackdrop(site(120, 90));
        window->toolOrangeCone_Action();
        window->setDirty(false);
        // A QImage gets a new cache key when its pixels are altered. The same key after the export
        // shows that the objects were not drawn into the map's own background.
        const qint64 before = canvas->backdrop().cacheKey();

        dialogs->answerSave("");
        window->Menus->FileExporttoPNG->trigger();
        QCOMPARE(dialogs->calls().back().proposed, QString("Untitled.jpg"));
        QVERIFY(QDir(folder.path()).isEmpty());

        const QString path = folder.filePath("crew.jpg");
        dialogs->answerSave(path);
        window->Menus->FileExporttoPNG->trigger();
        const QImage exported = Pictures::load(path);
        // The export has the size of the background, whatever the size of the window.
        QCOMPARE(exported.size(), QSize(120, 90));
        QCOMPARE(canvas->backdrop().cacheKey(), before);
        // Exporting is not saving or editing: the changed mark stays clear and the cone stays
        // selected.
        QVERIFY(!window->dirty());
        QVERIFY(canvas->SelectedObject());

        dialogs->answerSave(folder.filePath("no-such-folder/crew.jpg"));
        dialogs->expectMessage();
        window->Menus->FileExporttoPNG->trigger();
        QCOMPARE(dialogs->calls().back().text,
                 QString("Unable to export the map picture. The file may be locked or the disk "
                         "full."));
    }

    // The help address is built from a base folder taken from the environment. The test points it
    // at the help folder beside the program named by MV_PROGRAM and catches the address instead of
    // starting a browser.
    void helpTopicsOpensTheHelpPage() {
        // The pages the build put beside the program (this test runs in a folder of its own).
        const QDir program = QFileInfo(qEnvironmentVariable("MV_PROGRAM")).absoluteDir();
        qputenv("MV_HELP_BASE", QUrl::fromLocalFile(program.filePath("help")).toEncoded());
        // Runs on every way out, including a failed check that returns early, so later tests do
        // not inherit the address.
        const auto unset = qScopeGuard([] { qunsetenv("MV_HELP_BASE"); });
        QUrl opened;
        Browser::override([&opened](const QUrl& address) {
            opened = address;
            // Reports the page as opened, as a browser that started would.
            return true;
        });
        window->Menus->HelpTopics->trigger();
        QVERIFY(opened.isValid());
        QVERIFY(opened.toString().endsWith("mvmap/index.htm"));
    }

    void aboutShowsTheAboutBoxModally() {
        dialogs->answerModal();
        window->Menus->HelpAbout->trigger();
        QCOMPARE(dialogs->calls().back().text, QString("About MV-Map Tool"));
    }

    // Exit asks first because the map was changed. Cancel keeps the window open, and No closes it
    // without saving. The window object itself outlives the closing, so its visibility can still
    // be read.
    void exitClosesTheWindowWithItsPrompt() {
        canvas->setBackdrop(site());
        window->toolOrangeCone_Action();
        dialogs->answerAsk(Answer::Cancel);
        window->Menus->FileQuit->trigger();
        QVERIFY(window->isVisible());
        dialogs->answerAsk(Answer::No);
        window->Menus->FileQuit->trigger();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestDocumentCommands)
#include "test_document_commands.moc"
