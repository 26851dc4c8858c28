/*
 * Turns editing commands from the views into changes of one MapDocument, and keeps apart from it
 * just the snap switch, the last context click, the kept objects for Paste and the links to a
 * window and an index. A press runs through hitTest and pressOn, then dragTo for each step of a
 * drag, and ends in release. The group verbs ask selection() what to act on, work out places or
 * copies first, and then open a MapDocument::Edit around the changes, so a call that finds nothing
 * to do leaves no undo step. Two signals report moved objects and a newly selected one.
 */
#include "editing/MapEditor.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

#include "document/ObjectKinds.h"
#include "document/Saturating.h"
#include "editing/ObjectIndex.h"

namespace {
// How far Duplicate puts the copies without a grid, and Paste without a context click.
constexpr qint64 kDuplicateOffset = 10;
constexpr qint64 kPasteOffset = 20;

// The merge kinds of the edits that a slider makes step by step.
constexpr int kTurnEdits = 1;
constexpr int kSizeEdits = 3;

// A copy of the object at a place, not yet in the map: the copy shows the source's picture.
CanvasObjectRef copyOf(const CanvasObject& source, qint64 left, qint64 top) {
    // Selected is not carried over: the callers mark the copies through setSelection where they
    // want them marked, so copying a selected source does not by itself grow the selection.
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

// The undo step of placing an object: "Add Orange cone".
QString addText(const ObjectKind& kind) {
    //: The undo step of placing an object; %1 is its kind, as its tool button's tip names it.
    return QCoreApplication::translate("MapEditor", "Add %1").arg(ObjectKinds::shownName(kind));
}
}  // namespace

// The document is held by reference and not owned, so it has to outlive the editor.
MapEditor::MapEditor(MapDocument& document, QObject* parent)
    : QObject(parent), mDocument(document) {}

// ---- Finding objects ----

CanvasObjectRef MapEditor::hitTest(qint64 x, qint64 y) const {
    // The edges belong to the box: an object with Left 10 and RIght() 20 is hit at x = 10 and at x
    // = 20 alike.
    const auto under = [x, y](const CanvasObject& object) {
        return object.Left <= x && x <= object.RIght() && object.Top <= y && y <= object.Bottom();
    };
    CanvasObjectRef first;
    for (const CanvasObjectRef& object : objects()) {
        if (under(*object)) {
            first = object;
            break;
        }
    }
    // The search for a covering object is needed only when the one found is not itself selected
    // and something is flagged; otherwise list order has settled it.
    if (!first || first->Selected || mDocument.flagged().empty()) {
        return first;
    }
    // Objects stacked on one spot (a tool button pressed twice): the selected one, drawn over
    // the one found first and hiding it (its middle lies inside the selected one's box, not on
    // its edge), is the one the user sees and means. Where they only overlap, the first wins.
    const qint64 middleX = Arrange::middleX(*first);
    const qint64 middleY = Arrange::middleY(*first);
    // Both tests must hold: the point lies in the selected object's box, edges included, and the
    // other one's middle lies strictly inside it. With that middle at x = 10, a selected box from
    // 5 to 25 covers it across, while one from 10 to 30 does not, and the first object wins.
    const auto covers = [&](const CanvasObjectRef& object) {
        return object && object->Selected && under(*object) && object->Left < middleX &&
               middleX < object->RIght() && object->Top < middleY && middleY < object->Bottom();
    };
    // The selected object is asked before the rest of its group, so it wins when several flagged
    // objects cover the spot.
    if (covers(selectedObject())) {
        return selectedObject();
    }
    for (const CanvasObjectRef& object : mDocument.flagged()) {
        if (covers(object)) {
            return object;
        }
    }
    return first;
}

// ---- Selecting ----

void MapEditor::deselectAll() {
    mDocument.deselectAll();
}

// Clearing first drops a whole group, so the object ends up selected alone. The signal goes out
// last, when selectedObject() has already been set for its listeners.
void MapEditor::select(const CanvasObjectRef& object) {
    deselectAll();
    mDocument.setSelectedObject(object);
    Q_EMIT objectSelected(object);
}

void MapEditor::selectAt(qint64 index) {
    // The check must come before the cast to size_t below, which would turn a negative position
    // into a huge one.
    if (index < 0 || index > mDocument.lastIndex()) {
        return;
    }
    deselectAll();
    select(objects()[static_cast<size_t>(index)]);
}

// Flagged objects take precedence; the selected object counts by itself only when nothing is
// flagged.
std::vector<CanvasObjectRef> MapEditor::selection() const {
    if (!mDocument.flagged().empty()) {
        return mDocument.flaggedInOrder();
    }
    const CanvasObjectRef selected = selectedObject();
    // The selected object may have left the map while still being named here, so it is looked up
    // before a verb acts on it.
    if (selected && mDocument.indexOf(selected.get()) >= 0) {
        return {selected};
    }
    return {};
}

void MapEditor::selectAll() {
    if (objects().empty()) {
        return;
    }
    CanvasObjectRef selected = selectedObject();
    if (!selected || mDocument.indexOf(selected.get()) < 0) {
        // The list was found not empty above, so there is a last object to fall back on.
        selected = objects().back();
    }
    mDocument.setSelection(objects(), selected);
}

void MapEditor::toggleSelected(const CanvasObjectRef& object) {
    if (!object) {
        return;
    }
    // Works on a copy of the flagged list, which then goes back whole through setSelection along
    // with the new selected object.
    std::vector<CanvasObjectRef> flagged = mDocument.flagged();
    if (object->Selected) {
        // With A, B and C flagged and C selected, taking out C makes B the selected object, while
        // taking out A leaves C selected. Taking out the last one leaves none, hence the null. No
        // objectSelected is sent on this path.
        std::erase(flagged, object);
        // The selected object is the one clicked last that is still selected.
        const CanvasObjectRef selected = selectedObject() == object
                                             ? (flagged.empty() ? nullptr : flagged.back())
                                             : selectedObject();
        mDocument.setSelection(flagged, selected);
        return;
    }
    // Added at the end, so that the flagged list runs in the order of the clicks; spreadSelection
    // relies on that order for the ends of its line.
    flagged.push_back(object);
    mDocument.setSelection(flagged, object);
    Q_EMIT objectSelected(object);
}

void MapEditor::selectIn(const QRectF& mapArea, bool adding) {
    // The index finds what may meet the rectangle; an object's box decides.
    QSet<const CanvasObject*> candidates;
    // Without an index the candidate set stays empty and is not consulted: the loop below then
    // tests the boxes of the whole list.
    if (mIndex) {
        const std::vector<const CanvasObject*> near = mIndex->meeting(mapArea);
        candidates = QSet<const CanvasObject*>(near.begin(), near.end());
    }
    std::vector<CanvasObjectRef> chosen =
        adding ? mDocument.flagged() : std::vector<CanvasObjectRef>();
    CanvasObjectRef last = adding ? selectedObject() : nullptr;
    for (const CanvasObjectRef& object : objects()) {
        // When adding, an object already selected came into the chosen list with the flagged ones
        // and would stand in it twice.
        if ((mIndex && !candidates.contains(object.get())) || object->Selected) {
            continue;
        }
        const QRectF box(
            QPointF(static_cast<double>(object->Left), static_cast<double>(object->Top)),
            QPointF(static_cast<double>(object->RIght()), static_cast<double>(object->Bottom())));
        // Touching edges count as meeting: a box from 10 to 20 meets a rectangle from 20 to 30. A
        // rectangle without width or height can meet a box too, which QRectF::intersects would
        // deny. The test takes left and top as the smaller edges, so mapArea has to come
        // normalized.
        if (box.left() <= mapArea.right() && mapArea.left() <= box.right() &&
            box.top() <= mapArea.bottom() && mapArea.top() <= box.bottom()) {
            chosen.push_back(object);
            // The loop follows the list, so the last newly met object in list order becomes the
            // selected one.
            last = object;
        }
    }
    if (chosen.empty()) {
        return;
    }
    mDocument.setSelection(chosen, last);
}

void MapEditor::pressOn(const CanvasObjectRef& hit, std::vector<CanvasObjectRef>& group) {
    // Emptied before anything else, so a group left over from an earlier press cannot be dragged
    // along with this one.
    group.clear();
    if (!hit) {
        deselectAll();
        return;
    }
    if (hit->Selected && mDocument.groupSelected()) {
        // A press on one of a group keeps the group, to be dragged along.
        group = mDocument.flaggedInOrder();
        // The flagged objects stay as they are; just the selected object changes to the one
        // pressed, which later steps such as nudge and turnSelection take as their reference.
        mDocument.setSelection(mDocument.flagged(), hit);
        Q_EMIT objectSelected(hit);
        return;
    }
    select(hit);
}

// Expects the group that pressOn filled in. At the press it is still open whether a drag or a
// click follows, so the group is kept until here; a release without movement settles it as a
// click, and the pressed object, which pressOn made the selected one, is then selected alone.
void MapEditor::release(bool moved, const std::vector<CanvasObjectRef>& group) {
    if (moved) {
        Q_EMIT objectMoved(selectedObject());
    } else if (group.size() > 1 && selectedObject()) {
        mDocument.setSelectedObject(selectedObject());
    }
}

CanvasObjectRef MapEditor::contextClickAt(qint64 x, qint64 y) {
    // Stored before the hit test and whatever it finds, so that Paste can also aim at an empty
    // spot.
    mContextClickX = x;
    mContextClickY = y;
    const CanvasObjectRef hit = hitTest(x, y);
    if (!hit) {
        deselectAll();
    } else if (hit->Selected && mDocument.groupSelected()) {
        // What the menu cuts or copies is the group the object belongs to.
        mDocument.setSelection(mDocument.flagged(), hit);
    } else {
        select(hit);
    }
    return hit;
}

// ---- Adding, moving, removing ----

CanvasObjectRef MapEditor::addObject(const QImage& picture, const QString& caption,
                                     const QString& kind, QPoint spot) {
    const CanvasObjectRef object = mDocument.makeObject(picture, caption, kind, window());
    if (!object) {
        return nullptr;  // never make an object without a picture
    }
    // The object gets its place before it joins the list, so it does not first appear in the map
    // somewhere else.
    object->Left = spot.x();
    object->Top = spot.y();
    const ObjectKind* known = ObjectKinds::find(kind);
    // Stays open until the function returns, so adding and selecting fall within the same edit. A
    // kind that ObjectKinds does not know gets the general text.
    MapDocument::Edit edit(mDocument, known ? addText(*known) : tr("Add Object"));
    mDocument.appendObject(object);
    select(object);
    return object;
}

void MapEditor::moveObject(const CanvasObjectRef& object, qint64 x, qint64 y) {
    if (object) {
        mDocument.setPlace(object, x, y);
        // The signal carries the selected object, which need not be the one that was moved.
        Q_EMIT objectMoved(selectedObject());
    }
}

void MapEditor::moveObject(qint64 index, qint64 x, qint64 y) {
    if (index >= 0 && index <= mDocument.lastIndex()) {
        moveObject(objects()[static_cast<size_t>(index)], x, y);
    }
}

// The object must not be null, since its place is read here. For a dragged group it must be one of
// the group as well, because moveBy is given the group alone.
void MapEditor::dragTo(const CanvasObjectRef& object, const std::vector<CanvasObjectRef>& group,
                       Arrange::Place to) {
    if (mSnap) {
        to = Arrange::snapped(snapGrid(), *object, to.first, to.second);
    }
    // An empty group, which pressOn gives for a single object, means that the object moves alone.
    if (group.size() <= 1) {
        mDocument.setPlace(object, to.first, to.second);
        return;
    }
    // The group keeps its shape: every object moves as the one under the pointer.
    mDocument.moveBy(group, Saturating::subtract(to.first, object->Left),
                     Saturating::subtract(to.second, object->Top));
}

bool MapEditor::removeObject(const CanvasObjectRef& object) {
    const qint64 index = object ? mDocument.indexOf(object.get()) : -1;
    if (index < 0) {
        return false;
    }
    removeObject(index);
    return true;
}

void MapEditor::removeObject(qint64 index) {
    if (index < 0 || index > mDocument.lastIndex()) {
        return;
    }
    MapDocument::Edit edit(mDocument, tr("Delete"));
    // Holding a reference keeps the removed object alive, so that it can still be compared with
    // the selected object below.
    const CanvasObjectRef removed = objects()[static_cast<size_t>(index)];
    mDocument.removeObjectsAt({index});
    // What followed has moved up into the freed position. Removing position 1 of A, B, C leaves C
    // at 1, and C is selected; removing position 2 leaves nothing there, and the selection is
    // cleared only if it named the removed object.
    if (index <= mDocument.lastIndex()) {
        select(objects()[static_cast<size_t>(index)]);
    } else if (selectedObject() == removed) {
        // Nothing follows the removed object: the selection must not name it any more.
        deselectAll();
    }
}

bool MapEditor::removeSelection() {
    const std::vector<CanvasObjectRef> going = selection();
    if (going.empty()) {
        return false;
    }
    // A set of the pointers lets a single pass over the list find the positions, without searching
    // the list anew for each selected object. The positions come out in ascending order.
    QSet<const CanvasObject*> goingSet;
    for (const CanvasObjectRef& object : going) {
        goingSet.insert(object.get());
    }
    std::vector<qint64> positions;
    positions.reserve(going.size());
    for (size_t i = 0; i < objects().size(); ++i) {
        if (goingSet.contains(objects()[i].get())) {
            positions.push_back(static_cast<qint64>(i));
        }
    }
    MapDocument::Edit edit(mDocument, tr("Delete"));
    mDocument.removeObjectsAt(std::move(positions));
    mDocument.deselectAll();
    return true;
}

void MapEditor::removeAllObjects() {
    mDocument.removeAllObjects();
}

// ---- Copies ----

void MapEditor::keepSelection() {
    // The objects themselves are kept by shared reference, not copied, so one that is cut stays
    // alive for Paste after it has left the map.
    if (mDocument.groupSelected()) {
        mKeptGroup = selection();
        mKeptObject = selectedObject();
    } else if (const CanvasObjectRef selected = selectedObject()) {
        mKeptObject = selected;
        // Has to be emptied, because pasteKept looks at the group first and would otherwise paste
        // the earlier group instead of this object.
        mKeptGroup.clear();
    }
}

bool MapEditor::pasteKept(bool atContextClick) {
    if (mKeptGroup.size() > 1) {
        return paste(mKeptGroup, atContextClick, true);
    }
    // When nothing was ever kept this passes a null object, which paste() drops and answers with
    // false.
    return paste({mKeptObject}, atContextClick, false);
}

bool MapEditor::paste(const std::vector<CanvasObjectRef>& sources, bool atContextClick,
                      bool selectCopies) {
    std::vector<CanvasObjectRef> kept;
    for (const CanvasObjectRef& source : sources) {
        // Null entries and objects without a kind are left out here, so that the code below can
        // read the rest without checking again.
        if (source && !source->type.isEmpty()) {
            kept.push_back(source);
        }
    }
    if (kept.empty()) {
        return false;
    }
    // At the context click, the box around the sources has its top left corner there.
    qint64 left = kept.front()->Left;
    qint64 top = kept.front()->Top;
    // Sources at (100, 50) and (130, 40) have their common corner at (100, 40). With the context
    // click at (500, 300) the copies go to (500, 310) and (530, 300), keeping their arrangement;
    // without it they go to (120, 70) and (150, 60).
    for (const CanvasObjectRef& source : kept) {
        left = std::min(left, source->Left);
        top = std::min(top, source->Top);
    }
    std::vector<CanvasObjectRef> copies;
    copies.reserve(kept.size());
    for (const CanvasObjectRef& source : kept) {
        copies.push_back(
            atContextClick
                ? copyOf(*source,
                         Saturating::add(mContextClickX, Saturating::subtract(source->Left, left)),
                         Saturating::add(mContextClickY, Saturating::subtract(source->Top, top)))
                : copyOf(*source, Saturating::add(source->Left, kPasteOffset),
                         Saturating::add(source->Top, kPasteOffset)));
    }
    MapDocument::Edit edit(mDocument, tr("Paste"));
    if (!selectCopies) {
        for (const CanvasObjectRef& source : kept) {
            mDocument.unflag(source);
        }
    }
    // Inserting at the list's size puts the copies at its end, in the order of their sources.
    mDocument.insertObjects(static_cast<qint64>(objects().size()), copies);
    if (selectCopies) {
        mDocument.setSelection(copies, copies.back());
    }
    return true;
}

bool MapEditor::duplicateSelection() {
    const std::vector<CanvasObjectRef> sources = selection();
    if (sources.empty()) {
        return false;
    }
    const MapSettings& settings = mDocument.settings();
    // The grid has to be shown and at least 10 wide to set the distance; Snap to Grid plays no
    // part. A shown grid of 50 gives 50, while a shown grid of 5 or a hidden one of 50 gives 10.
    const qint64 offset =
        settings.ShowGrid && settings.gridSteps >= 10 ? settings.gridSteps : kDuplicateOffset;
    std::vector<CanvasObjectRef> copies;
    copies.reserve(sources.size());
    CanvasObjectRef selected;
    for (const CanvasObjectRef& object : sources) {
        copies.push_back(copyOf(*object, Saturating::add(object->Left, offset),
                                Saturating::add(object->Top, offset)));
        // The copy of the selected object takes over its role. If the selected object is not among
        // the sources, the last copy does.
        if (object == selectedObject()) {
            selected = copies.back();
        }
    }
    MapDocument::Edit edit(mDocument, tr("Duplicate"));
    mDocument.insertObjects(static_cast<qint64>(objects().size()), copies);
    mDocument.setSelection(copies, selected ? selected : copies.back());
    return true;
}

// ---- Moving the selection ----

bool MapEditor::moveObjects(const std::vector<CanvasObjectRef>& moving,
                            const Arrange::Places& places, const QString& text) {
    // The places run parallel to the objects: the first place is for the first object, and so on.
    // The callers build both from the same list, so their order must not be changed in between.
    if (moving.empty()) {
        return false;
    }
    MapDocument::Edit edit(mDocument, text);
    mDocument.setPlaces(moving, places);
    Q_EMIT objectMoved(selectedObject());
    return true;
}

// An empty selection needs no check here: it gives two empty lists, and moveObjects returns false
// before it opens an edit.
bool MapEditor::moveSelectionBy(qint64 dx, qint64 dy, const QString& text) {
    const std::vector<CanvasObjectRef> moving = selection();
    Arrange::Places places;
    places.reserve(moving.size());
    for (const CanvasObjectRef& object : moving) {
        places.emplace_back(Saturating::add(object->Left, dx), Saturating::add(object->Top, dy));
    }
    return moveObjects(moving, places, text);
}

bool MapEditor::nudge(int dx, int dy, bool large) {
    const std::vector<CanvasObjectRef> moving = selection();
    if (moving.empty()) {
        return false;
    }
    const qint64 lines = large ? 10 : 1;
    const Arrange::Grid grid = snapGrid();
    // Asks the grid and not the switch, so a grid that snaps nothing falls back to plain steps of
    // one or ten pixels.
    if (!grid.snaps()) {
        return moveSelectionBy(dx * lines, dy * lines, tr("Nudge"));
    }
    // On the grid: the selected object's middle goes to the next line that way (ten lines),
    // and the rest of the selection keeps its place beside it.
    const CanvasObjectRef anchor =
        selectedObject() && selectedObject()->Selected ? selectedObject() : moving.back();
    // A single selected object may be unflagged, and the last of the moving objects then serves as
    // anchor, which is that same object.
    const qint64 x = Arrange::middleX(*anchor);
    const qint64 y = Arrange::middleY(*anchor);
    // Take lines at 100 and 150 and a middle at 130 whose nearest line is 150. To the right, the
    // start goes back to 100, and one step ends on 150; to the left it stays at 150, and one step
    // ends on 100. With ten lines to the right it ends on 600. An axis with no direction keeps its
    // value, so a sideways nudge does not pull the object onto a horizontal line.
    const auto next = [lines](qint64 at, qint64 onLine, int way, qint64 steps) {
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
    // The whole selection moves by the anchor's distance; the other objects are not snapped
    // themselves.
    return moveSelectionBy(Saturating::subtract(toX, x), Saturating::subtract(toY, y), tr("Nudge"));
}

bool MapEditor::alignSelection(Arrange::Align how) {
    // Indexed by the value of Arrange::Align, so the texts must stay in the order of its
    // enumerators. QT_TR_NOOP merely marks them for translation; tr() looks them up when they are
    // used.
    static const char* const kTexts[] = {QT_TR_NOOP("Align Left"),   QT_TR_NOOP("Align Centre"),
                                         QT_TR_NOOP("Align Right"),  QT_TR_NOOP("Align Top"),
                                         QT_TR_NOOP("Align Middle"), QT_TR_NOOP("Align Bottom")};
    const std::vector<CanvasObjectRef> moving = selection();
    if (moving.size() < 2) {
        return false;
    }
    return moveObjects(moving, Arrange::aligned(moving, how), tr(kTexts[static_cast<int>(how)]));
}

bool MapEditor::spreadSelection(Arrange::Spread how) {
    // Here too the order has to match the enumerators, those of Arrange::Spread.
    static const char* const kTexts[] = {QT_TR_NOOP("Distribute Horizontally"),
                                         QT_TR_NOOP("Distribute Vertically"),
                                         QT_TR_NOOP("Distribute Along Line")};
    // Along the line, the objects in the order they were selected: the first and the last
    // selected are the line's ends.
    const std::vector<CanvasObjectRef> moving =
        how == Arrange::Spread::AlongLine ? mDocument.flagged() : selection();
    // Spreading sets the objects between two ends, so it takes at least a third one.
    if (moving.size() < 3) {
        return false;
    }
    return moveObjects(moving, Arrange::spread(moving, how), tr(kTexts[static_cast<int>(how)]));
}

// ---- Placing ----

Arrange::Grid MapEditor::snapGrid() const {
    // Read from the settings at each call, so a changed grid counts from the next drag step, nudge
    // or placement.
    return mSnap ? Arrange::gridOf(mDocument.settings()) : Arrange::Grid();
}

bool MapEditor::placeObjects(const QString& kind, const std::vector<QPointF>& mapPoints,
                             const QString& text) {
    // The empty grid puts the objects exactly at the given points, even while Snap to Grid is on.
    return placeOn(kind, mapPoints, text, Arrange::Grid());
}

CanvasObjectRef MapEditor::placeObject(const QString& kind, QPointF mapPoint) {
    const ObjectKind* known = ObjectKinds::find(kind);
    if (!known) {
        return nullptr;
    }
    // placeOn selects what it adds, which is how the new object is found again for the return
    // value.
    placeOn(kind, {mapPoint}, addText(*known), snapGrid());
    return selectedObject();
}

bool MapEditor::placeOn(const QString& kind, const std::vector<QPointF>& mapPoints,
                        const QString& text, const Arrange::Grid& grid) {
    const ObjectKind* known = ObjectKinds::find(kind);
    if (!known || mapPoints.empty()) {
        return false;
    }
    std::vector<CanvasObjectRef> made;
    made.reserve(mapPoints.size());
    for (const QPointF& point : mapPoints) {
        CanvasObjectRef object = mDocument.makeObject(known->picture(), QString(), kind, window());
        if (!object) {
            // All objects are made before the edit opens, so one failure gives up the whole call
            // with the map and its undo steps untouched.
            return false;
        }
        // The place depends on the object itself, since its middle and not its corner goes to the
        // point; the object therefore has to be made first.
        const Arrange::Place place = Arrange::middleAt(grid, *object, point);
        object->Left = place.first;
        object->Top = place.second;
        made.push_back(std::move(object));
    }
    MapDocument::Edit edit(mDocument, text);
    mDocument.insertObjects(static_cast<qint64>(objects().size()), made);
    mDocument.setSelection(made, made.back());
    Q_EMIT objectSelected(made.back());
    return true;
}

// ---- Turning and sizes ----

bool MapEditor::turnSelection(double rotation, bool aboutMiddle, quint64 gesture) {
    const CanvasObjectRef object = selectedObject();
    if (!object) {
        return false;
    }
    // The key names the selected object besides the gesture, for a group as well, so the steps of
    // one gesture carry the same key as long as that object stays selected.
    const MergeKey key{kTurnEdits, object.get(), gesture};
    if (!object->Selected || !mDocument.groupSelected()) {
        // A turn to the rotation it already has ends before the edit opens and adds no undo step.
        if (object->rotation == rotation) {
            return false;
        }
        MapDocument::Edit edit(mDocument, tr("Turn"), key);
        mDocument.setRotation(object, rotation);
        return true;
    }
    const std::vector<CanvasObjectRef> group = mDocument.flaggedInOrder();
    std::vector<double> rotations;
    Arrange::Places places;
    // The group turns by the difference that the selected object needs: standing at 0.5 and asked
    // for 0.8, it turns the group by 0.3. This way fills in places as well; the other leaves them
    // empty, and the objects stay where they are.
    if (aboutMiddle) {
        // The group turns as one about the middle of the box around it.
        Arrange::turnedAbout(group, rotation - object->rotation, rotations, places);
    } else {
        // Each object turns to the rotation where it stands.
        rotations.assign(group.size(), rotation);
    }
    // Filled places mean a turn as one, where the selected object's difference applies to the
    // whole group and so decides alone. Otherwise one object with another rotation is enough, even
    // if the selected one already has it.
    const bool changes =
        !places.empty()
            ? rotation != object->rotation
            : std::any_of(group.begin(), group.end(),
                          [rotation](const CanvasObjectRef& o) { return o->rotation != rotation; });
    if (!changes) {
        return false;
    }
    MapDocument::Edit edit(mDocument, tr("Turn"), key);
    mDocument.setRotations(group, rotations, places);
    return true;
}

void MapEditor::setObjectSize(SizeGroup group, qint64 size, quint64 gesture) {
    // The key holds no object, because the size belongs to a whole size group and not to what is
    // selected.
    MapDocument::Edit edit(mDocument, tr("Object Size"), {kSizeEdits, nullptr, gesture});
    // Two separate changes in one edit: the first redraws the objects already in the map, the
    // second keeps the size for new ones. The header's resizeGroup makes the first alone.
    mDocument.resizeGroup(group, size);
    mDocument.setSize(group, size);
}
