// The canvas's selection of many objects and the edits of it: Ctrl+click and the rubber band,
// Select All, moving, nudging, duplicating, pasting, lining up and spreading a group, placing
// objects where the user points, and dropping a tool button onto the map.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>

#include "canvas/ObjectContainerCanvas.h"

namespace {
// The kind a tool button carries when it is dragged onto the map.
const QString kKindFormat = QStringLiteral("application/x-marvane-object-kind");

// How far Duplicate puts the copies without a grid, and Paste without a context click.
constexpr qint64 kDuplicateOffset = 10;
constexpr qint64 kPasteOffset = 20;
}  // namespace

// ---- Selecting many ----

std::vector<CanvasObjectRef> ObjectContainerCanvas::selection() const {
    // A group wins over the single selected object: SelectedObject() is consulted only when
    // nothing is flagged, so every edit below also works on one object that was selected without a
    // flag.
    if (!mDocument->flagged().empty()) {
        return mDocument->flaggedInOrder();
    }
    const CanvasObjectRef selected = SelectedObject();
    // A selected object that the document no longer holds is treated as no selection, which keeps
    // edits from working on an object outside the map.
    if (selected && mDocument->indexOf(selected.get()) >= 0) {
        return {selected};
    }
    return {};
}

void ObjectContainerCanvas::selectAll() {
    if (mCanvasObjects.empty()) {
        return;
    }
    CanvasObjectRef selected = SelectedObject();
    // The object already selected stays the selected one while the rest join it. Only when there
    // is none, or it is not in the document, does the last object in the list take that role.
    if (!selected || mDocument->indexOf(selected.get()) < 0) {
        selected = mCanvasObjects.back();
    }
    mDocument->setSelection(mCanvasObjects, selected);
}

void ObjectContainerCanvas::toggleSelected(const CanvasObjectRef& object) {
    if (!object) {
        return;
    }
    // The change is made on a copy of the list and handed back whole, so setSelection() gets the
    // flagged objects and the selected one together. New objects go at the end, which keeps the
    // list in click order.
    std::vector<CanvasObjectRef> flagged = mDocument->flagged();
    if (object->Selected) {
        // With A, B, C flagged in that order and C selected, toggling C leaves A, B with B
        // selected; toggling A instead leaves B, C with C still selected. Toggling the last one
        // off passes an empty list and null.
        std::erase(flagged, object);
        // The selected object is the one clicked last that is still selected.
        const CanvasObjectRef selected = SelectedObject() == object
                                             ? (flagged.empty() ? nullptr : flagged.back())
                                             : SelectedObject();
        mDocument->setSelection(flagged, selected);
        return;
    }
    flagged.push_back(object);
    mDocument->setSelection(flagged, object);
    Q_EMIT ObjectSelected(object);
}

void ObjectContainerCanvas::selectIn(const QRectF& mapArea, bool adding) {
    // The index finds what may meet the band; an object's box decides.
    const std::vector<const CanvasObject*> near = mIndex.meeting(mapArea);
    // The set makes each lookup cheap, so the loop can walk mCanvasObjects itself. The order of
    // the hits, and so which one ends up as the selected object, then follows the object list and
    // not the order the index returned.
    const QSet<const CanvasObject*> candidates(near.begin(), near.end());
    std::vector<CanvasObjectRef> chosen =
        adding ? mDocument->flagged() : std::vector<CanvasObjectRef>();
    CanvasObjectRef last = adding ? SelectedObject() : nullptr;
    for (const CanvasObjectRef& object : mCanvasObjects) {
        if (!candidates.contains(object.get()) || object->Selected) {
            continue;
        }
        const QRectF box(
            QPointF(static_cast<double>(object->Left), static_cast<double>(object->Top)),
            QPointF(static_cast<double>(object->RIght()), static_cast<double>(object->Bottom())));
        // The comparisons include the edges, so a box from 10 to 30 is hit by a band that ends
        // exactly at 10. They also work for a band with no width or height, which
        // QRectF::intersects() would reject. The band must be normalized, with left not beyond
        // right and top not beyond bottom.
        if (box.left() <= mapArea.right() && mapArea.left() <= box.right() &&
            box.top() <= mapArea.bottom() && mapArea.top() <= box.bottom()) {
            chosen.push_back(object);
            last = object;
        }
    }
    // A band that catches nothing leaves the selection as it stands.
    if (chosen.empty()) {
        return;
    }
    mDocument->setSelection(chosen, last);
}

