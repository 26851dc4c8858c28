// The scale and the course sheet in the map file: written after the ten settings only when the
// map has them, in exactly the members other readers find by name; kept through every later
// save; a map without them written byte for byte as before; odd members read as no scale
// rather than a failure; setting either is one undo step.
#include <QTest>
#include <QUndoStack>

#include "document/CourseFile.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "platform/TextFile.h"
#include "support/CanvasFixture.h"

namespace {
// MV_TEST_DATA must name the folder that holds small.mv_map. When the read fails, the marker text
// comes back instead, so a failed comparison shows those words rather than empty bytes.
QByteArray fixture() {
    QByteArray bytes;
    const bool ok =
        TextFile::readBytes(qEnvironmentVariable("MV_TEST_DATA") + "/small.mv_map", bytes);
    return ok ? bytes : QByteArray("missing fixture");
}

// The fixture with members added after its last one.
QByteArray fixtureWith(const QByteArray& members) {
    // Pass the members without a leading comma or closing brace, and never empty, or the comma
    // added here would end the object. Taking off the last two bytes reopens it:
    // `"SlalomWidth":25}` and its newline become `"SlalomWidth":25,"scale":{...}}` and a newline.
    QByteArray text = fixture();
    text.chop(2);  // "}\n"
    return text + "," + members + "}\n";
}

// Compared byte for byte with the writer's output, so the order of the fields, the missing spaces
// and the form of the numbers all matter.
const QByteArray kScaleMember = R"("scale":{"pixelsPerMetre":12.5,"unit":"ft"})";
// Adjacent raw strings join into one member with no line break. The values are the ones the first
// test sets field by field, so a change here needs the same change there.
const QByteArray kSheetMember =
    R"("sheet":{"title":"Club Sprint","subtitle":"Round 3, 12 May","north":90,)"
    R"("page":"A4","orientation":"landscape","ratio":1000})";
}  // namespace

