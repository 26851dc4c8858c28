/*
 * Turns a map's course settings into members of the map file's JSON and back again. writeCourse
 * adds them to an object its caller has open, leaving out parts that are still at their defaults.
 * checkCourse is the strict side: it reports the first damaged part of the course member.
 * readCourse is the lenient side: it reports nothing and puts a default in place of a part it
 * can't read. Both use the same readers for the line, rules, features and vehicle, so they agree
 * on what is damaged. Members not recognised are carried along and written back.
 */
#include "document/CourseFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "document/JsonValues.h"
#include "document/JsonWriter.h"
#include "document/MapFile.h"

namespace MapFile {

namespace {
// The rules' members in the file, in order, each a number or a switch of CourseCheck::Rules.
struct RuleValue {
    const char* key;
    // Each row sets one of these two member pointers and leaves the other null. readRules branches
    // on the switch pointer and writeCourse on the number pointer, so a row with neither would go
    // through a null member pointer.
    double CourseCheck::Rules::*number;
    bool CourseCheck::Rules::*on;
};
// One table drives both reading and writing, so a new rule needs one row here to reach the file in
// both directions. The row order is the order in which the members are written; reading looks them
// up by key and doesn't depend on it.
const std::vector<RuleValue>& ruleValues() {
    using R = CourseCheck::Rules;
    // Built on the first call and kept for the rest of the run, which is why a reference to it can
    // be returned.
    static const std::vector<RuleValue> values = {
        {"reach", &R::reach, nullptr},
        {"widthOn", nullptr, &R::widthOn},
        {"leastWidth", &R::leastWidth, nullptr},
        {"slalomOn", nullptr, &R::slalomOn},
        {"leastSlalomSpacing", &R::leastSlalomSpacing, nullptr},
        {"straightOn", nullptr, &R::straightOn},
        {"longestStraight", &R::longestStraight, nullptr},
        {"tightestRadius", &R::tightestRadius, nullptr},
        {"topSpeedOn", nullptr, &R::topSpeedOn},
        {"topSpeed", &R::topSpeed, nullptr},
        {"runTimeOn", nullptr, &R::runTimeOn},
        {"leastRunTime", &R::leastRunTime, nullptr},
        {"mostRunTime", &R::mostRunTime, nullptr},
        {"clearanceOn", nullptr, &R::clearanceOn},
        {"leastClearance", &R::leastClearance, nullptr},
        {"stationOn", nullptr, &R::stationOn},
        {"stationReach", &R::stationReach, nullptr},
        {"slowDownOn", nullptr, &R::slowDownOn},
        {"slowDown", &R::slowDown, nullptr},
    };
    return values;
}

// The rules a "rules" member holds; a member it lacks keeps its start value. None when it is
// not an object or holds a value of the wrong type or out of range.
std::optional<CourseCheck::Rules> readRules(const boost::json::value& value) {
    const boost::json::object* members = value.if_object();
    if (!members) {
        return std::nullopt;
    }
    CourseCheck::Rules rules;
    // Walks the table, not the JSON object, so a member whose key is not in the table neither
    // fails the read nor ends up in the rules.
    for (const RuleValue& rule : ruleValues()) {
        const boost::json::value* member = members->if_contains(rule.key);
        if (!member) {
            continue;
        }
        // A switch has to be a JSON true or false; a 0 or 1 in its place makes the whole set of
        // rules unreadable.
        if (rule.on) {
            if (!member->is_bool()) {
                return std::nullopt;
            }
            rules.*rule.on = member->get_bool();
            continue;
        }
        const std::optional<double> number = JsonValues::number(member);
        if (!number) {
            return std::nullopt;
        }
        rules.*rule.number = *number;
    }
    // Ranges are judged once, after all members are in, so a file that holds only some rules is
    // checked together with the start values of the others.
    if (!rules.isValid()) {
        return std::nullopt;
    }
    return rules;
}

// A map pixel as the file holds it: to two decimals.
double twoDecimals(double value) {
    // Rounds to the nearest hundredth: 12.3456 becomes 1234.56, then 1235, then 12.35.
    return std::round(value * 100.0) / 100.0;
}

// Writes a two-element array, x first, which is the exact shape readPoint and readLine insist on.
void writePoint(JsonWriter& json, QPointF point) {
    json.beginArray();
    json.number(twoDecimals(point.x()));
    json.number(twoDecimals(point.y()));
    json.endArray();
}

void writePoints(JsonWriter& json, const std::vector<QPointF>& points) {
    json.beginArray();
    for (const QPointF& point : points) {
        writePoint(json, point);
    }
    json.endArray();
}

// Writes into the course object that writeCourse has open. A kind with nothing in it gets no
// member at all, which readFeatures takes as an empty list.
void writeFeatures(JsonWriter& json, const SiteFeatures::Features& features) {
    using SiteFeatures::Hazard;
    if (!features.hazards.empty()) {
        json.key(kHazards);
        json.beginArray();
        for (const Hazard& hazard : features.hazards) {
            json.beginObject();
            json.key(kName);
            json.string(hazard.name);
            json.key(kType);
            json.string(QString::fromLatin1(hazard.paddock ? kPaddock : kSolid));
            // The shape is not written by name: the key the points stand under tells it, and
            // readFeatures chooses the shape by the key it finds. A new shape needs its own key in
            // both places.
            switch (hazard.shape) {
                case Hazard::Shape::Point:
                    json.key(kPoint);
                    // A point hazard without points is written at 0, 0, because calling front() on
                    // an empty vector is undefined.
                    writePoint(json, hazard.points.empty() ? QPointF() : hazard.points.front());
                    json.key(kRadius);
                    json.number(twoDecimals(hazard.radius));
                    break;
                case Hazard::Shape::Line:
                    json.key(kLine);
                    writePoints(json, hazard.points);
                    break;
                case Hazard::Shape::Area:
                    json.key(kArea);
                    writePoints(json, hazard.points);
                    break;
            }
            json.endObject();
        }
        json.endArray();
    }
    // Stations and timing: a list of objects, each what it is and where.
    const auto writePlaces = [&json](const char* key, const auto& places, const auto& what) {
        if (places.empty()) {
            return;
        }
        json.key(key);
        json.beginArray();
        for (const auto& place : places) {
            json.beginObject();
            // The callback writes what is particular to the kind, a station's number or a timing
            // kind, inside the object opened just above; the position they share follows it.
            what(place);
            json.key(kAt);
            writePoint(json, place.at);
            json.endObject();
        }
        json.endArray();
    };
    writePlaces(kStations, features.stations, [&json](const SiteFeatures::Station& station) {
        json.key(kNumber);
        json.integer(station.number);
    });
    writePlaces(kTiming, features.timing, [&json](const SiteFeatures::Timing& timing) {
        json.key(kKind);
        json.string(SiteFeatures::timingKey(timing.kind));
    });
    if (!features.cable.empty()) {
        json.key(kCable);
        writePoints(json, features.cable);
    }
}
}  // namespace

// Expects the map file's top-level object to be open already and leaves it open, adding only key
// and value pairs. Parts at their defaults are skipped, and readCourse gives the same defaults for
// a missing member.
void writeCourse(JsonWriter& json, const CourseSettings& course) {
    if (course.scale.isSet()) {
        json.key(kScale);
        json.beginObject();
        json.key(kPixelsPerMetre);
        // Written unrounded, unlike the points, since every length worked out from the scale would
        // carry the rounding error.
        json.number(course.scale.pixelsPerMetre);
        json.key(kUnit);
        json.string(course.scale.unit);
        json.endObject();
    }
    const SheetSettings& sheet = course.sheet;
    // One changed field is enough to write all six, so the sheet in the file is either complete or
    // absent.
    if (!sheet.isDefault()) {
        json.key(kSheet);
        json.beginObject();
        json.key(kTitle);
        json.string(sheet.title);
        json.key(kSubtitle);
        json.string(sheet.subtitle);
        json.key(kNorth);
        json.number(sheet.north);
        json.key(kPage);
        json.string(sheet.page);
        json.key(kOrientation);
        json.string(sheet.orientation);
        json.key(kRatio);
        json.integer(sheet.ratio);
        json.endObject();
    }
    // Compared with a freshly made set of rules, so turning every rule back to its start value
    // also removes the member from the file.
    const bool hasRules = !(course.rules == CourseCheck::Rules());
    // Has to name every part written inside the braces below. A part missing from this condition
    // would be lost whenever it was the only one set.
    if (!course.line.empty() || course.hasRunSettings() || hasRules || !course.features.empty() ||
        !course.otherCourse.empty()) {
        json.key(kCourse);
        json.beginObject();
        if (!course.line.empty()) {
            json.key(kLine);
            writePoints(json, course.line);
        }
        if (course.hasRunSettings()) {
            const DrivingLine::Vehicle& vehicle = course.vehicle;
            // Rounds to four decimals, which also hides the small error that dividing by kG can
            // leave: 0.123456 becomes 1234.56, then 1235, then 0.1235.
            const auto rounded = [](double value) { return std::round(value * 1e4) / 1e4; };
            json.key(kVehicle);
            json.beginObject();
            json.key(kLateral);
            // Lateral grip and braking are held multiplied by kG but stand in the file as
            // multiples of it, while acceleration is written as it is held. readVehicle applies
            // the matching factors, so the two must change together.
            json.number(rounded(vehicle.lateral / DrivingLine::kG));
            json.key(kAcceleration);
            json.number(rounded(vehicle.acceleration));
            json.key(kBraking);
            json.number(rounded(vehicle.braking / DrivingLine::kG));
            json.key(kStartInterval);
            json.number(rounded(course.startInterval));
            json.endObject();
        }
        if (hasRules) {
            json.key(kRules);
            json.beginObject();
            // Once any rule differs, all of them are written, so the file then doesn't lean on the
            // start values for the rest.
            for (const RuleValue& rule : ruleValues()) {
                json.key(rule.key);
                if (rule.number) {
                    json.number(course.rules.*rule.number);
                } else {
                    json.boolean(course.rules.*rule.on);
                }
            }
            json.endObject();
        }
        writeFeatures(json, course.features);
        // Members readCourse found but didn't recognise go back in after the known ones. It keeps
        // the known keys out of this set, so none of them is written twice.
        for (const auto& member : course.otherCourse) {
            json.key(member.key());
            json.value(member.value());
        }
        json.endObject();
    }
    // The same for the top level: knownMember decides on reading what lands here, and these are
    // written even when there is no course member.
    for (const auto& member : course.otherMembers) {
        json.key(member.key());
        json.value(member.value());
    }
}

namespace {
// A missing member, one that is not an object and one with an unusable number all give a default
// scale. checkCourse doesn't look at the scale, so this raises no error.
SiteScale readScale(const boost::json::value* value) {
    const boost::json::object* scale = value ? value->if_object() : nullptr;
    if (!scale) {
        return {};
    }
    const std::optional<double> perMetre = JsonValues::number(scale->if_contains(kPixelsPerMetre));
    // The finite test is needed beside the limits: a NaN compares false with both and would
    // otherwise get through. The limits themselves are allowed.
    if (!perMetre || !std::isfinite(*perMetre) || *perMetre < SiteScale::kLeast ||
        *perMetre > SiteScale::kMost) {
        return {};
    }
    SiteScale read;
    read.pixelsPerMetre = *perMetre;
    const std::optional<QString> unit = JsonValues::text(scale->if_contains(kUnit));
    // An unknown unit costs only the unit: the default one stays and the pixels per metre just
    // read are still used.
    if (unit && SiteScale::knownUnit(*unit)) {
        read.unit = *unit;
    }
    return read;
}

// Each field is taken on its own, so one that is missing or unusable keeps its default without
// affecting the others.
SheetSettings readSheet(const boost::json::value* value) {
    SheetSettings sheet;
    const boost::json::object* members = value ? value->if_object() : nullptr;
    if (!members) {
        return sheet;
    }
    if (const auto title = JsonValues::text(members->if_contains(kTitle))) {
        sheet.title = *title;
    }
    if (const auto subtitle = JsonValues::text(members->if_contains(kSubtitle))) {
        sheet.subtitle = *subtitle;
    }
    if (const auto north = JsonValues::number(members->if_contains(kNorth));
        north && std::isfinite(*north)) {
        // fmod keeps the sign of its first argument, so a negative rest needs a full turn added:
        // 725 gives 5, while -90 stays -90 and becomes 270.
        const double turned = std::fmod(*north, 360.0);
        sheet.north = turned < 0.0 ? turned + 360.0 : turned;
    }
    // Only page names the sheet knows are accepted. The value is tested for presence first, since
    // it is dereferenced in the same condition; orientation below works the same way.
    if (const auto page = JsonValues::text(members->if_contains(kPage));
        page && SheetSettings::knownPage(*page)) {
        sheet.page = *page;
    }
    if (const auto orientation = JsonValues::text(members->if_contains(kOrientation));
        orientation && SheetSettings::knownOrientation(*orientation)) {
        sheet.orientation = *orientation;
    }
    if (const auto ratio = JsonValues::integer(members->if_contains(kRatio)); ratio) {
        // Clamped while still 64 bits wide, before it is stored: -5 becomes 0 and 20,000,000
        // becomes 10,000,000.
        sheet.ratio = std::clamp<qint64>(*ratio, 0, 10'000'000);
    }
    return sheet;
}
}  // namespace

namespace {
// The map file's own top-level members; the rest are kept as they are.
bool knownMember(std::string_view key) {
    // A top-level member the program writes itself must be listed here. Otherwise readCourse would
    // also keep it among the other members, and the next save would write it twice. The entries
    // are string views, so the comparison is by text and not by pointer.
    static const std::string_view known[] = {
        kObjects,     kBackground,   kGridSize,  kGridHorzontal, kGridHorzontalMax,
        kShowGrid,    kGateDivWidth, kGateWidth, kConeSize,      kDirectionalSize,
        kPointerSize, kSlalomWidth,  kScale,     kSheet,         kCourse};
    return std::find(std::begin(known), std::end(known), key) != std::end(known);
}

// The line's points, or none when the member is not a list of pairs of finite numbers.
std::optional<std::vector<QPointF>> readLine(const boost::json::value& value) {
    // All or nothing: one bad entry rejects the whole line. An empty array is a valid, empty line
    // and not a damaged one.
    const boost::json::array* points = value.if_array();
    if (!points) {
        return std::nullopt;
    }
    std::vector<QPointF> line;
    line.reserve(points->size());
    for (const boost::json::value& entry : *points) {
        const boost::json::array* pair = entry.if_array();
        // The size is settled before the two elements are indexed below.
        if (!pair || pair->size() != 2) {
            return std::nullopt;
        }
        const std::optional<double> x = JsonValues::number(&(*pair)[0]);
        const std::optional<double> y = JsonValues::number(&(*pair)[1]);
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
            return std::nullopt;
        }
        line.emplace_back(*x, *y);
    }
    return line;
}

// Takes a pointer so that the result of if_contains can be passed straight in; a missing member,
// being null, gives none just as a malformed one does.
std::optional<QPointF> readPoint(const boost::json::value* value) {
    const boost::json::array* pair = value ? value->if_array() : nullptr;
    if (!pair || pair->size() != 2) {
        return std::nullopt;
    }
    const std::optional<double> x = JsonValues::number(&(*pair)[0]);
    const std::optional<double> y = JsonValues::number(&(*pair)[1]);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        return std::nullopt;
    }
    return QPointF(*x, *y);
}

