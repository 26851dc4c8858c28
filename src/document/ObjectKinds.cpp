#include "document/ObjectKinds.h"

#include <array>

#include "document/Globals.h"
#include "document/ObjectPictures.h"

namespace ObjectKinds {
namespace {
using namespace ObjectPictures;
const std::array<ObjectKind, 7> kKinds = {{
    {"cone", Cone_Top, Cone_Top, SizeGroup::Cones},
    {"marker", Cone_Top_Green, Cone_Top_Green, SizeGroup::Cones},
    {"pointer", Cone_Pointer_Orange, Cone_Pointer_Orange, SizeGroup::Pointers},
    {"marker_pointer", Cone_Pointer_Green, Cone_Pointer_Green, SizeGroup::Pointers},
    {"directional", direction_arrow, direction_icon, SizeGroup::Directionals},
    {"directional_left", direction_left_arrow, direction_left_icon, SizeGroup::Directionals},
    {"directional_right", direction_right_arrow, direction_right_icon, SizeGroup::Directionals},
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
    return nullptr;
}

qint64 sizeOf(SizeGroup group) {
    switch (group) {
        case SizeGroup::Cones:
            return Globals::ConeSize;
        case SizeGroup::Pointers:
            return Globals::PointerSize;
        case SizeGroup::Directionals:
            return Globals::DirectionalSize;
    }
    return 100;
}
}  // namespace ObjectKinds
