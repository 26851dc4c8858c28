/*
 * Turns mouse, key, menu and drop events into calls on the canvas and its editor. A left press
 * chooses between turning the object by its handle, dragging what was pressed and drawing a rubber
 * band, and records the choice in mTurning, mPressTaken and mBanding, which move and release then
 * follow. A Ctrl+click on an object only changes the selection. For the context menu, buildMenu
 * fills the menu, and menuAction and runMenuBarItem act on the item chosen from it.
 */
#include "canvas/SelectTool.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/ObjectKinds.h"
#include "document/Saturating.h"
#include "platform/Keyboard.h"

namespace {
// The middle of an object's box, which it turns about.
QPointF middleOf(const CanvasObject& object) {
    // Halved as a double, so a box 15 wide has its middle at 7.5 and not at 7.
    return {static_cast<double>(object.Left) + static_cast<double>(object.Width()) / 2.0,
            static_cast<double>(object.Top) + static_cast<double>(object.Height()) / 2.0};
}
}  // namespace

namespace {
// The kind a tool button carries when it is dragged onto the map.
const QString kKindFormat = QStringLiteral("application/x-marvane-object-kind");

// The property that ties a context-menu copy of a menu bar item to the item itself.
constexpr char kMenuBarItem[] = "mvMenuBarItem";

// The names of the context menu's own items, which tell them apart whatever their text.
const QString kPasteItem = QStringLiteral("ContextPaste");
const QString kEditCaptionItem = QStringLiteral("ContextEditCaption");

void addMenuItem(const QString& name, const QString& text, QMenu& menu) {
    auto* item = new QAction(text, &menu);
    item->setObjectName(name);
    menu.addAction(item);
}

// The copy does nothing by itself: its property points at the original item, which runMenuBarItem
// triggers. The menu owns the copy.
QAction* copyOfMenuItem(QAction* item, QMenu& menu) {
    auto* copy = new QAction(item->text(), &menu);
    copy->setShortcut(item->shortcut());
    copy->setObjectName(item->objectName());
    copy->setProperty(kMenuBarItem, QVariant::fromValue<QObject*>(item));
    menu.addAction(copy);
    return copy;
}

// The whole map pixel a map point lies in.
QPoint pixelOf(QPointF map) {
    // Floors so that -0.5 lies in pixel -1, where a plain cast would give 0. The bounds fit an
    // int, since casting a larger double is undefined.
    const auto bounded = [](double value) {
        return static_cast<int>(std::clamp(std::floor(value), -1.0e9, 1.0e9));
    };
    return QPoint(bounded(map.x()), bounded(map.y()));
}
}  // namespace

// ---- The mouse ----

void SelectTool::press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton) {
        return;
    }
    const QPoint at = pixelOf(map);
    // The handle is tested before any object, so it wins where the two overlap. With Ctrl held it
    // is passed over and the press goes to the selection.
    if (!(modifiers & Qt::ControlModifier) && onTurnHandle(canvas, map)) {
        mTurning = true;
        // One value serves the whole turn: move hands it to every turnSelection call, which ties
        // these calls together and sets them apart from the next turn.
        mTurnGesture = MapDocument::newGesture();
        mPressTaken = false;
        mBanding = false;
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        // Ctrl+click adds an object to the selection or takes it out; on an empty spot the
        // rubber band adds what it meets.
        mPressTaken = false;
        if (const CanvasObjectRef hit = canvas.editor().hitTest(at.x(), at.y())) {
            canvas.editor().toggleSelected(hit);
            return;
        }
        mBanding = true;
        mBandAdding = true;
    } else {
        mPressTaken = mouseDown(canvas, at.x(), at.y());
        // A press on an empty spot (which cleared the selection) draws a rubber band.
        mBanding = !mPressTaken;
        mBandAdding = false;
    }
    if (mBanding) {
        mBandFrom = mBandTo = map;
    }
}

void SelectTool::move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) {
    if (mTurning) {
        const CanvasObjectRef object = canvas.editor().selectedObject();
        // At the object's middle the pointer points nowhere: the turn waits.
        if (object && (buttons & Qt::LeftButton) &&
            QLineF(middleOf(*object), map).length() >= 1.0) {
            canvas.editor().turnSelection(handleAngle(*object, map, Keyboard::shiftDown()), false,
                                          mTurnGesture);
        }
        return;
    }
    if (mBanding && (buttons & Qt::LeftButton)) {
        setRubberBandEnd(canvas, map);
        return;
    }
    if (!mPressTaken || !(buttons & Qt::LeftButton)) {
        return;
    }
    const QPoint at = pixelOf(map);
    mouseDrag(canvas, at.x(), at.y());
}

