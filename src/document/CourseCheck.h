#pragma once

#include <QPointF>
#include <QString>
#include <cstddef>
#include <vector>

#include "document/CanvasObject.h"
#include "document/DrivingLine.h"

class MapDocument;

// The course as a safety steward checks it: its cones numbered in driving order, the gates and
// slaloms the driving line passes through, and the club-autocross rules they are held to.
namespace CourseCheck {

// A cone as the check sees it.
struct Cone {
    std::size_t object = 0;  // its place among the map's objects
    int number = 0;          // its pylon number, from 1 in driving order
    QPointF at;              // its middle, in metres
    double along = 0.0;      // how far along the line its nearest point is, in metres
    double offset = 0.0;     // how far from the line, in metres: + on the right, - on the left
    bool upright = false;    // a cone standing up, not a pointer laid down
};

// A gate (two cones either side of the line) or a slalom (three or more cones the line passes
// on alternating sides, roughly in a row): its cones in driving order, and the distances
// between neighbours, in metres.
struct Element {
    enum class Kind { Gate, Slalom };
    Kind kind = Kind::Gate;
    std::vector<int> cones;  // indices into Result::cones
    std::vector<double> spans;
};

// A rule the course breaks: which, the text a steward reads ("slalom spacing 41.2 ft < 45 ft
// at cones 12, 13"), the objects it concerns (their places among the map's objects) and where
// on the site it is, in map pixels.
struct Violation {
    QString rule;
    QString text;
    std::vector<std::size_t> objects;
    QPointF where;
};

struct Result {
    // Why there is no check ("The map has no scale ..."), or empty.
    QString problem;
    // Every cone, in driving order (the order of their pylon numbers).
    std::vector<Cone> cones;
    std::vector<Element> elements;
    std::vector<Violation> violations;
    // The pylon number of each of the map's objects (0: not a cone).
    std::vector<int> numbers;
    // The map's scale then: Cone::at times this is the cone's middle in map pixels.
    double pixelsPerMetre = 0.0;
    // The unit its texts are in.
    QString unit;
};

// Checks the map's course against the rules, with figures in the unit ("m" or "ft").
Result check(const MapDocument& map, const Rules& rules, const QString& unit);

// A length in metres in the unit, to one decimal ("41.2 ft").
QString length(double metres, const QString& unit);

}  // namespace CourseCheck
