/*
 * A constant table ties each kind's stored name to its pictures, size group and display name;
 * all() lends it out whole and find() searches it by name. The table holds picture functions, not
 * images, so a lookup loads nothing.
 */
#include "document/ObjectKinds.h"

#include <array>

#include "document/ObjectPictures.h"

namespace ObjectKinds {
namespace {
using namespace ObjectPictures;
const std::array<ObjectKind, 7> kKinds = {{
    {"cone", Cone_Top, Cone_Top, SizeGroup::Cones, "Orange cone"},
    {"marker", Cone_Top_Green, Cone_Top_Green, SizeGroup::Cones, "Green cone"},
    {"pointer", Cone_Pointer_Orange, Cone_Pointer_Orange, SizeGroup::Pointers, "Orange pointer"},
    {"marker_pointer", Cone_Pointer_Green, Cone_Pointer_Green, SizeGroup::Pointers,
     "Green pointer"},
    {"directional", direction_arrow, direction_icon, SizeGroup::Directionals, "Straight arrow"},
    {"directional_left", direction_left_arrow, direction_left_icon, SizeGroup::Directionals,
     "Left arrow"},
    {"directional_right", direction_right_arrow, direction_right_icon, SizeGroup::Directionals,
     "Right arrow"},
}};
}  // namespace

std::span<const ObjectKind> all() {
    return kKinds;
}

const ObjectKind* find(const QString& name) {
    for (const ObjectKind& kind : kKinds) {
        if (name == QLatin1String(kind.name)) {
            return &kind;
        }
    }
    // An empty name ends here, and so does "Cone", since the comparison with "cone" is
    // case-sensitive.
    return nullptr;
}

}  // namespace ObjectKinds
