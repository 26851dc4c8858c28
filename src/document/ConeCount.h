#pragma once

#include <QCoreApplication>
#include <QString>
#include <array>
#include <vector>

#include "document/CanvasObject.h"

struct ObjectKind;

// How many objects of each kind a map holds: the list for loading the trailer.
class ConeCount {
    Q_DECLARE_TR_FUNCTIONS(ConeCount)

public:
    // The kinds in the order the count lists them: orange and green cones, orange and green
    // pointers, left, right and straight arrows.
    static constexpr int kKinds = 7;
    static const std::array<const ObjectKind*, kKinds>& order();
    // What the count calls a kind's objects: "Orange cones".
    static QString plural(const ObjectKind& kind);

    ConeCount() = default;
    explicit ConeCount(const std::vector<CanvasObjectRef>& objects);

    void add(const CanvasObject& object) { change(object, 1); }
    void remove(const CanvasObject& object) { change(object, -1); }

    // The count of the kind at a place in order().
    qint64 at(int place) const { return mCounts[static_cast<size_t>(place)]; }
    qint64 of(const ObjectKind& kind) const;
    qint64 total() const { return mTotal; }

    // One line per kind, "Orange cones: 12", then "Total: 40", each ended by a line break.
    QString text() const;

    bool operator==(const ConeCount&) const = default;

private:
    void change(const CanvasObject& object, qint64 by);

    std::array<qint64, kKinds> mCounts{};
    qint64 mTotal = 0;
};
