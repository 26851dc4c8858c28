#pragma once

#include <QImage>
#include <QString>
#include <span>

// The seven kinds of map object, in the order in which kind names are compared.
enum class SizeGroup { Cones, Pointers, Directionals };

struct ObjectKind {
    const char* name;               // stored in CanvasObject::type and in map files
    const QImage& (*picture)();     // the object's picture
    const QImage& (*buttonIcon)();  // the picture on the kind's tool button
    SizeGroup group;                // which size setting scales it
    const char* displayName;        // how the user knows it: "Orange cone" (see shownName)
};

namespace ObjectKinds {
std::span<const ObjectKind> all();
// The kind of that name (exact match), or nullptr.
const ObjectKind* find(const QString& name);
// The kind's display name in the user's language (its translation in context "ObjectKinds").
QString shownName(const ObjectKind& kind);
}  // namespace ObjectKinds