void SelectTool::release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    // Turning is checked first, as in move; the press that began it cleared the other two flags,
    // so nothing else is left to finish.
    if (mTurning) {
        mTurning = false;
        return;
    }
    if (mBanding) {
        // Selecting is no change of the map.
        setRubberBandEnd(canvas, map);
        const QRectF band = rubberBand();
        mBanding = false;
        canvas.repaintArea(band);
        // A click without a drag leaves both ends equal, and then the selection stays as the press
        // left it.
        if (mBandTo != mBandFrom) {
            canvas.editor().selectIn(band, mBandAdding);
        }
        return;
    }
    if (mPressTaken) {
        mPressTaken = false;
        mouseUp(canvas);
    }
}

// The handle counts only while it is shown, for a selected object and with the gate hidden. The
// reach is in map pixels: at zoom 0.1, 8 screen pixels are 80 map pixels. The floor of 1e-6 keeps
// a zoom of zero from dividing.
bool SelectTool::onTurnHandle(const ObjectContainerCanvas& canvas, QPointF map) {
    const CanvasObjectRef object = canvas.editor().selectedObject();
    if (!object || !object->Selected || !canvas.showsTurnHandle() || canvas.ShowGate()) {
        return false;
    }
    // Within the disc, or a few screen pixels of it when zoomed far out.
    const double reach =
        std::max(MapRenderer::kTurnHandleRadius + 3.0, 8.0 / std::max(canvas.zoom(), 1e-6));
    return QLineF(MapRenderer::turnHandle(*object), map).length() <= reach;
}

// The angle in radians, clockwise from straight up, as y grows downward: a pointer right of the
// middle, at (10, 0), gives atan2(10, 0), a quarter turn. One to the left gives minus a quarter,
// which becomes three quarters. With snap, 50 degrees is 3.33 steps and rounds to 3, so 45
// degrees.
double SelectTool::handleAngle(const CanvasObject& object, QPointF map, bool snap) {
    const QPointF way = map - middleOf(object);
    double angle = std::atan2(way.x(), -way.y());
    if (snap) {
        constexpr double kStep = M_PI / 12.0;  // 15 degrees
        angle = std::round(angle / kStep) * kStep;
    }
    if (angle < 0.0) {
        angle += 2.0 * M_PI;
    }
    // Adding a full turn to a tiny negative angle can round to the full turn itself; that becomes
    // 0, which keeps the result below 2 pi.
    return angle >= 2.0 * M_PI - 1e-12 ? 0.0 : angle;
}

// Repaints the band's old area before the end moves and its new area after, so a shrinking band
// leaves no trace.
void SelectTool::setRubberBandEnd(ObjectContainerCanvas& canvas, QPointF map) {
    canvas.repaintArea(rubberBand());
    mBandTo = map;
    canvas.repaintArea(rubberBand());
}

void SelectTool::paint(QPainter& g, const ObjectContainerCanvas& canvas) const {
    if (!mBanding) {
        return;
    }
    QPen band(canvas.palette().color(QPalette::Highlight), 0.0, Qt::DashLine);
    band.setCosmetic(true);
    g.setPen(band);
    QColor fill = canvas.palette().color(QPalette::Highlight);
    fill.setAlpha(40);
    g.setBrush(fill);
    g.drawRect(rubberBand());
}

// Returns whether an object was hit, which decides in press between a drag and a rubber band.
// Clearing mSelected makes the first mouseDrag measure the grab offset afresh. The palette hooks
// may be unset, so each is tested before it is called.
bool SelectTool::mouseDown(ObjectContainerCanvas& canvas, qint64 x, qint64 y) {
    mSelected = false;
    canvas.setShowGate(Keyboard::shiftDown());
    const CanvasObjectRef hit = canvas.editor().hitTest(x, y);
    if (hit && canvas.hooks.setPaletteCaption) {
        canvas.hooks.setPaletteCaption(hit->Caption);
    }
    if (hit && canvas.hooks.setPaletteRotation) {
        // Tenths of a radian, truncated toward zero; held to the 64-bit range.
        const double tenths = std::trunc(hit->rotation * 10.0);
        // std::clamp lets a NaN through, and casting one to an integer is undefined, so it becomes
        // 0. A rotation of 1.57 gives 15.
        canvas.hooks.setPaletteRotation(
            std::isnan(tenths) ? 0 : static_cast<qint64>(std::clamp(tenths, -9.0e18, 9.0e18)));
    }
    canvas.editor().pressOn(hit, mDragGroup);
    return hit != nullptr;
}

