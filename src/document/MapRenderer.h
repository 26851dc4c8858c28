#pragma once

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <vector>

#include "document/CanvasObject.h"
#include "document/MapSettings.h"

class QFontMetrics;
class QPainter;

// Draws maps: the one drawing routine of the canvas, the JPEG export and the command line.
// It reads the objects and settings it is given and changes nothing of them.
class MapRenderer {
public:
    class Frames;
    // What differs between the places a map is drawn.
    struct Style {
        // Turned pictures are cut off at the object's box (the export), or drawn whole.
        bool clipToBox = false;
        // The caption's baseline lies one line height plus this below the object's box.
        double captionBaseline = 2.0;
        // The caption starts at a whole pixel, its start truncated toward zero (the canvas), or
        // where it falls.
        bool wholePixelCaption = true;
        // Selected objects show a frame, or with showGate their gate and slalom circles.
        bool selection = true;
        bool showGate = false;
        // The circles' scale: gridSteps pixels stand for gateDivWidth units.
        qint64 gridSteps = 0;
        qint64 gateDivWidth = 0;
        qint64 gateWidth = 0;
        qint64 slalomWidth = 0;
        // Objects and captions wholly outside this area are not drawn (empty: all are).
        QRectF visible;
        // The painter draws in device pixels (its world transform takes device pixels to its
        // own units, and it places them on its device itself) and the map is shown at
        // viewScale, moved by viewOffset: device = map x viewScale + viewOffset. A zoomed
        // canvas draws so, blitting its kept pictures straight.
        bool onDevice = false;
        double viewScale = 1.0;
        QPointF viewOffset;
        // The line height of the painter's font, when known (0: measured when needed).
        double lineHeight = 0.0;
        // Drawing on the device: kept pictures can be blitted straight onto the painter.
        bool blits = false;
        // Captions have a thin white outline, so that black text reads on dark asphalt.
        bool captionHalo = false;
        // A selected object shows, beside its frame, a handle to turn it by.
        bool turnHandle = false;
        // Selected objects' frames go to these, to be drawn together (none: each is drawn with
        // its object). Not with the gates' circles nor the turn handle.
        Frames* frames = nullptr;
    };

    // The frames of selected objects drawn together, in few calls: a frame waits until an
    // object is to be drawn where it lies, or the drawing ends; then every waiting frame is
    // drawn, in order. Nothing is drawn over a waiting frame, so the pixels are those of each
    // frame drawn right after its object.
    class Frames {
    public:
        // For drawing the part of the map that lands on `device` (device pixels) through
        // toDevice (map to device pixels).
        Frames(const QTransform& toDevice, const QRect& device);
        // Before an object is drawn where its drawing reaches (map coordinates): the waiting
        // frames are drawn first when one of them lies there.
        void before(QPainter& g, const QRectF& mapArea, const Style& style);
        // Draws every waiting frame.
        void flush(QPainter& g, const Style& style);

    private:
        friend class MapRenderer;
        // A frame (map coordinates) to be drawn.
        void add(QPainter& g, const QRectF& frame, const Style& style);
        // The tiles that a map area's drawing may touch, held to the grid; false when they are
        // too many to mark.
        bool tilesOf(const QRectF& mapArea, QRect& tiles) const;

        QTransform mToDevice;
        QRectF mDevice;
        double mTile = 8.0;  // device pixels
        int mColumns = 0;
        int mRows = 0;
        std::vector<QRectF> mWaiting;
        std::vector<quint8> mTaken;      // for each tile, whether a waiting frame lies there
        std::vector<qint32> mTakenList;  // those tiles
    };

    // The canvas: turned pictures whole, captions 2 pixels below, selection shown.
    static Style canvasStyle(const MapSettings& settings, bool showGate, qint64 gridSteps);
    // The JPEG export: turned pictures cut at their box, captions 2 pixels higher than on the
    // canvas and not held to whole pixels, no selection.
    static Style exportStyle();

    // One object turned by angle, with its caption and selection mark, as the style says.
    static void drawObject(QPainter& g, const CanvasObject& object, double angle,
                           const Style& style);

