#pragma once

#include <QtGlobal>

#include "document/ObjectKinds.h"

// The values a map's settings start from, written once here.
namespace MapDefaults {
// Set when a canvas opens, and by the map file reader when a setting is missing.
inline constexpr qint64 kGateWidth = 15;
inline constexpr qint64 kGridSize = 50;
inline constexpr qint64 kSlalomWidth = 25;
inline constexpr qint64 kObjectSize = 100;
// What the Grid palette shows for a new map.
inline constexpr qint64 kGateDivWidth = 50;
}  // namespace MapDefaults

// The ten map-wide settings of a map, and the grid as the canvas draws it.
struct MapSettings {
    // Grid: cell size, lateral position of the vertical lines, the lateral position's upper
    // end, shown or not (pixels).
    qint64 GridSize = 0;
    qint64 GridHorzontal = 0;
    qint64 GridHorizMax = 0;
    bool ShowGrid = false;
    // The real-world size of one grid cell, and the gate and slalom widths (the user's unit).
    qint64 GateDivWidth = 0;
    qint64 GateWidth = 0;
    qint64 SlalomWidth = 0;
    // Display sizes of the three object groups, in percent of the pictures' natural size.
    qint64 ConeSize = 0;
    qint64 PointerSize = 0;
    qint64 DirectionalSize = 0;

    // The canvas's working copies of the grid size and lateral position, which it draws from.
    // Only the Grid palette's sliders set them; the map file does not hold them.
    qint64 gridSteps = 0;
    qint64 gridHorizStartPos = 0;

    bool operator==(const MapSettings&) const = default;

    qint64 sizeOf(SizeGroup group) const {
        switch (group) {
            case SizeGroup::Cones:
                return ConeSize;
            case SizeGroup::Pointers:
                return PointerSize;
            case SizeGroup::Directionals:
                return DirectionalSize;
        }
        return MapDefaults::kObjectSize;
    }
    qint64& sizeOf(SizeGroup group) {
        switch (group) {
            case SizeGroup::Pointers:
                return PointerSize;
            case SizeGroup::Directionals:
                return DirectionalSize;
            case SizeGroup::Cones:
                break;
        }
        return ConeSize;
    }
};
