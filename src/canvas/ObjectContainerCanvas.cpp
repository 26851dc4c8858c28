#include "canvas/ObjectContainerCanvas.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "document/Globals.h"
#include "document/ObjectKinds.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Pictures.h"

namespace {
// The property that ties a context-menu copy of a menu bar item to the item itself.
constexpr char kMenuBarItem[] = "mvMenuBarItem";

// A side of a picture scaled by f, truncated toward zero; a size from a map file can be any
// number, so the product is held to a range that converts safely.
qint64 scaledSide(int side, double f) {
    return static_cast<qint64>(std::clamp(side * f, -1e12, 1e12));
}

// The kind's picture drawn at f times its size, centred in a picture of its own size.
QImage pictureAtSize(const QImage& source, double f) {
    return ObjectContainerCanvas::ResizePicture(source, scaledSide(source.width(), f),
                                                scaledSide(source.height(), f));
}

QAction* copyOfMenuItem(QAction* item, QMenu& menu) {
    auto* copy = new QAction(item->text(), &menu);
    copy->setShortcut(item->shortcut());
    copy->setObjectName(item->objectName());
    copy->setProperty(kMenuBarItem, QVariant::fromValue<QObject*>(item));
    menu.addAction(copy);
    return copy;
}
}  // namespace

ObjectContainerCanvas::ObjectContainerCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

ObjectContainerCanvas::~ObjectContainerCanvas() = default;

void ObjectContainerCanvas::setBackdrop(QImage picture) {
    // The raster painter blits these two formats fastest.
    const QImage::Format fast =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    mBackdrop = picture.format() == fast ? std::move(picture) : picture.convertToFormat(fast);
    requestRepaint();
}

void ObjectContainerCanvas::clearBackdrop() {
    mBackdrop = QImage();
    requestRepaint();
}

void ObjectContainerCanvas::requestRepaint() {
    ++mRepaintRequests;
    update();
}

void ObjectContainerCanvas::markChanged() {
    Q_EMIT mapChanged();
}

// ---- Opening and painting ----

void ObjectContainerCanvas::Event_Open() {
    Globals::setGateWidth(15);
    Globals::setGridSize(50);
    Globals::setSlalomWidth(25);
    Globals::ConeSize = 100;
    Globals::DirectionalSize = 100;
    Globals::PointerSize = 100;
}

void ObjectContainerCanvas::Event_Paint(QPainter& g) {
    const qint64 canvasWidth = width();
    const qint64 canvasHeight = height();

    g.setPen(palette().color(QPalette::Dark));
    g.drawLine(QLineF(0, 0, 0, static_cast<double>(canvasHeight)));
    g.setPen(QColor(Qt::black));

    if (gridSteps >= 10 && Globals::ShowGrid()) {
        const auto steps = static_cast<double>(gridSteps);
        const auto rows = static_cast<qint64>(static_cast<double>(canvasHeight) / steps);
        const auto cols = static_cast<qint64>(static_cast<double>(canvasWidth) / steps);
        for (qint64 i = 0; i <= rows; ++i) {
            const double y = static_cast<double>(i * gridSteps);
            g.drawLine(QLineF(0, y, static_cast<double>(canvasWidth), y));
        }
        for (qint64 i = 0; i <= cols; ++i) {
            const double x = static_cast<double>(i * gridSteps + gridHorizStartPos);
            g.drawLine(QLineF(x, 0, x, static_cast<double>(canvasHeight)));
        }
    }

    for (const CanvasObjectRef& object : mCanvasObjects) {
        object->Draw(g, object->rotation, mShowGate, gridSteps);
    }
}

void ObjectContainerCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (!mBackdrop.isNull()) {
        g.drawImage(QPoint(0, 0), mBackdrop);
    }
    Event_Paint(g);
}

// ---- Selection ----

void ObjectContainerCanvas::DeselectAll() {
    for (const CanvasObjectRef& object : mCanvasObjects) {
        object->Selected = false;
    }
    mSelectedObject.reset();
    requestRepaint();
}

