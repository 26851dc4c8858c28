// Large sites: Save, Open and Export go a piece at a time, and give the very bytes and pixels
// that the whole-picture paths give; long commands show a busy pointer, then a progress window
// whose Cancel leaves the files and the map as they were.
#include <QApplication>
#include <QBuffer>
#include <QColorSpace>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QtEndian>
#include <random>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/Base64Lines.h"
#include "document/Globals.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "palettes/WindowState.h"
#include "platform/BmpRows.h"
#include "platform/Pictures.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

namespace {
// A picture whose bytes do not repeat, as a photograph's do not; with alpha, every level of
// it occurs.
QImage noise(int width, int height, QImage::Format format, quint32 seed = 7) {
    QImage picture(width, height, format);
    std::minstd_rand random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = static_cast<QRgb>(random());
            line[x] = format == QImage::Format_RGB32                  ? (colour | 0xFF000000u)
                      : format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(colour)
                                                                      : colour;
        }
    }
    return picture;
}

// Counts the steps that long work tells.
struct CountingProgress : Progress {
    int steps = 0;
    bool step(qint64, qint64) override {
        ++steps;
        return true;
    }
};

// A map with objects of every kind over the background, turned, captioned, some across the
// edges of the picture, so that many cross the edges of the export's bands.
void fillMap(MapDocument& map, const QImage& background) {
    map.setBackground(background);
    const auto kinds = ObjectKinds::all();
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> left(-30, background.width() - 10);
    std::uniform_int_distribution<int> top(-30, background.height() - 10);
    std::vector<CanvasObjectRef> objects;
    for (int i = 0; i < 60; ++i) {
        const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        CanvasObjectRef object = map.makeObject(
            kind.picture(), i % 3 == 0 ? QStringLiteral("Gate %1").arg(i) : QString(),
            QLatin1String(kind.name));
        object->Left = left(random);
        object->Top = top(random);
        object->rotation = (i % 7) * 0.45;
        objects.push_back(object);
    }
    map.insertObjects(0, objects);
}
}  // namespace

