#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "document/Arrange.h"
#include "document/CanvasObject.h"
#include "document/MapDocument.h"

class ObjectIndex;

// The editing verbs of a map: selecting, adding, moving, removing, pasting, lining up,
// turning and resizing objects, with Snap to Grid and the point of the last context click.
// Each verb that changes the map is one edit of the MapDocument and so one undo step. The
// editor shows nothing and marks nothing: views repaint from the document's signals, and the
// window tells a changed map from its history.
class MapEditor : public QObject {
    Q_OBJECT
public:
    explicit MapEditor(MapDocument& document, QObject* parent = nullptr);

    MapDocument& document() const { return mDocument; }
    const std::vector<CanvasObjectRef>& objects() const { return mDocument.objects(); }
    CanvasObjectRef selectedObject() const { return mDocument.selectedObject(); }

    // The window new objects are made for (their pictures follow its screen); none by default.
    void setWindow(std::function<QObject*()> window) { mWindow = std::move(window); }
    // The index of where the objects are drawn, kept by the view that shows the map: selecting
    // in a rectangle asks it which objects may meet it. Without one, every object is looked at.
    void useIndex(const ObjectIndex* index) { mIndex = index; }

    // ---- Finding objects ----
    // The object a press at the map point takes: the first in the list under it, unless a
    // selected object under it covers that one's middle (hiding it mostly), edges apart.
    CanvasObjectRef hitTest(qint64 x, qint64 y) const;

    // ---- Selecting (no edits of the map) ----
    void deselectAll();
    // The object alone becomes the selection.
    void select(const CanvasObjectRef& object);
    // The object at a list position alone; nothing happens for a position outside the list.
    void selectAt(qint64 index);
    // What the group verbs act on: the flagged objects in list order, or else the selected
    // object alone while it is in the map.
    std::vector<CanvasObjectRef> selection() const;
    // Flags every object, keeping the selected object (or the last object when there is none).
    void selectAll();
    // Adds the object to the selection as the selected object, or takes it out.
    void toggleSelected(const CanvasObjectRef& object);
    // Selects the objects whose box meets the map rectangle, added to the selection or alone.
    void selectIn(const QRectF& mapArea, bool adding);
    // A press on the object (null: on an empty spot, which clears the selection): a press on
    // one of a selected group keeps the group, given back in `group` to be dragged along; else
    // the object is selected alone.
    void pressOn(const CanvasObjectRef& hit, std::vector<CanvasObjectRef>& group);
    // The release that ends a press: a drag tells that the objects moved; a click on one of a
    // group, without a drag, selects that one alone.
    void release(bool moved, const std::vector<CanvasObjectRef>& group);
    // A context click at the map point, kept for Paste: the object under it is selected, or
    // keeps its group; nothing under it clears the selection.
    CanvasObjectRef contextClickAt(qint64 x, qint64 y);
    qint64 contextClickX() const { return mContextClickX; }
    qint64 contextClickY() const { return mContextClickY; }

    // ---- Adding, moving, removing ----
    // Adds an object with its top left at the spot, selected; null for a null picture.
    CanvasObjectRef addObject(const QImage& picture, const QString& caption, const QString& kind,
                              QPoint spot);
    // Moves the object (nothing for null) or the object at the list position.
    void moveObject(const CanvasObjectRef& object, qint64 x, qint64 y);
    void moveObject(qint64 index, qint64 x, qint64 y);
    // One step of a drag: the object to its place (snapped with Snap to Grid) and the group,
    // when there is one, along with it. The caller keeps an edit open for the whole drag.
    void dragTo(const CanvasObjectRef& object, const std::vector<CanvasObjectRef>& group,
                Arrange::Place to);
    // Removes the object (false when it is not in the map) or the object at the list position;
    // the object after it becomes the selection.
    bool removeObject(const CanvasObjectRef& object);
    void removeObject(qint64 index);
    // Removes every selected object; false when none was.
    bool removeSelection();
    void removeAllObjects();

