#include "canvas/ObjectContainerCanvas.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "canvas/CanvasTool.h"
#include "document/MapFile.h"
#include "document/MapRenderer.h"
#include "document/PicturePyramid.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"

namespace {
// The property that ties a context-menu copy of a menu bar item to the item itself.
constexpr char kMenuBarItem[] = "mvMenuBarItem";

QAction* copyOfMenuItem(QAction* item, QMenu& menu) {
    auto* copy = new QAction(item->text(), &menu);
    copy->setShortcut(item->shortcut());
    copy->setObjectName(item->objectName());
    copy->setProperty(kMenuBarItem, QVariant::fromValue<QObject*>(item));
    menu.addAction(copy);
    return copy;
}

}  // namespace

ObjectContainerCanvas::ObjectContainerCanvas(QWidget* parent, MapDocument* document)
    : QWidget(parent),
      mOwnDocument(document ? nullptr : std::make_unique<MapDocument>()),
      mDocument(document ? document : mOwnDocument.get()),
      mCanvasObjects(mDocument->objects()),
      mp(mDocument->backgroundBytes()),
      mHorizontal(new QScrollBar(Qt::Horizontal, this)),
      mVertical(new QScrollBar(Qt::Vertical, this)) {
    // A click gives the canvas the keys (the arrow keys nudge the selection); Tab passes by.
    setFocusPolicy(Qt::ClickFocus);
    // Tool buttons are dropped onto the map.
    setAcceptDrops(true);
    // Moves without a button come too: a tool follows the pointer, and the window shows where
    // on the site the pointer is.
    setMouseTracking(true);
    mDocument->makeActive();
    setUpView();
    // Whatever changes the map (an edit, an undo, a palette) shows at the next repaint: only
    // the part that changed.
    connect(mDocument, &MapDocument::objectsInserted, this,
            [this](const std::vector<CanvasObjectRef>& objects) {
                mPositionsStale = true;
                indexObjects(objects);
            });
    connect(mDocument, &MapDocument::objectsRemoved, this,
            [this](const std::vector<CanvasObjectRef>& objects) {
                for (const CanvasObjectRef& object : objects) {
                    repaintArea(mIndex.area(object.get()));
                    mIndex.remove(object.get());
                    std::erase(mShownSelection, object);
                }
                mPositionsStale = true;
                layoutScrollBars();
            });
    connect(mDocument, &MapDocument::objectsChanged, this, &ObjectContainerCanvas::indexObjects);
    connect(mDocument, &MapDocument::selectionChanged, this,
            &ObjectContainerCanvas::selectionShown);
    connect(mDocument, &MapDocument::backgroundChanged, this,
            &ObjectContainerCanvas::backgroundChanged);
    connect(mDocument, &MapDocument::settingsChanged, this, [this] {
        repaintAll();
        selectionShown();
    });
    indexAll();
}

ObjectContainerCanvas::~ObjectContainerCanvas() {
    mTool.reset();
    mDragEdit.reset();
    mScaling.waitForFinished();
}

void ObjectContainerCanvas::setBackdrop(QImage picture, QByteArray bytes) {
    mDocument->setBackground(std::move(picture), std::move(bytes));
    requestRepaint();
}

void ObjectContainerCanvas::clearBackdrop() {
    mDocument->clearBackground();
    requestRepaint();
}

void ObjectContainerCanvas::requestRepaint() {
    ++mRepaintRequests;
    repaintAll();
}

void ObjectContainerCanvas::markChanged() {
    // An edit has already changed the map through the history; what reaches here without one
    // (a click that moved nothing, a removal of nothing) counts as a change all the same.
    mDocument->countAsChanged();
    Q_EMIT mapChanged();
}

// ---- Opening and painting ----

void ObjectContainerCanvas::Event_Open() {
    mDocument->setGateWidth(MapDefaults::kGateWidth);
    mDocument->setGridSize(MapDefaults::kGridSize);
    mDocument->setSlalomWidth(MapDefaults::kSlalomWidth);
    mDocument->setSize(SizeGroup::Cones, MapDefaults::kObjectSize);
    mDocument->setSize(SizeGroup::Directionals, MapDefaults::kObjectSize);
    mDocument->setSize(SizeGroup::Pointers, MapDefaults::kObjectSize);
    // The start values are where the map begins, not edits of it.
    mDocument->clearHistory();
}

