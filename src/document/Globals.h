#pragma once

#include <QtGlobal>

#include "document/ObjectKinds.h"

// The map settings as the program-wide module Globals offers them: each reads or writes the
// active map (MapDocument::active()). A setter is an edit of the map; the four grid setters
// also tell an open Grid palette.
namespace Globals {

qint64 GridSize();
void setGridSize(qint64 value);
qint64 GridHorzontal();
void setGridHorzontal(qint64 value);
qint64 GridHorizMax();
void setGridHorizMax(qint64 value);
bool ShowGrid();
void setShowGrid(bool value);
qint64 GateDivWidth();
void setGateDivWidth(qint64 value);
qint64 GateWidth();
void setGateWidth(qint64 value);
qint64 SlalomWidth();
void setSlalomWidth(qint64 value);

// An object size of the active map, read and written as a plain number:
// Globals::ConeSize = 50 sets it, and Globals::ConeSize reads as the number.
class SizeSetting {
public:
    constexpr explicit SizeSetting(SizeGroup group) : mGroup(group) {}
    operator qint64() const;
    const SizeSetting& operator=(qint64 value) const;
    SizeSetting(const SizeSetting&) = delete;
    SizeSetting& operator=(const SizeSetting&) = delete;

private:
    SizeGroup mGroup;
};

inline constexpr SizeSetting ConeSize{SizeGroup::Cones};
inline constexpr SizeSetting PointerSize{SizeGroup::Pointers};
inline constexpr SizeSetting DirectionalSize{SizeGroup::Directionals};

}  // namespace Globals