    // ---- Copies ----
    // Copies of the sources (those with a kind) as one edit: with `atContextClick` the box
    // around them gets its top left at the context click, else each goes 20 pixels down and
    // right of its source. With `selectCopies` the copies become the selection; else the
    // sources lose their marks. False when nothing was copied.
    bool paste(const std::vector<CanvasObjectRef>& sources, bool atContextClick, bool selectCopies);
    // Copies of the selection, one grid step (10 pixels without a grid) down and right,
    // selected; false when nothing is selected.
    bool duplicateSelection();

    // ---- The kept objects (Cut, Copy and Paste) ----
    // Keeps the selection for Paste: a group whole (its selected object standing for it where
    // one object is asked), else the selected object alone; with nothing selected, what was
    // kept stays.
    void keepSelection();
    // Copies of what was kept, as paste() makes them: a kept group selected, a kept object
    // beside its source. False when nothing was copied.
    bool pasteKept(bool atContextClick);
    // What is kept: the object, and the group when a group was kept (else empty).
    CanvasObjectRef& keptObject() { return mKeptObject; }
    std::vector<CanvasObjectRef>& keptGroup() { return mKeptGroup; }

    // ---- Moving the selection (false when there was nothing to move) ----
    bool moveSelectionBy(qint64 dx, qint64 dy, const QString& text);
    // One map pixel that way, ten with `large`; with Snap to Grid, to the next grid line (ten
    // lines with `large`), the selected object's middle going onto it.
    bool nudge(int dx, int dy, bool large);
    bool alignSelection(Arrange::Align how);
    bool spreadSelection(Arrange::Spread how);

    // ---- Placing ----
    // Adds an object of the kind with its middle at the map point (on the grid with Snap to
    // Grid), selected. Null for an unknown kind.
    CanvasObjectRef placeObject(const QString& kind, QPointF mapPoint);
    // Adds objects of the kind with their middles at the points, as one step, selected; false
    // when none were added.
    bool placeObjects(const QString& kind, const std::vector<QPointF>& mapPoints,
                      const QString& text);

    // ---- Turning and sizes ----
    // Turns the selected object to the rotation (radians), or each of its selected group;
    // with `aboutMiddle` the group turns as one about the middle of the box around it. Steps
    // with the same gesture merge into one undo step. False when nothing turned.
    bool turnSelection(double rotation, bool aboutMiddle, quint64 gesture);
    // Draws every object of the group at the size (percent), the size for new objects as it was.
    void resizeGroup(SizeGroup group, qint64 size) { mDocument.resizeGroup(group, size); }
    // Draws every object of the group at the size (percent) and keeps the size for new
    // objects, as one edit; steps with the same gesture merge into one undo step.
    void setObjectSize(SizeGroup group, qint64 size, quint64 gesture);

    // ---- Snap to Grid ----
    bool snapToGrid() const { return mSnap; }
    void setSnapToGrid(bool on) { mSnap = on; }
    // The grid that drags, nudges and placements snap to (one that snaps nothing while Snap to
    // Grid is off).
    Arrange::Grid snapGrid() const;

Q_SIGNALS:
    // Objects were moved; `selected` is the selected object.
    void objectMoved(const CanvasObjectRef& selected);
    // The object became the selected one by a click, a toggle or a placement.
    void objectSelected(const CanvasObjectRef& object);

private:
    // Moves objects to places as one edit.
    bool moveObjects(const std::vector<CanvasObjectRef>& objects, const Arrange::Places& places,
                     const QString& text);
    // Adds objects of the kind with their middles at the points (snapped to the grid), as
    // one edit, selected.
    bool placeOn(const QString& kind, const std::vector<QPointF>& mapPoints, const QString& text,
                 const Arrange::Grid& grid);
    QObject* window() const { return mWindow ? mWindow() : nullptr; }

    MapDocument& mDocument;
    const ObjectIndex* mIndex = nullptr;
    std::function<QObject*()> mWindow;
    qint64 mContextClickX = 0;
    qint64 mContextClickY = 0;
    bool mSnap = false;
    CanvasObjectRef mKeptObject;
    std::vector<CanvasObjectRef> mKeptGroup;
};
