#pragma once

#include <boost/json/object.hpp>

#include "document/CourseSettings.h"

// The map file's members for the scale, the course sheet and the course. They follow the ten
// settings, and each is written only when the map uses it, so a map without them is written as
// ever:
//
//   "scale": {"pixelsPerMetre": 12.5, "unit": "ft"}
//   "sheet": {"title": "Club Sprint", "subtitle": "12 May", "north": 90, "page": "A4",
//             "orientation": "landscape", "ratio": 1000}
//   "course": {"line": [[120.5, 80], [300, 95.25]]}
//
// and after them the members of the file that the program does not know, as they were. The
// line's points are map pixels, written with at most two decimals; "course" keeps the members
// it does not know too.
//
// "unit" is "m" or "ft", "page" "Letter", "A4" or "A3", "orientation" "auto", "portrait" or
// "landscape"; "north" is in degrees clockwise from the picture's top; "ratio" 0 fits the site
// to the page.
namespace MapFile {

class JsonWriter;

inline constexpr char kScale[] = "scale";
inline constexpr char kPixelsPerMetre[] = "pixelsPerMetre";
inline constexpr char kUnit[] = "unit";
inline constexpr char kSheet[] = "sheet";
inline constexpr char kTitle[] = "title";
inline constexpr char kSubtitle[] = "subtitle";
inline constexpr char kNorth[] = "north";
inline constexpr char kPage[] = "page";
inline constexpr char kOrientation[] = "orientation";
inline constexpr char kRatio[] = "ratio";
inline constexpr char kCourse[] = "course";
inline constexpr char kLine[] = "line";
inline constexpr char kVehicle[] = "vehicle";
inline constexpr char kLateral[] = "lateral";              // g
inline constexpr char kAcceleration[] = "acceleration";    // m/s²
inline constexpr char kBraking[] = "braking";              // g
inline constexpr char kStartInterval[] = "startInterval";  // s
inline constexpr char kRules[] = "rules";  // lengths in metres, speeds in m/s, times in s
// The site's features, in map pixels:
//   "hazards": [{"name": "Light pole", "type": "solid", "point": [x, y], "radius": 6},
//               {"name": "Curb", "type": "solid", "line": [[x, y], ...]},
//               {"name": "Paddock", "type": "paddock", "area": [[x, y], ...]}]
//   "stations": [{"number": 1, "at": [x, y]}]
//   "timing": [{"kind": "start", "at": [x, y]}]   ("start", "finish" or "trailer")
//   "cable": [[x, y], ...]
inline constexpr char kHazards[] = "hazards";
inline constexpr char kName[] = "name";
inline constexpr char kSolid[] = "solid";
inline constexpr char kPaddock[] = "paddock";
inline constexpr char kPoint[] = "point";
inline constexpr char kRadius[] = "radius";
inline constexpr char kArea[] = "area";
inline constexpr char kStations[] = "stations";
inline constexpr char kNumber[] = "number";
inline constexpr char kAt[] = "at";
inline constexpr char kTiming[] = "timing";
inline constexpr char kKind[] = "kind";
inline constexpr char kCable[] = "cable";

// Writes the members that the course uses, each with its key, into the open top-level object.
void writeCourse(JsonWriter& json, const CourseSettings& course);

// Refuses, saying why in error, a file whose "course" member is not an object, or whose
// driving line is not a list of [x, y] pairs of finite numbers, or whose vehicle holds a value
// that is not a finite number in its range.
bool checkCourse(const boost::json::object& members, QString* error);
// The course that a file's members hold. A "scale" that is not an object with a number in
// range is no scale (an unknown unit is metres); a sheet's member that is missing or does not
// read keeps its start value.
CourseSettings readCourse(const boost::json::object& members);

}  // namespace MapFile
