// The course as a steward checks it: gates and slaloms found from the cones and the driving
// line, the cones numbered in driving order, and each rule on a layout just inside and just
// outside its limit. The map is 10 pixels to the metre.
#include <QRegularExpression>
#include <QTest>

#include "document/CourseCheck.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"
#include "support/CanvasFixture.h"

using CourseCheck::Element;

namespace {
// One object to lay out: its kind by the name ObjectKinds knows, and where its middle goes.
struct Placing {
    QString kind;
    QPointF at;  // metres
};
}  // namespace

// Lets the type travel through test data columns and QFETCH, also inside a QList. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Placing)
Q_DECLARE_METATYPE(SiteFeatures::Features)

class TestCourseCheck : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, so the cones that layOut() adds do not pile up from row to row.
    void init() { setUpCanvas(); }
    void cleanup() { tearDownCanvas(); }

    // Along a straight line from (0, 50) to (300, 50) m.
    void gatesAndSlaloms_data() {
        QTest::addColumn<QList<Placing>>("cones");
        QTest::addColumn<QString>("found");  // "G" a gate, "S5" a slalom of five, in order
        const auto cone = [](double x, double y) { return Placing{"cone", {x, y}}; };
        // The cones stand 3 m either side of the line at y = 50 and half a metre apart along it,
        // so a gate need not be exactly square to the line.
        QTest::newRow("a gate") << QList<Placing>{cone(100, 47), cone(100.5, 53)} << "G";
        QTest::newRow("a slalom of five")
            << QList<Placing>{cone(100, 48.5), cone(115, 51.5), cone(130, 48.5), cone(145, 51.5),
                              cone(160, 48.5)}
            << "S5";
        // Three cones on alternate sides are already enough for a slalom.
        QTest::newRow("a gate, then a slalom")
            << QList<Placing>{cone(60, 46), cone(60, 54), cone(100, 48.5), cone(115, 51.5),
                              cone(130, 48.5)}
            << "G S3";
        // Far offsets make a zigzag, not a single-file slalom.
        QTest::newRow("a slalom, then a narrow gate")
            << QList<Placing>{cone(100, 48.5), cone(112, 51.5), cone(124, 48.5),
                              cone(136, 51.5), cone(160, 48.1), cone(160, 51.9)}
            << "S4 G";
        // These cones alternate like a slalom but stand 5 m off the line, where the slalom rows
        // use 1.5 m.
        QTest::newRow("an offset slalom")
            << QList<Placing>{cone(100, 45), cone(112, 55), cone(124, 45), cone(136, 55)} << "";
        // The nearest cones are 20 m from the line, so even a pair almost level with each other on
        // opposite sides is no gate.
        QTest::newRow("cones far from the line")
            << QList<Placing>{cone(100, 70), cone(100.5, 30), cone(150, 75)} << "";
        // The same two places as in the first row, so only the kind of object makes the
        // difference.
        QTest::newRow("pointers are neither")
            << QList<Placing>{Placing{"pointer", {100, 47}}, Placing{"pointer", {100.5, 53}}} << "";
        // Both cones are above the line, 3 m and 4 m off it; a gate needs one on each side.
        QTest::newRow("two cones on one side")
            << QList<Placing>{cone(100, 47), cone(103, 46)} << "";
    }
    void gatesAndSlaloms() {
        QFETCH(QList<Placing>, cones);
        QFETCH(QString, found);
        layOut({{0, 500}, {3000, 500}}, cones);
        // With the rules switched off the gates and slaloms are still found, so this test does not
        // depend on any limit.
        const CourseCheck::Result result = CourseCheck::check(map(), noLimits(), "m");
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        QStringList seen;
        // The elements come in driving order, and each becomes a short mark: a gate followed by a
        // slalom of three cones reads "G S3".
        for (const Element& element : result.elements) {
            seen << (element.kind == Element::Kind::Gate
                         ? QStringLiteral("G")
                         : QStringLiteral("S%1").arg(element.cones.size()));
        }
        QCOMPARE(seen.join(' '), found);
    }

    // Each rule just inside and just outside its limit.
    void rules_data() {
        QTest::addColumn<QList<QPointF>>("line");  // metres
        QTest::addColumn<QList<Placing>>("cones");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("said");  // empty: no violation; a pattern for a curve's
        QTest::addColumn<double>("acceleration");
        const QList<QPointF> straight{{0, 50}, {300, 50}};
        const auto cone = [](double x, double y) { return Placing{"cone", {x, y}}; };
        // 15 ft = 4.572 m.
        QTest::newRow("gate just wide enough")
            << straight << QList<Placing>{cone(100, 47.7), cone(100, 52.3)} << "course width"
            << "" << 4.4;
        // 52.3 - 47.8 = 4.5 m, while the row above leaves 4.6 m. One pixel is 0.1 m, so these are
        // the nearest whole-pixel widths on either side of 4.572 m.
        QTest::newRow("gate too narrow")
            << straight << QList<Placing>{cone(100, 47.8), cone(100, 52.3)} << "course width"
            << "course width 4.5 m < 4.572 m at cones 1, 2" << 4.4;
        // 45 ft = 13.716 m; the cones 1 m either side of the line.
        QTest::newRow("slalom just far enough apart")
            << straight << QList<Placing>{cone(100, 49), cone(113.7, 51), cone(127.4, 49)}
            << "slalom spacing"
            << "" << 4.4;
        // Spacing is measured from cone to cone, not along the line: 12.4 m along and 2 m across
        // give 12.6 m. The second pair, 13.8 m along, comes to 13.9 m and is not reported. In the
        // row above 13.7 m along is under the limit, yet passes as 13.8 m.
        QTest::newRow("slalom too tight")
            << straight << QList<Placing>{cone(100, 49), cone(112.4, 51), cone(126.2, 49)}
            << "slalom spacing"
            << "slalom spacing 12.6 m < 13.72 m at cones 1, 2" << 4.4;
        // 150 ft = 45.72 m of straight into a hairpin of about 5 m radius (30 ft = 9.144 m).
        QTest::newRow("short straight into a hairpin")
            << QList<QPointF>{{0, 50}, {40, 50}, {45, 45}, {40, 40}, {0, 40}} << QList<Placing>{}
            << "straight into a tight turn"
            << "" << 4.4;
        // The pattern leaves room for the exact shape of the curve: a straight of 60.0 to 79.9 m,
        // a radius of 2.0 to 5.9 m and a place 80.0 to 89.9 m from the start.
        QTest::newRow("long straight into a hairpin")
            << QList<QPointF>{{0, 50}, {80, 50}, {85, 45}, {80, 40}, {0, 40}} << QList<Placing>{}
            << "straight into a tight turn"
            << "^straight of (6\\d|7\\d)\\.\\d m > 45.72 m into a turn of radius [2-5]\\.\\d m < "
               "9.144 m at 8\\d\\.\\d m from the start$"
            << 4.4;
        // From a standing start: v = sqrt(2 a L); 60 mph = 26.82 m/s needs 81.8 m at 4.4 m/s².
        QTest::newRow("top speed within the limit")
            << QList<QPointF>{{0, 50}, {81, 50}} << QList<Placing>{} << "top speed"
            << "" << 4.4;
        // sqrt(2 x 4.4 x 83) is 27.03 m/s, or 97.3 km/h, reached at the very end of the line. The
        // 81 m of the row above give 96.1 km/h.
        QTest::newRow("top speed past the limit")
            << QList<QPointF>{{0, 50}, {83, 50}} << QList<Placing>{} << "top speed"
            << "top speed 97.3 km/h > 96.56 km/h at 83.0 m from the start" << 4.4;
        // 300 m from a standing start: sqrt(2 L / a).
        QTest::newRow("run time in range") << straight << QList<Placing>{} << "run time"
                                           << "" << 0.2;  // 54.8 s
        // sqrt(2 x 300 / 4.4) is 11.7 s. The car speeds up over the whole 300 m, as the top speed
        // rule reports a speed but does not hold it down.
        QTest::newRow("run time short") << straight << QList<Placing>{} << "run time"
                                        << "run time 11.7 s < 50 s" << 4.4;
        // A weaker car is what makes the run long: sqrt(2 x 300 / 0.15) is 63.2 s on the same
        // line.
        QTest::newRow("run time long") << straight << QList<Placing>{} << "run time"
                                       << "run time 63.2 s > 60 s" << 0.15;
    }
    void rules() {
        QFETCH(QList<QPointF>, line);
        QFETCH(QList<Placing>, cones);
        QFETCH(QString, rule);
        QFETCH(QString, said);
        QFETCH(double, acceleration);
        // Only the line is turned into pixels here; layOut() does the same for the cones itself.
        QList<QPointF> pixels;
        for (const QPointF& point : line) {
            pixels << point * 10.0;
        }
        layOut(pixels, cones);
        // The rule alone.
        CourseCheck::Rules rules = noLimits();
        // The row's text is both the switch and the name expected in the violation. A misspelt
        // rule would switch nothing on, and a row that expects no violation would then pass
        // without testing anything.
        rules.widthOn = rule == "course width";
        rules.slalomOn = rule == "slalom spacing";
        rules.straightOn = rule == "straight into a tight turn";
        rules.topSpeedOn = rule == "top speed";
        rules.runTimeOn = rule == "run time";
        DrivingLine::Vehicle car;
        car.acceleration = acceleration;
        // The check reads the car from the map, so it has to be set before check() runs.
        map().setVehicle(car, 30.0);
        const CourseCheck::Result result = CourseCheck::check(map(), rules, "m");
        QStringList texts;
        for (const CourseCheck::Violation& violation : result.violations) {
            QCOMPARE(violation.rule, rule);
            texts << violation.text;
        }
        // A leading "^" marks a pattern. Other texts must match in full, and as the violations are
        // joined by newlines, an unexpected second one fails the row too.
        if (said.startsWith('^')) {
            QVERIFY2(QRegularExpression(said).match(texts.join('\n')).hasMatch(),
                     qPrintable(texts.join('\n')));
        } else {
            QCOMPARE(texts.join('\n'), said);
        }
    }

    // The rules of the site's features, along the straight from (0, 50) to (300, 50) m: 25 ft
    // (7.62 m) from solid hazards, every cone within 100 ft (30.48 m) of a station, and 150 ft
    // (45.72 m) after the finish, as wide as the least course width, clear of the paddock.
    void featureRules_data() {
        QTest::addColumn<QList<Placing>>("cones");
        QTest::addColumn<SiteFeatures::Features>("features");  // metres
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("said");
        using SiteFeatures::Hazard;
        const auto cone = [](double x, double y) { return Placing{"cone", {x, y}}; };
        // A pole is a point with a radius of 0.3 m, which counts as part of the hazard.
        const auto pole = [](double x, double y) {
            SiteFeatures::Features features;
            features.hazards = {{Hazard::Shape::Point, "Pole", false, {{x, y}}, 0.3}};
            return features;
        };
        // A square 20 m on a side, given by its top left corner; the flag alone decides whether it
        // is a paddock or a solid island.
        const auto square = [](double left, double top, bool paddock) {
            SiteFeatures::Features features;
            features.hazards = {
                {Hazard::Shape::Area,
                 paddock ? "Paddock" : "Island",
                 paddock,
                 {{left, top}, {left + 20, top}, {left + 20, top + 20}, {left, top + 20}},
                 0.0}};
            return features;
        };
        // The second station is 200 m further down, out of reach of the cones used here, so the
        // distance reported must be that of the nearest one.
        const auto station = [](double x, double y) {
            SiteFeatures::Features features;
            features.stations = {{1, {x, y}}, {2, {x, y + 200}}};
            return features;
        };
        QTest::newRow("a pole clear of the line")
            << QList<Placing>{} << pole(150, 58) << "hazard clearance"
            << "";
        // The pole's middle is 7.8 m from the line, and less its radius 7.5 m remain. In the row
        // above 8 m less 0.3 leave 7.7 m, just over 7.62.
        QTest::newRow("a pole too near the line")
            << QList<Placing>{} << pole(150, 57.8) << "hazard clearance"
            << "hazard clearance 7.5 m < 7.62 m from Pole at 150.0 m from the start";
        SiteFeatures::Features curb;
        curb.hazards = {{Hazard::Shape::Line, "Curb", false, {{95, 42}, {105, 42}}, 0.0}};
        // The curb is 8 m from the line, which is enough, but the cone stands 1 m towards it and
        // has only 7 m. Cones are therefore measured as well as the line.
        QTest::newRow("a cone too near a curb the line keeps clear of")
            << QList<Placing>{cone(100, 49)} << curb << "hazard clearance"
            << "hazard clearance 7.0 m < 7.62 m from Curb at cone 1";
        // The line runs through the square, so the clearance is zero, and the place given lies
        // just inside the edge at 200 m.
        QTest::newRow("the line through an island")
            << QList<Placing>{} << square(200, 40, false) << "hazard clearance"
            << "hazard clearance 0.0 m < 7.62 m from Island at 200.2 m from the start";
        // The same square as in the row above, marked as paddock: the clearance rule passes over
        // it, and the slow-down rule takes care of it below.
        QTest::newRow("the paddock is no solid hazard")
            << QList<Placing>{} << square(200, 40, true) << "hazard clearance"
            << "";
        QTest::newRow("a cone within a station's reach")
            << QList<Placing>{cone(100, 49)} << station(130.4, 49) << "worker station"
            << "";
        // Cone and station share the same y, so the distance is simply 130.6 - 100 = 30.6 m; the
        // row above has 30.4 m.
        QTest::newRow("a cone out of every station's reach")
            << QList<Placing>{cone(100, 49)} << station(130.6, 49) << "worker station"
            << "station distance 30.6 m > 30.48 m at cone 1";
        // The line ends at 300 m, so the zone reaches to 345.72 m and the paddock begins beyond it
        // at 349 m.
        QTest::newRow("the paddock beyond the slow-down zone")
            << QList<Placing>{} << square(349, 40, true) << "slow-down zone"
            << "";
        // The zone is 4.572 m wide, 2.286 m to each side of y = 50, so it ends at 52.286 and the
        // paddock begins at 53.
        QTest::newRow("the paddock beside the slow-down zone")
            << QList<Placing>{} << square(310, 53, true) << "slow-down zone"
            << "";
        // This paddock begins 40 m after the finish, inside the 45.72 m that must stay clear.
        QTest::newRow("the paddock in the slow-down zone")
            << QList<Placing>{} << square(340, 40, true) << "slow-down zone"
            << "slow-down zone of 45.72 m after the finish reaches Paddock at 38.0 m";
    }
    void featureRules() {
        QFETCH(QList<Placing>, cones);
        QFETCH(SiteFeatures::Features, features);
        QFETCH(QString, rule);
        QFETCH(QString, said);
        layOut({{0, 500}, {3000, 500}}, cones);
        // The rows give metres and the map holds pixels, so the points, radii and stations are
        // multiplied by 10. QFETCH made a local copy, so the row itself is not changed.
        for (SiteFeatures::Hazard& hazard : features.hazards) {
            for (QPointF& point : hazard.points) {
                point *= 10.0;
            }
            hazard.radius *= 10.0;
        }
        for (SiteFeatures::Station& station : features.stations) {
            station.at *= 10.0;
        }
        map().setFeatures(features, "Hazard");
        CourseCheck::Rules rules = noLimits();
        // As in rules(), the row's text picks the single rule that is on and must be spelt exactly
        // like the violation's own.
        rules.clearanceOn = rule == "hazard clearance";
        rules.stationOn = rule == "worker station";
        rules.slowDownOn = rule == "slow-down zone";
        QStringList texts;
        for (const CourseCheck::Violation& violation :
             CourseCheck::check(map(), rules, "m").violations) {
            QCOMPARE(violation.rule, rule);
            texts << violation.text;
        }
        QCOMPARE(texts.join('\n'), said);
    }

    // Pylon numbers follow the line, also where it doubles back; feet and mph when asked.
    void conesAreNumberedInDrivingOrder() {
        // The line goes out along y = 0 and comes back along y = 30 m, so objects with the same x
        // are passed on different legs.
        layOut({{0, 0}, {2000, 0}, {2100, 150}, {2000, 300}, {0, 300}},
               {Placing{"cone", {20, 2}}, Placing{"cone", {20, 32}}, Placing{"marker", {190, 2}},
                Placing{"pointer", {190, 32}}, Placing{"directional", {100, 15}}});
        const CourseCheck::Result result = CourseCheck::check(map(), CourseCheck::Rules(), "ft");
        // Numbers stand in the order the objects were added. The cone at 20 m and the marker at
        // 190 m are met going out, then the pointer at 190 m and the other cone at 20 m coming
        // back. The directional gets 0, meaning no number. The outer brackets keep the macro from
        // splitting the list at its commas.
        QCOMPARE(result.numbers, (std::vector<int>{1, 4, 2, 3, 0}));
        QVERIFY(result.violations.back().text.startsWith("run time"));
        bool speedInMph = false;
        // Speeds are given in mph when feet are asked for, and the text is looked for in any
        // violation because its place in the list is not fixed here.
        for (const CourseCheck::Violation& violation : result.violations) {
            speedInMph |= violation.text.contains(" mph > 60 mph at ");
        }
        QVERIFY(speedInMph);
    }

    void noLineOrNoScaleIsSaid() {
        layOut({}, {Placing{"cone", {20, 2}}});
        QCOMPARE(CourseCheck::check(map(), CourseCheck::Rules(), "m").problem,
                 QString("The map has no driving line."));
        // Now there is a line but no scale, so the problem named can only be the scale.
        map().setScale(SiteScale());
        map().setLine({{0, 0}, {100, 0}});
        QVERIFY(CourseCheck::check(map(), CourseCheck::Rules(), "m")
                    .problem.startsWith("The map has no scale"));
    }