// QObject comes first among the bases, as moc requires; CanvasFixture brings the canvas the tests
// work on. Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the
// table for the slot of the same name without the ending.
class TestCourseFile : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, and cleanup()
    // after each, so set-up here must not count on anything an earlier row left behind.
    void init() { setUpCanvas(); }
    void cleanup() { tearDownCanvas(); }

    void scaleAndSheetAreWrittenAfterTheSettingsOnlyWhenSet() {
        QVERIFY(canvas->AddObjects(fixture()));
        MapDocument& map = canvas->document();
        // An untouched map must come back byte for byte first; the comparisons below use the same
        // text with members added, so they mean something only if this holds.
        QCOMPARE(MapFileWriter::documentText(map), fixture());

        map.setScale(SiteScale{12.5, "ft"});
        QCOMPARE(map.course().scale.pixelsPerMetre, 12.5);
        // The whole text is compared, which proves both where the member goes and that nothing
        // else in the file moved.
        QCOMPARE(MapFileWriter::documentText(map), fixtureWith(kScaleMember));

        SheetSettings sheet;
        sheet.title = "Club Sprint";
        sheet.subtitle = "Round 3, 12 May";
        sheet.north = 90;
        sheet.page = "A4";
        sheet.orientation = "landscape";
        sheet.ratio = 1000;
        // All six fields go in with one call, which is why a single undo further down takes the
        // whole sheet away.
        map.setSheet(sheet);
        QCOMPARE(MapFileWriter::documentText(map), fixtureWith(kScaleMember + "," + kSheetMember));

        // Each was one undo step; undone, the map is written as it was.
        map.undo();
        // Undo runs backwards: the sheet was set last, so it goes first and the scale stays.
        QCOMPARE(MapFileWriter::documentText(map), fixtureWith(kScaleMember));
        map.undo();
        QVERIFY(!map.course().scale.isSet());
        QCOMPARE(MapFileWriter::documentText(map), fixture());
        // One redo brings back only the older step, the scale; the sheet would need a second.
        map.redo();
        QCOMPARE(map.course().scale.unit, QString("ft"));
        QCOMPARE(MapFileWriter::documentText(map), fixtureWith(kScaleMember));
    }

    // Opened, the members are map state again, and every save writes them back; the streamed
    // save writes the same bytes.
    void aMapOpenedWithThemKeepsThemThroughLaterSaves() {
        const QByteArray text = fixtureWith(kScaleMember + "," + kSheetMember);
        QVERIFY(canvas->AddObjects(text));
        MapDocument& map = canvas->document();
        QCOMPARE(map.course().scale.pixelsPerMetre, 12.5);
        QCOMPARE(map.course().sheet.title, QString("Club Sprint"));
        QCOMPARE(map.course().sheet.ratio, 1000);
        QVERIFY(!map.canUndo());  // opening is no step to undo
        QCOMPARE(MapFileWriter::documentText(map), text);

        // An edit of something else, saved through the file.
        canvas->MoveObject(qint64(0), 130, 85);
        // The folder is deleted when this object goes out of scope, so it has to live until the
        // saved file has been read back.
        QTemporaryDir dir;
        const QString path = dir.filePath("course.mv_map");
        QVERIFY(MapFileWriter::write(map, path, nullptr, nullptr, 64));
        QByteArray saved;
        QVERIFY(TextFile::readBytes(path, saved));
        // Only the end of the file is compared, since the moved object changes bytes further up.
        // The last setting, SlalomWidth, must be followed directly by the scale and then the
        // sheet.
        QVERIFY(saved.endsWith("\"SlalomWidth\":25," + kScaleMember + "," + kSheetMember + "}\n"));

        // A New Map has neither.
        map.clear();
        QVERIFY(!map.course().scale.isSet());
        QVERIFY(map.course().sheet.isDefault());
    }

    // The driving line is written under "course" after the sheet, to two decimals; members the
    // program does not know, in "course" or beside it, come back as they were.
    void theLineAndUnknownMembersComeBackAsTheyWere() {
        // A known member, the line, and an unknown one, marshals, share one object, so the reader
        // has to keep part of "course" while it interprets the rest.
        const QByteArray course =
            R"("course":{"line":[[120.5,80],[300,95.25]],"marshals":[{"name":"pole","r":2}]})";
        // Nested values of mixed kinds show that unknown members are kept whole, and a second
        // member shows that their order is kept too.
        const QByteArray future = R"("future":{"a":[1,2.5,"x"]},"again":true)";
        const QByteArray text = fixtureWith(kScaleMember + "," + course + "," + future);
        QVERIFY(canvas->AddObjects(text));
        MapDocument& map = canvas->document();
        QCOMPARE(map.course().line, (std::vector<QPointF>{{120.5, 80}, {300, 95.25}}));
        QCOMPARE(MapFileWriter::documentText(map), text);

        // A new line is one undo step, written to two decimals; without one, only the unknown
        // members stay.
        map.setLine({{1.004, 2.006}, {3.5, 4}});
        // Two decimals at most, without trailing zeros: 1.004 rounds to 1.00 and is written 1,
        // 2.006 becomes 2.01, and 3.5 stays 3.5. The unknown marshals member still follows the
        // line.
        QVERIFY(MapFileWriter::documentText(map).contains(
            R"("course":{"line":[[1,2.01],[3.5,4]],"marshals":)"));
        // An empty line drops the "line" member altogether instead of writing an empty list;
        // "course" itself stays because marshals is still in it.
        map.setLine({});
        QVERIFY(MapFileWriter::documentText(map).contains(
            R"(,"course":{"marshals":[{"name":"pole","r":2}]},"future":)"));
        // Two undos for the two setLine calls, back to the line as opened.
        map.undo();
        map.undo();
        QCOMPARE(MapFileWriter::documentText(map), text);
    }

    // A "course" member that is not an object, or a line that is not a list of pairs of finite
    // numbers, makes the file one that cannot be opened, saying why.
    void aDamagedLineIsRefused_data() {
        // Each row is a single "course" member, put after the fixture's settings by fixtureWith(),
        // so the rest of the file is well formed and only the row can cause the refusal.
        QTest::addColumn<QByteArray>("member");
        QTest::newRow("course is a list") << QByteArray(R"("course":[1])");
        QTest::newRow("line is a number") << QByteArray(R"("course":{"line":5})");
        QTest::newRow("a point of one number") << QByteArray(R"("course":{"line":[[1]]})");
        QTest::newRow("a point with text") << QByteArray(R"("course":{"line":[[1,"a"]]})");
        // 1e999 is valid JSON grammar but lies beyond the largest double, about 1.8e308, so it
        // cannot be held as a finite coordinate.
        QTest::newRow("a number past any double") << QByteArray(R"("course":{"line":[[1e999,2]]})");
        QTest::newRow("vehicle is a list") << QByteArray(R"("course":{"vehicle":[1]})");
        QTest::newRow("grip as text") << QByteArray(R"("course":{"vehicle":{"lateral":"1"}})");
        // Zero is a proper number but no usable grip, and it is refused rather than replaced by
        // the start value.
        QTest::newRow("no grip") << QByteArray(R"("course":{"vehicle":{"lateral":0}})");
        QTest::newRow("braking past any double")
            << QByteArray(R"("course":{"vehicle":{"braking":-1e999}})");
        QTest::newRow("a rule's value as text")
            << QByteArray(R"("course":{"rules":{"leastWidth":"15 ft"}})");
        QTest::newRow("a rule's switch as a number")
            << QByteArray(R"("course":{"rules":{"widthOn":1}})");
        // The two limits are checked against each other: a least of 70 s with a most of 60 s
        // leaves no run time that could pass.
        QTest::newRow("a run time range the wrong way round")
            << QByteArray(R"("course":{"rules":{"leastRunTime":70,"mostRunTime":60}})");
        // 86400 s is 24 hours; a positive, finite interval can still be refused for its size.
        QTest::newRow("start interval of a day")
            << QByteArray(R"("course":{"vehicle":{"startInterval":86400}})");
        QTest::newRow("hazards not a list") << QByteArray(R"("course":{"hazards":{}})");
        // Name, point and radius are all present here, so the missing type is the only reason to
        // refuse; the hazard rows below likewise vary one thing at a time.
        QTest::newRow("a hazard without a type")
            << QByteArray(R"("course":{"hazards":[{"name":"a","point":[1,2],"radius":3}]})");
        QTest::newRow("a hazard of an unknown type") << QByteArray(
            R"("course":{"hazards":[{"name":"a","type":"soft","point":[1,2],"radius":3}]})");
        QTest::newRow("a hazard point with a negative radius") << QByteArray(
            R"("course":{"hazards":[{"name":"a","type":"solid","point":[1,2],"radius":-3}]})");
        // Two corners enclose nothing, so an area needs at least three.
        QTest::newRow("an area of two corners") << QByteArray(
            R"("course":{"hazards":[{"name":"a","type":"solid","area":[[1,2],[3,4]]}]})");
        QTest::newRow("a hazard of no shape")
            << QByteArray(R"("course":{"hazards":[{"name":"a","type":"solid"}]})");
        QTest::newRow("a station numbered 0")
            << QByteArray(R"("course":{"stations":[{"number":0,"at":[1,2]}]})");
        // JSON has no way to write NaN, so the row uses a number that overflows a double.
        QTest::newRow("a station at NaN")
            << QByteArray(R"("course":{"stations":[{"number":1,"at":[1e999,2]}]})");
        QTest::newRow("timing of an unknown kind")
            << QByteArray(R"("course":{"timing":[{"kind":"clock","at":[1,2]}]})");
        QTest::newRow("a cable of one point") << QByteArray(R"("course":{"cable":[[1,2]]})");
        QByteArray many = R"("course":{"stations":[)";
        // Builds 10,001 copies of one valid station, with a comma before all but the first, so the
        // length of the list is what is put to the test.
        for (int i = 0; i < 10'001; ++i) {
            many += (i ? "," : "") + QByteArray(R"({"number":1,"at":[1,2]})");
        }
        // The + binds tighter than <<, so the closing brackets join the text before it goes into
        // the row.
        QTest::newRow("more stations than any site has") << many + "]}";
    }
    void aDamagedLineIsRefused() {
        QFETCH(QByteArray, member);
        // The file reader is called directly, without the canvas, to get at the error text.
        MapFile::Content content;
        QString error;
        QVERIFY(!MapFile::read(fixtureWith(member), content, &error));
        // The message must name the part that is wrong; "JSON" is accepted too, for text refused
        // while it is being parsed. On failure the message itself is printed.
        QVERIFY2(error.contains("driving line") || error.contains("vehicle") ||
                     error.contains("rules") || error.contains("site features") ||
                     error.contains("JSON"),
                 qPrintable(error));
    }

    // Every kind of site feature is written after the line, the vehicle and the rules, in map
    // pixels to two decimals, read back as it was, and taken away again by one undo step.
    void theSiteFeaturesComeBackAsTheyWere() {
        QVERIFY(canvas->AddObjects(fixture()));
        MapDocument& map = canvas->document();
        map.setLine({{10, 10}, {20, 20}});
        // Taken with the line already set, so that removing the features later can be compared
        // with a map that still has its line.
        const QByteArray plain = MapFileWriter::documentText(map);
        using SiteFeatures::Hazard;
        SiteFeatures::Features features;
        // The flag after the name picks the written type: false gives "solid", true gives
        // "paddock". The last number is the radius, written for the point only. 100.004 is there
        // to be rounded.
        features.hazards = {
            {Hazard::Shape::Point, "Light pole", false, {{100.004, 50}}, 6.5},
            {Hazard::Shape::Line, "Curb & drain", false, {{0, 0}, {40, 0}, {40, 30}}, 0.0},
            {Hazard::Shape::Area, "Paddock", true, {{200, 200}, {300, 200}, {250, 280}}, 0.0}};
        features.stations = {{1, {60, 70}}, {2, {90, 75.5}}};
        features.timing = {{SiteFeatures::Timing::Kind::StartLights, {11, 12}},
                           {SiteFeatures::Timing::Kind::FinishLights, {21, 22}},
                           {SiteFeatures::Timing::Kind::Trailer, {31, 32}}};
        features.cable = {{31, 32}, {11, 12}, {21, 22}};
        map.setFeatures(features, "Hazard");
        // One step for the line and one for the features: hazards, stations, timing and cable go
        // in together.
        QCOMPARE(map.history().count(), 2);
        const QByteArray text = MapFileWriter::documentText(map);
        QVERIFY2(
            text.contains(
                R"("course":{"line":[[10,10],[20,20]],"hazards":[)"
                R"({"name":"Light pole","type":"solid","point":[100,50],"radius":6.5},)"
                R"({"name":"Curb & drain","type":"solid","line":[[0,0],[40,0],[40,30]]},)"
                R"({"name":"Paddock","type":"paddock","area":[[200,200],[300,200],[250,280]]}],)"
                R"("stations":[{"number":1,"at":[60,70]},{"number":2,"at":[90,75.5]}],)"
                R"("timing":[{"kind":"start","at":[11,12]},{"kind":"finish","at":[21,22]},)"
                R"({"kind":"trailer","at":[31,32]}],"cable":[[31,32],[11,12],[21,22]]})"),
            text.constData());
        QVERIFY(canvas->AddObjects(text));
        // The file holds 100 where 100.004 was set, so the expected value is rounded the same way
        // before the exact comparison.
        features.hazards[0].points = {{100, 50}};
        QCOMPARE(canvas->document().course().features, features);
        QCOMPARE(MapFileWriter::documentText(canvas->document()), text);
        // Empty features leave out all four members, not just their contents, so the text equals
        // the one with the line alone.
        canvas->document().setFeatures({}, "Remove Feature");
        QCOMPARE(MapFileWriter::documentText(canvas->document()), plain);
    }

    // The rules are written only when changed, every value in metres, m/s and seconds, and
    // read back as they were; a member left out keeps its start value.
    void theRulesAreWrittenOnlyWhenChanged() {
        QVERIFY(canvas->AddObjects(fixture()));
        MapDocument& map = canvas->document();
        QVERIFY(!MapFileWriter::documentText(map).contains("rules"));
        CourseCheck::Rules rules;
        rules.leastWidth = 5.0;
        rules.slalomOn = false;
        map.setRules(rules);
        const QByteArray text = MapFileWriter::documentText(map);
        // Changing two rules writes the whole set: reach and widthOn still have their start
        // values, yet they appear. The match stops at a comma, leaving the later members open.
        QVERIFY2(text.contains(R"("course":{"rules":{"reach":10,"widthOn":true,"leastWidth":5,)"
                               R"("slalomOn":false,)"),
                 text.constData());
        QVERIFY(canvas->AddObjects(text));
        QCOMPARE(canvas->document().course().rules, rules);
        QCOMPARE(MapFileWriter::documentText(canvas->document()), text);
        QVERIFY(canvas->AddObjects(fixtureWith(R"("course":{"rules":{"topSpeedOn":false}})")));
        CourseCheck::Rules noSpeed;
        noSpeed.topSpeedOn = false;
        QCOMPARE(canvas->document().course().rules, noSpeed);
    }

    // The vehicle and start interval are written after the line, only when they differ from
    // the start values, in g, m/s² and seconds; one undo step; a member left out keeps its
    // start value.
    void theVehicleIsWrittenOnlyWhenChanged() {
        QVERIFY(canvas->AddObjects(fixture()));
        MapDocument& map = canvas->document();
        map.setLine({{10, 10}, {20, 20}});
        const QByteArray plain = MapFileWriter::documentText(map);
        QVERIFY(!plain.contains("vehicle"));
        DrivingLine::Vehicle vehicle;
        // The map holds grip in m/s² and the file in g, so 1.2 × kG must come out as 1.2.
        // Acceleration is m/s² in both, and 3.5 is written as it is.
        vehicle.lateral = 1.2 * DrivingLine::kG;
        vehicle.acceleration = 3.5;
        map.setVehicle(vehicle, 45.0);
        const QByteArray changed = MapFileWriter::documentText(map);
        QVERIFY2(changed.contains(R"("course":{"line":[[10,10],[20,20]],"vehicle":{"lateral":1.2,)"
                                  R"("acceleration":3.5,"braking":1,"startInterval":45}})"),
                 changed.constData());
        // The vehicle and the interval were set in one call, so one undo takes back both.
        map.undo();
        QCOMPARE(MapFileWriter::documentText(map), plain);
        QVERIFY(canvas->AddObjects(changed));
        QCOMPARE(canvas->document().course().vehicle, vehicle);
        QCOMPARE(canvas->document().course().startInterval, 45.0);
        QCOMPARE(MapFileWriter::documentText(canvas->document()), changed);

        QVERIFY(canvas->AddObjects(fixtureWith(R"("course":{"vehicle":{"braking":0.8}})")));
        const CourseSettings& read = canvas->document().course();
        // Braking is scaled on reading: 0.8 in the file becomes 0.8 × kG in the map.
        QCOMPARE(read.vehicle.braking, 0.8 * DrivingLine::kG);
        QCOMPARE(read.vehicle.lateral, DrivingLine::Vehicle().lateral);
        QCOMPARE(read.startInterval, DrivingLine::kDefaultStartInterval);
    }

    // Unlike a damaged "course", a damaged scale or sheet does not stop the file from opening.
    // Each row gives the values expected afterwards; the start values are unit m, an empty title,
    // page Letter and ratio 0.
    void oddMembersReadAsNoScaleOrAsStartValues_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<double>("pixelsPerMetre");  // 0: no scale
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        QTest::addColumn<qint64>("ratio");
        QTest::newRow("scale not an object") << QByteArray(R"("scale":12.5)") << 0.0 << "m"
                                             << ""
                                             << "Letter" << qint64(0);
        QTest::newRow("scale as text")
            << QByteArray(R"("scale":{"pixelsPerMetre":"12.5"})") << 0.0 << "m"
            << ""
            << "Letter" << qint64(0);
        QTest::newRow("negative scale")
            << QByteArray(R"("scale":{"pixelsPerMetre":-3})") << 0.0 << "m"
            << ""
            << "Letter" << qint64(0);
        // 1e300 fits a double but is refused as a scale, and the valid "ft" beside it goes too:
        // the unit falls back to m.
        QTest::newRow("scale out of range")
            << QByteArray(R"("scale":{"pixelsPerMetre":1e300,"unit":"ft"})") << 0.0 << "m"
            << ""
            << "Letter" << qint64(0);
        // The other way round from an unusable number: only the unit is replaced, and the 4 pixels
        // per metre are kept.
        QTest::newRow("unknown unit is metres")
            << QByteArray(R"("scale":{"pixelsPerMetre":4,"unit":"yd"})") << 4.0 << "m"
            << ""
            << "Letter" << qint64(0);
        QTest::newRow("whole number scale")
            << QByteArray(R"("scale":{"unit":"ft","pixelsPerMetre":8})") << 8.0 << "ft"
            << ""
            << "Letter" << qint64(0);
        QTest::newRow("sheet not an object") << QByteArray(R"("sheet":["A4"])") << 0.0 << "m"
                                             << ""
                                             << "Letter" << qint64(0);
        // Wrong fields inside a proper object fall back to their start values: a number as title,
        // an unknown page, a negative ratio.
        QTest::newRow("sheet fields of the wrong kind")
            << QByteArray(R"("sheet":{"title":7,"page":"B5","ratio":-5,"north":"up"})") << 0.0
            << "m"
            << ""
            << "Letter" << qint64(0);
        // The backslashes are JSON escapes, so the title reads Ü "2"; the ratio, left out, stays
        // 0.
        QTest::newRow("sheet in part")
            << QByteArray(R"("sheet":{"page":"A3","title":"Ü \"2\""})") << 0.0 << "m"
            << "Ü \"2\""
            << "A3" << qint64(0);
    }
    void oddMembersReadAsNoScaleOrAsStartValues() {
        QFETCH(QByteArray, members);
        QFETCH(double, pixelsPerMetre);
        QFETCH(QString, unit);
        QFETCH(QString, title);
        QFETCH(QString, page);
        QFETCH(qint64, ratio);
        QVERIFY(canvas->AddObjects(fixtureWith(members)));
        const CourseSettings& course = canvas->document().course();
        QCOMPARE(course.scale.pixelsPerMetre, pixelsPerMetre);
        QCOMPARE(course.scale.unit, unit);
        QCOMPARE(course.sheet.title, title);
        QCOMPARE(course.sheet.page, page);
        QCOMPARE(course.sheet.ratio, ratio);
        // The rest of the map opened as ever.
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
    }

    void aLengthGivesAScaleOnlyWhenItMakesSense_data() {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("pixelsPerMetre");  // 0: none
        QTest::newRow("metres") << 250.0 << 20.0 << "m" << 12.5;
        // 100 ft is 30.48 m, and 304.8 / 30.48 gives 10 pixels per metre: the result is per metre
        // whatever the unit.
        QTest::newRow("feet") << 304.8 << 100.0 << "ft" << 10.0;
        QTest::newRow("no length") << 250.0 << 0.0 << "m" << 0.0;
        QTest::newRow("no line") << 0.0 << 20.0 << "m" << 0.0;
        QTest::newRow("unknown unit") << 250.0 << 20.0 << "yd" << 0.0;
        // 1 pixel over 1e9 m would be 1e-9 pixels per metre: positive, but outside the range
        // accepted.
        QTest::newRow("far too fine") << 1.0 << 1.0e9 << "m" << 0.0;
    }
    void aLengthGivesAScaleOnlyWhenItMakesSense() {
        QFETCH(double, pixels);
        QFETCH(double, length);
        QFETCH(QString, unit);
        QFETCH(double, pixelsPerMetre);
        const std::optional<SiteScale> scale = SiteScale::fromLength(pixels, length, unit);
        // A 0 in the table stands for no result, so both sides must agree on whether there is one
        // before the value is looked at.
        QCOMPARE(scale.has_value(), pixelsPerMetre > 0.0);
        if (scale) {
            // Converting feet involves rounding, hence a small tolerance instead of equality.
            QVERIFY(std::abs(scale->pixelsPerMetre - pixelsPerMetre) < 1e-9);
            QCOMPARE(scale->unit, unit);
        }
    }
};

QTEST_MAIN(TestCourseFile)
#include "test_course_file.moc"