// The hazards, stations, timing and cable that "course" holds; none when any of them is not as
// written (a wrong type, a number that is not finite, a list longer than any map needs).
std::optional<SiteFeatures::Features> readFeatures(const boost::json::object& fields) {
    using SiteFeatures::Hazard;
    SiteFeatures::Features features;
    // Gives null both for a value that is not an array and for one that is too long. It is called
    // only for members that are present, so null there means damage and not absence.
    const auto list = [](const boost::json::value* value) -> const boost::json::array* {
        const boost::json::array* items = value ? value->if_array() : nullptr;
        return items && items->size() <= SiteFeatures::kMostFeatures ? items : nullptr;
    };
    const auto points = [](const boost::json::value* value,
                           std::size_t least) -> std::optional<std::vector<QPointF>> {
        const boost::json::array* items = value ? value->if_array() : nullptr;
        // The length is checked before any memory is reserved, so an oversized list is refused
        // without being copied. The least count is 2 for a line or cable and 3 for an area.
        if (!items || items->size() < least || items->size() > SiteFeatures::kMostPoints) {
            return std::nullopt;
        }
        std::vector<QPointF> read;
        read.reserve(items->size());
        for (const boost::json::value& item : *items) {
            const std::optional<QPointF> point = readPoint(&item);
            if (!point) {
                return std::nullopt;
            }
            read.push_back(*point);
        }
        return read;
    };
    // A missing member is fine and leaves the list empty; only one that is there but malformed
    // makes the whole read fail. Stations, timing and cable follow the same pattern.
    if (const boost::json::value* value = fields.if_contains(kHazards)) {
        const boost::json::array* items = list(value);
        if (!items) {
            return std::nullopt;
        }
        for (const boost::json::value& item : *items) {
            const boost::json::object* members = item.if_object();
            if (!members) {
                return std::nullopt;
            }
            Hazard hazard;
            const std::optional<QString> name = JsonValues::text(members->if_contains(kName));
            const std::optional<QString> type = JsonValues::text(members->if_contains(kType));
            // Both presence tests come before the type is dereferenced. Only the two words
            // writeFeatures uses are accepted, so the paddock flag below can be set from a single
            // comparison.
            if (!name || !type ||
                (*type != QLatin1String(kSolid) && *type != QLatin1String(kPaddock))) {
                return std::nullopt;
            }
            hazard.name = *name;
            hazard.paddock = *type == QLatin1String(kPaddock);
            // The first key found decides the shape, in the order point, line, area. If a hazard
            // holds both a point and a line, the point is used and the line ignored.
            if (const boost::json::value* point = members->if_contains(kPoint)) {
                const std::optional<QPointF> at = readPoint(point);
                const std::optional<double> radius =
                    JsonValues::number(members->if_contains(kRadius));
                // A point hazard must have a radius; there is no default for it. Zero and 1e7 are
                // both allowed.
                if (!at || !radius || !std::isfinite(*radius) || *radius < 0.0 || *radius > 1e7) {
                    return std::nullopt;
                }
                hazard.shape = Hazard::Shape::Point;
                hazard.points = {*at};
                hazard.radius = *radius;
            } else if (const boost::json::value* line = members->if_contains(kLine)) {
                auto read = points(line, 2);
                if (!read) {
                    return std::nullopt;
                }
                hazard.shape = Hazard::Shape::Line;
                hazard.points = std::move(*read);
            } else {
                // Reached when there is neither a point nor a line. If the area is missing too,
                // the lookup gives null and points() returns none, so a hazard without a shape is
                // refused.
                auto read = points(members->if_contains(kArea), 3);
                if (!read) {
                    return std::nullopt;
                }
                hazard.shape = Hazard::Shape::Area;
                hazard.points = std::move(*read);
            }
            features.hazards.push_back(std::move(hazard));
        }
    }
    if (const boost::json::value* value = fields.if_contains(kStations)) {
        const boost::json::array* items = list(value);
        if (!items) {
            return std::nullopt;
        }
        for (const boost::json::value& item : *items) {
            const boost::json::object* members = item.if_object();
            // An entry that is not an object gives none for both values, and the single test below
            // then catches it.
            const std::optional<qint64> number =
                members ? JsonValues::integer(members->if_contains(kNumber)) : std::nullopt;
            const std::optional<QPointF> at =
                members ? readPoint(members->if_contains(kAt)) : std::nullopt;
            // The range is tested on the 64-bit number, before the cast to int further down could
            // change its value.
            if (!number || !at || *number < 1 || *number > SiteFeatures::kMostStation) {
                return std::nullopt;
            }
            features.stations.push_back({static_cast<int>(*number), *at});
        }
    }
    if (const boost::json::value* value = fields.if_contains(kTiming)) {
        const boost::json::array* items = list(value);
        if (!items) {
            return std::nullopt;
        }
        for (const boost::json::value& item : *items) {
            const boost::json::object* members = item.if_object();
            const std::optional<QString> key =
                members ? JsonValues::text(members->if_contains(kKind)) : std::nullopt;
            // Goes from JSON text to kind in two steps, either of which can give none, so an
            // unknown word is refused just like a missing one.
            const std::optional<SiteFeatures::Timing::Kind> kind =
                key ? SiteFeatures::timingFromKey(*key) : std::nullopt;
            const std::optional<QPointF> at =
                members ? readPoint(members->if_contains(kAt)) : std::nullopt;
            if (!kind || !at) {
                return std::nullopt;
            }
            features.timing.push_back({*kind, *at});
        }
    }
    if (const boost::json::value* value = fields.if_contains(kCable)) {
        // A cable that is present needs at least two points. An empty one can't be written as an
        // empty array, because writeFeatures leaves the member out.
        auto read = points(value, 2);
        if (!read) {
            return std::nullopt;
        }
        features.cable = std::move(*read);
    }
    return features;
}