private:
    MapDocument& map() { return canvas->document(); }

    // Switches off every rule that the tests here turn on one by one. A new rule that is on by
    // default needs its switch added, or its violations would turn up in the tests of the others.
    static CourseCheck::Rules noLimits() {
        CourseCheck::Rules rules;
        rules.widthOn = rules.slalomOn = rules.straightOn = rules.topSpeedOn = rules.runTimeOn =
            rules.clearanceOn = rules.stationOn = rules.slowDownOn = false;
        return rules;
    }

    // The line (map pixels) and the cones (metres) on a map of 10 pixels to the metre.
    void layOut(const QList<QPointF>& line, const QList<Placing>& cones) {
        map().setScale(SiteScale{10.0, "m"});
        map().setLine({line.begin(), line.end()});
        for (const Placing& placing : cones) {
            const ObjectKind* kind = ObjectKinds::find(placing.kind);
            // A failed check leaves only this helper: the test is marked as failed, but the caller
            // carries on with the objects laid out so far.
            QVERIFY(kind);
            canvas->AddObject(kind->picture(), {}, placing.kind);
            // AddObject() puts the new object at the end, so the last one is the object just
            // added.
            const CanvasObjectRef& placed = canvas->mCanvasObjects.back();
            const QPointF middle = placing.at * 10.0;
            // MoveObject() takes the top left corner, so half the picture's size is taken off the
            // middle and the result rounded to a whole pixel. A cone at (100, 47) m has its middle
            // at pixel (1000, 470).
            canvas->MoveObject(placed, qRound64(middle.x() - placed->Width() / 2.0),
                               qRound64(middle.y() - placed->Height() / 2.0));
        }
    }
};

QTEST_MAIN(TestCourseCheck)
#include "test_course_check.moc"
