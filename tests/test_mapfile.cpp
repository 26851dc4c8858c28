// The map file: writing a map and reading it back, the exact bytes of a small map, the
// settings fallback, the partial-objects rules and files that cannot be loaded.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <boost/json.hpp>
#include <cstring>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Base64Lines.h"
#include "document/FileTypeGroup1.h"
#include "document/Globals.h"
#include "document/JsonValues.h"
#include "document/JsonWriter.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

#include "support/CanvasFixture.h"
namespace {
// Base64 in MIME lines of 76 characters with CR LF between them, made the plain way.
QByteArray mimeLines(const QByteArray& bytes) {
    // toBase64() gives one unbroken line, which is then cut up. This second, simple way of making
    // the lines serves as the yardstick for Base64Lines and JsonWriter.
    const QByteArray plain = bytes.toBase64();
    QByteArrayList lines;
    for (qsizetype at = 0; at < plain.size(); at += 76) {
        // mid() stops at the end of the text, so the last line may be shorter, and join() puts no
        // break after it. 57 bytes make exactly one line of 76 characters; 58 bytes make 80
        // characters, so a second line of 4.
        lines << plain.mid(at, 76);
    }
    return lines.join("\r\n");
}

// An opaque picture whose every pixel differs from its neighbours.
QImage testPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colours follow from the position alone, so two calls with the same size give
            // equal pictures. Pixel (1, 0) is (37, 5, 29) and pixel (0, 1) is (11, 73, 29), so
            // swapped rows, columns or colour channels would show.
            picture.setPixel(
                x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 73) & 0xFF, (x ^ y) * 29 & 0xFF));
        }
    }
    return picture;
}

// A copy of the global settings that a map file carries, to be set or compared as one value. It's
// filled by position, with the slalom width last; MapSettings has a different order, with the
// slalom width before the three object sizes.
struct Settings {
    qint64 gridSize, gridHorzontal, gridHorizMax;
    bool showGrid;
    qint64 gateDivWidth, gateWidth, coneSize, directionalSize, pointerSize, slalomWidth;

    static Settings current() {
        return {Globals::GridSize(),   Globals::GridHorzontal(), Globals::GridHorizMax(),
                Globals::ShowGrid(),   Globals::GateDivWidth(),  Globals::GateWidth(),
                Globals::ConeSize,     Globals::DirectionalSize, Globals::PointerSize,
                Globals::SlalomWidth()};
    }
    // Uses the setters where Globals has them; the three object sizes are plain variables and are
    // assigned directly.
    void apply() const {
        Globals::setGridSize(gridSize);
        Globals::setGridHorzontal(gridHorzontal);
        Globals::setGridHorizMax(gridHorizMax);
        Globals::setShowGrid(showGrid);
        Globals::setGateDivWidth(gateDivWidth);
        Globals::setGateWidth(gateWidth);
        Globals::ConeSize = coneSize;
        Globals::DirectionalSize = directionalSize;
        Globals::PointerSize = pointerSize;
        Globals::setSlalomWidth(slalomWidth);
    }
    bool operator==(const Settings&) const = default;
};

// QCOMPARE finds this overload to print two Settings that differ, and frees the text with
// delete[], which is why it has to come from qstrdup().
char* toString(const Settings& s) {
    return qstrdup(QStringLiteral("grid %1 horz %2 max %3 show %4 div %5 gate %6 cone %7 dir %8 "
                                  "ptr %9 slalom %10")
                       .arg(s.gridSize)
                       .arg(s.gridHorzontal)
                       .arg(s.gridHorizMax)
                       .arg(s.showGrid)
                       .arg(s.gateDivWidth)
                       .arg(s.gateWidth)
                       .arg(s.coneSize)
                       .arg(s.directionalSize)
                       .arg(s.pointerSize)
                       .arg(s.slalomWidth)
                       .toUtf8());
}

// Settings in a file, and other settings that a canvas held before it was loaded.
const Settings kInFile{70, 11, 12, true, 13, 14, 20, 30, 80, 16};
// Each field differs from the same field of kInFile, and from the fallback's widths and sizes of
// 15, 25 and 100, so the origin of a loaded value can be told from the value itself.
const Settings kBefore{90, 3, 4, false, 6, 7, 40, 50, 60, 8};

// The bits of a double, so that comparisons are exact and tell -0 from 0.
quint64 bits(double value) {
    return std::bit_cast<quint64>(value);
}

QByteArray toBytes(const boost::json::value& value) {
    return QByteArray::fromStdString(boost::json::serialize(value));
}

// The picture that an object of the kind shows at its group's size setting.
QImage pictureAtSize(const ObjectKind& kind, qint64 size) {
    const QImage& natural = kind.picture();
    const double f = static_cast<double>(size) / 100.0;
    // The casts drop the fraction: a natural width of 33 at size 80 gives 26.4 and so 26 pixels.
    // Rounding here would ask for a different picture and fail the comparison.
    return ObjectContainerCanvas::ResizePicture(natural, static_cast<qint64>(natural.width() * f),
                                                static_cast<qint64>(natural.height() * f));
}

}  // namespace

// Lets the two types be used as test data columns through addColumn() and QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(MapSettings)