// Must list the keys readFeatures handles. readCourse uses it to keep them out of the unrecognised
// members, which would otherwise be written a second time.
bool featureMember(std::string_view key) {
    return key == kHazards || key == kStations || key == kTiming || key == kCable;
}

// The vehicle and start interval a "vehicle" member holds; a member it lacks keeps its start
// value. None when it is not an object or holds a value that is not a number in its range.
std::optional<std::pair<DrivingLine::Vehicle, double>> readVehicle(
    const boost::json::value& value) {
    const boost::json::object* members = value.if_object();
    if (!members) {
        return std::nullopt;
    }
    DrivingLine::Vehicle vehicle;
    double interval = DrivingLine::kDefaultStartInterval;
    // Returns true for a missing member and leaves the target at its start value; false means the
    // member is there but isn't a finite number. The scale converts from the file's figure to the
    // held one.
    const auto take = [members](const char* key, double scale, double& into) {
        const boost::json::value* member = members->if_contains(key);
        if (!member) {
            return true;
        }
        const std::optional<double> number = JsonValues::number(member);
        if (!number || !std::isfinite(*number)) {
            return false;
        }
        into = *number * scale;
        return true;
    };
    // The order matters: the four reads run first, and the range checks after them then see the
    // final values. The first failure ends the chain, and the half-filled vehicle is dropped.
    if (!take(kLateral, DrivingLine::kG, vehicle.lateral) ||
        !take(kAcceleration, 1.0, vehicle.acceleration) ||
        !take(kBraking, DrivingLine::kG, vehicle.braking) || !take(kStartInterval, 1.0, interval) ||
        !vehicle.isValid() ||
        !(interval >= DrivingLine::kLeastStartInterval &&
          interval <= DrivingLine::kMostStartInterval)) {
        return std::nullopt;
    }
    return std::pair(vehicle, interval);
}
}  // namespace

