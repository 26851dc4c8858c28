#include "editing/ObjectIndex.h"

#include <algorithm>
#include <cmath>

namespace {
// An object listed in more cells than this goes among the large ones.
constexpr qint64 kMostCells = 64;
// Cells are numbered within this range each way; areas beyond it go among the large ones.
constexpr double kFarthestCell = 1.0e9;
}  // namespace

ObjectIndex::Cells ObjectIndex::cellsOf(const QRectF& area) {
    const double left = area.left() / kCell;
    const double top = area.top() / kCell;
    const double right = area.right() / kCell;
    const double bottom = area.bottom() / kCell;
    const bool near = std::abs(left) < kFarthestCell && std::abs(top) < kFarthestCell &&
                      std::abs(right) < kFarthestCell && std::abs(bottom) < kFarthestCell;
    if (!near) {
        return {};  // large
    }
    // Rounded down through whole numbers, which the range above keeps exact: quicker than
    // std::floor where that is a call.
    const auto down = [](double v) {
        const auto whole = static_cast<qint64>(v);
        return static_cast<double>(whole) > v ? whole - 1 : whole;
    };
    const Cells cells{down(left), down(top), down(right), down(bottom)};
    if ((cells.right - cells.left + 1) * (cells.bottom - cells.top + 1) > kMostCells) {
        return {};  // large
    }
    return cells;
}

// Keeps the low 32 bits of each number. Distinct cells get distinct keys because cellsOf holds
// both numbers within a billion of zero, which fits 32 bits signed.
quint64 ObjectIndex::key(qint64 column, qint64 row) {
    return (static_cast<quint64>(static_cast<quint32>(column)) << 32) | static_cast<quint32>(row);
}

void ObjectIndex::clear() {
    mEntries.clear();
    mSlots.clear();
    mListed.clear();
    mListedSlots.clear();
    mListedKnown = false;
    mCells.clear();
    mLarge.clear();
    mBounds = QRectF();
    mBoundsKnown = true;
}

void ObjectIndex::list(qint32 slot, const Cells& cells) {
    if (cells.large()) {
        mLarge.push_back(slot);
        return;
    }
    for (qint64 row = cells.top; row <= cells.bottom; ++row) {
        for (qint64 column = cells.left; column <= cells.right; ++column) {
            mCells[key(column, row)].push_back(slot);
        }
    }
}

void ObjectIndex::unlist(qint32 slot, const Cells& cells) {
    if (cells.large()) {
        std::erase(mLarge, slot);
        return;
    }
    for (qint64 row = cells.top; row <= cells.bottom; ++row) {
        for (qint64 column = cells.left; column <= cells.right; ++column) {
            const auto found = mCells.find(key(column, row));
            if (found == mCells.end()) {
                continue;
            }
            std::erase(*found, slot);
            if (found->empty()) {
                mCells.erase(found);
            }
        }
    }
}

void ObjectIndex::renumber(const Cells& cells, qint32 from, qint32 to) {
    const auto change = [from, to](std::vector<qint32>& listed) {
        std::replace(listed.begin(), listed.end(), from, to);
    };
    if (cells.large()) {
        change(mLarge);
        return;
    }
    for (qint64 row = cells.top; row <= cells.bottom; ++row) {
        for (qint64 column = cells.left; column <= cells.right; ++column) {
            const auto found = mCells.find(key(column, row));
            if (found != mCells.end()) {
                change(*found);
            }
        }
    }
}

QRectF ObjectIndex::place(const CanvasObject* object, const QRectF& area) {
    const auto found = mSlots.constFind(object);
    if (found == mSlots.cend()) {
        mListedKnown = false;
        const Cells cells = cellsOf(area);
        const auto slot = static_cast<qint32>(mEntries.size());
        list(slot, cells);
        mSlots.insert(object, slot);
        mEntries.push_back({object, area, QRectF(), cells, false, false});
        grow(QRectF(), area);
        return QRectF();
    }
    Entry& entry = mEntries[static_cast<size_t>(*found)];
    // An area given without its reach leaves the entry without one.
    entry.reachKnown = false;
    return moveEntry(entry, area);
}

QRectF ObjectIndex::place(const CanvasObject* object, const QRectF& area, const QRectF& reach,
                          bool drawn) {
    const QRectF before = place(object, area);
    Entry& entry = mEntries[static_cast<size_t>(mSlots.value(object))];
    entry.reach = reach;
    entry.drawn = drawn;
    entry.reachKnown = true;
    return before;
}

QRectF ObjectIndex::moveEntry(Entry& entry, const QRectF& area) {
    if (entry.area == area) {
        return area;
    }
    // A small move mostly stays within the cells the area was listed in.
    if (!within(entry.cells, area)) {
        const Cells cells = cellsOf(area);
        if (!(entry.cells == cells)) {
            const auto slot = static_cast<qint32>(&entry - mEntries.data());
            unlist(slot, entry.cells);
            list(slot, cells);
            entry.cells = cells;
        }
    }
    const QRectF before = entry.area;
    entry.area = area;
    grow(before, area);
    return before;
}

