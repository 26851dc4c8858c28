#include "document/CourseFile.h"

#include <algorithm>
#include <cmath>

#include "document/JsonValues.h"
#include "document/JsonWriter.h"

namespace MapFile {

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

CourseSettings readCourse(const boost::json::object& members) {
    return {readScale(members.if_contains(kScale)), readSheet(members.if_contains(kSheet))};
}

}  // namespace MapFile