// Returns true when there is nothing to object to, including when there is no course member. The
// error pointer may be null, and it is written only on failure. Scale and sheet are not checked
// here, because their readers fall back to defaults.
bool checkCourse(const boost::json::object& members, QString* error) {
    const boost::json::value* course = members.if_contains(kCourse);
    if (!course) {
        return true;
    }
    const boost::json::object* fields = course->if_object();
    const boost::json::value* line = fields ? fields->if_contains(kLine) : nullptr;
    // Also catches a course member that is not an object. Everything below dereferences the fields
    // and relies on this return.
    if (!fields || (line && !readLine(*line))) {
        if (error) {
            *error = QCoreApplication::translate(
                "CourseFile",
                "Its driving line is damaged: the \"course\" member holds something that is "
                "not a list of points.");
        }
        return false;
    }
    const boost::json::value* rules = fields->if_contains(kRules);
    if (rules && !readRules(*rules)) {
        if (error) {
            *error = QCoreApplication::translate(
                "CourseFile",
                "Its course rules are damaged: the \"course\" member holds a rule whose value "
                "is not a number in its range or a switch.");
        }
        return false;
    }
    // Takes the whole course object, not one member, since the features are spread over four keys
    // in it. Having none of them passes.
    if (!readFeatures(*fields)) {
        if (error) {
            *error = QCoreApplication::translate(
                "CourseFile",
                "Its site features are damaged: the \"course\" member holds a hazard, worker "
                "station, timing equipment or timing cable that is not a list of places, names "
                "and numbers as the program writes them.");
        }
        return false;
    }
    const boost::json::value* vehicle = fields->if_contains(kVehicle);
    if (vehicle && !readVehicle(*vehicle)) {
        if (error) {
            *error = QCoreApplication::translate(
                "CourseFile",
                "Its vehicle is damaged: the \"course\" member holds a grip, acceleration, "
                "braking or start interval that is not a number in its range.");
        }
        return false;
    }
    return true;
}

