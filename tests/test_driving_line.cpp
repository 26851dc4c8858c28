// The driving line's curve and the estimate of a run along it, against closed forms.
#include <QLineF>
#include <QMap>
#include <QTest>
#include <cmath>

#include "document/DrivingLine.h"

namespace {
using DrivingLine::Vehicle;

// Points along a straight from (0, 0) towards +x, `step` apart, length metres long.
std::vector<QPointF> straight(double length, double step = 0.25) {
    std::vector<QPointF> points;
    const auto count = static_cast<int>(std::round(length / step));
    for (int i = 0; i <= count; ++i) {
        points.emplace_back(length * i / count, 0.0);
    }
    return points;
}

// `turns` of a circle of radius r about (0, r), starting at (0, 0) heading +x.
std::vector<QPointF> circle(double r, double turns, double step = 0.25) {
    std::vector<QPointF> points;
    const auto count = static_cast<int>(std::round(2.0 * M_PI * r * turns / step));
    for (int i = 0; i <= count; ++i) {
        const double a = 2.0 * M_PI * turns * i / count;
        points.emplace_back(r * std::sin(a), r - r * std::cos(a));
    }
    return points;
}

bool within(double value, double expected, double share) {
    return std::abs(value - expected) <= std::abs(expected) * share;
}

// The distance from a point to the nearest segment of a polyline.
double distanceTo(const std::vector<QPointF>& line, const QPointF& p) {
    double nearest = INFINITY;
    for (size_t i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], b = line[i];
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0;
        nearest = std::min(nearest, QLineF(p, a + ab * t).length());
    }
    return nearest;
}
}  // namespace

class TestDrivingLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // From a standing start, a straight of length L takes sqrt(2L / a), whatever L and a.
    void aStraightFromAStandingStart_data() {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("acceleration");
        QTest::newRow("60 m at 4.4") << 60.0 << 4.4;
        QTest::newRow("300 m at 4.4") << 300.0 << 4.4;
        QTest::newRow("20 m at 2") << 20.0 << 2.0;
    }
    void aStraightFromAStandingStart() {
        QFETCH(double, length);
        QFETCH(double, acceleration);
        Vehicle car;
        car.acceleration = acceleration;
        const DrivingLine::Run run = DrivingLine::run(straight(length), car);
        QVERIFY(within(run.length, length, 1e-9));
        QVERIFY2(within(run.runTime, std::sqrt(2.0 * length / acceleration), 0.005),
                 qPrintable(QString::number(run.runTime)));
        // Flat out to the finish: top speed there, nothing braked for.
        QCOMPARE(run.topAt, run.speed.size() - 1);
        QVERIFY(within(run.topSpeed, std::sqrt(2.0 * acceleration * length), 0.005));
    }

    // Round a circle at the grip's limit, a lap takes 2 pi r / sqrt(lateral r).
    void aCircleAtTheLateralLimit_data() {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("lateral");
        QTest::newRow("r 20 m, 1 g") << 20.0 << DrivingLine::kG;
        QTest::newRow("r 50 m, 0.8 g") << 50.0 << 0.8 * DrivingLine::kG;
    }
    void aCircleAtTheLateralLimit() {
        QFETCH(double, radius);
        QFETCH(double, lateral);
        Vehicle car;
        car.lateral = lateral;
        // Two laps: the second is run at the limit all the way.
        const DrivingLine::Run run = DrivingLine::run(circle(radius, 2.0), car);
        const size_t half = run.time.size() / 2;
        const double lap = run.time.back() - run.time[half];
        QVERIFY2(within(lap, 2.0 * M_PI * radius / std::sqrt(lateral * radius), 0.005),
                 qPrintable(QString::number(lap)));
        QVERIFY(within(run.speed[half * 3 / 2], std::sqrt(lateral * radius), 0.005));
    }

    // A straight into a tight hairpin: the car brakes from its top speed where
    // v^2 = v_corner^2 + 2 b d says, d being the way to the corner.
    void aStraightIntoAHairpinBrakesInTime_data() {
        QTest::addColumn<double>("braking");
        QTest::newRow("1 g") << DrivingLine::kG;
        QTest::newRow("0.6 g") << 0.6 * DrivingLine::kG;
    }
    void aStraightIntoAHairpinBrakesInTime() {
        QFETCH(double, braking);
        Vehicle car;
        car.braking = braking;
        constexpr double kStraight = 150.0;
        constexpr double kRadius = 6.0;
        std::vector<QPointF> line = straight(kStraight);
        for (const QPointF& p : circle(kRadius, 0.5)) {
            if (p.x() > 0.0 || p.y() > 0.0) {
                line.push_back(p + QPointF(kStraight, 0.0));
            }
        }
        const DrivingLine::Run run = DrivingLine::run(line, car);
        const double corner = std::sqrt(car.lateral * kRadius);
        const double d = kStraight - run.distance[run.topAt];
        QVERIFY2(
            within(run.topSpeed * run.topSpeed, corner * corner + 2.0 * braking * d, 0.005),
            qPrintable(QString("top %1 m/s, %2 m before the corner").arg(run.topSpeed).arg(d)));
        // And it got there flat out from the start.
        QVERIFY(within(run.topSpeed * run.topSpeed,
                       2.0 * car.acceleration * run.distance[run.topAt], 0.005));
        QVERIFY(within(run.slowestCorner, corner, 0.005));
    }

    // The curve goes through every waypoint, in order, and is the same drawn from either end.
    void theCurvePassesEveryWaypointEitherWay_data() {
        QTest::addColumn<QList<QPointF>>("waypoints");
        QTest::newRow("a slalom") << QList<QPointF>{
            {0, 0}, {40, 12}, {80, -12}, {120, 12}, {160, 0}};
        QTest::newRow("a hairpin, uneven spans")
            << QList<QPointF>{{0, 0}, {100, 0}, {108, 6}, {100, 14}, {20, 20}};
        QTest::newRow("two points") << QList<QPointF>{{5, 5}, {25, 40}};
        QTest::newRow("a repeated point") << QList<QPointF>{{0, 0}, {30, 0}, {30, 0}, {30, 30}};
    }
    void theCurvePassesEveryWaypointEitherWay() {
        QFETCH(QList<QPointF>, waypoints);
        const std::vector<QPointF> forward(waypoints.begin(), waypoints.end());
        const std::vector<QPointF> curve = DrivingLine::curve(forward, 0.25);
        QVERIFY(curve.size() > 2);
        QCOMPARE(curve.front(), forward.front());
        QCOMPARE(curve.back(), forward.back());
        size_t from = 0;
        for (const QPointF& waypoint : forward) {
            const auto found = std::find(curve.begin() + from, curve.end(), waypoint);
            QVERIFY(found != curve.end());  // on the curve, after the one before
            from = static_cast<size_t>(found - curve.begin());
        }
        for (size_t i = 1; i < curve.size(); ++i) {
            QVERIFY(QLineF(curve[i - 1], curve[i]).length() <= 0.25 + 1e-9);
        }
        const std::vector<QPointF> backward =
            DrivingLine::curve(std::vector<QPointF>(forward.rbegin(), forward.rend()), 0.25);
        for (const QPointF& p : backward) {
            QVERIFY(distanceTo(curve, p) < 0.01);
        }
    }

    // A curve kept through a drag and other changes gives, at every step, the very points of a
    // curve made afresh.
    void aKeptCurveIsTheFreshCurve() {
        std::vector<QPointF> line{{0, 0}, {40, 12}, {80, -12}, {120, 12}, {160, 0}, {200, 30}};
        DrivingLine::SampledCurve kept;
        const auto same = [&](const char* what) {
            const bool equal = kept.update(line, 0.5) == DrivingLine::curve(line, 0.5);
            if (!equal) {
                qWarning("%s", what);
            }
            return equal;
        };
        QVERIFY(same("first"));
        for (const std::size_t k : {0, 2, 5}) {  // an end, the middle, the other end
            for (int step = 1; step <= 3; ++step) {
                line[k] += QPointF(3.0, -2.0);
                QVERIFY(same("dragged"));
            }
        }
        line.insert(line.begin() + 3, QPointF(100, 40));
        QVERIFY(same("a waypoint put in"));
        line[4] = line[3];
        QVERIFY(same("a waypoint on the one before"));
        line.erase(line.begin() + 1);
        QVERIFY(same("a waypoint taken away"));
        line.back() = QPointF(1e6, 1e6);  // far enough that the step grows
        QVERIFY(same("a far waypoint"));
        line.resize(1);
        QVERIFY(kept.update(line, 0.5).empty());
    }

    // A map's line at its scale: the figures in its unit, or the reason there are none.
    void aMapsLineGivesFiguresOrSaysWhyNot_data() {
        QTest::addColumn<QList<QPointF>>("line");    // map pixels
        QTest::addColumn<double>("pixelsPerMetre");  // 0: no scale
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("expected");  // the report, or the reason
        // 100 m straight at 10 px/m: sqrt(2 x 100 / 4.4) = 6.7 s, sqrt(2 x 4.4 x 100) m/s.
        const QList<QPointF> straight{{0, 0}, {1000, 0}};
        QTest::newRow("metres") << straight << 10.0 << "m"
                                << QStringList{"Length: 100.0 m", "Estimated run time: 6.7 s",
                                               "Top speed: 106.8 km/h"};
        QTest::newRow("feet") << straight << 10.0 << "ft"
                              << QStringList{"Length: 328.1 ft", "Estimated run time: 6.7 s",
                                             "Top speed: 66.4 mph"};
        QTest::newRow("no line") << QList<QPointF>{} << 10.0 << "m"
                                 << QStringList{"The map has no driving line."};
        QTest::newRow("one waypoint")
            << QList<QPointF>{{4, 4}} << 10.0 << "m"
            << QStringList{"The driving line needs at least two waypoints."};
        QTest::newRow("no scale") << straight << 0.0 << "m"
                                  << QStringList{
                                         "The map has no scale: set one with Tools > "
                                         "Set Scale to estimate."};
        QTest::newRow("on one spot") << QList<QPointF>{{4, 4}, {4, 4}, {4, 4}} << 10.0 << "m"
                                     << QStringList{
                                            "The driving line's waypoints all lie on "
                                            "one spot."};
    }
    void aMapsLineGivesFiguresOrSaysWhyNot() {
        QFETCH(QList<QPointF>, line);
        QFETCH(double, pixelsPerMetre);
        QFETCH(QString, unit);
        QFETCH(QStringList, expected);
        SiteScale scale;
        scale.pixelsPerMetre = pixelsPerMetre;
        scale.unit = unit;
        QString problem;
        const auto run =
            DrivingLine::estimate({line.begin(), line.end()}, scale, Vehicle(), &problem);
        QCOMPARE(run ? DrivingLine::report(*run, unit) : QStringList{problem}, expected);
    }

    // Cars start every interval and each stays on the course for the run's time.
    void carsOnCourseAndRunsPerHour_data() {
        QTest::addColumn<double>("runTime");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("atOnce");
        QTest::addColumn<QString>("perHour");
        QTest::newRow("55 s, every 30 s") << 55.0 << 30.0 << "2"
                                          << "120";
        QTest::newRow("within one interval") << 29.0 << 30.0 << "1"
                                             << "120";
        QTest::newRow("61 s, every 20 s") << 61.0 << 20.0 << "4"
                                          << "180";
        QTest::newRow("shorter than the interval") << 12.0 << 45.0 << "1"
                                                   << "80";
    }
    void carsOnCourseAndRunsPerHour() {
        QFETCH(double, runTime);
        QFETCH(double, interval);
        QFETCH(QString, atOnce);
        QFETCH(QString, perHour);
        // A straight from a standing start that takes the run time.
        const Vehicle car;
        const double length = car.acceleration * runTime * runTime / 2.0;
        SiteScale scale;
        scale.pixelsPerMetre = 1.0;
        const auto run = DrivingLine::estimate({{0, 0}, {length, 0}}, scale, car);
        QVERIFY(run);
        QVERIFY(std::abs(run->runTime - runTime) < 0.005 * runTime);
        QMap<QString, QString> shown;
        for (const auto& [name, value] : DrivingLine::figures(*run, "m", interval)) {
            shown[name] = value;
        }
        QCOMPARE(shown.value("Cars on course at once"), atOnce);
        QCOMPARE(shown.value("Runs per hour"), perHour);
        QCOMPARE(shown.value("Top speed"), DrivingLine::speedText(run->topSpeed, "m") + ", " +
                                               DrivingLine::lengthText(length, "m") +
                                               " from the start");
    }

    void tooLittleGivesNothing() {
        QVERIFY(DrivingLine::curve({}, 0.25).empty());
        QVERIFY(DrivingLine::curve({{3, 3}}, 0.25).empty());
        QVERIFY(DrivingLine::curve({{3, 3}, {3, 3}}, 0.25).empty());
        QVERIFY(DrivingLine::run({{1, 1}}, Vehicle()).time.empty());
        // Waypoints absurdly far apart (a damaged file) make a coarser curve, not one larger
        // than memory.
        QVERIFY(DrivingLine::curve({{0, 0}, {2e35, 1}, {3, 0}}, 0.25).size() <=
                DrivingLine::kMostCurvePoints + 10);
        QVERIFY(DrivingLine::curve({{0, 0}, {1e9, 1}, {3, 0}}, 2.0, DrivingLine::kMostDrawnPoints)
                    .size() <= DrivingLine::kMostDrawnPoints + 10);
    }
};

QTEST_MAIN(TestDrivingLine)
#include "test_driving_line.moc"
