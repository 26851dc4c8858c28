#pragma once

#include <QByteArray>
#include <QCache>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "document/Arrange.h"
#include "document/CanvasObject.h"
#include "document/CourseCheck.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapRenderer.h"
#include "document/ObjectKinds.h"
#include "editing/MapEditor.h"
#include "editing/ObjectIndex.h"

class CanvasTool;
class SelectTool;
class PicturePyramid;
class QAction;
class QMenu;
class QMimeData;
class QScrollBar;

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
};

// The map canvas: shows a map (its objects over its background picture, the grid, the
// selection) and hosts the tools that edit it with the mouse, the selecting tool standing in
// when no other is set. The map itself lives in a MapDocument; every change goes through its
// MapEditor, whose verbs the canvas also offers under its own names.
//
// The canvas is a view of the map: it shows it at a zoom, scrolled. Map coordinates are the
// map's own pixels; canvas coordinates are the widget's. At zoom 1 and scrolled to the top
// left the two are the same. A repaint paints only what changed and visits only the objects
// that meet the part being painted.
class ObjectContainerCanvas : public QWidget {
    Q_OBJECT
    // First, so that the references into the map below are bound after them.
    std::unique_ptr<MapDocument> mOwnDocument;
    MapDocument* mDocument;
    std::unique_ptr<MapEditor> mOwnEditor;
    MapEditor* mEditor;

public:
    // A canvas of the editor's map, of the document, or of a map of its own when neither is
    // given, edited with the editor or one of its own. Either way its map becomes the active
    // one, which the program-wide settings read and write.
    explicit ObjectContainerCanvas(QWidget* parent = nullptr, MapDocument* document = nullptr,
                                   MapEditor* editor = nullptr);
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
    // A new background picture (an edit of the map), with the bytes of the file it came from
    // when they are to be kept (the bytes of an earlier picture are never kept with it).
    void setBackdrop(QImage picture, QByteArray bytes = {});
    void clearBackdrop();

    // ---- A site being opened ----
    // While a large site's whole picture is decoded, a reduced picture of it, shown fitted to
    // the canvas as the site of that size will be, in place of the map (which stays as it
    // is until the new one is loaded). Shown at once: sitePreviewShown() follows the paint.
    void showSitePreview(const QImage& reduced, QSize site);
    // Back to the map: after the new map is loaded, or when it was not.
    void endSitePreview();
    bool showsSitePreview() const { return !mSitePreview.isNull(); }
    const QImage& sitePreview() const { return mSitePreview; }
    // How many times smaller than a site of that size its reduced picture is that shows while
    // it opens: the smallest share with at least a pixel for every two pixels of its fitted
    // view here either way (1: a site that opens at a scale above a half shows none).
    int sitePreviewReduction(QSize site) const;

    // ---- The view ----
    static constexpr double kMinZoom = 0.05;
    static constexpr double kMaxZoom = 8.0;
    double zoom() const { return mZoom; }
    // Where the view is scrolled to: the canvas position of the map's origin is minus this.
    QPoint scrollPosition() const;
    void scrollTo(QPoint position);
    // Map to canvas coordinates and back.
    QTransform viewTransform() const;
    QPointF toMap(QPointF canvasPoint) const;
    QPointF toCanvas(QPointF mapPoint) const;
    // The part of the canvas that shows the map (the canvas less its scroll bars).
    QRect viewport() const;
    // Zooms, keeping the map point under the canvas point `anchor` where it is.
    void setZoom(double zoom, QPointF anchor);
    // Zooms about the middle of the viewport.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void actualSize();
    // The whole site in the viewport, as large as it fits, from its top left corner.
    void fitSite();
    // When the site is larger than the viewport, fits it; otherwise shows it at zoom 1 from
    // its top left corner (as a map or site picture opens).
    void showNewSite();
    QScrollBar* horizontalScrollBar() const { return mHorizontal; }
    QScrollBar* verticalScrollBar() const { return mVertical; }