class TestStreaming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Globals::resetToStart(); }

    // ---- The BMP, row by row ----

    void bmpRowsAreWhatQtsWriterWrites_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("piece");
        QImage dense = noise(37, 23, QImage::Format_RGB32);
        dense.setDotsPerMeterX(11811);
        dense.setDotsPerMeterY(5000);
        QTest::newRow("opaque, odd width, pieces cut rows") << dense << 7;
        QTest::newRow("opaque, whole rows at once") << noise(64, 9, QImage::Format_RGB32) << 4096;
        QTest::newRow("one pixel wide") << noise(1, 5, QImage::Format_RGB32) << 3;
        QTest::newRow("premultiplied, every alpha")
            << noise(150, 130, QImage::Format_ARGB32_Premultiplied) << 1000;
        QTest::newRow("straight alpha") << noise(19, 70, QImage::Format_ARGB32) << 57;
    }
    void bmpRowsAreWhatQtsWriterWrites() {
        QFETCH(QImage, picture);
        QFETCH(int, piece);
        QVERIFY(BmpRows::Writer::writes(picture));
        BmpRows::Writer writer(picture);
        QByteArray written;
        QByteArray buffer(piece, '\0');
        while (const qsizetype count = writer.read(buffer.data(), piece)) {
            written.append(buffer.constData(), count);
        }
        const QByteArray whole = Pictures::encodeBmp(picture);
        QCOMPARE(writer.size(), whole.size());
        QCOMPARE(written, whole);
    }

    void bmpRowsReadAsQtsReaderReads_data() {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<int>("piece");
        const QByteArray bottomUp = Pictures::encodeBmp(noise(33, 17, QImage::Format_RGB32));
        QTest::newRow("bottom up, pieces cut rows") << bottomUp << 5;
        QTest::newRow("bottom up, whole") << bottomUp << int(bottomUp.size());
        // The same rows stored top down: a negative height and the rows in reverse order.
        QByteArray topDown = bottomUp.left(54);
        qToLittleEndian<qint32>(-17, topDown.data() + 22);
        const qsizetype row = (33 * 3 + 3) / 4 * 4;
        for (int r = 16; r >= 0; --r) {
            topDown += bottomUp.mid(54 + r * row, row);
        }
        QTest::newRow("top down") << topDown << 100;
        // A gap between the headers and the rows, and no resolution given.
        QByteArray gap = bottomUp.left(54) + QByteArray(10, 'x') + bottomUp.mid(54);
        qToLittleEndian<quint32>(64, gap.data() + 10);
        qToLittleEndian<qint32>(0, gap.data() + 38);
        qToLittleEndian<qint32>(0, gap.data() + 42);
        QTest::newRow("rows after a gap, no resolution") << gap << 64;
    }
    void bmpRowsReadAsQtsReaderReads() {
        QFETCH(QByteArray, bmp);
        QFETCH(int, piece);
        BmpRows::Reader reader;
        // The second reader is given only the bytes from where it still needs them: those
        // before are let go as an export's read lets them go.
        BmpRows::Reader dropping;
        qint64 from = 0;
        for (qsizetype size = std::min<qsizetype>(piece, bmp.size());;
             size = std::min<qsizetype>(size + piece, bmp.size())) {
            reader.feed(bmp.constData(), size);
            dropping.feed(bmp.constData() + from, size - from, from);
            if (dropping.state() == BmpRows::Reader::State::Rows ||
                dropping.state() == BmpRows::Reader::State::Done) {
                QVERIFY(dropping.neededFrom() >= from);
                QVERIFY(dropping.neededFrom() <= size);
                from = dropping.neededFrom();
            }
            if (size == bmp.size()) {
                break;
            }
        }
        QVERIFY(from > 0);
        QCOMPARE(reader.state(), BmpRows::Reader::State::Done);
        QCOMPARE(dropping.state(), BmpRows::Reader::State::Done);
        const QImage expected = Pictures::decode(bmp);
        const QImage read = reader.take();
        QCOMPARE(read.format(), expected.format());
        QCOMPARE(read, expected);
        QCOMPARE(read.dotsPerMeterX(), expected.dotsPerMeterX());
        QCOMPARE(read.dotsPerMeterY(), expected.dotsPerMeterY());
        QCOMPARE(dropping.take(), expected);
    }

    // ---- Save ----

    void saveWritesWhatTheWholeDocumentHolds_data() {
        QTest::addColumn<QImage>("background");
        QTest::addColumn<int>("piece");
        QTest::newRow("large opaque site") << noise(1201, 911, QImage::Format_RGB32) << 256 * 1024;
        QTest::newRow("small pieces") << noise(97, 61, QImage::Format_RGB32) << 1000;
        QTest::newRow("premultiplied site")
            << noise(300, 211, QImage::Format_ARGB32_Premultiplied) << 64 * 1024;
    }
    void saveWritesWhatTheWholeDocumentHolds() {
        QFETCH(QImage, background);
        QFETCH(int, piece);
        MapDocument map;
        fillMap(map, background);
        const QString path = dir.filePath("streamed.mv_map");
        QString error;
        QVERIFY2(MapFileWriter::write(map, path, &error, nullptr, piece), qPrintable(error));
        // The whole-picture path: the BMP from Qt's writer, the document built in memory.
        const QByteArray whole = MapFileWriter::documentText(map);
        QVERIFY(!whole.isEmpty());
        QCOMPARE(fileBytes(path), whole);
    }

    // ---- Open ----

    void openKeepsThePictureAndItsBytes() {
        MapDocument map;
        fillMap(map, noise(1500, 700, QImage::Format_RGB32));
        const QString path = dir.filePath("site.mv_map");
        QVERIFY(MapFileWriter::write(map, path));
        CountingProgress progress;
        MapFile::Content content;
        QString error;
        QVERIFY2(MapFile::readFile(path, content, &error, &progress), qPrintable(error));
        QCOMPARE(progress.steps, 5);  // 4.2 MB read a MiB at a time
        const QByteArray bmp = Pictures::encodeBmp(map.background());
        QCOMPARE(content.backgroundBytes, bmp);
        QCOMPARE(content.background, Pictures::decode(bmp));
        QCOMPARE(content.background, map.background());

        // The same file read whole gives the same.
        MapFile::Content whole;
        QVERIFY(MapFile::read(fileBytes(path), whole));
        QCOMPARE(whole.background, content.background);
        QCOMPARE(whole.backgroundBytes, content.backgroundBytes);
        QCOMPARE(whole.members, content.members);
    }

    // Read for an export, a map keeps its site's picture and not the bytes it was stored as:
    // the same picture, members and reasons as the usual read, whatever the site's bytes hold.
    void openForAnExportKeepsOnlyThePicture_data() {
        QTest::addColumn<QByteArray>("background");  // the site's stored bytes
        QTest::addColumn<bool>("opens");
        const QImage site = noise(1500, 700, QImage::Format_RGB32);
        const QByteArray bmp = Pictures::encodeBmp(site);
        QTest::newRow("the program's own BMP, over several pieces") << bmp << true;
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(noise(300, 200, QImage::Format_ARGB32).save(&buffer, "PNG"));
        }
        QTest::newRow("a PNG kept compressed") << png << true;
        QTest::newRow("a BMP of another kind")
            << Pictures::encodeBmp(
                   noise(400, 300, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8))
            << true;
        // Cut short after a MiB and a half of rows, which were let go as they were read: the
        // usual read's reason all the same.
        QTest::newRow("a BMP cut short") << bmp.left(1500 * 1024) << false;
        QTest::newRow("a BMP cut in its header") << bmp.left(30) << false;
        QTest::newRow("not a picture") << QByteArray("shopping: cones, tape") << false;
    }
    void openForAnExportKeepsOnlyThePicture() {
        QFETCH(QByteArray, background);
        QFETCH(bool, opens);
        // One object (its text written with ' for the escaped quotes), and the site's bytes
        // as a map file stores them.
        const QByteArray objects = QByteArray(
                                       "[{'pylon0':0,'caption':'Gate','diffAngle':0,"
                                       "'left':40,'top':50,'type':'cone','rotation':0.5}]")
                                       .replace('\'', "\\\"");
        const QByteArray text = "{\"objects\":\"" + objects + "\",\"background\":\"" +
                                Base64Lines::encode(background).replace("\r\n", "\\r\\n") +
                                "\",\"ConeSize\":80}";
        const QString path = dir.filePath("site.mv_map");
        QVERIFY(writeFile(path, text));
        MapFile::Content kept;
        QString keptError;
        const bool keptOpens = MapFile::readFile(path, kept, &keptError);
        MapFile::Content drawn;
        QString drawnError;
        const bool drawnOpens = MapFile::readFile(path, drawn, &drawnError, nullptr, nullptr,
                                                  MapFile::Keep::PictureOnly);
        QCOMPARE(keptOpens, opens);
        QCOMPARE(drawnOpens, opens);
        QCOMPARE(drawnError, keptError);
        if (!opens) {
            return;
        }
        QVERIFY(drawn.backgroundBytes.isEmpty());
        QCOMPARE(kept.backgroundBytes, background);
        QVERIFY(!drawn.background.isNull());
        QCOMPARE(drawn.background.format(), kept.background.format());
        QCOMPARE(drawn.background, kept.background);
        QCOMPARE(drawn.members, kept.members);
        // Loaded, the two maps are the same but for the kept bytes.
        MapDocument keptMap;
        MapFile::load(keptMap, std::move(kept));
        MapDocument drawnMap;
        MapFile::load(drawnMap, std::move(drawn));
        QVERIFY(drawnMap.backgroundBytes().isEmpty());
        QCOMPARE(drawnMap.background(), keptMap.background());
        QCOMPARE(MapFile::objectsText(drawnMap), MapFile::objectsText(keptMap));
        QCOMPARE(drawnMap.objects().size(), size_t(1));
    }

    // A BMP that declares a picture larger than the program opens is refused from its header:
    // the file is read no further than its first piece.
    void openRefusesAnOversizedPictureFromItsHeader() {
        QByteArray bmp = Pictures::encodeBmp(noise(8, 8, QImage::Format_RGB32));
        qToLittleEndian<qint32>(20000, bmp.data() + 18);
        qToLittleEndian<qint32>(20000, bmp.data() + 22);
        const QByteArray text = "{\"objects\":\"{}\",\"background\":\"" + bmp.toBase64() +
                                QByteArray(3 << 20, 'A') + "\"}";
        const QString path = dir.filePath("huge.mv_map");
        QVERIFY(writeFile(path, text));
        CountingProgress progress;
        MapFile::Content content;
        QString error;
        QVERIFY(!MapFile::readFile(path, content, &error, &progress));
        QVERIFY2(error.startsWith(MapFile::kBadPicture), qPrintable(error));
        QVERIFY2(error.contains("20000 x 20000"), qPrintable(error));
        QCOMPARE(progress.steps, 0);
        QVERIFY(content.background.isNull());
    }

    // ---- Export ----

    void exportBandsGiveTheWholePicturesJpeg_data() {
        QTest::addColumn<QImage>("background");
        QTest::addColumn<int>("bandRows");
        const QImage site = noise(301, 203, QImage::Format_RGB32);
        QTest::newRow("one row a band") << site << 1;
        QTest::newRow("seven rows, the last band short") << site << 7;
        QTest::newRow("the usual bands") << site << int(MapExport::kBandRows);
        QTest::newRow("one band") << site << 203;
        // A picture with alpha, text, a colour space and its own resolution.
        QImage described = noise(160, 150, QImage::Format_ARGB32_Premultiplied);
        described.setText("Title", "North paddock");
        described.setText("Author", "Club");
        described.setColorSpace(QColorSpace::SRgb);
        described.setDotsPerMeterX(11811);
        described.setDotsPerMeterY(3937);
        QTest::newRow("alpha, text, colour space, resolution") << described << 16;
    }
    void exportBandsGiveTheWholePicturesJpeg() {
        QFETCH(QImage, background);
        QFETCH(int, bandRows);
        MapDocument map;
        fillMap(map, background);
        const QString title = MapExport::title();
        const QString path = dir.filePath("export.jpg");
        QString error;
        QVERIFY2(MapExport::writeJpeg(map, title, 96, 96, path, &error, nullptr, bandRows),
                 qPrintable(error));
        const QImage whole = MapExport::render(map, title, 96, 96);
        const QByteArray expected = Pictures::encodeJpeg(whole);
        const QByteArray written = fileBytes(path);
        QCOMPARE(written.size(), expected.size());
        QVERIFY(written == expected);  // Qt's JPEG writer's very bytes
    }

    // A site kept as JPEG or PNG bytes is decoded on a thread of its own while the progress is
    // told; told to stop, the decode is dropped at once.
    void aWatchedDecodeTellsItsProgressAndStops() {
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(bigPicture().save(&buffer, "PNG"));
        }
        struct Stop : Progress {
            int stopAt = 0;  // 0: never
            int steps = 0;
            bool step(qint64, qint64) override { return ++steps != stopAt; }
        } watch;
        bool cancelled = true;
        QString error;
        const QImage whole = Pictures::decodeWatched(png, &error, &watch, &cancelled);
        QVERIFY(!cancelled);
        QCOMPARE(whole, Pictures::decode(png));
        QVERIFY(watch.steps > 0);  // the decode takes far longer than a step

        Stop stop;
        stop.stopAt = 1;
        QVERIFY(Pictures::decodeWatched(png, &error, &stop, &cancelled).isNull());
        QVERIFY(cancelled);
        QCOMPARE(stop.steps, 1);

        // A map file of that site, opened and stopped while its site is decoded.
        MapDocument map;
        map.setBackground(Pictures::decode(png), png);
        const QString path = dir.filePath("compressed.mv_map");
        QVERIFY(
            MapFileWriter::write(map, path, nullptr, nullptr, MapFileWriter::kPieceBytes, true));
        struct StopWhenRead : Progress {
            bool step(qint64 done, qint64 total) override { return total > 0 || done > 0; }
        } read;
        MapFile::Content content;
        QVERIFY(!MapFile::readFile(path, content, &error, &read));
        QCOMPARE(error, QString(MapFile::kCancelled));
    }

    // ---- Long commands in the window ----

    void longCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<qint64>("msPerReading");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("progressWindow");
        for (const char* command : {"save", "open", "export", "sheet", "background"}) {
            QTest::addRow("%s, quick", command) << QString(command) << qint64(0) << false << false;
            QTest::addRow("%s, slow", command) << QString(command) << qint64(300) << true << true;
        }
    }
    // The busy pointer and the progress window come only when the command takes long (the
    // clock is slowed: each step seems to take msPerReading); the command ends as usual.
    void longCommands() {
        QFETCH(QString, command);
        QFETCH(qint64, msPerReading);
        QFETCH(bool, busy);
        QFETCH(bool, progressWindow);
        MainWindow& window = openWindow();
        dialogs->slowClock(msPerReading);
        expectFileDialog(command, dir.filePath("out"));
        bool busyWhileShown = false;
        if (progressWindow) {
            dialogs->answerProgress(-1, [&] {
                busyWhileShown = QApplication::overrideCursor() &&
                                 QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            });
        }
        runCommand(window, command);
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(busyWhileShown, busy);
        QVERIFY(!QApplication::overrideCursor());
        if (progressWindow) {
            QVERIFY(dialogs->progressShown().size() >= 2);
            QVERIFY(
                std::is_sorted(dialogs->progressShown().begin(), dialogs->progressShown().end()));
        }
        // What the command did.
        if (command == "save") {
            QCOMPARE(fileBytes(dir.filePath("out")), MapFileWriter::documentText(window.map()));
            QVERIFY(!window.dirty());
        } else if (command == "open") {
            QCOMPARE(window.map().background(), siteMap->background());
            QCOMPARE(window.map().objects().size(), siteMap->objects().size());
            QCOMPARE(window.MapFile, sitePath);
        } else if (command == "sheet") {
            QVERIFY(fileBytes(dir.filePath("out.pdf")).startsWith("%PDF"));
        } else if (command == "background") {
            QCOMPARE(window.map().background().size(), QSize(kPictureWidth, kPictureHeight));
            QCOMPARE(window.map().background().pixel(17, 9), bigPicture().pixel(17, 9));
        } else {
            QVERIFY(fileBytes(dir.filePath("out")).startsWith("\xFF\xD8"));
        }
        closeWindow();
    }

    void cancelLeavesFilesAndMapAsTheyWere_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("cancelAfter");
        for (const char* command : {"save", "open", "export", "sheet", "background"}) {
            QTest::addRow("%s, at once", command) << QString(command) << 1;
            QTest::addRow("%s, midway", command) << QString(command) << 3;
        }
    }
    void cancelLeavesFilesAndMapAsTheyWere() {
        QFETCH(QString, command);
        QFETCH(int, cancelAfter);
        MainWindow& window = openWindow();
        const QString earlierPath = dir.filePath("earlier");
        QVERIFY(writeFile(earlierPath, "the earlier file"));
        const QString earlierName = window.MapFile;
        const QImage background = window.map().background();
        const std::vector<CanvasObjectRef> objects = window.map().objects();
        const int undoSteps = window.map().history().count();
        dialogs->slowClock(300);
        expectFileDialog(command, earlierPath);
        dialogs->answerProgress(cancelAfter);
        runCommand(window, command);
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(int(dialogs->progressShown().size()), cancelAfter);
        // No message; the earlier file, the map and its state as they were.
        QCOMPARE(dialogs->calls().back().kind, ScriptedDialogs::Kind::Progress);
        QCOMPARE(fileBytes(earlierPath), QByteArray("the earlier file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("earlier").size(),
                 1);  // no temporary file left beside it
        QCOMPARE(window.map().background(), background);
        QCOMPARE(window.map().objects(), objects);
        QCOMPARE(window.map().history().count(), undoSteps);
        QVERIFY(window.dirty());
        QCOMPARE(window.MapFile, earlierName);
        QVERIFY(!QApplication::overrideCursor());
        closeWindow();
    }

private:
    // A window showing a changed map of a site of 1000 x 800; a map file of another site
    // lies beside it.
    MainWindow& openWindow() {
        dialogs = &ScriptedDialogs::install();
        window = new MainWindow();
        fillMap(window->map(), noise(1000, 800, QImage::Format_RGB32, 1));
        window->setDirty(true);
        siteMap = std::make_unique<MapDocument>();
        fillMap(*siteMap, noise(1000, 800, QImage::Format_RGB32, 2));
        sitePath = dir.filePath("site.mv_map");
        if (!MapFileWriter::write(*siteMap, sitePath)) {
            qFatal("the site's map file was not written");
        }
        return *window;
    }
    void closeWindow() {
        window->setDirty(false);
        delete window;
        window = nullptr;
        siteMap.reset();
        ScriptedDialogs::uninstall();
    }
    // Save (of a map without a file yet) and the exports ask for their file first, the sheet
    // for its settings before that; the background asks for the picture.
    void expectFileDialog(const QString& command, const QString& path) {
        if (command == "background") {
            dialogs->answerOpen(picturePath());
        } else if (command != "open") {
            if (command == "sheet") {
                dialogs->answerModal([](QWidget* shown) {
                    auto* buttons = shown->findChild<QDialogButtonBox*>();
                    QVERIFY(buttons);
                    buttons->button(QDialogButtonBox::Ok)->click();
                });
            }
            dialogs->answerSave(path + (command == "sheet" ? ".pdf" : ""));
        }
    }
    // A picture that takes the decoder a while: noise, which PNG cannot make small. Its decode
    // must outlast several of the progress window's steps by far, so that a cancel "midway"
    // comes while it runs also on a busy machine.
    static constexpr int kPictureWidth = 4000;
    static constexpr int kPictureHeight = 3000;
    static const QImage& bigPicture() {
        static const QImage picture = noise(kPictureWidth, kPictureHeight, QImage::Format_RGB32, 3);
        return picture;
    }
    QString picturePath() {
        const QString path = dir.filePath("site.png");
        if (!QFileInfo::exists(path) && !bigPicture().save(path, "PNG", 100)) {
            qFatal("the picture was not written");
        }
        return path;
    }
    // Save writes the map, Open opens the site's map, Export writes the JPEG.
    void runCommand(MainWindow& w, const QString& command) {
        if (command == "save") {
            w.SaveMapFile();
        } else if (command == "open") {
            w.openMapFile(sitePath);
        } else if (command == "sheet") {
            w.Menus->FileExportSheet->trigger();
        } else if (command == "background") {
            w.Menus->FileLoadImage->trigger();
        } else {
            w.SaveAsPNG();
        }
    }

    QTemporaryDir dir;
    MainWindow* window = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<MapDocument> siteMap;
    QString sitePath;
};

QTEST_MAIN(TestStreaming)
#include "test_streaming.moc"
