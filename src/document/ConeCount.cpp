/*
 * Tallies map objects by kind. change() matches an object's type against the names in order(), and
 * the reading methods use the same places to find the counts. The total moves only together with a
 * count, so it stays the sum of them.
 */
#include "document/ConeCount.h"

#include "document/ObjectKinds.h"

const std::array<const ObjectKind*, ConeCount::kKinds>& ConeCount::order() {
    static const std::array<const ObjectKind*, kKinds> kOrder = [] {
        std::array<const ObjectKind*, kKinds> kinds{};
        const char* names[kKinds] = {"cone",           "marker",           "pointer",
                                     "marker_pointer", "directional_left", "directional_right",
                                     "directional"};
        for (int i = 0; i < kKinds; ++i) {
            // Each name has to be one that find() knows, because change() and text() dereference
            // these pointers.
            kinds[static_cast<size_t>(i)] = ObjectKinds::find(QLatin1String(names[i]));
        }
        return kinds;
    }();
    return kOrder;
}

QString ConeCount::plural(const ObjectKind& kind) {
    return QLatin1String(kind.displayName) + u's';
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
        text += plural(*order()[static_cast<size_t>(i)]) + QStringLiteral(": ") +
                QString::number(at(i)) + u'\n';
    }
    return text + QStringLiteral("Total: ") + QString::number(mTotal) + u'\n';
}
