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
    void remove(const CanvasObject* object);
    bool contains(const CanvasObject* object) const { return mEntries.contains(object); }
    // The area the object was placed with (empty when it is not in the index).
    QRectF area(const CanvasObject* object) const {
        const auto found = mEntries.constFind(object);
        return found == mEntries.cend() ? QRectF() : found->area;
    }
    qsizetype size() const { return mEntries.size(); }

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
    };
    static Cells cellsOf(const QRectF& area);
    static quint64 key(qint64 column, qint64 row);
    void list(const CanvasObject* object, const Cells& cells);
    void unlist(const CanvasObject* object, const Cells& cells);

    // Each object's area and the cells it is listed in.
    struct Entry {
        QRectF area;
        Cells cells;
    };
    QHash<const CanvasObject*, Entry> mEntries;
    QHash<quint64, std::vector<const CanvasObject*>> mCells;
    std::vector<const CanvasObject*> mLarge;
    mutable QRectF mBounds;
    mutable bool mBoundsKnown = true;
};