// The first call after a press moves nothing; it records how far the pointer is from the object's
// corner. With Left at 100 and the pointer at 130 the offset is 30, so a later call at 150 asks
// for 120. A call at the same pixel as the last takes the offset again from where the object then
// stands.
void SelectTool::mouseDrag(ObjectContainerCanvas& canvas, qint64 x, qint64 y) {
    MapEditor& editor = canvas.editor();
    const CanvasObjectRef s = editor.selectedObject();
    if (s && mSelected && (x != mLastX || y != mLastY)) {
        mMoved = true;
        // Opened at the first real movement and held until mouseUp, so a plain click opens no
        // edit.
        if (!mDragEdit) {
            mDragEdit.emplace(editor.document(), tr("Move"));
        }
        editor.dragTo(
            s, mDragGroup,
            {Saturating::subtract(x, mObjectOffsetX), Saturating::subtract(y, mObjectOffsetY)});
    } else if (s) {
        mSelected = true;
        mObjectOffsetX = Saturating::subtract(x, s->Left);
        mObjectOffsetY = Saturating::subtract(y, s->Top);
    } else {
        mSelected = false;
    }
    mLastX = x;
    mLastY = y;
    canvas.setShowGate(Keyboard::shiftDown());
}

void SelectTool::mouseUp(ObjectContainerCanvas& canvas) {
    // The whole drag becomes one undo step.
    mDragEdit.reset();
    // Both values are still needed here, so they are cleared only after this call.
    canvas.editor().release(mMoved, mDragGroup);
    mMoved = false;
    mDragGroup.clear();
    canvas.setShowGate(false);
    canvas.markChanged();
}

// ---- The context menu ----

bool SelectTool::buildMenu(ObjectContainerCanvas& canvas, QMenu& base, qint64 x, qint64 y) {
    // A drag after the menu must measure its grab offset again. The result tells the two menus
    // apart: false for the one with Paste alone, true for the one about an object.
    mSelected = false;
    if (!canvas.editor().contextClickAt(x, y)) {
        addMenuItem(kPasteItem, tr("Paste"), base);
        return false;
    }
    addMenuItem(kEditCaptionItem, tr("Edit Caption"), base);
    // The hook may be unset or may return null; either way the item is left out.
    if (QAction* cut = canvas.hooks.editCutItem ? canvas.hooks.editCutItem() : nullptr) {
        copyOfMenuItem(cut, base);
    }
    if (QAction* copy = canvas.hooks.editCopyItem ? canvas.hooks.editCopyItem() : nullptr) {
        copyOfMenuItem(copy, base);
    }
    return true;
}

// Returns true only when nothing was chosen. Copies of menu bar items match neither name and are
// left to runMenuBarItem.
bool SelectTool::menuAction(ObjectContainerCanvas& canvas, QAction* item) {
    if (!item) {
        return true;
    }
    const QString name = item->objectName();
    if (name == kEditCaptionItem) {
        if (canvas.hooks.showCaptionModal) {
            canvas.hooks.showCaptionModal();
        }
    } else if (name == kPasteItem) {
        canvas.editor().pasteKept(true);
    }
    return false;
}

// Returns false for a null choice and for the menu's own items, which carry no link to a menu bar
// item.
bool SelectTool::runMenuBarItem(QAction* chosen) {
    auto* original =
        chosen ? qobject_cast<QAction*>(chosen->property(kMenuBarItem).value<QObject*>()) : nullptr;
    if (original) {
        original->trigger();
    }
    return original;
}

// ---- Keys and drops ----

bool SelectTool::key(ObjectContainerCanvas& canvas, QKeyEvent* event) {
    // Steps are one unit, with y growing downward. False means the key is not an arrow. An arrow
    // with nothing selected still returns true, but the event is ignored so that Qt can pass it to
    // the parent widget.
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
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            return false;
    }
    if (canvas.editor().selection().empty()) {
        event->ignore();
        return true;
    }
    canvas.nudge(dx, dy, event->modifiers() & Qt::ShiftModifier);
    event->accept();
    return true;
}

// The caller owns the returned data. The kind travels as UTF-8, which kindOf reads back.
QMimeData* SelectTool::kindData(const QString& kind) {
    auto* data = new QMimeData;
    data->setData(kKindFormat, kind.toUtf8());
    return data;
}

QString SelectTool::kindOf(const QMimeData* data) {
    if (!data || !data->hasFormat(kKindFormat)) {
        return QString();
    }
    const QString kind = QString::fromUtf8(data->data(kKindFormat));
    // A kind that ObjectKinds does not know gives the same empty string as data without a kind, so
    // drop refuses both with one test.
    return ObjectKinds::find(kind) ? kind : QString();
}

bool SelectTool::drop(ObjectContainerCanvas& canvas, const QMimeData* data, QPointF map) {
    const QString kind = kindOf(data);
    if (kind.isEmpty()) {
        return false;
    }
    canvas.placeObject(kind, map);
    return true;
}
