#pragma once

#include <QPointF>
#include <boost/json/object.hpp>
#include <vector>

#include <QString>
#include <optional>

#include "document/SiteFeatures.h"

// What a map knows of the real course beyond its pixels: the site's scale, and how its course
// sheet (the printed page for the setup crew) is laid out. Both are map state: set through
// MapDocument as edits, stored in the map file only when set.

// The site's real-world scale: how many of the site picture's pixels make a metre, and the
// unit the length was given in when the scale was set ("m" or "ft").
struct SiteScale {
    static constexpr double kMetresPerFoot = 0.3048;
    // Scales outside this range are not taken (a file that says otherwise has no scale).
    static constexpr double kLeast = 1e-6;
    static constexpr double kMost = 1e6;

    double pixelsPerMetre = 0.0;  // 0: no scale set
    QString unit = QStringLiteral("m");

    bool isSet() const { return pixelsPerMetre > 0.0; }
    bool operator==(const SiteScale&) const = default;

    // The scale that makes `pixels` map pixels `length` of the unit ("m" or "ft"); nothing when
    // either is not a positive number or the scale falls outside [kLeast, kMost].
    static std::optional<SiteScale> fromLength(double pixels, double length, const QString& unit);
    // True for "m" and "ft".
    static bool knownUnit(const QString& unit);
    // Metres in one of the unit ("m": 1, "ft": 0.3048).
    static double metresPer(const QString& unit);

    // A distance in map pixels in the unit (the scale must be set).
    double inUnit(double pixels, const QString& unit) const;
};

// The course sheet's layout: the title and subtitle the user typed, the direction north points
// on the site, the page and how the site fills it.
struct SheetSettings {
    QString title;
    QString subtitle;
    // Degrees clockwise from the top of the site picture to north.
    double north = 0.0;
    // "Letter", "A4" or "A3".
    QString page = QStringLiteral("Letter");
    // "auto" (landscape for a site wider than tall), "portrait" or "landscape".
    QString orientation = QStringLiteral("auto");
    // 0: the site fitted to the page; otherwise the site at 1:ratio (needs a scale).
    qint64 ratio = 0;

    bool isDefault() const { return *this == SheetSettings(); }
    bool operator==(const SheetSettings&) const = default;

    static bool knownPage(const QString& page);
    static bool knownOrientation(const QString& orientation);
};

namespace DrivingLine {
// Standard gravity, m/s².
inline constexpr double kG = 9.80665;

// What the car can do, in m/s².
struct Vehicle {
    double lateral = 1.0 * kG;  // grip in corners
    double acceleration = 4.4;  // 30 to 70 mph in 300 ft
    double braking = 1.0 * kG;
    bool operator==(const Vehicle&) const = default;

    // The ranges the values are taken in, in g for the grip and braking, in m/s² for the
    // acceleration.
    static constexpr double kLeastG = 0.1;
    static constexpr double kMostG = 5.0;
    static constexpr double kLeastAcceleration = 0.1;
    static constexpr double kMostAcceleration = 50.0;
    bool isValid() const;
};

// The time between two cars' starts, in seconds, that the organisers choose.
inline constexpr double kDefaultStartInterval = 30.0;
inline constexpr double kLeastStartInterval = 1.0;
inline constexpr double kMostStartInterval = 3600.0;
}  // namespace DrivingLine

namespace CourseCheck {
inline constexpr double kFoot = SiteScale::kMetresPerFoot;
inline constexpr double kMph = 1609.344 / 3600.0;  // m/s

// The rules, in metres, m/s and seconds; each can be switched off.
struct Rules {
    // How far from the line a cone counts as part of a gate or a slalom.
    double reach = 10.0;
    bool widthOn = true;
    double leastWidth = 15.0 * kFoot;  // at every gate
    bool slalomOn = true;
    double leastSlalomSpacing = 45.0 * kFoot;
    bool straightOn = true;
    double longestStraight = 150.0 * kFoot;  // a straight longer than this...
    double tightestRadius = 30.0 * kFoot;    // ...must not end in a turn tighter than this
    bool topSpeedOn = true;
    double topSpeed = 60.0 * kMph;
    bool runTimeOn = true;
    double leastRunTime = 50.0;
    double mostRunTime = 60.0;
    // The line and every cone keep this far from solid hazards.
    bool clearanceOn = true;
    double leastClearance = 25.0 * kFoot;
    // Every cone this near some worker station.
    bool stationOn = true;
    double stationReach = 100.0 * kFoot;
    // After the finish, this far on in the line's direction is clear of the paddock and the
    // spectators.
    bool slowDownOn = true;
    double slowDown = 150.0 * kFoot;
    bool operator==(const Rules&) const = default;
    // True when every value is a finite number in its range: lengths and times above 0 and
    // below a million, the run time's range in order.
    bool isValid() const;
};

}  // namespace CourseCheck

struct CourseSettings {
    SiteScale scale;
    SheetSettings sheet;
    // The driving line's waypoints in map pixels, from the start to the finish (none: no line).
    std::vector<QPointF> line;
    // The car the run is estimated for, and the start interval the organisers choose.
    DrivingLine::Vehicle vehicle;
    double startInterval = DrivingLine::kDefaultStartInterval;
    // The rules the course is checked against.
    CourseCheck::Rules rules;
    // The hazards, worker stations, timing equipment and timing cable drawn on the site.
    SiteFeatures::Features features;
    bool hasRunSettings() const {
        return !(vehicle == DrivingLine::Vehicle()) ||
               startInterval != DrivingLine::kDefaultStartInterval;
    }
    // What a map file held that this program does not know: members of "course" besides the
    // line, and top-level members besides the map's own. They are written back as they were.
    boost::json::object otherCourse;
    boost::json::object otherMembers;
    bool operator==(const CourseSettings&) const = default;
};

// Distances as the window shows them.
namespace Distances {
// The unit distances are shown in: the user's preference ("m" or "ft") when there is one,
// else the unit the scale was set in.
QString shownUnit(const SiteScale& scale);
// A distance in map pixels as text in the shown unit ("12.35 m", "40.5 ft"), or in pixels
// ("123 px") when the map has no scale.
QString text(double pixels, const SiteScale& scale);
// A value with its unit, to a precision that suits its size.
QString withUnit(double value, const QString& unit);
}  // namespace Distances

namespace Globals {
// Preference: the unit distances are shown in, "m" or "ft"; empty: the unit of the map's scale.
inline QString DistanceUnit;
}  // namespace Globals
