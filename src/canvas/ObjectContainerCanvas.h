#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/CanvasObject.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/ObjectKinds.h"

class QAction;
class QMenu;

// What the canvas asks of the windows around it. The main window fills these in; the canvas
// never includes a palette or main-window header.
struct CanvasHooks {
    // The Caption palette's caption write (a palette that is not open is told nothing).
    std::function<void(const QString&)> setPaletteCaption;
    // The Rotate palette's rotation write, in tenths of a radian (likewise).
    std::function<void(qint64)> setPaletteRotation;
    // Shows the Caption palette as a modal window; returns when it has closed.
    std::function<void()> showCaptionModal;
    // The menu bar's Edit > Cut and Edit > Copy items, copied into the context menu.
    std::function<QAction*()> editCutItem;
    std::function<QAction*()> editCopyItem;
    // The main window's kept object for Paste.
    std::function<CanvasObjectRef()> copySelection;
};

// The map canvas: shows a map (its objects over its background picture, the grid, the
// selection) and edits it with the mouse and the editing operations. The map itself lives in
// a MapDocument; every change goes through it.
class ObjectContainerCanvas : public QWidget {
    Q_OBJECT
    // First, so that the references into the map below are bound after it.
    std::unique_ptr<MapDocument> mOwnDocument;
    MapDocument* mDocument;

public:
    // A canvas of the document, or of a map of its own when none is given. Either way its map
    // becomes the active one, which the program-wide settings read and write.
    explicit ObjectContainerCanvas(QWidget* parent = nullptr, MapDocument* document = nullptr);
    ~ObjectContainerCanvas() override;

    MapDocument& document() const { return *mDocument; }

    // The map's parts as the canvas names them.
    QImage Background;  // declared for the map; the backdrop below is the map's background
    double GateWidth = 0.0;
    const std::vector<CanvasObjectRef>& mCanvasObjects;
    // The background picture's bytes as last read from a map file.
    const QByteArray& mp;
    // The grid as the canvas draws it: cell size and lateral offset in pixels.
    qint64 gridSteps() const { return mDocument->settings().gridSteps; }
    qint64 gridHorizStartPos() const { return mDocument->settings().gridHorizStartPos; }

    CanvasHooks hooks;

    // The backdrop: the map's background picture, painted at (0, 0) at its own size.
    const QImage& backdrop() const { return mDocument->background(); }
    bool hasBackdrop() const { return mDocument->hasBackground(); }
    // A new background picture (an edit of the map; the kept bytes stay as they are).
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
    // Replaces the map by the map in a map file's text (its UTF-8 bytes, moved in so that no
    // copy of them is held). The whole text is checked first: a text that cannot be loaded
    // changes nothing, returns false and says why in error.
    bool AddObjects(QByteArray text, QString* error = nullptr);
    // Replaces the map by what a map file held, once it was read and checked whole.
    void loadContent(MapFile::Content&& content);
    void DeselectAll();
    QByteArray getAllCanvasObjects() const;
    void MoveGridHorizontal(qint64 offset);
    // Sets the grid cell size the canvas draws with (the Grid palette's size slider).
    void setGridSteps(qint64 steps);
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
    CanvasObjectRef SelectedObject() const { return mDocument->selectedObject(); }
    void setSelectedObject(const CanvasObjectRef& object);

    qint64 lastIndex() const { return mDocument->lastIndex(); }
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

    // The move of a drag under way: one undo step from the first move to the release.
    std::optional<MapDocument::Edit> mDragEdit;

    qint64 mContextClickX = 0;
    qint64 mContextClickY = 0;
    qint64 mLastX = 0;
    qint64 mLastY = 0;
    bool mMoved = false;
    qint64 mObjectOffsetX = 0;
    qint64 mObjectOffsetY = 0;
    bool mSelected = false;
    bool mShowGate = false;
    bool mPressTaken = false;
    int mRepaintRequests = 0;
};