void ObjectContainerCanvas::Event_Paint(QPainter& g) {
    // The whole canvas, every object: at zoom 1 from the top left, the map's own coordinates.
    paintContent(g, viewTransform().inverted().mapRect(QRectF(rect())), true);
}

// ---- Selection ----

void ObjectContainerCanvas::DeselectAll() {
    mDocument->deselectAll();
    requestRepaint();
}

void ObjectContainerCanvas::setSelectedObject(const CanvasObjectRef& object) {
    DeselectAll();
    mDocument->setSelectedObject(object);
    Q_EMIT ObjectSelected(object);
    requestRepaint();
}

void ObjectContainerCanvas::SelectObject(qint64 index) {
    if (index < 0 || index > lastIndex()) {
        return;
    }
    DeselectAll();
    setSelectedObject(mCanvasObjects[static_cast<size_t>(index)]);
}

// ---- Adding, moving, removing ----

void ObjectContainerCanvas::AddObject(const QImage& picture, const QString& caption,
                                      const QString& kind) {
    const CanvasObjectRef object = mDocument->makeObject(picture, caption, kind, window());
    if (!object) {
        return;  // never make an object without a picture
    }
    const QPoint spot = placingSpot();
    object->Left = spot.x();
    object->Top = spot.y();
    const ObjectKind* known = ObjectKinds::find(kind);
    MapDocument::Edit edit(
        *mDocument, QStringLiteral("Add ") + QLatin1String(known ? known->displayName : "Object"));
    mDocument->appendObject(object);
    setSelectedObject(object);
    markChanged();
}

void ObjectContainerCanvas::MoveGridHorizontal(qint64 offset) {
    mDocument->setGridHorizStartPos(offset);
    requestRepaint();
}

void ObjectContainerCanvas::setGridSteps(qint64 steps) {
    mDocument->setGridSteps(steps);
}

void ObjectContainerCanvas::MoveObject(const CanvasObjectRef& object, qint64 x, qint64 y) {
    if (object) {
        mDocument->setPlace(object, x, y);
        Q_EMIT ObjectMoved(SelectedObject());
        requestRepaint();
    }
    markChanged();
}

void ObjectContainerCanvas::MoveObject(qint64 index, qint64 x, qint64 y) {
    if (index >= 0 && index <= lastIndex()) {
        MoveObject(mCanvasObjects[static_cast<size_t>(index)], x, y);
    }
    markChanged();
}

void ObjectContainerCanvas::PasteObject(const CanvasObjectRef& source, bool atContextClick) {
    if (!source || source->type.isEmpty()) {
        return;
    }
    auto copy = std::make_shared<CanvasObject>();
    copy->Caption = source->Caption;
    copy->diffAngle = source->diffAngle;
    if (atContextClick) {
        copy->Left = mContextClickX;
        copy->Top = mContextClickY;
    } else {
        copy->Left = Saturating::add(source->Left, 20);
        copy->Top = Saturating::add(source->Top, 20);
    }
    copy->pix = source->pix;
    copy->rotation = source->rotation;
    copy->type = source->type;
    MapDocument::Edit edit(*mDocument, QStringLiteral("Paste"));
    mDocument->unflag(source);
    mDocument->appendObject(copy);
    requestRepaint();
    // A paste changes the map: without this, a paste made after a save would be lost
    // without a prompt.
    markChanged();
}

void ObjectContainerCanvas::Redraw() {
    requestRepaint();
}

void ObjectContainerCanvas::RemoveAllObjects() {
    mDocument->removeAllObjects();
    requestRepaint();
}

void ObjectContainerCanvas::RemoveObject(const CanvasObjectRef& object) {
    const qint64 index = object ? mDocument->indexOf(object.get()) : -1;
    if (index >= 0) {
        RemoveObject(index);
        return;
    }
    markChanged();
}

