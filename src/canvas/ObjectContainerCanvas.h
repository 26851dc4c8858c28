#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "document/CanvasObject.h"
#include "document/ObjectKinds.h"

class QAction;
class QMenu;

// What the canvas asks of the windows around it. The main window fills these in; the canvas
// never includes a palette or main-window header.
struct CanvasHooks {
    // The Caption palette's caption write (called only while that palette is open).
    std::function<void(const QString&)> setPaletteCaption;
    // The Rotate palette's rotation write, in tenths of a radian (only while it is open).
    std::function<void(qint64)> setPaletteRotation;
    // Shows the Caption palette as a modal window; returns when it has closed.
    std::function<void()> showCaptionModal;
    // The menu bar's Edit > Cut and Edit > Copy items, copied into the context menu.
    std::function<QAction*()> editCutItem;
    std::function<QAction*()> editCopyItem;
    // The main window's kept object for Paste.
    std::function<CanvasObjectRef()> copySelection;
};

// The map canvas: the ordered list of map objects over the background picture, the
// selection, the grid's drawing state and the mouse gesture.
class ObjectContainerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ObjectContainerCanvas(QWidget* parent = nullptr);
    ~ObjectContainerCanvas() override;

    // Fields.
    QImage Background;  // declared for the map; the backdrop below is the map's background
    double GateWidth = 0.0;
    qint64 gridHorizStartPos = 0;
    qint64 gridSteps = 0;
    std::vector<CanvasObjectRef> mCanvasObjects;
    QByteArray mp;  // the background picture's bytes as last read from a map file

    CanvasHooks hooks;

    // The backdrop: the map's background picture, painted at (0, 0) at its own size.
    const QImage& backdrop() const { return mBackdrop; }
    bool hasBackdrop() const { return !mBackdrop.isNull(); }
    void setBackdrop(QImage picture);
    void clearBackdrop();

    // Platform events.
    void Event_Open();
    void Event_Paint(QPainter& g);
    bool Event_MouseDown(qint64 x, qint64 y);
    void Event_MouseDrag(qint64 x, qint64 y);
    void Event_MouseUp(qint64 x, qint64 y);
    bool Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y);
    bool Event_ContextualMenuAction(QAction* item);

    // Editing operations.
    void AddObject(const QImage& picture, const QString& caption, const QString& kind);
    // Replaces the map by the map in a map file's text. The whole text is checked first: a
    // text that cannot be loaded changes nothing, returns false and says why in error.
    bool AddObjects(const QString& text, QString* error = nullptr);
    // The same for the file's UTF-8 bytes as read, without holding a decoded copy of them.
    bool AddObjectsUtf8(QByteArray text, QString* error = nullptr);
    void DeselectAll();
    QByteArray getAllCanvasObjects() const;
    void MoveGridHorizontal(qint64 offset);
    void MoveObject(const CanvasObjectRef& object, qint64 x, qint64 y);
    void MoveObject(qint64 index, qint64 x, qint64 y);
    void PasteObject(const CanvasObjectRef& source, bool atContextClick);
    void Redraw();
    void RemoveAllObjects();
    void RemoveObject(const CanvasObjectRef& object);
    void RemoveObject(qint64 index);
    void ResizeAllCones(qint64 size);
    void ResizeAllDirectionals(qint64 size);
    void ResizeAllPointers(qint64 size);
    static QImage ResizePicture(const QImage& source, qint64 width, qint64 height);
    void SelectObject(qint64 index);
    bool ShowGate() const { return mShowGate; }
    void setShowGate(bool value) { mShowGate = value; }
    CanvasObjectRef SelectedObject() const { return mSelectedObject; }
    void setSelectedObject(const CanvasObjectRef& object);

    qint64 lastIndex() const { return static_cast<qint64>(mCanvasObjects.size()) - 1; }
    qint64 contextClickX() const { return mContextClickX; }
    qint64 contextClickY() const { return mContextClickY; }
    // How many repaints the canvas has asked for since it was made.
    int repaintRequests() const { return mRepaintRequests; }

Q_SIGNALS:
    // The map changed: the main window sets its dirty flag.
    void mapChanged();
    // The map was replaced by a map file's map and counts as unchanged: the main window
    // clears its dirty flag.
    void mapLoaded();
    void ObjectMoved(const CanvasObjectRef& object);
    void ObjectSelected(const CanvasObjectRef& object);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void requestRepaint();
    void markChanged();
    CanvasObjectRef hitTest(qint64 x, qint64 y) const;
    void resizeGroup(SizeGroup group, qint64 size);

    QImage mBackdrop;
    qint64 mContextClickX = 0;
    qint64 mContextClickY = 0;
    qint64 mLastX = 0;
    qint64 mLastY = 0;
    bool mMoved = false;
    qint64 mObjectOffsetX = 0;
    qint64 mObjectOffsetY = 0;
    bool mSelected = false;
    CanvasObjectRef mSelectedObject;
    bool mShowGate = false;
    bool mPressTaken = false;
    int mRepaintRequests = 0;
};
