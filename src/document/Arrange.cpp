/*
 * Works out new top-left corners for objects; where the target is a middle, half the object's size
 * is taken off again at the end. Targets are computed in doubles, rounded by whole() and turned
 * into corners with saturating arithmetic. Result lists run parallel to the objects passed in,
 * even where spread() sorts an index list to find the order along the way. The snapping functions
 * share a Grid, which gridOf() fills from the map settings, and leave positions off the grid when
 * its step is too small to snap.
 */
#include "document/Arrange.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
// A position worked out in fractions, rounded and held to the 64-bit range.
qint64 whole(double value) {
    // std::clamp lets a NaN through, and llround has no defined result for one.
    if (std::isnan(value)) {
        return 0;
    }
    // The bound is 9.0e18 because the largest qint64, about 9.22e18, rounds up as a double to a
    // value that no longer fits. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<qint64>(std::llround(std::clamp(value, -9.0e18, 9.0e18)));
}

// Integer division drops the odd pixel: a width of 5 gives 2. Placing code must subtract this same
// half that middleX() adds, or odd-sized objects would end up a pixel off their line.
qint64 halfWidth(const CanvasObject& object) {
    return object.Width() / 2;
}

qint64 halfHeight(const CanvasObject& object) {
    return object.Height() / 2;
}

// Lays the middles from the first to the last evenly; `order` lists the objects' indexes in
// the order they are to lie along the way.
Arrange::Places spreadAlong(const std::vector<CanvasObjectRef>& objects,
                            const std::vector<size_t>& order, QPointF from, QPointF to) {
    // Needs at least two objects, since the step divides by the count less one; spread() returns
    // before this with fewer than three.
    Arrange::Places places(objects.size());
    const double last = static_cast<double>(order.size() - 1);
    for (size_t k = 0; k < order.size(); ++k) {
        const CanvasObject& object = *objects[order[k]];
        // Runs from 0 at the first object to 1 at the last: with five objects the second is at 1/4
        // and the third at 2/4.
        const double t = static_cast<double>(k) / last;
        const QPointF middle = from + (to - from) * t;
        // Written at the object's own index, not at k, so the result keeps the caller's order.
        places[order[k]] = {Saturating::subtract(whole(middle.x()), halfWidth(object)),
                            Saturating::subtract(whole(middle.y()), halfHeight(object))};
    }
    // The ends stay exactly where they were.
    places[order.front()] = {objects[order.front()]->Left, objects[order.front()]->Top};
    places[order.back()] = {objects[order.back()]->Left, objects[order.back()]->Top};
    return places;
}
}  // namespace

qint64 Arrange::middleX(const CanvasObject& object) {
    return Saturating::add(object.Left, halfWidth(object));
}

qint64 Arrange::middleY(const CanvasObject& object) {
    return Saturating::add(object.Top, halfHeight(object));
}

Arrange::Places Arrange::aligned(const std::vector<CanvasObjectRef>& objects, Align how) {
    Places places;
    places.reserve(objects.size());
    if (objects.empty()) {
        return places;
    }
    // Starting values that the first object's edges replace. The box uses the unturned rectangles;
    // rotation plays no part.
    qint64 left = std::numeric_limits<qint64>::max();
    qint64 top = std::numeric_limits<qint64>::max();
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = std::numeric_limits<qint64>::min();
    for (const CanvasObjectRef& object : objects) {
        left = std::min(left, object->Left);
        top = std::min(top, object->Top);
        right = std::max(right, object->RIght());
        bottom = std::max(bottom, object->Bottom());
    }
    // The middle of the box, without overflowing at the ends of the range.
    const qint64 centre = left / 2 + right / 2 + (left % 2 + right % 2) / 2;
    // For edges 3 and 8 this gives 1 + 4 + 1 / 2 = 5. For 3 and 7 the two remainders make up the
    // pixel lost by halving: 1 + 3 + 2 / 2 = 5.
    const qint64 middle = top / 2 + bottom / 2 + (top % 2 + bottom % 2) / 2;
    for (const CanvasObjectRef& object : objects) {
        Place place{object->Left, object->Top};
        switch (how) {
            case Align::Left:
                place.first = left;
                break;
            case Align::Centre:
                // Each case changes one coordinate and leaves the other as it was. With this half
                // taken off, middleX() of the new place is the centre again, for odd and even
                // widths alike.
                place.first = Saturating::subtract(centre, halfWidth(*object));
                break;
            case Align::Right:
                place.first = Saturating::subtract(right, object->Width());
                break;
            case Align::Top:
                place.second = top;
                break;
            case Align::Middle:
                place.second = Saturating::subtract(middle, halfHeight(*object));
                break;
            case Align::Bottom:
                place.second = Saturating::subtract(bottom, object->Height());
                break;
        }
        places.push_back(place);
    }
    return places;
}