void ObjectContainerCanvas::setRubberBandEnd(QPointF mapPoint) {
    // The area of the old band has to be requested before mBandTo changes; afterwards it can't be
    // worked out any more, and a shrinking band would leave its old outline on screen.
    repaintArea(rubberBand());
    mBandTo = mapPoint;
    repaintArea(rubberBand());
}

// ---- Editing the selection ----

void ObjectContainerCanvas::moveObjects(const std::vector<CanvasObjectRef>& objects,
                                        const Arrange::Places& places, const QString& text) {
    // The objects and places run in parallel: the place at index i belongs to the object at index
    // i. An empty list opens no edit and sends no signal.
    if (objects.empty()) {
        return;
    }
    // The edit stays open until the function returns, so the whole group moves as one named edit,
    // and the signal and markChanged() come while it is still open.
    MapDocument::Edit edit(*mDocument, text);
    mDocument->setPlaces(objects, places);
    Q_EMIT ObjectMoved(SelectedObject());
    markChanged();
}

void ObjectContainerCanvas::moveSelectionBy(qint64 dx, qint64 dy, const QString& text) {
    const std::vector<CanvasObjectRef> objects = selection();
    Arrange::Places places;
    places.reserve(objects.size());
    for (const CanvasObjectRef& object : objects) {
        // Coordinates are qint64, and overflow of a signed integer is undefined in C++, so the
        // sums go through Saturating instead of a plain plus.
        places.emplace_back(Saturating::add(object->Left, dx), Saturating::add(object->Top, dy));
    }
    moveObjects(objects, places, text);
}

void ObjectContainerCanvas::nudge(int dx, int dy, bool large) {
    const std::vector<CanvasObjectRef> objects = selection();
    if (objects.empty()) {
        return;
    }
    const qint64 lines = large ? 10 : 1;
    const Arrange::Grid grid = snapGrid();
    // Without a grid a nudge is 1 unit, or 10 with the large step, applied to the places directly.
    if (!grid.snaps()) {
        moveSelectionBy(dx * lines, dy * lines, tr("Nudge"));
        return;
    }
    // On the grid: the selected object's middle goes to the next line that way (ten lines),
    // and the rest of the selection keeps its place beside it.
    const CanvasObjectRef anchor =
        SelectedObject() && SelectedObject()->Selected ? SelectedObject() : objects.back();
    const qint64 x = Arrange::middleX(*anchor);
    const qint64 y = Arrange::middleY(*anchor);
    // With lines at 40 and 60 and steps of 20, a middle at 53 has 60 as its nearest line. Going
    // right, 60 is already ahead, so the count starts from 40 and ends at 60; without that
    // correction it would jump to 80. Going left it starts from 60 and ends at 40. A large nudge
    // right from 53 ends at 240.
    const auto next = [lines](qint64 at, qint64 onLine, int way, qint64 steps) {
        // The axis that isn't nudged keeps its value even off the grid; otherwise pressing Left
        // could also shift the object vertically.
        if (way == 0) {
            return at;
        }
        // From the nearest line, or from the line just passed when the middle is between two.
        qint64 from = onLine;
        if (way > 0 && onLine > at) {
            from = Saturating::subtract(onLine, steps);
        } else if (way < 0 && onLine < at) {
            from = Saturating::add(onLine, steps);
        }
        return Saturating::add(from, way * lines * steps);
    };
    const qint64 toX = next(x, Arrange::snapX(grid, static_cast<double>(x)), dx, grid.steps);
    const qint64 toY = next(y, Arrange::snapY(grid, static_cast<double>(y)), dy, grid.steps);
    // Only the anchor is measured against the grid. Its distance is then applied to all the
    // objects, so the others may stay off the lines but the group keeps its shape.
    moveSelectionBy(Saturating::subtract(toX, x), Saturating::subtract(toY, y), tr("Nudge"));
}

void ObjectContainerCanvas::removeSelection() {
    const std::vector<CanvasObjectRef> objects = selection();
    if (objects.empty()) {
        markChanged();
        return;
    }
    std::vector<qint64> positions;
    positions.reserve(objects.size());
    QSet<const CanvasObject*> going;
    for (const CanvasObjectRef& object : objects) {
        going.insert(object.get());
    }
    // Walking the object list once gives the positions in ascending order without duplicates,
    // whatever order the selection is in.
    for (size_t i = 0; i < mCanvasObjects.size(); ++i) {
        if (going.contains(mCanvasObjects[i].get())) {
            positions.push_back(static_cast<qint64>(i));
        }
    }
    MapDocument::Edit edit(*mDocument, QStringLiteral("Delete"));
    mDocument->removeObjectsAt(std::move(positions));
    // The selection is cleared after the removal so that it doesn't go on referring to objects
    // that have left the map.
    mDocument->deselectAll();
    requestRepaint();
    markChanged();
}