    // Paints the part `exposed` of the canvas (canvas coordinates): the background picture
    // as the view shows it, then what Event_Paint draws, for the objects that meet it.
    void paintView(QPainter& g, const QRect& exposed);
    // Paints every part of the region, as a paint event does; what was asked to be repainted
    // is then painted.
    void paintRegion(QPainter& g, const QRegion& region);
    // The canvas area asked to be painted since the last paint, and whether it is all of it.
    QRegion pendingRepaint() const { return mPending; }
    bool wholeRepaintPending() const { return mPendingWhole; }
    // Waits until the background is shown smoothly at the current zoom (a zoomed-out
    // background is made in the background; until then it shows at a coarser quality).
    void settleBackground();

    // ---- Tools ----
    // Hands the mouse to a tool until it ends (the one set before ends first); null ends the
    // tool in use.
    void setTool(std::unique_ptr<CanvasTool> tool);
    CanvasTool* tool() const { return mTool.get(); }
    // Escape: ends the tool in use; true when there was one.
    bool escape();
    // Asks for the tool's drawing to be repainted (call before and after it changes).
    void repaintTool();
    // The map position under a canvas point, in map pixels with fractions.
    QPointF mapPoint(QPointF canvasPoint) const { return toMap(canvasPoint); }

    // Platform events. The mouse's go to the selecting tool.
    void Event_Open();
    void Event_Paint(QPainter& g);
    bool Event_MouseDown(qint64 x, qint64 y);
    void Event_MouseDrag(qint64 x, qint64 y);
    void Event_MouseUp(qint64 x, qint64 y);
    bool Event_ConstructContextualMenu(QMenu& base, qint64 x, qint64 y);
    bool Event_ContextualMenuAction(QAction* item);

    // Where an added object's top left goes: (10, 10) on the map while that point is in view,
    // else 10 map pixels in from the top left of the part of the map in view.
    QPoint placingSpot() const;
    // Replaces the map by the map in a map file's text (its UTF-8 bytes, moved in so that no
    // copy of them is held). The whole text is checked first: a text that cannot be loaded
    // changes nothing, returns false and says why in error.
    bool AddObjects(QByteArray text, QString* error = nullptr);
    // Replaces the map by what a map file held, once it was read and checked whole.
    void loadContent(MapFile::Content&& content);
    // Puts a whole map back in place of the one shown (a drag under way is given up).
    void replaceMap(MapDocument::Whole&& whole);
    QByteArray getAllCanvasObjects() const;
    void MoveGridHorizontal(qint64 offset);
    // Sets the grid cell size the canvas draws with (the Grid palette's size slider).
    void setGridSteps(qint64 steps);
    // Repaints the whole canvas.
    void Redraw();
    static QImage ResizePicture(const QImage& source, qint64 width, qint64 height);
    bool ShowGate() const { return mShowGate; }
    void setShowGate(bool value);
    // The rubber band being drawn (map coordinates), or null.
    QRectF rubberBand() const;

    // The drag-and-drop data of a tool button: the kind of object it adds.
    static QMimeData* kindData(const QString& kind);
    static QString kindOf(const QMimeData* data);

    qint64 lastIndex() const { return mDocument->lastIndex(); }
    // How many repaints the canvas has asked for since it was made.
    int repaintRequests() const { return mRepaintRequests; }
    // What is shown changed: repaint that part of the map (map coordinates).
    void repaintArea(const QRectF& mapArea);
    // Repaint all of it, drawing again what the canvas keeps of the view.
    void repaintAll();
    // Repaint all of it where only objects changed: what lies under them is kept.
    void repaintObjects();
    // The map counts as changed after the editing names below and the selecting tool's
    // release, also where they changed nothing (a move to the same place, a removal of
    // nothing, a click that moved nothing); an edit has already made it so through the
    // history. Tells mapChanged() either way. markedIf() only when the verb acted.
    void markChanged();
    void markedIf(bool acted) {
        if (acted) {
            markChanged();
        }
    }