void ObjectContainerCanvas::setSelectedObject(const CanvasObjectRef& object) {
    DeselectAll();
    for (const CanvasObjectRef& candidate : mCanvasObjects) {
        if (candidate == object) {
            candidate->Selected = true;
        }
    }
    mSelectedObject = object;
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
    if (picture.isNull()) {
        return;  // never make an object without a picture
    }
    auto object = std::make_shared<CanvasObject>(window(), picture.width(), picture.height());
    object->pix->setPicture(picture);
    object->Left = 10;
    object->Top = 10;
    object->Caption = caption;
    object->type = kind;
    if (const ObjectKind* known = ObjectKinds::find(kind)) {
        const QImage& source = known->picture();
        const double f = static_cast<double>(ObjectKinds::sizeOf(known->group)) / 100.0;
        object->pix->setPicture(pictureAtSize(source, f));
    }
    mCanvasObjects.push_back(object);
    setSelectedObject(object);
    markChanged();
}

void ObjectContainerCanvas::MoveGridHorizontal(qint64 offset) {
    gridHorizStartPos = offset;
    requestRepaint();
}

void ObjectContainerCanvas::MoveObject(const CanvasObjectRef& object, qint64 x, qint64 y) {
    if (object) {
        object->Left = x;
        object->Top = y;
        Q_EMIT ObjectMoved(mSelectedObject);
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
        copy->Left = source->Left + 20;
        copy->Top = source->Top + 20;
    }
    copy->pix = source->pix;
    copy->rotation = source->rotation;
    copy->type = source->type;
    source->Selected = false;
    mCanvasObjects.push_back(copy);
    requestRepaint();
    // A paste changes the map: without this, a paste made after a save would be lost
    // without a prompt.
    markChanged();
}

void ObjectContainerCanvas::Redraw() {
    requestRepaint();
}

void ObjectContainerCanvas::RemoveAllObjects() {
    mCanvasObjects.clear();
    requestRepaint();
}

void ObjectContainerCanvas::RemoveObject(const CanvasObjectRef& object) {
    const auto found = std::find(mCanvasObjects.begin(), mCanvasObjects.end(), object);
    if (object && found != mCanvasObjects.end()) {
        RemoveObject(static_cast<qint64>(found - mCanvasObjects.begin()));
        return;
    }
    markChanged();
}

void ObjectContainerCanvas::RemoveObject(qint64 index) {
    if (index >= 0 && index <= lastIndex()) {
        const CanvasObjectRef removed = mCanvasObjects[static_cast<size_t>(index)];
        mCanvasObjects.erase(mCanvasObjects.begin() + index);
        if (index <= lastIndex()) {
            setSelectedObject(mCanvasObjects[static_cast<size_t>(index)]);
        } else if (mSelectedObject == removed) {
            // Nothing follows the removed object: the selection must not name it any more.
            DeselectAll();
        }
    }
    requestRepaint();
    markChanged();
}

// ---- Resizing ----

QImage ObjectContainerCanvas::ResizePicture(const QImage& source, qint64 width, qint64 height) {
    QImage result = Pictures::blank(source.width(), source.height());
    QPainter painter(&result);
    if (width <= source.width() && height <= source.height()) {
        const QImage scaled = Pictures::scaled(source, width, height);
        painter.drawImage(QPointF(source.width() / 2.0 - scaled.width() / 2.0,
                                  source.height() / 2.0 - scaled.height() / 2.0),
                          scaled);
        return result;
    }
    // Larger than the picture itself: only the middle of the scaled drawing fits the box, so
    // draw that part straight into it rather than scaling the whole picture up first.
    const double w = static_cast<double>(std::clamp<qint64>(width, 1, Pictures::kMaxSide));
    const double h = static_cast<double>(std::clamp<qint64>(height, 1, Pictures::kMaxSide));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(source.width() / 2.0 - w / 2.0, source.height() / 2.0 - h / 2.0, w, h),
                      source);
    return result;
}