CanvasObjectRef ObjectContainerCanvas::copyOf(const CanvasObject& source, qint64 left, qint64 top) {
    // What a paste copies: the copy shows the source's picture.
    auto copy = std::make_shared<CanvasObject>();
    copy->Caption = source.Caption;
    copy->diffAngle = source.diffAngle;
    copy->Left = left;
    copy->Top = top;
    copy->pix = source.pix;
    copy->rotation = source.rotation;
    copy->type = source.type;
    return copy;
}

void ObjectContainerCanvas::duplicateSelection() {
    const std::vector<CanvasObjectRef> objects = selection();
    if (objects.empty()) {
        return;
    }
    const MapSettings& settings = mDocument->settings();
    // A visible grid with steps of 25 shifts the copies by 25, so they keep their position
    // relative to the lines. A hidden grid, or steps of 5, gives the fixed offset of 10, so that a
    // copy doesn't all but cover its source.
    const qint64 offset =
        settings.ShowGrid && settings.gridSteps >= 10 ? settings.gridSteps : kDuplicateOffset;
    std::vector<CanvasObjectRef> copies;
    copies.reserve(objects.size());
    CanvasObjectRef selected;
    for (const CanvasObjectRef& object : objects) {
        copies.push_back(copyOf(*object, Saturating::add(object->Left, offset),
                                Saturating::add(object->Top, offset)));
        // The copy of the selected object becomes the selected one, so the group keeps the same
        // leading object. If the selected object wasn't among the sources, the last copy takes
        // over.
        if (object == SelectedObject()) {
            selected = copies.back();
        }
    }
    MapDocument::Edit edit(*mDocument, QStringLiteral("Duplicate"));
    // Inserting at the current size appends the copies, so the positions of existing objects don't
    // change.
    mDocument->insertObjects(static_cast<qint64>(mCanvasObjects.size()), copies);
    mDocument->setSelection(copies, selected ? selected : copies.back());
    requestRepaint();
    markChanged();
}

void ObjectContainerCanvas::PasteObjects(const std::vector<CanvasObjectRef>& sources,
                                         bool atContextClick) {
    std::vector<CanvasObjectRef> kept;
    for (const CanvasObjectRef& source : sources) {
        // Null entries and sources without a type are dropped; if none remain, no edit is opened.
        if (source && !source->type.isEmpty()) {
            kept.push_back(source);
        }
    }
    if (kept.empty()) {
        return;
    }
    // At the context click, the box around the group has its corner there.
    qint64 dx = kPasteOffset;
    qint64 dy = kPasteOffset;
    if (atContextClick) {
        // Sources at (100, 50) and (160, 30) have their group corner at (100, 30), though no
        // object sits there. A click at (300, 200) gives a shift of (200, 170), and the copies
        // land at (300, 220) and (360, 200).
        qint64 left = kept.front()->Left;
        qint64 top = kept.front()->Top;
        for (const CanvasObjectRef& source : kept) {
            left = std::min(left, source->Left);
            top = std::min(top, source->Top);
        }
        dx = Saturating::subtract(mContextClickX, left);
        dy = Saturating::subtract(mContextClickY, top);
    }
    std::vector<CanvasObjectRef> copies;
    copies.reserve(kept.size());
    for (const CanvasObjectRef& source : kept) {
        copies.push_back(
            copyOf(*source, Saturating::add(source->Left, dx), Saturating::add(source->Top, dy)));
    }
    MapDocument::Edit edit(*mDocument, QStringLiteral("Paste"));
    mDocument->insertObjects(static_cast<qint64>(mCanvasObjects.size()), copies);
    mDocument->setSelection(copies, copies.back());
    requestRepaint();
    markChanged();
}

void ObjectContainerCanvas::alignSelection(Arrange::Align how) {
    // The value of the enum is the index here, so the texts must stay in the order of
    // Arrange::Align, with one for each value.
    static const char* const kTexts[] = {"Align Left", "Align Centre", "Align Right",
                                         "Align Top",  "Align Middle", "Align Bottom"};
    const std::vector<CanvasObjectRef> objects = selection();
    // One object has nothing to line up with.
    if (objects.size() < 2) {
        return;
    }
    moveObjects(objects, Arrange::aligned(objects, how),
                QLatin1String(kTexts[static_cast<int>(how)]));
}

