#pragma once

#include <QHash>
#include <QRectF>
#include <vector>

#include "document/CanvasObject.h"

// Where the objects of a map lie, so that painting a part of the canvas visits only the
// objects whose painted area meets it. The map is cut into square cells; each object is listed
// in the cells its area meets. An object whose area spans very many cells (a caption of
// thousands of characters) is listed once among the large ones, which every query returns.
class ObjectIndex {
public:
    // Cell side in map pixels.
    static constexpr double kCell = 256.0;

    // Forgets everything.
    void clear();
    // Puts an object in, or moves it to a new area; gives back the area it had (null when it
    // was not in the index). An object put in again with the area it has changes nothing.
    QRectF place(const CanvasObject* object, const QRectF& area);
    // The same, with the reach the area has from the object's place (Left, Top), which a move
    // keeps; drawn is false for an object that draws nothing (its area null).
    QRectF place(const CanvasObject* object, const QRectF& area, const QRectF& reach, bool drawn);
    // Moves objects to their places (Left, Top), each area keeping the reach it was placed
    // with: for each object, calls moved(i, before, area) with its place i in the list (moved
    // changes nothing of the index). Gives back the places in the list of the objects that the
    // index does not hold or holds without a reach, which it left as they were.
    template <class Moved>
    std::vector<size_t> move(const std::vector<CanvasObjectRef>& objects, Moved&& moved);
    void remove(const CanvasObject* object);
    bool contains(const CanvasObject* object) const { return mSlots.contains(object); }
    // The area the object was placed with (empty when it is not in the index).
    QRectF area(const CanvasObject* object) const {
        const auto found = mSlots.constFind(object);
        return found == mSlots.cend() ? QRectF() : mEntries[*found].area;
    }
    qsizetype size() const { return static_cast<qsizetype>(mEntries.size()); }

    // Every object whose area meets the rectangle, in no particular order; an object listed
    // in several cells that the rectangle meets comes as often.
    std::vector<const CanvasObject*> meeting(const QRectF& rect) const;
    // The smallest rectangle holding every area (empty with no objects).
    QRectF bounds() const;

private:
    // Whether the area lies clear of every edge of the known bounds.
    bool within(const QRectF& area) const;
    struct Cells {
        qint64 left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: large
        bool large() const { return right < left; }
        bool operator==(const Cells&) const = default;
    };
    static Cells cellsOf(const QRectF& area);
    // Whether cellsOf would give the area these cells.
    static bool within(const Cells& cells, const QRectF& area);
    static quint64 key(qint64 column, qint64 row);
    // Lists or unlists an entry (by its place among the entries) in the cells.
    void list(qint32 slot, const Cells& cells);
    void unlist(qint32 slot, const Cells& cells);
    // An entry that took another place among the entries is listed by it.
    void renumber(const Cells& cells, qint32 from, qint32 to);

    // Each object's area, the reach it has from the object's place and the cells it is listed
    // in; kept side by side, so that a group that moves is one pass over them.
    struct Entry {
        const CanvasObject* object = nullptr;
        QRectF area;
        QRectF reach;
        Cells cells;
        bool reachKnown = false;
        bool drawn = false;
    };
    // Puts an entry's new area in; gives back the one it had.
    QRectF moveEntry(Entry& entry, const QRectF& area);
    // The bounds after an area took the place of another (null: none).
    void grow(const QRectF& before, const QRectF& area);
    // Where the entries of a list of objects are (-1: not held), kept for the last list asked
    // for until an object comes or goes.
    const std::vector<qint32>& slotsOf(const std::vector<CanvasObjectRef>& objects);

    std::vector<Entry> mEntries;
    QHash<const CanvasObject*, qint32> mSlots;   // each object's entry
    QHash<quint64, std::vector<qint32>> mCells;  // the entries listed in each cell
    std::vector<qint32> mLarge;
    mutable QRectF mBounds;
    mutable bool mBoundsKnown = true;
    std::vector<const CanvasObject*> mListed;  // the last list whose slots were asked for
    std::vector<qint32> mListedSlots;
    bool mListedKnown = false;
};

template <class Moved>
std::vector<size_t> ObjectIndex::move(const std::vector<CanvasObjectRef>& objects, Moved&& moved) {
    std::vector<size_t> missing;
    const std::vector<qint32>& slots = slotsOf(objects);
    for (size_t i = 0; i < objects.size(); ++i) {
        const qint32 slot = slots[i];
        if (slot < 0 || !mEntries[static_cast<size_t>(slot)].reachKnown) {
            missing.push_back(i);
            continue;
        }
        Entry& entry = mEntries[static_cast<size_t>(slot)];
        const CanvasObject& object = *entry.object;
        const QRectF area = entry.drawn ? entry.reach.translated(static_cast<double>(object.Left),
                                                                 static_cast<double>(object.Top))
                                        : QRectF();
        const QRectF before = moveEntry(entry, area);
        moved(i, before, area);
    }
    return missing;
}
