#include "document/ConeCount.h"

#include "document/ObjectKinds.h"

namespace {
// The kinds in the count's order, with what the count calls their objects.
struct Counted {
    const char* kind;
    const char* plural;
};
constexpr Counted kCounted[ConeCount::kKinds] = {
    {"cone", QT_TRANSLATE_NOOP("ConeCount", "Orange cones")},
    {"marker", QT_TRANSLATE_NOOP("ConeCount", "Green cones")},
    {"pointer", QT_TRANSLATE_NOOP("ConeCount", "Orange pointers")},
    {"marker_pointer", QT_TRANSLATE_NOOP("ConeCount", "Green pointers")},
    {"directional_left", QT_TRANSLATE_NOOP("ConeCount", "Left arrows")},
    {"directional_right", QT_TRANSLATE_NOOP("ConeCount", "Right arrows")},
    {"directional", QT_TRANSLATE_NOOP("ConeCount", "Straight arrows")},
};
}  // namespace

const std::array<const ObjectKind*, ConeCount::kKinds>& ConeCount::order() {
    static const std::array<const ObjectKind*, kKinds> kOrder = [] {
        std::array<const ObjectKind*, kKinds> kinds{};
        for (int i = 0; i < kKinds; ++i) {
            kinds[static_cast<size_t>(i)] = ObjectKinds::find(QLatin1String(kCounted[i].kind));
        }
        return kinds;
    }();
    return kOrder;
}

QString ConeCount::plural(const ObjectKind& kind) {
    for (const Counted& counted : kCounted) {
        if (qstrcmp(counted.kind, kind.name) == 0) {
            return tr(counted.plural);
        }
    }
    return ObjectKinds::shownName(kind);
}

ConeCount::ConeCount(const std::vector<CanvasObjectRef>& objects) {
    for (const CanvasObjectRef& object : objects) {
        if (object) {
            add(*object);
        }
    }
}

void ConeCount::change(const CanvasObject& object, qint64 by) {
    for (int i = 0; i < kKinds; ++i) {
        // An object of a type outside order() leaves both the counts and the total alone.
        if (object.type == QLatin1String(order()[static_cast<size_t>(i)]->name)) {
            mCounts[static_cast<size_t>(i)] += by;
            mTotal += by;
            return;
        }
    }
}

qint64 ConeCount::of(const ObjectKind& kind) const {
    for (int i = 0; i < kKinds; ++i) {
        // Kinds are compared by address, so a copy of an ObjectKind counts as 0.
        if (order()[static_cast<size_t>(i)] == &kind) {
            return at(i);
        }
    }
    return 0;
}

QString ConeCount::text() const {
    QString text;
    for (int i = 0; i < kKinds; ++i) {
        //: A line of Edit > Copy Cone Count: a kind and how many of it the map holds,
        //: "Orange cones: 12".
        text += tr("%1: %2").arg(plural(*order()[static_cast<size_t>(i)]), QString::number(at(i))) +
                u'\n';
    }
    //: The last line of Edit > Copy Cone Count: how many cones and arrows the map holds.
    return text + tr("Total: %1").arg(mTotal) + u'\n';
}