bool ObjectIndex::within(const Cells& cells, const QRectF& area) {
    // The cells that cellsOf gives: each edge rounded down to a cell (exact, the cell being a
    // power of two).
    if (cells.large()) {
        return false;
    }
    // Held clear of the far cells, where cellsOf lists an area among the large ones.
    const auto in = [](double edge, qint64 cell) {
        return std::abs(static_cast<double>(cell)) < kFarthestCell - 2.0 &&
               static_cast<double>(cell) * kCell <= edge &&
               edge < static_cast<double>(cell + 1) * kCell;
    };
    return in(area.left(), cells.left) && in(area.top(), cells.top) &&
           in(area.right(), cells.right) && in(area.bottom(), cells.bottom);
}

void ObjectIndex::grow(const QRectF& before, const QRectF& area) {
    // The bounds grow with what is put in; an area that left an edge of them makes them be
    // worked out again when asked.
    if (mBoundsKnown) {
        if (before.isNull() || within(before)) {
            mBounds = mBounds.isNull() ? area : mBounds.united(area);
        } else {
            mBoundsKnown = false;
        }
    }
}

void ObjectIndex::remove(const CanvasObject* object) {
    const auto found = mSlots.constFind(object);
    if (found == mSlots.cend()) {
        return;
    }
    mListedKnown = false;
    const auto slot = static_cast<size_t>(*found);
    mSlots.erase(found);
    unlist(static_cast<qint32>(slot), mEntries[slot].cells);
    // An area clear of every edge of the bounds leaves them as they are: other areas reach
    // those edges.
    const QRectF area = mEntries[slot].area;
    // The last entry takes the place of the one that goes.
    const size_t last = mEntries.size() - 1;
    if (slot != last) {
        renumber(mEntries[last].cells, static_cast<qint32>(last), static_cast<qint32>(slot));
        mEntries[slot] = mEntries[last];
        mSlots[mEntries[slot].object] = static_cast<qint32>(slot);
    }
    mEntries.pop_back();
    if (mBoundsKnown && !area.isNull() && !within(area)) {
        mBoundsKnown = false;
    }
}

const std::vector<qint32>& ObjectIndex::slotsOf(const std::vector<CanvasObjectRef>& objects) {
    bool same = mListedKnown && mListed.size() == objects.size();
    for (size_t i = 0; same && i < objects.size(); ++i) {
        same = mListed[i] == objects[i].get();
    }
    if (!same) {
        mListed.clear();
        mListedSlots.clear();
        mListed.reserve(objects.size());
        mListedSlots.reserve(objects.size());
        for (const CanvasObjectRef& object : objects) {
            mListed.push_back(object.get());
            mListedSlots.push_back(mSlots.value(object.get(), -1));
        }
        mListedKnown = true;
    }
    return mListedSlots;
}

// Strict comparisons: an area touching an edge may be the only one holding it there.
bool ObjectIndex::within(const QRectF& area) const {
    return area.left() > mBounds.left() && area.top() > mBounds.top() &&
           area.right() < mBounds.right() && area.bottom() < mBounds.bottom();
}

std::vector<const CanvasObject*> ObjectIndex::meeting(const QRectF& rect) const {
    std::vector<const CanvasObject*> found;
    const auto take = [this, &rect, &found](qint32 slot) {
        const Entry& entry = mEntries[static_cast<size_t>(slot)];
        if (entry.area.intersects(rect)) {
            found.push_back(entry.object);
        }
    };
    for (const qint32 slot : mLarge) {
        take(slot);
    }
    const Cells cells = cellsOf(rect);
    const qint64 span = cells.large()
                            ? kMostCells + 1
                            : (cells.right - cells.left + 1) * (cells.bottom - cells.top + 1);
    if (cells.large() || span > static_cast<qint64>(mCells.size())) {
        // A rectangle over more cells than hold objects: look at those cells.
        for (auto it = mCells.cbegin(); it != mCells.cend(); ++it) {
            for (const qint32 slot : it.value()) {
                take(slot);
            }
        }
    } else {
        for (qint64 row = cells.top; row <= cells.bottom; ++row) {
            for (qint64 column = cells.left; column <= cells.right; ++column) {
                const auto cell = mCells.constFind(key(column, row));
                if (cell == mCells.cend()) {
                    continue;
                }
                for (const qint32 slot : *cell) {
                    take(slot);
                }
            }
        }
    }
    return found;
}

QRectF ObjectIndex::bounds() const {
    if (!mBoundsKnown) {
        // The edges of every area that has one (as QRectF::united takes them).
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        bool any = false;
        for (const Entry& entry : mEntries) {
            const QRectF& area = entry.area;
            if (area.isNull()) {
                continue;
            }
            // Its edges as QRectF::normalized gives them.
            const double x0 = area.width() < 0.0 ? area.x() + area.width() : area.x();
            const double y0 = area.height() < 0.0 ? area.y() + area.height() : area.y();
            const double x1 = x0 + std::abs(area.width());
            const double y1 = y0 + std::abs(area.height());
            if (!any) {
                left = x0;
                top = y0;
                right = x1;
                bottom = y1;
                any = true;
                continue;
            }
            left = std::min(left, x0);
            top = std::min(top, y0);
            right = std::max(right, x1);
            bottom = std::max(bottom, y1);
        }
        mBounds = any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
        mBoundsKnown = true;
    }
    return mBounds;
}