void ObjectContainerCanvas::resizeGroup(SizeGroup group, qint64 size) {
    const double f = static_cast<double>(size) / 100.0;
    // Every object of a kind gets the same picture: scale each kind's picture once.
    struct Scaled {
        const ObjectKind* kind;
        QImage picture;
    };
    std::vector<Scaled> done;
    for (const CanvasObjectRef& object : mCanvasObjects) {
        const ObjectKind* kind = ObjectKinds::find(object->type);
        if (!kind || kind->group != group || !object->pix) {
            continue;
        }
        auto it = std::find_if(done.begin(), done.end(),
                               [kind](const Scaled& s) { return s.kind == kind; });
        if (it == done.end()) {
            done.push_back({kind, pictureAtSize(kind->picture(), f)});
            it = done.end() - 1;
        }
        object->pix->setPicture(it->picture);
    }
}

void ObjectContainerCanvas::ResizeAllCones(qint64 size) {
    resizeGroup(SizeGroup::Cones, size);
}

void ObjectContainerCanvas::ResizeAllDirectionals(qint64 size) {
    resizeGroup(SizeGroup::Directionals, size);
}

void ObjectContainerCanvas::ResizeAllPointers(qint64 size) {
    resizeGroup(SizeGroup::Pointers, size);
}

// ---- Mouse and context menu ----

CanvasObjectRef ObjectContainerCanvas::hitTest(qint64 x, qint64 y) const {
    for (const CanvasObjectRef& object : mCanvasObjects) {
        if (object->Left <= x && x <= object->RIght() && object->Top <= y &&
            y <= object->Bottom()) {
            return object;
        }
    }
    return nullptr;
}

bool ObjectContainerCanvas::Event_MouseDown(qint64 x, qint64 y) {
    mSelected = false;
    setShowGate(Keyboard::shiftDown());
    if (const CanvasObjectRef hit = hitTest(x, y)) {
        if (Globals::wCaptionEditOpen && hooks.setPaletteCaption) {
            hooks.setPaletteCaption(hit->Caption);
        }
        if (Globals::rotateWindowOpen && hooks.setPaletteRotation) {
            hooks.setPaletteRotation(static_cast<qint64>(hit->rotation * 10.0));
        }
        setSelectedObject(hit);
        return true;
    }
    DeselectAll();
    return false;
}

void ObjectContainerCanvas::Event_MouseDrag(qint64 x, qint64 y) {
    const CanvasObjectRef s = mSelectedObject;
    if (s && mSelected && (x != mLastX || y != mLastY)) {
        mMoved = true;
        s->Left = x - mObjectOffsetX;
        s->Top = y - mObjectOffsetY;
        requestRepaint();
    } else if (s) {
        mSelected = true;
        mObjectOffsetX = x - s->Left;
        mObjectOffsetY = y - s->Top;
    } else {
        mSelected = false;
    }
    mLastX = x;
    mLastY = y;
    setShowGate(Keyboard::shiftDown());
}

void ObjectContainerCanvas::Event_MouseUp(qint64, qint64) {
    if (mMoved) {
        mMoved = false;
        Q_EMIT ObjectMoved(mSelectedObject);
    }
    setShowGate(false);
    requestRepaint();
    markChanged();
}

bool ObjectContainerCanvas::Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y) {
    mSelected = false;
    mContextClickX = x;
    mContextClickY = y;
    if (const CanvasObjectRef hit = hitTest(x, y)) {
        setSelectedObject(hit);
        base.addAction(new QAction(tr("Edit Caption"), &base));
        if (QAction* cut = hooks.editCutItem ? hooks.editCutItem() : nullptr) {
            copyOfMenuItem(cut, base);
        }
        if (QAction* copy = hooks.editCopyItem ? hooks.editCopyItem() : nullptr) {
            copyOfMenuItem(copy, base);
        }
        return true;
    }
    base.addAction(new QAction(tr("Paste"), &base));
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
        PasteObject(hooks.copySelection ? hooks.copySelection() : nullptr, true);
        return false;
    }
    return false;
}

void ObjectContainerCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    mPressTaken = Event_MouseDown(at.x(), at.y());
}

void ObjectContainerCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!mPressTaken || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void ObjectContainerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!mPressTaken || event->button() != Qt::LeftButton) {
        return;
    }
    mPressTaken = false;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void ObjectContainerCanvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    Event_ConstructContextualMenu(menu, event->pos().x(), event->pos().y());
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
