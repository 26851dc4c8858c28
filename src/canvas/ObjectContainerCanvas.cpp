#include "canvas/ObjectContainerCanvas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "canvas/CanvasTool.h"
#include "canvas/SelectTool.h"
#include "document/MapFile.h"
#include "document/PicturePyramid.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"

ObjectContainerCanvas::ObjectContainerCanvas(QWidget* parent, MapDocument* document,
                                             MapEditor* editor)
    : QWidget(parent),
      mOwnDocument(editor || document ? nullptr : std::make_unique<MapDocument>()),
      mDocument(editor     ? &editor->document()
                : document ? document
                           : mOwnDocument.get()),
      mOwnEditor(editor ? nullptr : std::make_unique<MapEditor>(*mDocument)),
      mEditor(editor ? editor : mOwnEditor.get()),
      mCanvasObjects(mDocument->objects()),
      mp(mDocument->backgroundBytes()),
      mSelect(std::make_unique<SelectTool>()),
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
    // New objects are made for the canvas's window; selecting in a rectangle asks the index.
    mEditor->setWindow([this] { return window(); });
    mEditor->useIndex(&mIndex);
    connect(mEditor, &MapEditor::objectMoved, this, &ObjectContainerCanvas::ObjectMoved);
    connect(mEditor, &MapEditor::objectSelected, this, &ObjectContainerCanvas::ObjectSelected);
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
    connect(mDocument, &MapDocument::objectsMoved, this, &ObjectContainerCanvas::moveObjects);
    connect(mDocument, &MapDocument::picturesChanged, this, &ObjectContainerCanvas::redrawObjects);
    connect(mDocument, &MapDocument::selectionChanged, this,
            &ObjectContainerCanvas::selectionShown);
    connect(mDocument, &MapDocument::backgroundChanged, this,
            &ObjectContainerCanvas::backgroundChanged);
    connect(mDocument, &MapDocument::settingsChanged, this, [this](const MapSettings& before) {
        // The groups' size settings are drawn nowhere: the objects' pictures show the sizes.
        MapSettings sized = before;
        for (const SizeGroup group :
             {SizeGroup::Cones, SizeGroup::Pointers, SizeGroup::Directionals}) {
            sized.sizeOf(group) = mDocument->settings().sizeOf(group);
        }
        if (sized == mDocument->settings()) {
            return;
        }
        restageAll();
        selectionShown();
    });
    connect(mDocument, &MapDocument::courseChanged, this, [this] {
        lineChanged();
        featuresChanged();
    });
    // Another map in this one's place: nothing shown of the old one is kept.
    connect(mDocument, &MapDocument::replaced, this, [this] {
        lineChanged();
        featuresChanged();
        selectionShown();
        backgroundChanged();
        indexAll();
        restageAll();
    });
    indexAll();
}

ObjectContainerCanvas::~ObjectContainerCanvas() {
    mTool.reset();
    mSelect.reset();
    mEditor->useIndex(nullptr);
    mEditor->setWindow(nullptr);
    disconnect(mEditor, nullptr, this, nullptr);
    mScaling.waitForFinished();
}

void ObjectContainerCanvas::setBackdrop(QImage picture, QByteArray bytes) {
    mDocument->setBackground(std::move(picture), std::move(bytes));
}

void ObjectContainerCanvas::clearBackdrop() {
    mDocument->clearBackground();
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

void ObjectContainerCanvas::MoveGridHorizontal(qint64 offset) {
    mDocument->setGridHorizStartPos(offset);
}

void ObjectContainerCanvas::setGridSteps(qint64 steps) {
    mDocument->setGridSteps(steps);
}

void ObjectContainerCanvas::Redraw() {
    repaintAll();
}

QImage ObjectContainerCanvas::ResizePicture(const QImage& source, qint64 width, qint64 height) {
    return MapDocument::resizePicture(source, width, height);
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
    mSelect->cancelDrag();
    MapFile::load(*mDocument, std::move(content), window());
    Q_EMIT mapLoaded();
}

void ObjectContainerCanvas::replaceMap(MapDocument::Whole&& whole) {
    mSelect->cancelDrag();
    mDocument->replace(std::move(whole));
    Q_EMIT mapLoaded();
}

// ---- Mouse, keys, drops and context menu: the tool in use, else the selecting tool ----

bool ObjectContainerCanvas::Event_MouseDown(qint64 x, qint64 y) {
    return mSelect->mouseDown(*this, x, y);
}

void ObjectContainerCanvas::Event_MouseDrag(qint64 x, qint64 y) {
    mSelect->mouseDrag(*this, x, y);
}

void ObjectContainerCanvas::Event_MouseUp(qint64, qint64) {
    mSelect->mouseUp(*this);
}

bool ObjectContainerCanvas::Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y) {
    return mSelect->buildMenu(*this, base, x, y);
}

bool ObjectContainerCanvas::Event_ContextualMenuAction(QAction* item) {
    return mSelect->menuAction(*this, item);
}

QRectF ObjectContainerCanvas::rubberBand() const {
    return mSelect->rubberBand();
}

QMimeData* ObjectContainerCanvas::kindData(const QString& kind) {
    return SelectTool::kindData(kind);
}

QString ObjectContainerCanvas::kindOf(const QMimeData* data) {
    return SelectTool::kindOf(data);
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
    mSelect->press(*this, toMap(event->position()), event->button(), event->modifiers());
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
    mSelect->move(*this, toMap(event->position()), event->buttons());
    if (mSelect->pressTaken() && (event->buttons() & Qt::LeftButton)) {
        followPointer(event->position().toPoint());
    }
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
    if (event->button() == Qt::LeftButton) {
        mFollow.stop();
    }
    mSelect->release(*this, toMap(event->position()), event->button());
}

void ObjectContainerCanvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QPoint at = mapPosition(event->pos());
    Event_ConstructContextualMenu(menu, at.x(), at.y());
    QAction* chosen = Dialogs::get().popup(&menu, event->globalPos());
    if (!Event_ContextualMenuAction(chosen)) {
        // A copy of a menu bar item runs the menu bar's command.
        SelectTool::runMenuBarItem(chosen);
    }
}

void ObjectContainerCanvas::keyPressEvent(QKeyEvent* event) {
    if (!mSelect->key(*this, event)) {
        QWidget::keyPressEvent(event);
    }
}

void ObjectContainerCanvas::focusInEvent(QFocusEvent*) {}

void ObjectContainerCanvas::focusOutEvent(QFocusEvent*) {}

void ObjectContainerCanvas::dragEnterEvent(QDragEnterEvent* event) {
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
    if (mSelect->drop(*this, event->mimeData(), toMap(event->position()))) {
        event->acceptProposedAction();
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