    // ---- The editing verbs: the map editor's, under the names the program has used ----
    // Each edit is one undo step of the editor; those that changed the map tell the window.
    MapEditor& editor() const { return *mEditor; }
    void AddObject(const QImage& picture, const QString& caption, const QString& kind) {
        markedIf(mEditor->addObject(picture, caption, kind, placingSpot()) != nullptr);
    }
    void DeselectAll() { mEditor->deselectAll(); }
    void SelectObject(qint64 index) { mEditor->selectAt(index); }
    CanvasObjectRef SelectedObject() const { return mDocument->selectedObject(); }
    void setSelectedObject(const CanvasObjectRef& object) { mEditor->select(object); }
    std::vector<CanvasObjectRef> selection() const { return mEditor->selection(); }
    void selectAll() { mEditor->selectAll(); }
    void toggleSelected(const CanvasObjectRef& object) { mEditor->toggleSelected(object); }
    void selectIn(const QRectF& mapArea, bool adding) { mEditor->selectIn(mapArea, adding); }
    void MoveObject(const CanvasObjectRef& object, qint64 x, qint64 y) {
        mEditor->moveObject(object, x, y);
        markChanged();
    }
    void MoveObject(qint64 index, qint64 x, qint64 y) {
        mEditor->moveObject(index, x, y);
        markChanged();
    }
    void RemoveObject(const CanvasObjectRef& object) {
        mEditor->removeObject(object);
        markChanged();
    }
    void RemoveObject(qint64 index) {
        mEditor->removeObject(index);
        markChanged();
    }
    void removeSelection() {
        mEditor->removeSelection();
        markChanged();
    }
    void RemoveAllObjects() { mEditor->removeAllObjects(); }
    void PasteObject(const CanvasObjectRef& source, bool atContextClick) {
        markedIf(mEditor->paste({source}, atContextClick, false));
    }
    void PasteObjects(const std::vector<CanvasObjectRef>& sources, bool atContextClick) {
        markedIf(mEditor->paste(sources, atContextClick, true));
    }
    void duplicateSelection() { markedIf(mEditor->duplicateSelection()); }
    void moveSelectionBy(qint64 dx, qint64 dy, const QString& text) {
        markedIf(mEditor->moveSelectionBy(dx, dy, text));
    }
    void nudge(int dx, int dy, bool large) { markedIf(mEditor->nudge(dx, dy, large)); }
    void alignSelection(Arrange::Align how) { markedIf(mEditor->alignSelection(how)); }
    void spreadSelection(Arrange::Spread how) { markedIf(mEditor->spreadSelection(how)); }
    CanvasObjectRef placeObject(const QString& kind, QPointF mapPoint) {
        const CanvasObjectRef placed = mEditor->placeObject(kind, mapPoint);
        markedIf(placed != nullptr);
        return placed;
    }
    void placeObjects(const QString& kind, const std::vector<QPointF>& mapPoints,
                      const QString& text) {
        markedIf(mEditor->placeObjects(kind, mapPoints, text));
    }
    void ResizeAllCones(qint64 size) { mEditor->resizeGroup(SizeGroup::Cones, size); }
    void ResizeAllDirectionals(qint64 size) { mEditor->resizeGroup(SizeGroup::Directionals, size); }
    void ResizeAllPointers(qint64 size) { mEditor->resizeGroup(SizeGroup::Pointers, size); }
    bool snapToGrid() const { return mEditor->snapToGrid(); }
    void setSnapToGrid(bool on) { mEditor->setSnapToGrid(on); }
    // Captions with a thin white outline (View > Caption Halo).
    void setCaptionHalo(bool on);
    bool captionHalo() const { return mCaptionHalo; }
    // A handle on the selected object to turn it by (while the Rotate palette is open); shown
    // when one object is selected, not a group.
    void setTurnHandle(bool on);
    // The driving line, shown while View > Driving Line is ticked: the curve through the map's
    // waypoints (map coordinates), and the part of the map it is drawn over.
    void setShowLine(bool on);
    bool showsLine() const { return mShowLine; }
    const std::vector<QPointF>& lineCurve() const { return mLineCurve; }
    QRectF lineArea() const { return mLineArea; }
    // The line coloured by the estimated speed, with the point of top speed marked (View >
    // Speed Colours), when the map has a run; else it is drawn dashed as ever.
    void setSpeedColours(bool on);
    bool speedColours() const { return mSpeedColours; }
    // The course check's marks over the objects: the gates and slaloms found, with their widths
    // and spacings, and red rings where a rule is broken (View > Course Elements); each cone's
    // pylon number (View > Pylon Numbers). The check is made by whoever shows it.
    void setCourseCheck(std::shared_ptr<const CourseCheck::Result> check);
    const CourseCheck::Result* courseCheck() const { return mCheck.get(); }
    void setShowElements(bool on);
    bool showsElements() const { return mShowElements; }
    void setShowPylonNumbers(bool on);
    bool showsPylonNumbers() const { return mShowNumbers; }
    // Scrolls so that the map point is in the middle of the viewport, as far as the map lets.
    void centreOn(QPointF mapPoint);
    // How far apart, in map pixels, the shown curve's points lie.
    static constexpr double kLineStep = 2.0;
    bool showsTurnHandle() const;
    Arrange::Grid snapGrid() const { return mEditor->snapGrid(); }
    qint64 contextClickX() const { return mEditor->contextClickX(); }
    qint64 contextClickY() const { return mEditor->contextClickY(); }

Q_SIGNALS:
    // The map changed: the main window sets its dirty flag.
    void mapChanged();
    // The map was replaced by a map file's map and counts as unchanged: the main window
    // clears its dirty flag.
    void mapLoaded();
    void ObjectMoved(const CanvasObjectRef& object);
    void ObjectSelected(const CanvasObjectRef& object);
    // The zoom or the scroll position changed.
    void viewChanged();
    // A site being opened was painted from its reduced picture.
    void sitePreviewShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The canvas shows nothing of having the keys: taking them (a click, the window coming to
    // the front) or losing them repaints nothing.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The map position (whole pixels) under a canvas point.
    QPoint mapPosition(QPointF canvasPoint) const;
    // The index follows the map.
    void indexObjects(const std::vector<CanvasObjectRef>& objects);
    void indexAll();
    // Objects that only moved: each area keeps its reach.
    void moveObjects(const std::vector<CanvasObjectRef>& objects);
    // What an object's new area repaints: the old and new areas and circles.
    void shownMoved(const CanvasObject& object, const QRectF& before, const QRectF& area,
                    const MapRenderer::Style& style);
    // Objects that show other pictures of the same sizes are drawn again where they are.
    void redrawObjects(const std::vector<CanvasObjectRef>& objects);
    void selectionShown();
    // The objects to draw for a part of the map, in list order.
    std::vector<const CanvasObject*> objectsMeeting(const QRectF& mapArea);
    // What the view shows of the map in the area: what lies under the objects (the left edge,
    // the grid, the site's features, the driving line), unless `under` is false, then the
    // objects.
    void paintContent(QPainter& g, const QRectF& mapArea, bool everyObject, bool under = true);
    void paintUnder(QPainter& g, const QRectF& mapArea, bool everyObject);
    void paintObjects(QPainter& g, const QRectF& mapArea, bool everyObject);
    // With a driving line or features, what lies under the objects (the site picture too) is
    // kept as a picture of the view, and a repaint of objects alone copies its part of it: the
    // line and the features are drawn again only where they, the site or the view changed.
    bool usesBackdrop() const;
    // The zoom at which a site of that size fills the canvas.
    double fittingZoom(QSizeF site) const;
    void paintSitePreview(QPainter& g, const QRegion& region);
    QImage mSitePreview;
    QSize mSitePreviewSize;
    void paintBackdrop(QPainter& g, const QRect& area);
    // The backdrop is to be drawn again in the map area (and the area repainted), or whole.
    void restage(const QRectF& mapArea);
    void restageAll();
    struct BackdropKey {
        double zoom = 0.0;
        QPoint scroll;
        QSize size;
        qreal ratio = 0.0;
        bool operator==(const BackdropKey&) const = default;
    };
    QImage mBackdrop;
    BackdropKey mBackdropKey;
    QRegion mBackdropStale;
    void paintBackground(QPainter& g, const QRect& exposed);
    // The reduced picture of a pending site scaled where the site lies, over the exposed part.
    void paintReducedSite(QPainter& g, const QRect& exposed, const QImage& reduced) const;
    // A pending site's reduced picture, and the bytes that tell its site; once the whole
    // picture is in, it still shows zoomed out until the smooth copy at the zoom is made.
    QImage mReducedSite;
    QByteArray mReducedSiteBytes;
    void paintHint(QPainter& g, const QRect& area);
    void backgroundChanged();
    void makeScaledBackground();
    void takeScaledBackground();

    void setUpView();
    // The scroll bars follow the zoomed site and objects.
    void layoutScrollBars();
    void setScroll(QPoint position);
    // While a drag goes past the viewport's edge, the view follows.
    void followPointer(QPoint canvasPoint);
    std::unique_ptr<CanvasTool> mTool;
    // The standing tool: selecting and moving objects, when no other tool is set.
    std::unique_ptr<SelectTool> mSelect;

    // The view.
    double mZoom = 1.0;
    QScrollBar* mHorizontal;
    QScrollBar* mVertical;
    bool mLayingOut = false;
    // Panning with the middle button, or the left one with Space held.
    bool mPanning = false;
    QPoint mPanFrom;
    QTimer mFollow;  // steps a drag on while the pointer stays past the edge
    QPoint mFollowAt;

    // Painting.
    ObjectIndex mIndex;
    QHash<const CanvasObject*, qint64> mPositions;  // list order of the indexed objects
    bool mPositionsStale = true;
    std::vector<CanvasObjectRef> mShownSelection;      // drawn with a frame or circles
    QHash<const CanvasObject*, QRectF> mShownCircles;  // where their circles were drawn
    bool mShownGate = false;                           // whether they were drawn with the
    bool mShownHandle = false;                         // gates' circles, the turn handle
    QRegion mPending;
    bool mPendingWhole = false;
    // The background picture shrunk for zooms below 1, made off the GUI thread.
    std::shared_ptr<PicturePyramid> mPyramid;
    QCache<double, QImage> mScaledBackgrounds{64 * 1024};  // by zoom; cost in KiB
    // At 100 %, the part of the site that the view shows, copied out of the site once the view
    // is repainted again as it stands (a drag repaints it at every step): rows side by side
    // are quicker to blit than rows a whole site apart.
    QImage mShownSite;
    qint64 mShownSiteKey = 0;  // the site's cache key
    QRect mShownSitePart;      // where the part lies on the site; null: none seen yet
    QFutureWatcher<QImage> mScaling;
    double mScalingFor = 0.0;

    bool mShowGate = false;
    bool mCaptionHalo = false;
    bool mTurnHandle = false;
    bool mShowLine = true;
    bool mSpeedColours = false;
    std::shared_ptr<const CourseCheck::Result> mCheck;
    bool mShowElements = false;
    bool mShowNumbers = false;
    // Draws the course check's marks, over the objects.
    void paintCourseMarks(QPainter& g) const;
    std::vector<QPointF> mLineCurve;
    DrivingLine::SampledCurve mLineSamples;
    // The curve made ready to be drawn at the zoom now.
    MapRenderer::DrawnLine mDrawnLine;
    // With speed colours, the run's points in map coordinates.
    std::vector<QPointF> mSpeedPoints;
    QRectF mLineArea;
    // The map's line changed: its curve is made again and the old and new parts repainted.
    void lineChanged();
    // Where the line is drawn at the zoom now.
    QRectF drawnLineArea() const;
    // The site's features as last shown, and where each is drawn at the zoom now (as
    // FeatureDrawing::areas gives them).
    SiteFeatures::Features mShownFeatures;
    SiteScale mFeaturesScale;
    std::vector<QRectF> mFeatureAreas;
    QRectF mFeaturesArea;
    // The map's features changed: where any one changed is repainted, as it was and as it is.
    void featuresChanged();
    // The features' areas at the zoom now.
    void placeFeatures();
    // How the view draws the map now.
    MapRenderer::Style viewStyle(const MapSettings& settings) const;
    int mRepaintRequests = 0;
};