// Gives a full set of settings for any input, with no sign of what was replaced. Calling
// checkCourse first is what tells a damaged course from an empty one; after it has passed, the
// fallbacks for the line, rules, features and vehicle don't come into play.
CourseSettings readCourse(const boost::json::object& members) {
    CourseSettings course;
    course.scale = readScale(members.if_contains(kScale));
    course.sheet = readSheet(members.if_contains(kSheet));
    if (const boost::json::value* value = members.if_contains(kCourse)) {
        if (const boost::json::object* fields = value->if_object()) {
            // Read once outside the loop, as one reader covers four keys. Damage in any of them
            // drops all the features, not just the damaged kind.
            course.features = readFeatures(*fields).value_or(SiteFeatures::Features());
            for (const auto& member : *fields) {
                if (member.key() == kLine) {
                    course.line = readLine(member.value()).value_or(std::vector<QPointF>());
                } else if (member.key() == kRules) {
                    course.rules = readRules(member.value()).value_or(CourseCheck::Rules());
                } else if (member.key() == kVehicle) {
                    // The vehicle and its start interval are taken together or not at all, so one
                    // bad value leaves both at their defaults.
                    if (const auto read = readVehicle(member.value())) {
                        course.vehicle = read->first;
                        course.startInterval = read->second;
                    }
                } else if (!featureMember(member.key())) {
                    // Whatever no reader claims is kept with its value, so that writeCourse can
                    // put it back and a load followed by a save doesn't lose it.
                    course.otherCourse.emplace(member.key(), member.value());
                }
            }
        }
    }
    // Runs whether or not there is a course member, so unrecognised top-level members survive in
    // maps without a course too.
    for (const auto& member : members) {
        if (!knownMember(member.key())) {
            course.otherMembers.emplace(member.key(), member.value());
        }
    }
    return course;
}

}  // namespace MapFile