void ObjectContainerCanvas::RemoveObject(qint64 index) {
    if (index >= 0 && index <= lastIndex()) {
        MapDocument::Edit edit(*mDocument, QStringLiteral("Delete"));
        const CanvasObjectRef removed = mCanvasObjects[static_cast<size_t>(index)];
        mDocument->removeObjectsAt({index});
        if (index <= lastIndex()) {
            setSelectedObject(mCanvasObjects[static_cast<size_t>(index)]);
        } else if (SelectedObject() == removed) {
            // Nothing follows the removed object: the selection must not name it any more.
            DeselectAll();
        }
    }
    requestRepaint();
    markChanged();
}

// ---- Resizing ----

QImage ObjectContainerCanvas::ResizePicture(const QImage& source, qint64 width, qint64 height) {
    return MapDocument::resizePicture(source, width, height);
}

void ObjectContainerCanvas::ResizeAllCones(qint64 size) {
    mDocument->resizeGroup(SizeGroup::Cones, size);
}

void ObjectContainerCanvas::ResizeAllDirectionals(qint64 size) {
    mDocument->resizeGroup(SizeGroup::Directionals, size);
}

void ObjectContainerCanvas::ResizeAllPointers(qint64 size) {
    mDocument->resizeGroup(SizeGroup::Pointers, size);
}

// ---- The map file ----

QByteArray ObjectContainerCanvas::getAllCanvasObjects() const {
    return MapFile::objectsText(*mDocument);
}

bool ObjectContainerCanvas::AddObjects(QByteArray text, QString* error) {
    // Everything that can make the file unusable is found before the map is touched.
    MapFile::Content content;
    if (!MapFile::read(std::move(text), content, error)) {
        return false;
    }
    loadContent(std::move(content));
    return true;
}

void ObjectContainerCanvas::loadContent(MapFile::Content&& content) {
    mDragEdit.reset();
    MapFile::load(*mDocument, std::move(content), window());
    Q_EMIT mapLoaded();
    Redraw();
}

// ---- Mouse and context menu ----

CanvasObjectRef ObjectContainerCanvas::hitTest(qint64 x, qint64 y) const {
    const auto under = [x, y](const CanvasObject& object) {
        return object.Left <= x && x <= object.RIght() && object.Top <= y && y <= object.Bottom();
    };
    CanvasObjectRef first;
    for (const CanvasObjectRef& object : mCanvasObjects) {
        if (under(*object)) {
            first = object;
            break;
        }
    }
    if (!first || first->Selected || mDocument->flagged().empty()) {
        return first;
    }
    // Objects stacked on one spot (a tool button pressed twice): the selected one, drawn over
    // the one found first and hiding it (its middle lies inside the selected one's box, not on
    // its edge), is the one the user sees and means. Where they only overlap, the first wins.
    const qint64 middleX = Arrange::middleX(*first);
    const qint64 middleY = Arrange::middleY(*first);
    const auto covers = [&](const CanvasObjectRef& object) {
        return object && object->Selected && under(*object) && object->Left < middleX &&
               middleX < object->RIght() && object->Top < middleY && middleY < object->Bottom();
    };
    if (covers(SelectedObject())) {
        return SelectedObject();
    }
    for (const CanvasObjectRef& object : mDocument->flagged()) {
        if (covers(object)) {
            return object;
        }
    }
    return first;
}

bool ObjectContainerCanvas::Event_MouseDown(qint64 x, qint64 y) {
    mSelected = false;
    mDragGroup.clear();
    setShowGate(Keyboard::shiftDown());
    if (const CanvasObjectRef hit = hitTest(x, y)) {
        if (hooks.setPaletteCaption) {
            hooks.setPaletteCaption(hit->Caption);
        }
        if (hooks.setPaletteRotation) {
            // Tenths of a radian, truncated toward zero; held to the 64-bit range.
            const double tenths = std::trunc(hit->rotation * 10.0);
            hooks.setPaletteRotation(
                std::isnan(tenths) ? 0 : static_cast<qint64>(std::clamp(tenths, -9.0e18, 9.0e18)));
        }
        if (hit->Selected && mDocument->groupSelected()) {
            // A press on one of a group keeps the group, to be dragged along.
            mDragGroup = mDocument->flaggedInOrder();
            mDocument->setSelection(mDocument->flagged(), hit);
            Q_EMIT ObjectSelected(hit);
            return true;
        }
        setSelectedObject(hit);
        return true;
    }
    DeselectAll();
    return false;
}