// Sorts indexes rather than objects, so that the places can be returned in the order given. The
// two directions along the axes move one coordinate; AlongLine moves both.
Arrange::Places Arrange::spread(const std::vector<CanvasObjectRef>& objects, Spread how) {
    Places unchanged;
    unchanged.reserve(objects.size());
    for (const CanvasObjectRef& object : objects) {
        unchanged.emplace_back(object->Left, object->Top);
    }
    if (objects.size() < 3) {
        return unchanged;  // with two or fewer there is nothing between the ends
    }
    std::vector<size_t> order(objects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto middleOf = [&objects](size_t i) {
        return QPointF(static_cast<double>(middleX(*objects[i])),
                       static_cast<double>(middleY(*objects[i])));
    };
    if (how == Spread::AlongLine) {
        const QPointF from = middleOf(0);
        const QPointF to = middleOf(objects.size() - 1);
        const QPointF way = to - from;
        // The squared length, used just to tell whether the line has a direction.
        const double length = QPointF::dotProduct(way, way);
        // The ones between keep the order in which they lie along the line.
        std::stable_sort(order.begin() + 1, order.end() - 1, [&](size_t a, size_t b) {
            // Both end middles coincide, so nothing can be ordered along the line and the given
            // order stands.
            if (length == 0.0) {
                return false;
            }
            // The dot product grows with the distance along the line, so comparing it needs no
            // division by the length.
            return QPointF::dotProduct(middleOf(a) - from, way) <
                   QPointF::dotProduct(middleOf(b) - from, way);
        });
        return spreadAlong(objects, order, from, to);
    }
    const bool across = how == Spread::Horizontally;
    // A stable sort, so objects with equal middles keep the order in which they were given.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return across ? middleX(*objects[a]) < middleX(*objects[b])
                      : middleY(*objects[a]) < middleY(*objects[b]);
    });
    Places places = unchanged;
    const double first = across ? middleOf(order.front()).x() : middleOf(order.front()).y();
    const double last = across ? middleOf(order.back()).x() : middleOf(order.back()).y();
    const double count = static_cast<double>(order.size() - 1);
    // Starts at 1 and stops before the last, so the outermost objects keep their places from the
    // copy.
    for (size_t k = 1; k + 1 < order.size(); ++k) {
        const CanvasObject& object = *objects[order[k]];
        // Middles at 0, 10 and 100 put the second at 0 + 100 * 1 / 2 = 50. The middles become
        // evenly spaced; the gaps between objects of different sizes may still differ.
        const qint64 middle = whole(first + (last - first) * static_cast<double>(k) / count);
        if (across) {
            places[order[k]].first = Saturating::subtract(middle, halfWidth(object));
        } else {
            places[order[k]].second = Saturating::subtract(middle, halfHeight(object));
        }
    }
    return places;
}

Arrange::Grid Arrange::gridOf(const MapSettings& settings) {
    return {settings.gridSteps, settings.gridHorizStartPos};
}

qint64 Arrange::snapX(const Grid& grid, double x) {
    if (!grid.snaps()) {
        return whole(x);
    }
    const double steps = static_cast<double>(grid.steps);
    const double start = static_cast<double>(grid.horizStart);
    // The offset comes off before rounding and goes back on after, so the result lies on a drawn
    // column. With steps 20 and start 5, x = 37 is 1.6 steps along, rounds to 2 and gives 45.
    return whole(std::round((x - start) / steps) * steps + start);
}

// Rows have no offset. Halfway goes away from zero: with steps of 20, y = 30 gives 40 and y = -30
// gives -40.
qint64 Arrange::snapY(const Grid& grid, double y) {
    if (!grid.snaps()) {
        return whole(y);
    }
    const double steps = static_cast<double>(grid.steps);
    return whole(std::round(y / steps) * steps);
}