void ObjectContainerCanvas::spreadSelection(Arrange::Spread how) {
    // Indexed by the value of Arrange::Spread, so a change to that enum must be matched here.
    static const char* const kTexts[] = {"Distribute Horizontally", "Distribute Vertically",
                                         "Distribute Along Line"};
    // Along the line, the objects in the order they were selected: the first and the last
    // selected are the line's ends.
    const std::vector<CanvasObjectRef> objects =
        how == Arrange::Spread::AlongLine ? mDocument->flagged() : selection();
    // With two objects both are ends, and there is nothing between them to spread.
    if (objects.size() < 3) {
        return;
    }
    moveObjects(objects, Arrange::spread(objects, how),
                QLatin1String(kTexts[static_cast<int>(how)]));
}

// ---- Placing ----

Arrange::Grid ObjectContainerCanvas::snapGrid() const {
    return mSnap ? Arrange::gridOf(mDocument->settings()) : Arrange::Grid();
}

void ObjectContainerCanvas::placeObjects(const QString& kind, const std::vector<QPointF>& mapPoints,
                                         const QString& text) {
    // These points are used as given: the default grid is passed even when snapping is on, unlike
    // in placeObject().
    placeOn(kind, mapPoints, text, Arrange::Grid());
}

CanvasObjectRef ObjectContainerCanvas::placeObject(const QString& kind, QPointF mapPoint) {
    const ObjectKind* known = ObjectKinds::find(kind);
    if (!known) {
        return nullptr;
    }
    placeOn(kind, {mapPoint}, QStringLiteral("Add ") + QLatin1String(known->displayName),
            snapGrid());
    return SelectedObject();
}

void ObjectContainerCanvas::placeOn(const QString& kind, const std::vector<QPointF>& mapPoints,
                                    const QString& text, const Arrange::Grid& grid) {
    const ObjectKind* known = ObjectKinds::find(kind);
    if (!known || mapPoints.empty()) {
        return;
    }
    std::vector<CanvasObjectRef> made;
    made.reserve(mapPoints.size());
    for (const QPointF& point : mapPoints) {
        // Every object is made before the edit opens. If one can't be made, the function returns
        // with the document's objects untouched, so a row of objects is never placed in part.
        CanvasObjectRef object = mDocument->makeObject(known->picture(), QString(), kind, window());
        if (!object) {
            return;
        }
        // The point is where the middle of the object goes, so the object has to exist before its
        // left and top can be worked out from it.
        const Arrange::Place place = Arrange::middleAt(grid, *object, point);
        object->Left = place.first;
        object->Top = place.second;
        made.push_back(std::move(object));
    }
    MapDocument::Edit edit(*mDocument, text);
    mDocument->insertObjects(static_cast<qint64>(mCanvasObjects.size()), made);
    mDocument->setSelection(made, made.back());
    Q_EMIT ObjectSelected(made.back());
    requestRepaint();
    markChanged();
}

QMimeData* ObjectContainerCanvas::kindData(const QString& kind) {
    // The data has no parent, so the caller takes ownership, usually by passing it to a QDrag.
    auto* data = new QMimeData;
    data->setData(kKindFormat, kind.toUtf8());
    return data;
}

QString ObjectContainerCanvas::kindOf(const QMimeData* data) {
    if (!data || !data->hasFormat(kKindFormat)) {
        return QString();
    }
    const QString kind = QString::fromUtf8(data->data(kKindFormat));
    // An unknown kind gives the same empty string as foreign data, so the drag handlers need only
    // test for empty.
    return ObjectKinds::find(kind) ? kind : QString();
}

// ---- Keys and drops ----

void ObjectContainerCanvas::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            // Top grows downwards on the map, so Up is negative.
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            // Other keys go to the base class, which lets Qt pass them on to the parent widget.
            QWidget::keyPressEvent(event);
            return;
    }
    // With nothing to nudge, the arrow key is ignored and not swallowed, so a parent such as a
    // scroll area can use it.
    if (selection().empty()) {
        event->ignore();
        return;
    }
    nudge(dx, dy, event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void ObjectContainerCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends no move or drop events to a widget that hasn't accepted the drag on entry.
    if (!kindOf(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ObjectContainerCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (!kindOf(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ObjectContainerCanvas::dropEvent(QDropEvent* event) {
    const QString kind = kindOf(event->mimeData());
    if (kind.isEmpty()) {
        return;
    }
    // The drop position is in widget coordinates and must be converted first. Going through
    // placeObject() means a dropped object snaps to the grid when snapping is on.
    placeObject(kind, toMap(event->position()));
    event->acceptProposedAction();
}
