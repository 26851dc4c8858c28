/*
 * Answers which areas overlap a rectangle by hashing each object into the grid cells its area
 * covers. Placing and removing keep three records in step: the exact area, the cell range it was
 * listed under, and the cell lists or the large list. Queries take candidates from those lists and
 * test them against the exact areas. Objects are keyed by pointer, neither owned nor read here, so
 * an owner has to remove one before deleting it.
 */
#include "editing/ObjectIndex.h"

#include <algorithm>
#include <cmath>

namespace {
// An object listed in more cells than this goes among the large ones.
constexpr qint64 kMostCells = 64;
// Cells are numbered within this range each way; areas beyond it go among the large ones.
constexpr double kFarthestCell = 1.0e9;
}  // namespace

// Rounds down, so negative coordinates get cells of their own: x from -10 to 300 gives columns -1
// to 1, where truncation would fold -1 into 0.
ObjectIndex::Cells ObjectIndex::cellsOf(const QRectF& area) {
    const double left = std::floor(area.left() / kCell);
    const double top = std::floor(area.top() / kCell);
    const double right = std::floor(area.right() / kCell);
    const double bottom = std::floor(area.bottom() / kCell);
    const bool near = std::abs(left) < kFarthestCell && std::abs(top) < kFarthestCell &&
                      std::abs(right) < kFarthestCell && std::abs(bottom) < kFarthestCell;
    // The range test comes before the casts, which are undefined for values too big for qint64;
    // NaN fails it too and counts as large.
    if (!near || (right - left + 1) * (bottom - top + 1) > kMostCells) {
        return {};  // large
    }
    return {static_cast<qint64>(left), static_cast<qint64>(top), static_cast<qint64>(right),
            static_cast<qint64>(bottom)};
}

// Keeps the low 32 bits of each number. Distinct cells get distinct keys because cellsOf holds
// both numbers within a billion of zero, which fits 32 bits signed.
quint64 ObjectIndex::key(qint64 column, qint64 row) {
    return (static_cast<quint64>(static_cast<quint32>(column)) << 32) | static_cast<quint32>(row);
}

void ObjectIndex::clear() {
    mAreas.clear();
    mListed.clear();
    mCells.clear();
    mLarge.clear();
    mBounds = QRectF();
    mBoundsKnown = true;
}

void ObjectIndex::list(const CanvasObject* object, const Cells& cells) {
    if (cells.large()) {
        mLarge.push_back(object);
        return;
    }
    for (qint64 row = cells.top; row <= cells.bottom; ++row) {
        for (qint64 column = cells.left; column <= cells.right; ++column) {
            mCells[key(column, row)].push_back(object);
        }
    }
}

void ObjectIndex::unlist(const CanvasObject* object, const Cells& cells) {
    if (cells.large()) {
        std::erase(mLarge, object);
        return;
    }
    for (qint64 row = cells.top; row <= cells.bottom; ++row) {
        for (qint64 column = cells.left; column <= cells.right; ++column) {
            const auto found = mCells.find(key(column, row));
            if (found == mCells.end()) {
                continue;
            }
            std::erase(*found, object);
            // Emptied cells are dropped, so the size of mCells stays the number of occupied cells,
            // which meeting() compares with.
            if (found->empty()) {
                mCells.erase(found);
            }
        }
    }
}

void ObjectIndex::place(const CanvasObject* object, const QRectF& area) {
    const Cells cells = cellsOf(area);
    const auto listed = mListed.constFind(object);
    const bool sameCells = listed != mListed.cend() && listed->left == cells.left &&
                           listed->top == cells.top && listed->right == cells.right &&
                           listed->bottom == cells.bottom;
    if (!sameCells) {
        if (listed != mListed.cend()) {
            // Must run before mListed is overwritten, since the old range tells which cells still
            // hold the object.
            unlist(object, *listed);
        }
        list(object, cells);
        mListed[object] = cells;
    }
    const QRectF before = mAreas.value(object);
    mAreas[object] = area;
    // The bounds grow with what is put in; an area that left an edge of them makes them be
    // worked out again when asked.
    if (!mBoundsKnown) {
        return;
    }
    // With bounds 0 to 100, an object moved from 10-20 to 90-120 only stretches them to 120; had
    // it started at 0-20, the left edge might have to shrink.
    if (before.isNull() || within(before)) {
        mBounds = mBounds.isNull() ? area : mBounds.united(area);
    } else {
        mBoundsKnown = false;
    }
}

void ObjectIndex::remove(const CanvasObject* object) {
    const auto listed = mListed.constFind(object);
    if (listed == mListed.cend()) {
        return;
    }
    unlist(object, *listed);
    mListed.erase(listed);
    // An area clear of every edge of the bounds leaves them as they are: other areas reach
    // those edges.
    const QRectF area = mAreas.take(object);
    // Removing the last object with a non-null area ends here too, so the next bounds() call
    // starts from empty.
    if (mBoundsKnown && !area.isNull() && !within(area)) {
        mBoundsKnown = false;
    }
}

// Strict comparisons: an area touching an edge may be the only one holding it there.
bool ObjectIndex::within(const QRectF& area) const {
    return area.left() > mBounds.left() && area.top() > mBounds.top() &&
           area.right() < mBounds.right() && area.bottom() < mBounds.bottom();
}

std::vector<const CanvasObject*> ObjectIndex::meeting(const QRectF& rect) const {
    std::vector<const CanvasObject*> found;
    const auto meets = [this, &rect](const CanvasObject* object) {
        return mAreas.value(object).intersects(rect);
    };
    for (const CanvasObject* object : mLarge) {
        if (meets(object)) {
            found.push_back(object);
        }
    }
    const Cells cells = cellsOf(rect);
    const qint64 span = cells.large()
                            ? kMostCells + 1
                            : (cells.right - cells.left + 1) * (cells.bottom - cells.top + 1);
    // For example, 12 cells asked for with 10 occupied walks the 10. Here an object comes once per
    // cell it is listed in, even cells outside the rectangle.
    if (cells.large() || span > static_cast<qint64>(mCells.size())) {
        // A rectangle over more cells than hold objects: look at those cells.
        for (auto it = mCells.cbegin(); it != mCells.cend(); ++it) {
            for (const CanvasObject* object : it.value()) {
                if (meets(object)) {
                    found.push_back(object);
                }
            }
        }
    } else {
        for (qint64 row = cells.top; row <= cells.bottom; ++row) {
            for (qint64 column = cells.left; column <= cells.right; ++column) {
                const auto cell = mCells.constFind(key(column, row));
                if (cell == mCells.cend()) {
                    continue;
                }
                for (const CanvasObject* object : *cell) {
                    if (meets(object)) {
                        found.push_back(object);
                    }
                }
            }
        }
    }
    return found;
}

// Though const, this writes the cached bounds when they are out of date, so simultaneous calls
// from several threads need a lock.
QRectF ObjectIndex::bounds() const {
    if (!mBoundsKnown) {
        mBounds = QRectF();
        for (const QRectF& area : mAreas) {
            mBounds = mBounds.isNull() ? area : mBounds.united(area);
        }
        mBoundsKnown = true;
    }
    return mBounds;
}