Arrange::Place Arrange::snapped(const Grid& grid, const CanvasObject& object, qint64 left,
                                qint64 top) {
    if (!grid.snaps()) {
        return {left, top};
    }
    // An object 31 wide at left 10 has its middle at 25. With steps of 20 and no offset that snaps
    // to 20, so the new left is 20 - 15 = 5.
    const qint64 x = snapX(grid, static_cast<double>(Saturating::add(left, halfWidth(object))));
    const qint64 y = snapY(grid, static_cast<double>(Saturating::add(top, halfHeight(object))));
    return {Saturating::subtract(x, halfWidth(object)),
            Saturating::subtract(y, halfHeight(object))};
}

Arrange::Place Arrange::middleAt(const Grid& grid, const CanvasObject& object, QPointF point) {
    // Without snapping, the point goes to the pixel that contains it, so it is floored and not
    // rounded: 7.8 gives 7 and -0.5 gives -1.
    const qint64 x = grid.snaps() ? snapX(grid, point.x()) : whole(std::floor(point.x()));
    const qint64 y = grid.snaps() ? snapY(grid, point.y()) : whole(std::floor(point.y()));
    return {Saturating::subtract(x, halfWidth(object)),
            Saturating::subtract(y, halfHeight(object))};
}

// A grid too fine to snap still gives a scale here, as any positive step will do. A SlalomWidth of
// 6 with 50 pixels for a GateDivWidth of 3 gives 6 * 50 / 3 = 100 pixels.
double Arrange::slalomSpacing(const MapSettings& settings) {
    if (settings.gridSteps <= 0 || settings.GateDivWidth <= 0 || settings.SlalomWidth <= 0) {
        return 0.0;
    }
    return static_cast<double>(settings.SlalomWidth) * static_cast<double>(settings.gridSteps) /
           static_cast<double>(settings.GateDivWidth);
}

std::vector<QPointF> Arrange::slalomPoints(QPointF from, QPointF to, int count, double spacing) {
    std::vector<QPointF> points;
    if (count <= 0) {
        return points;
    }
    const QPointF way = to - from;
    const double length = std::hypot(way.x(), way.y());
    // Scales the way to the length of one spacing. From (0, 0) to (30, 40) the length is 50, so a
    // spacing of 10 gives the step (6, 8).
    const QPointF step = length > 0.0 ? way * (spacing / length) : QPointF();
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The end point sets the direction alone: a large count or spacing carries the points past
        // it. Multiplying from the start avoids adding up rounding errors.
        points.push_back(from + step * static_cast<double>(i));
    }
    return points;
}

// Both lists are cleared first and then filled in the order of the objects, so they have equal
// lengths, and are empty for no objects.
void Arrange::turnedAbout(const std::vector<CanvasObjectRef>& objects, double by,
                          std::vector<double>& rotations, Places& places) {
    rotations.clear();
    places.clear();
    if (objects.empty()) {
        return;
    }
    // Kept in doubles so that adding two far edges for the centre cannot overflow.
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
    for (const CanvasObjectRef& object : objects) {
        left = std::min(left, static_cast<double>(object->Left));
        top = std::min(top, static_cast<double>(object->Top));
        right = std::max(right, static_cast<double>(object->RIght()));
        bottom = std::max(bottom, static_cast<double>(object->Bottom()));
    }
    const QPointF centre((left + right) / 2.0, (top + bottom) / 2.0);
    // Turned as the canvas turns pictures: a positive angle clockwise on the screen.
    QTransform turn;
    // QTransform applies the step added last first: a point is moved so that the centre is the
    // origin, turned, and moved back. Swapping the two translations would turn the group about
    // another point.
    turn.translate(centre.x(), centre.y());
    turn.rotateRadians(by);
    turn.translate(-centre.x(), -centre.y());
    rotations.reserve(objects.size());
    places.reserve(objects.size());
    for (const CanvasObjectRef& object : objects) {
        // The sum is not brought back into one full turn.
        rotations.push_back(object->rotation + by);
        // With the centre at (50, 20), a quarter turn takes a middle at (90, 20) to (50, 60). The
        // picture's size is unchanged by the turn, so the same halves lead back to its corner.
        const QPointF middle = turn.map(
            QPointF(static_cast<double>(middleX(*object)), static_cast<double>(middleY(*object))));
        places.emplace_back(Saturating::subtract(whole(middle.x()), halfWidth(*object)),
                            Saturating::subtract(whole(middle.y()), halfHeight(*object)));
    }
}
