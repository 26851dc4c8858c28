/*
 * Forwards each program-wide setting to the active map: getters read its settings, setters call
 * the map's own setters, so a write that changes a value becomes an undo step there. No value is
 * stored here, and the active map is looked up on every call, so the same name can give another
 * number once another map is made active.
 */
#include "document/Globals.h"

#include "document/MapDocument.h"

namespace Globals {
namespace {
MapDocument& map() {
    return MapDocument::active();
}
}  // namespace

qint64 GridSize() {
    return map().settings().GridSize;
}
void setGridSize(qint64 value) {
    map().setGridSize(value);
}
qint64 GridHorzontal() {
    return map().settings().GridHorzontal;
}
void setGridHorzontal(qint64 value) {
    map().setGridHorzontal(value);
}
qint64 GridHorizMax() {
    return map().settings().GridHorizMax;
}
void setGridHorizMax(qint64 value) {
    map().setGridHorizMax(value);
}
bool ShowGrid() {
    return map().settings().ShowGrid;
}
void setShowGrid(bool value) {
    map().setShowGrid(value);
}
qint64 GateDivWidth() {
    return map().settings().GateDivWidth;
}
void setGateDivWidth(qint64 value) {
    map().setGateDivWidth(value);
}
qint64 GateWidth() {
    return map().settings().GateWidth;
}
void setGateWidth(qint64 value) {
    map().setGateWidth(value);
}
qint64 SlalomWidth() {
    return map().settings().SlalomWidth;
}
void setSlalomWidth(qint64 value) {
    map().setSlalomWidth(value);
}

SizeSetting::operator qint64() const {
    return map().settings().sizeOf(mGroup);
}

// Const because the inline constants such as ConeSize are assigned to; the number goes to the map,
// and the object itself keeps just its group.
const SizeSetting& SizeSetting::operator=(qint64 value) const {
    map().setSize(mGroup, value);
    return *this;
}

}  // namespace Globals