    // The driving line through its curve's points (map coordinates), which pass through its
    // waypoints: dashed, with chevrons pointing the way it is driven, drawn `pixel` map units
    // to a screen pixel so that it looks the same at every zoom.
    static void drawDrivingLine(QPainter& g, const std::vector<QPointF>& curve,
                                const std::vector<QPointF>& waypoints, double pixel);
    // The driving line made ready to be drawn at one zoom, as drawDrivingLine draws it. Its
    // dashes and chevrons begin afresh at every waypoint (the curve passes through them), so a
    // change of one waypoint changes the drawing only near it; and it is cut into pieces that
    // begin in the gaps of its dashes, each with its dashes' phase, so that any part of the map
    // is drawn from the pieces that reach it alone, with the very pixels the whole line has
    // there: a repaint of a small area strokes a few pieces, not the whole line.
    class DrawnLine {
    public:
        DrawnLine() = default;
        DrawnLine(std::vector<QPointF> curve, const std::vector<QPointF>& waypoints, double pixel);
        // Draws the pieces that reach the area (map coordinates; an empty one: all of them).
        void draw(QPainter& g, const QRectF& visible = QRectF()) const;
        double pixel() const { return mPixel; }
        bool isEmpty() const { return mCurve.size() < 2; }

    private:
        struct Piece {
            std::size_t from = 0;  // its first and last points (the last is the next's first)
            std::size_t to = 0;
            double along = 0.0;  // how far along the line it begins
            QRectF box;
        };
        std::vector<QPointF> mCurve;
        double mPixel = 1.0;
        std::vector<Piece> mPieces;
        std::vector<std::pair<QPointF, QPointF>> mChevrons;  // where, and the way driven
    };
    // The driving line coloured by the estimated speed: each of the run's points (map
    // coordinates) in the colour of its speed (speedColour of its share of the top speed), a
    // dark edge along both sides, and a ring at the point of top speed (topAt). Only the pieces
    // that reach `visible` are drawn (an empty area: all).
    static void drawSpeedLine(QPainter& g, const std::vector<QPointF>& points,
                              const std::vector<double>& speeds, std::size_t topAt, double pixel,
                              const QRectF& visible = QRectF());
    // The colour of a speed as a share of the top speed (0 to 1): a sequential scale from dark
    // violet through blue and green to yellow, as light as the speed is high.
    static QColor speedColour(double share);
    // How far, in screen pixels, drawDrivingLine and drawSpeedLine draw beyond the points.
    static constexpr double kDrivingLineReach = 9.0;

    // Where drawObject can draw for the object, selected or not, apart from the guide
    // circles: its picture turned any way, its caption in the font of metrics, its frame.
    static QRectF paintedArea(const CanvasObject& object, const QFontMetrics& metrics);
    // The same with the caption's width in that font (its horizontal advance) and the font's
    // line height already known.
    static QRectF paintedArea(const CanvasObject& object, double captionWidth, double lineHeight);
    // That area for the object with its top left at (0, 0), for a caption of that width and a
    // line height: the painted area is this moved to the object's place.
    static QRectF paintedReach(const CanvasObject& object, double captionWidth, double lineHeight);
    // Where the guide circles of a selected object reach (null when the style shows none).
    // (With turnHandle and no circles: the turn handle's area.)
    static QRectF circlesArea(const CanvasObject& object, const Style& style);
    // The turn handle: a disc this far above the middle of the object's top edge, turned with
    // the object about its middle, on a line from that edge.
    static constexpr double kTurnHandleReach = 20.0;
    static constexpr double kTurnHandleRadius = 5.0;
    static QPointF turnHandle(const CanvasObject& object);

    // The canvas's left edge: a line down the left side in the given colour.
    static void drawLeftEdge(QPainter& g, double height, const QColor& colour);
    // The grid over an area of width x height from (0, 0): rows from y = 0, columns from
    // x = horizStart, steps apart, in the painter's current pen. Only the lines that meet
    // `visible` are drawn (a null rectangle: all).
    static void drawGrid(QPainter& g, qint64 width, qint64 height, qint64 steps, qint64 horizStart,
                         const QRectF& visible = QRectF());
};
