#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "canvas/CanvasTool.h"
#include "document/SiteFeatures.h"

// Draws the site's features (Tools > Features), one kind at a time:
// - a hazard point: press at its middle and drag out its radius (a click gives a small one);
// - a hazard line or area: click its corners, double-click to finish it (a right-click takes
//   the last corner back);
// - a worker station (numbered on from the highest) or a piece of timing equipment: a click;
// - the timing cable: each click adds a point to its end.
// Whatever the kind, a press on a feature's point drags it, and a right-click on a feature takes
// it (or a corner of a line or area, or a point of the cable) away. A new hazard is named
// through the Hazard dialog. Every change is one undo step; Escape ends the tool, dropping a
// line or area not finished.
class FeatureTool : public CanvasTool {
    Q_DECLARE_TR_FUNCTIONS(FeatureTool)

public:
    enum class Draws {
        HazardPoint,
        HazardLine,
        HazardArea,
        Station,
        StartLights,
        FinishLights,
        Trailer,
        Cable
    };
    // How near, in canvas pixels, a press must be to take a feature's point.
    static constexpr double kReachCanvasPixels = 8.0;
    static constexpr double kDiscCanvasPixels = 4.0;

    explicit FeatureTool(Draws draws, std::function<void(const QString&)> tell = {});

    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) override;
    void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void end(ObjectContainerCanvas& canvas) override;
    void paint(QPainter& g, const ObjectContainerCanvas& canvas) const override;
    QRectF area(const ObjectContainerCanvas& canvas) const override;

    Draws draws() const { return mDraws; }
    // The corners of the line or area being drawn.
    const std::vector<QPointF>& drawing() const { return mPoints; }
    // What the tool tells the status bar now.
    QString readout(const ObjectContainerCanvas& canvas) const;
    // The undo step's name for a feature of the kind.
    static QString name(Draws draws);

private:
    void add(ObjectContainerCanvas& canvas, SiteFeatures::Features features, const QString& text);
    // Names the hazard through the dialog and puts it on the map; false when cancelled.
    bool addHazard(ObjectContainerCanvas& canvas, SiteFeatures::Hazard hazard);
    void told(const ObjectContainerCanvas& canvas);

    Draws mDraws;
    std::function<void(const QString&)> mTell;
    std::optional<SiteFeatures::Pick> mDragging;
    quint64 mGesture = 0;
    // A hazard point being drawn: its middle and radius.
    bool mDown = false;
    QPointF mCentre;
    double mRadius = 0.0;
    // A hazard line or area being drawn, and where the pointer is.
    std::vector<QPointF> mPoints;
    std::optional<QPointF> mPointer;
    // The last click that added a corner: a second one there soon after finishes the shape.
    qint64 mLastClickMs = -1;
    QPointF mLastClick;
};
