/*
 * Keeps the fixed table of map object kinds and serves look-ups in it: a stored type name leads to
 * its entry, whose English label is translated when asked for.
 */
#include "document/ObjectKinds.h"

#include <QCoreApplication>
#include <array>

#include "document/ObjectPictures.h"

namespace ObjectKinds {
namespace {
using namespace ObjectPictures;
// Pictures are held as functions, so building the table loads none. QT_TRANSLATE_NOOP only marks a
// label for translation and leaves it unchanged.
const std::array<ObjectKind, 7> kKinds = {{
    {"cone", Cone_Top, Cone_Top, SizeGroup::Cones, QT_TRANSLATE_NOOP("ObjectKinds", "Orange cone")},
    {"marker", Cone_Top_Green, Cone_Top_Green, SizeGroup::Cones,
     QT_TRANSLATE_NOOP("ObjectKinds", "Green cone")},
    {"pointer", Cone_Pointer_Orange, Cone_Pointer_Orange, SizeGroup::Pointers,
     QT_TRANSLATE_NOOP("ObjectKinds", "Orange pointer")},
    {"marker_pointer", Cone_Pointer_Green, Cone_Pointer_Green, SizeGroup::Pointers,
     QT_TRANSLATE_NOOP("ObjectKinds", "Green pointer")},
    {"directional", direction_arrow, direction_icon, SizeGroup::Directionals,
     QT_TRANSLATE_NOOP("ObjectKinds", "Straight arrow")},
    {"directional_left", direction_left_arrow, direction_left_icon, SizeGroup::Directionals,
     QT_TRANSLATE_NOOP("ObjectKinds", "Left arrow")},
    {"directional_right", direction_right_arrow, direction_right_icon, SizeGroup::Directionals,
     QT_TRANSLATE_NOOP("ObjectKinds", "Right arrow")},
}};
}  // namespace

std::span<const ObjectKind> all() {
    return kKinds;
}

const ObjectKind* find(const QString& name) {
    for (const ObjectKind& kind : kKinds) {
        // Whole names are compared, case included: "marker_pointer" passes over "marker" and
        // matches the fourth entry.
        if (name == QLatin1String(kind.name)) {
            // Points into the static table, so callers may keep it but must not delete it.
            return &kind;
        }
    }
    return nullptr;
}

QString shownName(const ObjectKind& kind) {
    // The context must equal the one in the table's marks; with no translation found, the English
    // label comes back.
    return QCoreApplication::translate("ObjectKinds", kind.displayName);
}

}  // namespace ObjectKinds
