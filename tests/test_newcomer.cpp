// What a newcomer leans on: the status bar naming the map and whether it changed, File > Open
// Recent, and maps that keep a JPEG or PNG site picture as it is when the user asks for it.
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "palettes/WindowState.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
// A site picture with detail, so that a JPEG of it is far smaller than its BMP.
QImage site() {
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(60 + (x * 7 + y) % 90, 110 + (x / 8 + y / 5) % 60, 50));
        }
    }
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(picture) ? bytes : QByteArray();
}

// The picture bytes a map file holds in "background", decoded from their base64 lines.
QByteArray storedPicture(const QString& path) {
    MapFile::Content content;
    QString error;
    if (!MapFile::readFile(path, content, &error)) {
        return {};
    }
    return content.backgroundBytes;
}
}  // namespace

class TestNewcomer : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        QVERIFY(folder.isValid());
    }
    void cleanup() {
        closeWindow();
        Globals::resetToStart();
    }

    void statusBarNamesTheMapAndItsChanges() {
        auto* label = window->findChild<QLabel*>("fileLabel");
        QVERIFY(label);
        QCOMPARE(label->text(), QString("Untitled"));
        QCOMPARE(window->windowTitle(), QString("Marvane Map Tool"));

        // A site picture and a cone: changed.
        const QString picture = folder.filePath("site.jpg");
        QVERIFY(writeFile(picture, encoded(site(), "JPEG")));
        dialogs->answerOpen(picture);
        window->Menus->FileLoadImage->trigger();
        window->toolOrangeCone_Action();
        QCOMPARE(label->text(), QString("Untitled *"));

        // Saved: the file's name, unmarked.
        const QString path = folder.filePath("Sunday.mv_map");
        dialogs->answerSave(path);
        window->Menus->FileSave->trigger();
        QCOMPARE(label->text(), QString("Sunday.mv_map"));

        // An edit marks it; its undo goes back to the map as saved, unmarked; redo marks it.
        window->toolGreenCone_Action();
        QCOMPARE(label->text(), QString("Sunday.mv_map *"));
        window->Menus->EditUndo->trigger();
        QCOMPARE(label->text(), QString("Sunday.mv_map"));
        window->Menus->EditRedo->trigger();
        QCOMPARE(label->text(), QString("Sunday.mv_map *"));

        // New: untitled again; Open: the opened file's name, unchanged.
        window->setDirty(false);
        window->Menus->FileNewMap->trigger();
        QCOMPARE(label->text(), QString("Untitled"));
        dialogs->answerOpen(path);
        window->Menus->FileOpen->trigger();
        QCOMPARE(label->text(), QString("Sunday.mv_map"));
        QVERIFY(!window->dirty());
    }

    void recentMapsAreKeptCappedAndCleaned() {
        window->DrawingCanvas->setBackdrop(site());
        QStringList saved;
        for (int i = 0; i < Globals::kRecentMapsKept + 2; ++i) {
            saved << folder.filePath(QStringLiteral("map%1.mv_map").arg(i));
            dialogs->answerSave(saved.last());
            window->Menus->FileSaveAs->trigger();
        }
        // Newest first, no more than kept.
        QStringList newest = saved.mid(2);
        std::reverse(newest.begin(), newest.end());
        QCOMPARE(Globals::RecentMaps, newest);
        QMenu* menu = window->Menus->FileOpenRecent;
        QCOMPARE(menu->actions().size(), Globals::kRecentMapsKept + 2);  // separator, Clear
        QCOMPARE(menu->actions().first()->text(), QString("&1 map9.mv_map"));

        // Opening an earlier one brings it to the head.
        window->setDirty(false);
        menu->actions().at(3)->trigger();
        QCOMPARE(window->MapFile, saved.at(6));
        QCOMPARE(Globals::RecentMaps.first(), saved.at(6));

        // They last across runs, in the preferences file.
        Globals::SavePrefs();
        const QStringList before = Globals::RecentMaps;
        Globals::RecentMaps.clear();
        Globals::ReadPrefs();
        QCOMPARE(Globals::RecentMaps, before);

        // A map gone since is dropped with a message when chosen, and the map stays.
        QVERIFY(QFile::remove(saved.at(9)));
        dialogs->expectMessage();
        window->Menus->FileOpenRecent->actions().at(1)->trigger();
        QVERIFY(dialogs->calls().back().text.contains("map9.mv_map"));
        QVERIFY(!Globals::RecentMaps.contains(saved.at(9)));
        QCOMPARE(window->MapFile, saved.at(6));

        // Clear Menu empties it.
        menu->actions().last()->trigger();
        QVERIFY(Globals::RecentMaps.isEmpty());
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(!menu->actions().last()->isEnabled());

        // A name with '&', a tab or a line break shows as it is, and opens the map it names.
        const QString odd = folder.filePath("Tom & Jerry\tcourse\nmap.mv_map");
        dialogs->answerSave(odd);
        window->Menus->FileSaveAs->trigger();
        window->setDirty(false);
        QAction* item = menu->actions().first();
        QCOMPARE(item->text(), QString("&1 Tom && Jerry course map.mv_map"));
        QCOMPARE(item->shortcut(), QKeySequence());
        window->MapFile.clear();
        item->trigger();
        QCOMPARE(window->MapFile, odd);
    }

    void compressedSitePicturesRoundTripExactly_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("storedAsIs");
        QTest::newRow("JPEG kept") << QByteArray("JPEG") << true << true;
        QTest::newRow("PNG kept") << QByteArray("PNG") << true << true;
        QTest::newRow("JPEG by default") << QByteArray("JPEG") << false << false;
        QTest::newRow("BMP kept as BMP") << QByteArray("BMP") << true << false;
    }
    void compressedSitePicturesRoundTripExactly() {
        QFETCH(QByteArray, format);
        QFETCH(bool, keep);
        QFETCH(bool, storedAsIs);
        const QByteArray pictureBytes = encoded(site(), format.constData());
        const QString picture = folder.filePath("site." + QString::fromLatin1(format).toLower());
        QVERIFY(writeFile(picture, pictureBytes));

        window->Menus->FileKeepCompressed->setChecked(keep);
        QCOMPARE(Globals::keepSiteCompressed, keep);
        dialogs->answerOpen(picture);
        window->Menus->FileLoadImage->trigger();
        window->toolOrangeCone_Action();
        const QImage shown = window->DrawingCanvas->backdrop();
        const QString path = folder.filePath("course.mv_map");
        dialogs->answerSave(path);
        window->Menus->FileSave->trigger();
        QVERIFY(!window->dirty());

        const QByteArray stored = storedPicture(path);
        if (storedAsIs) {
            QCOMPARE(stored, pictureBytes);
            QVERIFY(fileBytes(path).size() < pictureBytes.size() * 3 / 2);
        } else {
            // The format's BMP, byte for byte what is written without the option.
            QVERIFY(stored.startsWith("BM"));
            QCOMPARE(fileBytes(path), MapFileWriter::documentText(window->map()));
        }

        // Opened again, the site is the same picture, and saved again the file is the same.
        const QByteArray first = fileBytes(path);
        window->Menus->FileNewMap->trigger();
        dialogs->answerOpen(path);
        window->Menus->FileOpen->trigger();
        QCOMPARE(window->DrawingCanvas->backdrop(), shown);
        window->toolGreenCone_Action();
        window->Menus->EditUndo->trigger();
        window->Menus->FileSave->trigger();
        QCOMPARE(fileBytes(path), first);
    }

    void aNewPictureNeverKeepsTheBytesOfTheOldOne() {
        // A site kept compressed, then a picture without a file (a pasted or made one): the
        // save must store the new picture, not the old file's bytes.
        window->Menus->FileKeepCompressed->setChecked(true);
        const QString picture = folder.filePath("site.jpg");
        QVERIFY(writeFile(picture, encoded(site(), "JPEG")));
        dialogs->answerOpen(picture);
        window->Menus->FileLoadImage->trigger();
        QVERIFY(MapFileWriter::storesCompressed(window->map()));
        QImage other(200, 100, QImage::Format_RGB32);
        other.fill(Qt::red);
        window->DrawingCanvas->setBackdrop(other);
        QVERIFY(!MapFileWriter::storesCompressed(window->map()));
        // Undo brings back the JPEG with its bytes.
        window->map().undo();
        QVERIFY(MapFileWriter::storesCompressed(window->map()));
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(TestNewcomer)
#include "test_newcomer.moc"