void ObjectContainerCanvas::Event_MouseDrag(qint64 x, qint64 y) {
    const CanvasObjectRef s = SelectedObject();
    if (s && mSelected && (x != mLastX || y != mLastY)) {
        mMoved = true;
        if (!mDragEdit) {
            mDragEdit.emplace(*mDocument, QStringLiteral("Move"));
        }
        Arrange::Place to{Saturating::subtract(x, mObjectOffsetX),
                          Saturating::subtract(y, mObjectOffsetY)};
        if (mSnap) {
            to = Arrange::snapped(snapGrid(), *s, to.first, to.second);
        }
        if (mDragGroup.size() > 1) {
            // The group keeps its shape: every object moves as the one under the pointer.
            const qint64 dx = Saturating::subtract(to.first, s->Left);
            const qint64 dy = Saturating::subtract(to.second, s->Top);
            Arrange::Places places;
            places.reserve(mDragGroup.size());
            for (const CanvasObjectRef& object : mDragGroup) {
                places.emplace_back(Saturating::add(object->Left, dx),
                                    Saturating::add(object->Top, dy));
            }
            mDocument->setPlaces(mDragGroup, places);
        } else {
            mDocument->setPlace(s, to.first, to.second);
        }
        // The move itself repaints where the object was and where it is now.
        ++mRepaintRequests;
    } else if (s) {
        mSelected = true;
        mObjectOffsetX = Saturating::subtract(x, s->Left);
        mObjectOffsetY = Saturating::subtract(y, s->Top);
    } else {
        mSelected = false;
    }
    mLastX = x;
    mLastY = y;
    setShowGate(Keyboard::shiftDown());
}

void ObjectContainerCanvas::Event_MouseUp(qint64, qint64) {
    // The whole drag becomes one undo step.
    mDragEdit.reset();
    if (mMoved) {
        mMoved = false;
        Q_EMIT ObjectMoved(SelectedObject());
    } else if (mDragGroup.size() > 1 && SelectedObject()) {
        // A click on one of a group, without a drag, selects that one alone.
        mDocument->setSelectedObject(SelectedObject());
    }
    mDragGroup.clear();
    setShowGate(false);
    requestRepaint();
    markChanged();
}

bool ObjectContainerCanvas::Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y) {
    mSelected = false;
    mContextClickX = x;
    mContextClickY = y;
    if (const CanvasObjectRef hit = hitTest(x, y)) {
        if (hit->Selected && mDocument->groupSelected()) {
            // Cut and Copy of the menu act on the group the object belongs to.
            mDocument->setSelection(mDocument->flagged(), hit);
        } else {
            setSelectedObject(hit);
        }
        base.addAction(new QAction(tr("Edit Caption"), &base));
        if (QAction* cut = hooks.editCutItem ? hooks.editCutItem() : nullptr) {
            copyOfMenuItem(cut, base);
        }
        if (QAction* copy = hooks.editCopyItem ? hooks.editCopyItem() : nullptr) {
            copyOfMenuItem(copy, base);
        }
        return true;
    }
    base.addAction(new QAction(QStringLiteral("Paste"), &base));
    DeselectAll();
    return false;
}

bool ObjectContainerCanvas::Event_ContextualMenuAction(QAction* item) {
    if (!item) {
        return true;
    }
    const QString text = item->text();
    if (text == QLatin1String("Edit Caption")) {
        if (hooks.showCaptionModal) {
            hooks.showCaptionModal();
        }
        return false;
    }
    if (text == QLatin1String("Paste")) {
        const std::vector<CanvasObjectRef> group =
            hooks.copyGroup ? hooks.copyGroup() : std::vector<CanvasObjectRef>();
        if (group.size() > 1) {
            PasteObjects(group, true);
        } else {
            PasteObject(hooks.copySelection ? hooks.copySelection() : nullptr, true);
        }
        return false;
    }
    return false;
}

