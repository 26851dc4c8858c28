#include "document/CourseFile.h"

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
    double CourseCheck::Rules::*number;
    bool CourseCheck::Rules::*on;
};
const std::vector<RuleValue>& ruleValues() {
    using R = CourseCheck::Rules;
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
    for (const RuleValue& rule : ruleValues()) {
        const boost::json::value* member = members->if_contains(rule.key);
        if (!member) {
            continue;
        }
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
    if (!rules.isValid()) {
        return std::nullopt;
    }
    return rules;
}

// A map pixel as the file holds it: to two decimals.
double twoDecimals(double value) {
    return std::round(value * 100.0) / 100.0;
}
}  // namespace

void writeCourse(JsonWriter& json, const CourseSettings& course) {
    if (course.scale.isSet()) {
        json.key(kScale);
        json.beginObject();
        json.key(kPixelsPerMetre);
        json.number(course.scale.pixelsPerMetre);
        json.key(kUnit);
        json.string(course.scale.unit);
        json.endObject();
    }
    const SheetSettings& sheet = course.sheet;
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
    const bool hasRules = !(course.rules == CourseCheck::Rules());
    if (!course.line.empty() || course.hasRunSettings() || hasRules ||
        !course.otherCourse.empty()) {
        json.key(kCourse);
        json.beginObject();
        if (!course.line.empty()) {
            json.key(kLine);
            json.beginArray();
            for (const QPointF& point : course.line) {
                json.beginArray();
                json.number(twoDecimals(point.x()));
                json.number(twoDecimals(point.y()));
                json.endArray();
            }
            json.endArray();
        }
        if (course.hasRunSettings()) {
            const DrivingLine::Vehicle& vehicle = course.vehicle;
            const auto rounded = [](double value) { return std::round(value * 1e4) / 1e4; };
            json.key(kVehicle);
            json.beginObject();
            json.key(kLateral);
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
        for (const auto& member : course.otherCourse) {
            json.key(member.key());
            json.value(member.value());
        }
        json.endObject();
    }
    for (const auto& member : course.otherMembers) {
        json.key(member.key());
        json.value(member.value());
    }
}

namespace {
SiteScale readScale(const boost::json::value* value) {
    const boost::json::object* scale = value ? value->if_object() : nullptr;
    if (!scale) {
        return {};
    }
    const std::optional<double> perMetre = JsonValues::number(scale->if_contains(kPixelsPerMetre));
    if (!perMetre || !std::isfinite(*perMetre) || *perMetre < SiteScale::kLeast ||
        *perMetre > SiteScale::kMost) {
        return {};
    }
    SiteScale read;
    read.pixelsPerMetre = *perMetre;
    const std::optional<QString> unit = JsonValues::text(scale->if_contains(kUnit));
    if (unit && SiteScale::knownUnit(*unit)) {
        read.unit = *unit;
    }
    return read;
}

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
        const double turned = std::fmod(*north, 360.0);
        sheet.north = turned < 0.0 ? turned + 360.0 : turned;
    }
    if (const auto page = JsonValues::text(members->if_contains(kPage));
        page && SheetSettings::knownPage(*page)) {
        sheet.page = *page;
    }
    if (const auto orientation = JsonValues::text(members->if_contains(kOrientation));
        orientation && SheetSettings::knownOrientation(*orientation)) {
        sheet.orientation = *orientation;
    }
    if (const auto ratio = JsonValues::integer(members->if_contains(kRatio)); ratio) {
        sheet.ratio = std::clamp<qint64>(*ratio, 0, 10'000'000);
    }
    return sheet;
}
}  // namespace

namespace {
// The map file's own top-level members; the rest are kept as they are.
bool knownMember(std::string_view key) {
    static const std::string_view known[] = {
        kObjects,     kBackground,   kGridSize,  kGridHorzontal, kGridHorzontalMax,
        kShowGrid,    kGateDivWidth, kGateWidth, kConeSize,      kDirectionalSize,
        kPointerSize, kSlalomWidth,  kScale,     kSheet,         kCourse};
    return std::find(std::begin(known), std::end(known), key) != std::end(known);
}

// The line's points, or none when the member is not a list of pairs of finite numbers.
std::optional<std::vector<QPointF>> readLine(const boost::json::value& value) {
    const boost::json::array* points = value.if_array();
    if (!points) {
        return std::nullopt;
    }
    std::vector<QPointF> line;
    line.reserve(points->size());
    for (const boost::json::value& entry : *points) {
        const boost::json::array* pair = entry.if_array();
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

bool checkCourse(const boost::json::object& members, QString* error) {
    const boost::json::value* course = members.if_contains(kCourse);
    if (!course) {
        return true;
    }
    const boost::json::object* fields = course->if_object();
    const boost::json::value* line = fields ? fields->if_contains(kLine) : nullptr;
    if (!fields || (line && !readLine(*line))) {
        if (error) {
            *error = QStringLiteral(
                "Its driving line is damaged: the \"course\" member holds something that is "
                "not a list of points.");
        }
        return false;
    }
    const boost::json::value* rules = fields->if_contains(kRules);
    if (rules && !readRules(*rules)) {
        if (error) {
            *error = QStringLiteral(
                "Its course rules are damaged: the \"course\" member holds a rule whose value "
                "is not a number in its range or a switch.");
        }
        return false;
    }
    const boost::json::value* vehicle = fields->if_contains(kVehicle);
    if (vehicle && !readVehicle(*vehicle)) {
        if (error) {
            *error = QStringLiteral(
                "Its vehicle is damaged: the \"course\" member holds a grip, acceleration, "
                "braking or start interval that is not a number in its range.");
        }
        return false;
    }
    return true;
}

CourseSettings readCourse(const boost::json::object& members) {
    CourseSettings course;
    course.scale = readScale(members.if_contains(kScale));
    course.sheet = readSheet(members.if_contains(kSheet));
    if (const boost::json::value* value = members.if_contains(kCourse)) {
        if (const boost::json::object* fields = value->if_object()) {
            for (const auto& member : *fields) {
                if (member.key() == kLine) {
                    course.line = readLine(member.value()).value_or(std::vector<QPointF>());
                } else if (member.key() == kRules) {
                    course.rules = readRules(member.value()).value_or(CourseCheck::Rules());
                } else if (member.key() == kVehicle) {
                    if (const auto read = readVehicle(member.value())) {
                        course.vehicle = read->first;
                        course.startInterval = read->second;
                    }
                } else {
                    course.otherCourse.emplace(member.key(), member.value());
                }
            }
        }
    }
    for (const auto& member : members) {
        if (!knownMember(member.key())) {
            course.otherMembers.emplace(member.key(), member.value());
        }
    }
    return course;
}

}  // namespace MapFile
