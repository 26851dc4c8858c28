#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QString>
#include <vector>

#include "canvas/CanvasTool.h"

// Places an object of one kind at every click on the map until Escape: a tool button held
// down, or clicked with Ctrl, arms it.
class PlaceTool : public CanvasTool {
public:
    explicit PlaceTool(QString kind) : mKind(std::move(kind)) {}
    const QString& kind() const { return mKind; }

    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void move(ObjectContainerCanvas&, QPointF, Qt::MouseButtons) override {}
    void release(ObjectContainerCanvas&, QPointF, Qt::MouseButton) override {}

private:
    QString mKind;
};

// Lays a slalom: `count` objects of a kind `spacing` map pixels apart along the line the user
// drags, from where the drag starts (on the grid with Snap to Grid) toward where it ends. The
// tool shows where they will stand while the line is dragged, and ends once it has laid them.
class SlalomTool : public CanvasTool {
    Q_DECLARE_TR_FUNCTIONS(SlalomTool)

public:
    SlalomTool(QString kind, int count, double spacing)
        : mKind(std::move(kind)), mCount(count), mSpacing(spacing) {}

    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) override;
    void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    bool finished() const override { return mFinished; }

    void paint(QPainter& g, const ObjectContainerCanvas& canvas) const override;
    QRectF area(const ObjectContainerCanvas& canvas) const override;

    // Where the objects' middles will stand.
    std::vector<QPointF> points() const;

private:
    QString mKind;
    int mCount;
    double mSpacing;
    bool mDragging = false;
    bool mFinished = false;
    QPointF mFrom;
    QPointF mTo;
};