class TestMapFile : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    // The canvas is new for each test, but `dir` belongs to the test object and is shared, so the
    // files written by earlier tests are still there.
    void init() {
        setUpCanvas();
        QVERIFY(dir.isValid());
    }
    void cleanup() { tearDownCanvas(); }

    void roundTripKeepsEveryFieldOfEveryKindAndTheOrder() {
        const QImage background = testPicture(120, 90);
        canvas->setBackdrop(background);
        // Applied before the objects are added, so that settings and objects are in place together
        // when the map is written.
        kInFile.apply();
        // Every kind, in an order that is not the kinds' own, with odd values in every field.
        const QStringList kinds = {"directional_right", "cone",    "marker_pointer",   "marker",
                                   "directional",       "pointer", "directional_left", "cone"};
        const QStringList captions = {"",     "Gate \"A\"\\1", "line\r\nbreak", "tab\there",
                                      "\x01", "Ünïcødé ✓ 🚗",   "/slash/",       "16 characters!!!"};
        // Doubles that need all 17 digits, and some that Boost.JSON 1.81 reads one unit off.
        const double angles[] = {1.9227339935819803,      -0.25, 0.1,  5e-324,
                                 -1.7976931348623157e308, 3.0,   1e21, -0.0};
        // The angles are used forwards for rotation and backwards for diffAngle, so the two values
        // of one object differ and a mix-up of the fields would be seen.
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const ObjectKind* kind = ObjectKinds::find(kinds[i]);
            canvas->AddObject(kind->picture(), captions[i], kinds[i]);
            CanvasObject& object = *canvas->mCanvasObjects.back();
            object.Left = i * 1000 - 3000;
            // The last object gets the largest 64-bit value, which a reader that goes through
            // double couldn't return exactly. The others get 0 to -6, which covers negative
            // places.
            object.Top = i == 7 ? std::numeric_limits<qint64>::max() : -i;
            object.rotation = angles[i];
            object.diffAngle = angles[7 - i];
            // Runs from -5 to 16 and doesn't match the position in the list, so a loader that
            // numbered the objects itself would fail.
            object.Index = i * 3 - 5;
        }
        // An object is selected while the map is written; the loaded canvas must still come up
        // without a selection.
        canvas->SelectObject(2);

        const QString path = dir.filePath("round.mv_map");
        QString error;
        QVERIFY2(MapFileWriter::write(canvas->document(), path, &error), qPrintable(error));

        ObjectContainerCanvas loaded;
        loaded.Event_Open();
        loaded.AddObject(ObjectPictures::Cone_Top(), "old", "cone");  // replaced by the load
        // Created after the old cone was added, so that it counts the signals of the load alone.
        QSignalSpy loadedSignal(&loaded, &ObjectContainerCanvas::mapLoaded);
        QByteArray text;
        QVERIFY(TextFile::readBytes(path, text));
        QVERIFY2(loaded.AddObjects(text, &error), qPrintable(error));

        QCOMPARE(loadedSignal.count(), 1);
        QCOMPARE(Settings::current(), kInFile);
        // A picture read back from BMP may have another pixel format, so the comparison is made in
        // the format of the original.
        QCOMPARE(loaded.backdrop().convertToFormat(QImage::Format_RGB32), background);
        QCOMPARE(loaded.mp, Pictures::encodeBmp(background));
        QVERIFY(!loaded.SelectedObject());
        QCOMPARE(loaded.mCanvasObjects.size(), canvas->mCanvasObjects.size());
        for (size_t i = 0; i < loaded.mCanvasObjects.size(); ++i) {
            const CanvasObject& was = *canvas->mCanvasObjects[i];
            const CanvasObject& is = *loaded.mCanvasObjects[i];
            QCOMPARE(is.type, was.type);
            QCOMPARE(is.Caption, was.Caption);
            QCOMPARE(is.Left, was.Left);
            QCOMPARE(is.Top, was.Top);
            QCOMPARE(is.Index, was.Index);
            QVERIFY(!is.Selected);
            // Compared as bit patterns, because == would accept 0 for the -0.0 among the angles
            // and QCOMPARE on doubles allows a small difference.
            QCOMPARE(bits(is.rotation), bits(was.rotation));
            QCOMPARE(bits(is.diffAngle), bits(was.diffAngle));
            QCOMPARE(is.ParentWindow, loaded.window());
            // Each object shows its kind's picture at its group's size, in a box of the
            // picture's natural size.
            const ObjectKind& kind = *ObjectKinds::find(is.type);
            QCOMPARE(is.Width(), kind.picture().width());
            QCOMPARE(is.Height(), kind.picture().height());
            QCOMPARE(is.pix->picture(),
                     pictureAtSize(kind, loaded.document().settings().sizeOf(kind.group)));
        }
    }

    void noObjectsAreWrittenAsAnEmptyObject() {
        canvas->setBackdrop(testPicture(8, 8));
        // An empty list is written as an empty object, not as an empty array, and a reader has to
        // accept that form.
        QCOMPARE(canvas->getAllCanvasObjects(), QByteArray("{}"));
        const QByteArray text = MapFileWriter::documentText(canvas->document());
        // The value of "objects" is a string that itself contains JSON text, hence the quotes
        // around the braces.
        QVERIFY(text.startsWith("{\"objects\":\"{}\",\"background\":\""));
        QVERIFY(text.endsWith("}\n"));
        QCOMPARE(text.count('\n'), 1);  // the lines of the base64 text are escaped

        // Gives the load something to remove: reading a map without objects must empty the canvas,
        // not leave it as it was.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        QVERIFY(canvas->AddObjects(text));
        QVERIFY(canvas->mCanvasObjects.empty());
    }

    // tests/data/small.mv_map was built by hand from the file format and the BMP format (a
    // 4 x 3 picture at 96 dots per inch as a 24-bit BMP, rows bottom-up), not by this program.
    void smallMapIsWrittenByteForByte() {
        canvas->setBackdrop(smallPicture());
        Globals::ConeSize = 50;
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        // MoveObject() also takes an object; the cast makes it clear that the number is meant as
        // an index.
        canvas->MoveObject(qint64(0), 120, 80);
        canvas->mCanvasObjects[0]->rotation = 1.5;
        // The caption has quotes, a line break and a letter outside ASCII. The object list is
        // stored as text inside a string, so its escapes are escaped once more, and the file
        // comparison covers both layers.
        canvas->AddObject(ObjectPictures::Cone_Top_Green(), "Start \"A\"\nÜ", "marker");
        CanvasObject& marker = *canvas->mCanvasObjects[1];
        marker.Left = -5;
        marker.Top = 300;
        // 0.1 has no exact binary form, so this tests that the shortest digits are written and not
        // the long expansion.
        marker.diffAngle = 0.1;
        marker.rotation = -0.25;
        marker.Index = 7;

        QString error;
        const QByteArray written = MapFileWriter::documentText(canvas->document(), &error);
        QVERIFY2(!written.isEmpty(), qPrintable(error));
        QCOMPARE(written, fixture());

        const QString path = dir.filePath("small.mv_map");
        // The same bytes are then checked on disk, which shows that write() adds nothing to
        // documentText() and translates no line ends.
        QVERIFY(MapFileWriter::write(canvas->document(), path));
        QByteArray onDisk;
        QVERIFY(TextFile::readBytes(path, onDisk));
        QCOMPARE(onDisk, fixture());
    }

    void smallMapReadsWithOrWithoutAByteOrderMark() {
        // A value other than the file's 50, so the check at the end proves that the size was read
        // from the file.
        Globals::ConeSize = 77;
        QVERIFY(canvas->AddObjects(fixture()));
        QCOMPARE(canvas->backdrop().convertToFormat(QImage::Format_RGB32), smallPicture());
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        QCOMPARE(canvas->mCanvasObjects[1]->Caption, QString("Start \"A\"\nÜ"));
        QCOMPARE(canvas->mCanvasObjects[1]->Index, 7);
        QCOMPARE(Globals::ConeSize, 50);

        // A byte order mark before the text changes nothing.
        MapFile::Content fromText, fromBytes;
        QVERIFY(MapFile::read(fixture(), fromText));
        QVERIFY(MapFile::read(QByteArray("\xEF\xBB\xBF") + fixture(), fromBytes));
        QCOMPARE(fromBytes.members, fromText.members);
        QCOMPARE(fromBytes.backgroundBytes, fromText.backgroundBytes);
        QCOMPARE(fromBytes.background, fromText.background);
    }

    // The settings are read in a fixed order: slGridHorzontal, slGridHorizMax, showGrid,
    // slGridSize, GateDivWidth, then the other widths and the sizes. The first value that can't be
    // read ends the reading: earlier ones stay, later ones of the first five keep what the canvas
    // had, and the remaining widths and the sizes get their fallback values.
    void settingsFallback_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");  // JSON text; empty: the key is missing
        QTest::addColumn<Settings>("expected");
        const Settings fallback{0, 0, 0, false, 0, 15, 100, 100, 100, 25};
        // Builds the result expected after that many settings were read. mix(2) has 11 and 12 from
        // the file, keeps showGrid false, grid size 90 and division width 6 from before, and ends
        // with gate width 15, slalom width 25 and sizes of 100.
        const auto mix = [&](int readFromFile) {
            // The first readFromFile keys in reading order come from the file, the rest are as
            // before, then the fallback sets the widths and sizes.
            Settings s = kBefore;
            // The numbers are field positions in Settings, listed in the order in which the file
            // is read; showGrid (3) comes before the grid size (0).
            const int order[] = {1, 2, 3, 0, 4};  // horz, max, show, grid, div
            for (int i = 0; i < std::min(readFromFile, 5); ++i) {
                switch (order[i]) {
                    case 0:
                        s.gridSize = kInFile.gridSize;
                        break;
                    case 1:
                        s.gridHorzontal = kInFile.gridHorzontal;
                        break;
                    case 2:
                        s.gridHorizMax = kInFile.gridHorizMax;
                        break;
                    case 3:
                        s.showGrid = kInFile.showGrid;
                        break;
                    case 4:
                        s.gateDivWidth = kInFile.gateDivWidth;
                        break;
                }
            }
            // Set whatever the count is, because a gap anywhere in the settings puts the fallback
            // values here.
            s.gateWidth = fallback.gateWidth;
            s.slalomWidth = fallback.slalomWidth;
            s.coneSize = s.directionalSize = s.pointerSize = 100;
            return s;
        };
        const auto key = [](const char* name) { return QString::fromLatin1(name); };
        QTest::newRow("all present") << QString() << QByteArray() << kInFile;
        QTest::newRow("no GateWidth") << key(MapFile::kGateWidth) << QByteArray() << mix(5);
        // The very first setting is missing, so none is taken from the file, although the others
        // are present and valid.
        QTest::newRow("no slGridHorzontal")
            << key(MapFile::kGridHorzontal) << QByteArray() << mix(0);
        // A number isn't accepted as a boolean. showGrid is third in the order, so the two
        // settings before it have been read.
        QTest::newRow("showGrid as 1") << key(MapFile::kShowGrid) << QByteArray("1") << mix(2);
        QTest::newRow("slGridSize with a fraction")
            << key(MapFile::kGridSize) << QByteArray("70.5") << mix(3);
        QTest::newRow("slGridSize as a string")
            << key(MapFile::kGridSize) << QByteArray("\"70\"") << mix(3);
        // Written with an exponent, the value is a floating-point number to the parser, but it is
        // whole and so is taken as 70. Only a real fraction, like the 70.5 above, is refused.
        QTest::newRow("slGridSize as 70.0 converts")
            << key(MapFile::kGridSize) << QByteArray("7.0e1") << kInFile;
        // The sizes in the file are valid, yet all three end at 100: the failure at SlalomWidth
        // resets them even when they were read before it.
        QTest::newRow("SlalomWidth null: sizes read, then 100")
            << key(MapFile::kSlalomWidth) << QByteArray("null") << mix(5);
        // The number is 2^63, one more than the largest signed 64-bit value; it has to be refused,
        // not wrapped round to a negative width.
        QTest::newRow("GateDivWidth beyond 64 bits")
            << key(MapFile::kGateDivWidth) << QByteArray("9223372036854775808") << mix(4);
    }
    void settingsFallback() {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(Settings, expected);
        canvas->setBackdrop(testPicture(4, 4));
        kInFile.apply();
        boost::json::object document =
            parse(MapFileWriter::documentText(canvas->document())).as_object();
        if (!key.isEmpty()) {
            if (value.isEmpty()) {
                // Requires that the key was there, so a misspelt name can't make a row pass
                // without testing anything.
                QVERIFY(document.erase(key.toStdString()) == 1);
            } else {
                document[key.toStdString()] = boost::json::parse(value.toStdString());
            }
        }
        // Set after the file text was made and before the load, so the canvas holds the other
        // values when reading begins.
        kBefore.apply();
        QSignalSpy loadedSignal(canvas.get(), &ObjectContainerCanvas::mapLoaded);
        // Unreadable settings don't fail the load: it returns true and mapLoaded is sent once, in
        // the fallback rows as well.
        QVERIFY(canvas->AddObjects(toBytes(document)));
        QCOMPARE(Settings::current(), expected);
        QCOMPARE(loadedSignal.count(), 1);
    }

    // Opening a map file into a map that already holds other objects, another background, a
    // selection and an undo history puts the file's map in its place in one step.
    void openingReplacesTheWholeMapInOneStep() {
        MapDocument source;
        const QImage background = testPicture(6, 5);
        source.setBackground(background);
        // MapSettings has the slalom width (16) in seventh place, before the three object sizes.
        const MapSettings inFile{70, 11, 12, true, 13, 14, 16, 20, 80, 30};
        source.setSettings(inFile);
        const QStringList kinds = {"cone", "marker", "pointer", "directional_left"};
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const ObjectKind* kind = ObjectKinds::find(kinds[i]);
            source.appendObject(source.makeObject(kind->picture(), kinds[i] + "!", kinds[i]));
            // The objects go to (1, 0), (11, -1), (21, -2) and (31, -3), so each has its own place
            // and a changed order would show.
            source.setPlace(source.objects().back(), 10 * i + 1, -i);
        }
        MapFile::Content content;
        // Opening takes two stages: read() parses and checks the text into a Content without
        // touching a map, and load() then moves that Content into the map. Since the checks come
        // first, a bad file can't leave a map half replaced.
        QVERIFY(MapFile::read(MapFileWriter::documentText(source), content));

        MapDocument map;
        map.setBackground(testPicture(9, 9));
        // The last two values, 5 and 2, are gridSteps and gridHorizStartPos, which a map file
        // doesn't carry.
        map.setSettings({90, 3, 4, false, 6, 7, 8, 40, 50, 60, 5, 2});
        for (int i = 0; i < 3; ++i) {
            map.appendObject(map.makeObject(ObjectPictures::Cone_Top(), "old", "cone"));
        }
        map.setSelectedObject(map.objects()[1]);
        // The reference keeps the old object alive after the map has dropped it, so its selection
        // flag can still be looked at below.
        const CanvasObjectRef wasSelected = map.objects()[1];
        QVERIFY(map.canUndo());

        QSignalSpy replaced(&map, &MapDocument::replaced);
        QSignalSpy inserted(&map, &MapDocument::objectsInserted);
        QSignalSpy removed(&map, &MapDocument::objectsRemoved);
        QSignalSpy changed(&map, &MapDocument::objectsChanged);
        QSignalSpy settings(&map, &MapDocument::settingsChanged);
        QSignalSpy backgroundSignal(&map, &MapDocument::backgroundChanged);
        QSignalSpy selection(&map, &MapDocument::selectionChanged);
        QSignalSpy edited(&map, &MapDocument::edited);
        MapFile::load(map, std::move(content));

        QCOMPARE(replaced.count(), 1);
        // The followers hear one replaced() and none of the detailed signals. A listener that
        // keeps a view of the map must therefore handle replaced() as a full reload, because no
        // insertions or removals are announced.
        for (const QSignalSpy* storm :
             {&inserted, &removed, &changed, &settings, &backgroundSignal, &selection, &edited}) {
            QCOMPARE(storm->count(), 0);
        }
        // The steps made before belong to objects that are gone, so the history is emptied, and
        // the newly opened map counts as unmodified.
        QVERIFY(!map.canUndo());
        QVERIFY(!map.canRedo());
        QVERIFY(!map.isModified());
        QVERIFY(!map.selectedObject());
        QVERIFY(map.flagged().empty());
        // The old object is no longer in the map but may still be held elsewhere, so it must not
        // go on claiming to be selected.
        QVERIFY(!wasSelected->Selected);

        MapSettings expected = inFile;
        expected.gridSteps = 5;  // not in the file: the replaced map's stay
        expected.gridHorizStartPos = 2;
        QVERIFY(map.settings() == expected);
        QCOMPARE(map.background().convertToFormat(QImage::Format_RGB32), background);
        QCOMPARE(map.backgroundBytes(), Pictures::encodeBmp(background));
        QCOMPARE(static_cast<qsizetype>(map.objects().size()), kinds.size());
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const CanvasObject& object = *map.objects()[static_cast<size_t>(i)];
            const ObjectKind& kind = *ObjectKinds::find(kinds[i]);
            QCOMPARE(object.type, kinds[i]);
            QCOMPARE(object.Caption, kinds[i] + "!");
            QCOMPARE(object.Left, 10 * i + 1);
            QCOMPARE(object.Top, -i);
            QVERIFY(!object.Selected);
            // The picture was built with the sizes from the file; the old map's sizes would give
            // different dimensions.
            QCOMPARE(object.pix->picture(), pictureAtSize(kind, inFile.sizeOf(kind.group)));
        }
    }

    // A file whose settings stop early: those read before the gap are the file's, those after
    // it the replaced map's, with the widths and sizes at a new canvas's values. Only the grid
    // settings read are told to their followers, in the file's order.
    void openingAFileWhoseSettingsStopEarly_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<MapSettings>("expected");
        const MapSettings defaults{0,
                                   0,
                                   0,
                                   false,
                                   0,
                                   MapDefaults::kGateWidth,
                                   MapDefaults::kSlalomWidth,
                                   MapDefaults::kObjectSize,
                                   MapDefaults::kObjectSize,
                                   MapDefaults::kObjectSize};
        // Four grid settings come before the gap and are the file's. GateDivWidth keeps the 6 of
        // the replaced map, and the file's gate width of 14 is dropped for the default.
        MapSettings noDivision = defaults;
        noDivision.GridSize = 70;
        noDivision.GridHorzontal = 11;
        noDivision.GridHorizMax = 12;
        noDivision.ShowGrid = true;
        noDivision.GateDivWidth = 6;
        // The grid size is read after showGrid, so it stays at the replaced map's 90 although the
        // file has a valid 70. For the same reason "size" is missing from the list of what is
        // told.
        MapSettings noShowGrid = defaults;
        noShowGrid.GridSize = 90;
        noShowGrid.GridHorzontal = 11;
        noShowGrid.GridHorizMax = 12;
        noShowGrid.GateDivWidth = 6;
        QTest::newRow("no GateDivWidth")
            << QString(MapFile::kGateDivWidth)
            << QStringList{"lateral 11", "max 12", "show 1", "size 70"} << noDivision;
        QTest::newRow("no showGrid")
            << QString(MapFile::kShowGrid) << QStringList{"lateral 11", "max 12"} << noShowGrid;
    }
    void openingAFileWhoseSettingsStopEarly() {
        QFETCH(QString, missing);
        QFETCH(QStringList, told);
        QFETCH(MapSettings, expected);
        MapDocument source;
        source.setBackground(testPicture(4, 4));
        source.setSettings({70, 11, 12, true, 13, 14, 16, 20, 80, 30});
        boost::json::object document = parse(MapFileWriter::documentText(source)).as_object();
        // The erase must find exactly one member, or the file would still be complete and the row
        // would test nothing.
        QVERIFY(document.erase(missing.toStdString()) == 1);
        MapFile::Content content;
        QVERIFY(MapFile::read(toBytes(document), content));

        MapDocument map;
        map.setSettings({90, 3, 4, false, 6, 7, 8, 40, 50, 60});
        QStringList heard;
        // These four signals report single grid settings as they are loaded. The handlers write to
        // one shared list, which makes the order of the calls part of the comparison.
        connect(&map, &MapDocument::gridHorzontalSet, this,
                [&heard](qint64 v) { heard << QString("lateral %1").arg(v); });
        connect(&map, &MapDocument::gridHorizMaxSet, this,
                [&heard](qint64 v) { heard << QString("max %1").arg(v); });
        connect(&map, &MapDocument::showGridSet, this,
                [&heard](bool v) { heard << QString("show %1").arg(v); });
        connect(&map, &MapDocument::gridSizeSet, this,
                [&heard](qint64 v) { heard << QString("size %1").arg(v); });
        MapFile::load(map, std::move(content));

        QVERIFY(map.settings() == expected);
        QCOMPARE(heard, told);
        QVERIFY(!map.canUndo());
        QVERIFY(!map.isModified());
    }

    void sizesOutsideThePalettesRangeLoadAsRead_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-50") << qint64(-50);
        QTest::newRow("5") << qint64(5);
        QTest::newRow("400") << qint64(400);
        QTest::newRow("100000000") << qint64(100000000);
    }
    void sizesOutsideThePalettesRangeLoadAsRead() {
        QFETCH(qint64, size);
        canvas->setBackdrop(testPicture(4, 4));
        for (const ObjectKind& kind : ObjectKinds::all()) {
            canvas->AddObject(kind.picture(), "", kind.name);
        }
        Globals::ConeSize = Globals::DirectionalSize = Globals::PointerSize = size;
        const QByteArray text = MapFileWriter::documentText(canvas->document());
        // Put back to an ordinary value before the load, so the sizes compared below must come
        // from the file.
        Globals::ConeSize = Globals::DirectionalSize = Globals::PointerSize = 100;
        QVERIFY(canvas->AddObjects(text));
        QCOMPARE(Globals::ConeSize, size);
        QCOMPARE(Globals::DirectionalSize, size);
        QCOMPARE(Globals::PointerSize, size);
        QCOMPARE(canvas->mCanvasObjects.size(), ObjectKinds::all().size());
        // The setting is kept as read, but the pictures stay at their natural size: sizes of 0 and
        // -50 leave nothing to draw, and 100000000 would mean a picture a million times as wide
        // and as high. Sizes 5 and 400 are treated in the same way.
        for (const CanvasObjectRef& object : canvas->mCanvasObjects) {
            QCOMPARE(object->pix->picture().size(),
                     ObjectKinds::find(object->type)->picture().size());
        }
    }

    void objectsEndAtTheFirstEntryThatCannotBeRead_data() {
        QTest::addColumn<QByteArray>("objects");  // JSON text of the "objects" member's value
        QTest::addColumn<QStringList>("kinds");   // what loads, in order
        using boost::json::array;
        // The entry written for position p: Index p + 1, caption "a", "b", ..., diffAngle
        // p / 2, left 2p + 1, top 2p + 2, rotation p.
        const auto entry = [](int p, const char* type) {
            boost::json::object e;
            e["pylon" + std::to_string(p)] = p + 1;
            e["caption"] = std::string(1, static_cast<char>('a' + p));
            e["diffAngle"] = p * 0.5;
            e["left"] = 2 * p + 1;
            e["top"] = 2 * p + 2;
            // A null type leaves the member out altogether, which isn't the same case as a type
            // that is unknown or not a string.
            if (type) {
                e["type"] = type;
            }
            e["rotation"] = p;
            return e;
        };
        // The entry is passed by value, so the change is made to a copy, as in the helper below.
        const auto with = [](boost::json::object e, const char* key, boost::json::value v) {
            e[key] = std::move(v);
            return e;
        };
        const auto without = [](boost::json::object e, const char* key) {
            e.erase(key);
            return e;
        };
        // The member's value: a string holding the JSON text of the list.
        const auto text = [](const boost::json::value& list) {
            // Serialised twice: first the list to text, then that text as a JSON string with its
            // quotes escaped.
            return toBytes(boost::json::string(boost::json::serialize(list)));
        };
        QTest::newRow("all read") << text(array{entry(0, "cone"), entry(1, "marker"),
                                                entry(2, "pointer")})
                                  << QStringList{"cone", "marker", "pointer"};
        // A missing type is the one gap that is filled in; a missing caption further down ends the
        // list.
        QTest::newRow("no type reads as a cone, later entries too")
            << text(array{entry(0, nullptr), entry(1, "marker"), entry(2, "directional")})
            << QStringList{"cone", "marker", "directional"};
        QTest::newRow("unknown type ends the list")
            << text(array{entry(0, "cone"), entry(1, "flag"), entry(2, "marker")})
            << QStringList{"cone"};
        QTest::newRow("kind names match exactly")
            << text(array{entry(0, "cone"), entry(1, "Marker"), entry(2, "marker")})
            << QStringList{"cone"};
        // The first entry carries the key of position 1 where that of position 0 is looked for, so
        // reading ends at once and even the well-formed third entry isn't loaded.
        QTest::newRow("first two swapped")
            << text(array{entry(1, "marker"), entry(0, "cone"), entry(2, "marker")})
            << QStringList{};
        QTest::newRow("type not a string")
            << text(array{entry(0, "cone"), with(entry(1, "marker"), "type", 5)})
            << QStringList{"cone"};
        QTest::newRow("missing caption")
            << text(array{entry(0, "cone"), without(entry(1, "marker"), "caption")})
            << QStringList{"cone"};
        QTest::newRow("left with a fraction")
            << text(array{entry(0, "cone"), with(entry(1, "marker"), "left", 3.5)})
            << QStringList{"cone"};
        QTest::newRow("rotation as a string")
            << text(array{with(entry(0, "cone"), "rotation", "0")}) << QStringList{};
        // Reading doesn't skip over the bad element: the marker after it is valid but stays out.
        QTest::newRow("element not an object")
            << text(array{entry(0, "cone"), array{}, entry(2, "marker")}) << QStringList{"cone"};
        QTest::newRow("objects text is an object")
            << toBytes(boost::json::string("{}")) << QStringList{};
        QTest::newRow("objects text is not JSON")
            << toBytes(boost::json::string("[{\"pylon0\":")) << QStringList{};
        // The list is given directly as an array and not as text in a string, so no object is read
        // from it.
        QTest::newRow("objects not a string") << toBytes(array{entry(0, "cone")}) << QStringList{};
    }
    void objectsEndAtTheFirstEntryThatCannotBeRead() {
        QFETCH(QByteArray, objects);
        QFETCH(QStringList, kinds);
        canvas->setBackdrop(testPicture(4, 4));
        boost::json::object document =
            parse(MapFileWriter::documentText(canvas->document())).as_object();
        document[MapFile::kObjects] = boost::json::parse(objects.toStdString());
        // A cone that must be gone after each load, even when the file gives no object that can be
        // read.
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        QSignalSpy loadedSignal(canvas.get(), &ObjectContainerCanvas::mapLoaded);

        // A damaged object list still counts as a loaded map: the result is true, with the objects
        // up to the bad entry.
        QVERIFY(canvas->AddObjects(toBytes(document)));
        QStringList loaded;
        for (const CanvasObjectRef& object : canvas->mCanvasObjects) {
            loaded << object->type;
            QVERIFY(!object->Selected);
        }
        QCOMPARE(loaded, kinds);
        QVERIFY(!canvas->SelectedObject());
        QCOMPARE(loadedSignal.count(), 1);
        if (kinds.size() >= 2) {
            const CanvasObject& second = *canvas->mCanvasObjects[1];
            QCOMPARE(second.Index, 2);
            QCOMPARE(second.Caption, QString("b"));
            QCOMPARE(second.diffAngle, 0.5);
            QCOMPARE(second.Left, 3);
            QCOMPARE(second.Top, 4);
            QCOMPARE(second.rotation, 1.0);
        }
    }

    void jpegBackgroundIsStoredAsBmpWithTheSamePixels() {
        const QString jpegPath = dir.filePath("site.jpg");
        QVERIFY(Pictures::saveJpeg(testPicture(64, 48), jpegPath));
        // JPEG loses detail, so the picture as read back from the file is the reference from here
        // on, not testPicture().
        const QImage fromJpeg = Pictures::load(jpegPath);
        QVERIFY(!fromJpeg.isNull());
        // Given without the JPEG's own bytes, so the map has just the pixels to store and writes
        // them as a BMP, whose files begin with "BM".
        canvas->setBackdrop(fromJpeg);

        const QString path = dir.filePath("site.mv_map");
        QVERIFY(MapFileWriter::write(canvas->document(), path));
        MapFile::Content content;
        QByteArray bytes;
        QVERIFY(TextFile::readBytes(path, bytes));
        QVERIFY(MapFile::read(std::move(bytes), content));
        QVERIFY(content.backgroundBytes.startsWith("BM"));

        ObjectContainerCanvas loaded;
        QByteArray text;
        QVERIFY(TextFile::readBytes(path, text));
        QVERIFY(loaded.AddObjects(text));
        QVERIFY(loaded.mp.startsWith("BM"));
        QCOMPARE(loaded.backdrop().convertToFormat(QImage::Format_RGB32),
                 fromJpeg.convertToFormat(QImage::Format_RGB32));
    }

    void badFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        ObjectContainerCanvas small;
        small.setBackdrop(smallPicture());
        const QByteArray good = MapFileWriter::documentText(small.document());
        // JSON allows no raw control characters inside a string, so the line breaks are replaced
        // by their escapes.
        const QByteArray goodBackground =
            "\"" + mimeLines(Pictures::encodeBmp(smallPicture())).replace("\r\n", "\\r\\n") + "\"";
        // The value is inserted as raw JSON, so a row can also smuggle in a further member, as the
        // one with the duplicate key does.
        const auto withBackground = [&](const QByteArray& value) {
            return "{\"objects\":\"{}\",\"background\":" + value + ",\"slGridSize\":50}";
        };
        // A BMP header that claims a picture too large to open.
        QByteArray huge = Pictures::encodeBmp(smallPicture());
        const qint32 width = 20000;
        // The width of a BMP is stored as 4 bytes from offset 18, after the 14-byte file header
        // and the size field of the second header. The rest of the file stays that of the 4 x 3
        // picture.
        std::memcpy(huge.data() + 18, &width, 4);

        QTest::newRow("empty") << QByteArray() << QString(MapFile::kNotJson);
        QTest::newRow("not JSON") << QByteArray("This is not a map.") << QString(MapFile::kNotJson);
        // The cut falls inside the text, so the closing quote and brace are missing and parsing
        // fails before any member is looked at.
        QTest::newRow("cut short") << good.left(good.size() / 2) << QString(MapFile::kNotJson);
        QTest::newRow("text after the object") << good + "{}" << QString(MapFile::kNotJson);
        QTest::newRow("top level is an array") << "[" + good + "]" << QString(MapFile::kNotObject);
        QTest::newRow("top level is a string")
            << QByteArray("\"background\"") << QString(MapFile::kNotObject);
        QTest::newRow("no background") << QByteArray("{\"objects\":\"{}\",\"slGridSize\":50}")
                                       << QString(MapFile::kNoBackground);
        QTest::newRow("background a number")
            << withBackground("5") << QString(MapFile::kNoBackground);
        // A member of that name deeper down must not be found in place of the missing string at
        // the top level.
        QTest::newRow("background nested")
            << withBackground("{\"background\":" + goodBackground + "}")
            << QString(MapFile::kNoBackground);
        // The last of two equal keys counts, so the null hides the valid picture before it. A
        // reader that stopped at the first would load this file.
        QTest::newRow("later duplicate is not a string")
            << withBackground(goodBackground + ",\"background\":null")
            << QString(MapFile::kNoBackground);
        // A space isn't among the characters that may be skipped; just line breaks are.
        QTest::newRow("background not base64")
            << withBackground("\"Qk1a AAAA\"") << QString(MapFile::kBadBase64);
        QTest::newRow("data after padding")
            << withBackground("\"QQ==QUFB\"") << QString(MapFile::kBadBase64);
        // The text is proper base64, so decoding succeeds, and it's the following step, reading
        // the picture, that fails.
        QTest::newRow("background not a picture")
            << withBackground("\"SGVsbG8sIHdvcmxkIQ==\"") << QString(MapFile::kBadPicture);
        QTest::newRow("background empty")
            << withBackground("\"\"") << QString(MapFile::kBadPicture);
        QTest::newRow("background too large")
            << withBackground("\"" + huge.toBase64() + "\"") << QString(MapFile::kBadPicture);
    }
    void badFilesChangeNothing() {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QImage background = testPicture(30, 20);
        // The stored bytes are a marker that is no picture at all, so even an unasked-for encoding
        // of the same background would be noticed.
        canvas->document().setBackground(background, "earlier bytes");
        canvas->AddObject(ObjectPictures::Cone_Top(), "one", "cone");
        canvas->AddObject(ObjectPictures::direction_arrow(), "two", "directional");
        kBefore.apply();
        // Copies the references, not the objects, so the comparison below demands the very same
        // objects in the same order.
        const std::vector<CanvasObjectRef> objects = canvas->mCanvasObjects;
        const CanvasObjectRef selected = canvas->SelectedObject();
        // Both spies start after the set-up, so any signal counted comes from the refused load.
        QSignalSpy loadedSignal(canvas.get(), &ObjectContainerCanvas::mapLoaded);
        QSignalSpy changedSignal(canvas.get(), &ObjectContainerCanvas::mapChanged);

        const QString path = dir.filePath("bad.mv_map");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QByteArray read;
        QVERIFY(TextFile::readBytes(path, read));
        QString error;
        QVERIFY(!canvas->AddObjects(read, &error));

        // Compared by its beginning, which leaves room for details after the fixed reason.
        QVERIFY2(error.startsWith(reason), qPrintable(error));
        QCOMPARE(canvas->mCanvasObjects, objects);
        QCOMPARE(canvas->SelectedObject(), selected);
        QVERIFY(selected->Selected);
        QCOMPARE(canvas->backdrop(), background);
        QCOMPARE(canvas->mp, QByteArray("earlier bytes"));
        QCOMPARE(Settings::current(), kBefore);
        QCOMPARE(loadedSignal.count(), 0);
        QCOMPARE(changedSignal.count(), 0);
    }

    void backgroundBase64MayLackPaddingOrUseAnyLineBreaks() {
        const QByteArray bmp = Pictures::encodeBmp(smallPicture());
        QByteArray base64 = bmp.toBase64(QByteArray::OmitTrailingEquals);
        QVERIFY(!base64.endsWith('='));
        // The breaks fall at odd places and not after 76 characters, one as a lone LF and one as
        // CR CR LF. They are written as JSON escapes, and index 30 already counts the two
        // characters inserted at 10.
        base64.insert(10, "\\n").insert(30, "\\r\\r\\n");
        const QByteArray text = "{\"objects\":\"{}\",\"background\":\"" + base64 + "\"}";
        QVERIFY(canvas->AddObjects(text));
        QCOMPARE(canvas->mp, bmp);
    }

    void writerRefusesAMapWithoutBackground() {
        canvas->AddObject(ObjectPictures::Cone_Top(), "", "cone");
        QString error;
        QVERIFY(MapFileWriter::documentText(canvas->document(), &error).isEmpty());
        QCOMPARE(error, QString("There is no background image in this Map File."));
        const QString path = dir.filePath("none.mv_map");
        // Emptied so that the second call has to set the message itself.
        error.clear();
        QVERIFY(!MapFileWriter::write(canvas->document(), path, &error));
        QCOMPARE(error, QString("There is no background image in this Map File."));
        // The refusal comes before the file is opened, or is cleaned up after; either way, no
        // empty map file remains.
        QVERIFY(!QFile::exists(path));

        // A folder that does not exist: nothing written, and a reason.
        canvas->setBackdrop(testPicture(4, 4));
        error.clear();
        QVERIFY(!MapFileWriter::write(canvas->document(), dir.filePath("missing/folder.mv_map"),
                                      &error));
        QVERIFY(!error.isEmpty());
    }

    void jsonWriterEscapesAsBoostJsonDoes() {
        std::string all;
        for (int c = 1; c < 128; ++c) {
            all += static_cast<char>(c);
        }
        // The zero character needs the constructor with a length, since a plain literal would end
        // at it. The characters after it take 2, 3 and 4 bytes in UTF-8.
        all += std::string("\0", 1) + "Ü✓🚗";
        QByteArray mine;
        // The length is passed along for the same reason: a view that looked for the terminator
        // would stop before the last part.
        MapFile::JsonWriter(mine).string(QByteArrayView(all.data(), qsizetype(all.size())));
        QCOMPARE(mine, toBytes(boost::json::string(all)));
    }

    void jsonWriterNumbersAreShortestAndReadBackExactly() {
        // Whole numbers are written without a fraction, as in "120", with negative zero as the
        // exception: an integer has no -0, so "-0.0" is needed to bring the sign back.
        const std::pair<double, const char*> cases[] = {
            {1.5, "1.5"},      {0.0, "0"},
            {-0.25, "-0.25"},  {-0.0, "-0.0"},
            {120.0, "120"},    {0.1, "0.1"},
            {1e100, "1e+100"}, {1.9227339935819803, "1.9227339935819803"}};
        for (const auto& [value, expected] : cases) {
            QByteArray text;
            MapFile::JsonWriter(text).number(value);
            QCOMPARE(text, QByteArray(expected));
            boost::json::value back;
            QVERIFY(JsonValues::parse(text.toStdString(), back));
            // If the number can't be read, 42 takes its place; it isn't among the cases, so the
            // comparison fails.
            QCOMPARE(bits(JsonValues::number(&back).value_or(42.0)), bits(value));
        }
        QByteArray text;
        MapFile::JsonWriter json(text);
        json.beginArray();
        // JSON has no form for NaN or infinity. Both are written as 0, which keeps the text valid
        // but loses the value.
        json.number(std::numeric_limits<double>::quiet_NaN());
        json.number(-std::numeric_limits<double>::infinity());
        json.integer(std::numeric_limits<qint64>::min());
        json.boolean(false);
        // The calls pass no commas; the writer puts them between the elements, also before a
        // nested object.
        json.beginObject();
        json.endObject();
        json.endArray();
        QCOMPARE(text, QByteArray("[0,0,-9223372036854775808,false,{}]"));
    }

    void base64LinesRoundTripAndRefuseGarbage() {
        // The sizes surround the line length: 57 bytes fill one line of 76 characters, 56 and 58
        // lie on either side, and 114 fill two. Sizes 1, 2 and 3 cover the three paddings, and 0
        // the empty text.
        for (const int size : {0, 1, 2, 3, 56, 57, 58, 114, 10000}) {
            QByteArray bytes(size, Qt::Uninitialized);
            for (int i = 0; i < size; ++i) {
                bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
            }
            const QByteArray text = Base64Lines::encode(bytes);
            QCOMPARE(text, mimeLines(bytes));
            QByteArray back;
            QVERIFY(Base64Lines::decode(text, back));
            QCOMPARE(back, bytes);
        }
        QByteArray back;
        // The decoder accepts breaks at places the encoder wouldn't choose, here after 4
        // characters and at the very end.
        QVERIFY(Base64Lines::decode("SGVs\r\nbG8=\n", back));
        QCOMPARE(back, QByteArray("Hello"));
        QVERIFY(!Base64Lines::decode("not base64 at all!", back));
    }

    void base64LinesMatchTheMimeLinesEscaped() {
        for (const int size : {0, 1, 2, 3, 56, 57, 58, 114, 1000}) {
            QByteArray bytes(size, Qt::Uninitialized);
            for (int i = 0; i < size; ++i) {
                bytes[i] = static_cast<char>(i * 89 + 7);
            }
            QByteArray mine;
            MapFile::JsonWriter(mine).base64Lines(bytes);
            QCOMPARE(mine, toBytes(boost::json::string(mimeLines(bytes).toStdString())));
            // The size is foretold exactly, quotes and escapes included. For 58 bytes it is 80
            // base64 characters, 4 for the one escaped line break and 2 quotes, 86 in all.
            QCOMPARE(mine.size(), MapFile::JsonWriter::base64LinesSize(size));
        }
    }

    void fileTypesAndDialogFilters() {
        const FileType& map = FileTypeGroup1::MapFileFormat();
        QCOMPARE(map.name, QString("*.mv_map"));
        QCOMPARE(map.mimeType, QString("application/json"));
        QCOMPARE(map.identifier, QString("com.brisvale.mv-map-tool-.json"));
        QVERIFY(!map.imported);
        QCOMPARE(FileTypeGroup1::Jpeg().macType, QString("JPEG"));
        QCOMPARE(FileTypeGroup1::Png().conformsTo, QString("public.image, public.data"));
        // The two picture types are marked as imported, while the map type above isn't.
        QVERIFY(FileTypeGroup1::Jpeg().imported && FileTypeGroup1::Png().imported);

        // The dialogs name the files as people call them.
        QCOMPARE(FileTypeGroup1::mapOpenFilter(), QString("Marvane maps (*.mv_map)"));
        QCOMPARE(FileTypeGroup1::mapSaveFilter(), QString("Marvane maps (*.mv_map)"));
        QCOMPARE(FileTypeGroup1::jpegExportFilter(),
                 QString("JPEG pictures (*.jpg *.jpeg *.jpe *.jfif)"));
        // The first entry joins the JPEG and PNG endings, so the dialog starts by showing both
        // kinds; Qt separates the entries with ";;".
        QCOMPARE(FileTypeGroup1::backgroundImageFilter(),
                 QString("Pictures (*.jpg *.jpeg *.jpe *.jfif *.png);;"
                         "JPEG pictures (*.jpg *.jpeg *.jpe *.jfif);;PNG pictures (*.png)"));

        // Called twice on purpose: a repeated registration must not list a type a second time.
        FileTypeGroup1::registerAll();
        FileTypeGroup1::registerAll();
        const std::vector<const FileType*> expected = {&map, &FileTypeGroup1::Jpeg(),
                                                       &FileTypeGroup1::Png()};
        // The pointers are compared, so the accessors have to return the same lasting objects on
        // each call.
        QCOMPARE(FileTypeGroup1::registered(), expected);
    }