void ObjectContainerCanvas::mousePressEvent(QMouseEvent* event) {
    // The middle button, or the left one with Space held, drags the view.
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && Keyboard::spaceDown())) {
        mPanning = true;
        mPanFrom = event->position().toPoint();
        return;
    }
    if (mTool) {
        mTool->press(*this, toMap(event->position()), event->button());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = mapPosition(event->position());
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+click adds an object to the selection or takes it out; on an empty spot the
        // rubber band adds what it meets.
        mPressTaken = false;
        if (const CanvasObjectRef hit = hitTest(at.x(), at.y())) {
            toggleSelected(hit);
            return;
        }
        mBanding = true;
        mBandAdding = true;
    } else {
        mPressTaken = Event_MouseDown(at.x(), at.y());
        // A press on an empty spot (which cleared the selection) draws a rubber band.
        mBanding = !mPressTaken;
        mBandAdding = false;
    }
    if (mBanding) {
        mBandFrom = mBandTo = toMap(event->position());
    }
}

void ObjectContainerCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (mPanning) {
        const QPoint now = event->position().toPoint();
        setScroll(scrollPosition() - (now - mPanFrom));
        mPanFrom = now;
        return;
    }
    if (mTool) {
        mTool->move(*this, toMap(event->position()), event->buttons());
        return;
    }
    if (mBanding && (event->buttons() & Qt::LeftButton)) {
        setRubberBandEnd(toMap(event->position()));
        return;
    }
    if (!mPressTaken || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint at = mapPosition(event->position());
    Event_MouseDrag(at.x(), at.y());
    followPointer(event->position().toPoint());
}

void ObjectContainerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (mPanning) {
        if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton) {
            mPanning = false;
        }
        return;
    }
    if (mTool) {
        mTool->release(*this, toMap(event->position()), event->button());
        if (mTool && mTool->finished()) {
            setTool(nullptr);
        }
        return;
    }
    if (mBanding && event->button() == Qt::LeftButton) {
        // Selecting is no change of the map.
        setRubberBandEnd(toMap(event->position()));
        const QRectF band = rubberBand();
        mBanding = false;
        repaintArea(band);
        if (mBandTo != mBandFrom) {
            selectIn(band, mBandAdding);
        }
        return;
    }
    if (!mPressTaken || event->button() != Qt::LeftButton) {
        return;
    }
    mPressTaken = false;
    mFollow.stop();
    const QPoint at = mapPosition(event->position());
    Event_MouseUp(at.x(), at.y());
}

void ObjectContainerCanvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QPoint at = mapPosition(event->pos());
    Event_ConstructContextualMenu(menu, at.x(), at.y());
    QAction* chosen = Dialogs::get().popup(&menu, event->globalPos());
    const bool handled = Event_ContextualMenuAction(chosen);
    if (!handled && chosen) {
        // A copy of a menu bar item runs the menu bar's command.
        if (auto* original =
                qobject_cast<QAction*>(chosen->property(kMenuBarItem).value<QObject*>())) {
            original->trigger();
        }
    }
}

// ---- Tools ----

void ObjectContainerCanvas::setTool(std::unique_ptr<CanvasTool> tool) {
    if (mTool) {
        repaintTool();
        std::unique_ptr<CanvasTool> ending = std::move(mTool);
        ending->end(*this);
    }
    mTool = std::move(tool);
    if (mTool) {
        setCursor(mTool->cursor());
        repaintTool();
    } else {
        unsetCursor();
    }
}

bool ObjectContainerCanvas::escape() {
    if (!mTool) {
        return false;
    }
    setTool(nullptr);
    return true;
}

void ObjectContainerCanvas::repaintTool() {
    if (mTool) {
        repaintArea(mTool->area(*this));
    }
}