private:
    static QImage smallPicture() {
        const QRgb pixels[3][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                   {0x000000, 0x123456, 0xFEDCBA, 0x808080},
                                   {0x010203, 0xA0B0C0, 0x00FFFF, 0xFF00FF}};
        QImage picture(4, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // The table has no alpha part, so it's added here; without it the stored pixel
                // values would differ from those of an opaque picture.
                picture.setPixel(x, y, 0xFF000000u | pixels[y][x]);
            }
        }
        // 96 dots per inch are 96 / 0.0254 = 3779.5 per metre, rounded to 3780. The resolution
        // goes into the BMP header, so it has to match for the comparison byte by byte.
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        return picture;
    }
    static QByteArray fixture() {
        QByteArray bytes;
        const bool ok =
            TextFile::readBytes(qEnvironmentVariable("MV_TEST_DATA") + "/small.mv_map", bytes);
        // If the file can't be read, the tests get a text that says so; it is no map, so they fail
        // with a message that points to the cause.
        return ok ? bytes : QByteArray("missing fixture");
    }
    static boost::json::value parse(const QByteArray& text) {
        // The view carries the length, so the text isn't copied and needs no terminator. This
        // parse() throws on bad JSON, so use it for text that the test made itself.
        return boost::json::parse(std::string_view(text.constData(), size_t(text.size())));
    }

    // Deleted with its contents when the test object goes; in between, it serves as the folder for
    // the tests that write files.
    QTemporaryDir dir;
};

QTEST_MAIN(TestMapFile)
#include "test_mapfile.moc"
