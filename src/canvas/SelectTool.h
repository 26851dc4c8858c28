#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

#include "canvas/CanvasTool.h"
#include "document/CanvasObject.h"
#include "document/MapDocument.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMimeData;

// The canvas's standing tool, in use whenever no other tool is set: a press selects the
// object under the pointer and a drag moves it (a selected group along with it), a press on an
// empty spot draws a rubber band, Ctrl+click adds an object to the selection or takes it out.
// It also takes the arrow keys, which nudge the selection, the tool buttons dropped onto the
// map, and the context menu. Every change goes through the canvas's editor.
class SelectTool : public CanvasTool {
    Q_DECLARE_TR_FUNCTIONS(SelectTool)

public:
    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override {
        press(canvas, map, button, Qt::NoModifier);
    }
    void press(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers);
    void move(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButtons buttons) override;
    void release(ObjectContainerCanvas& canvas, QPointF map, Qt::MouseButton button) override;
    void paint(QPainter& g, const ObjectContainerCanvas& canvas) const override;
    QRectF area(const ObjectContainerCanvas&) const override { return rubberBand(); }

    // True while a press on an object goes on: its drags move the object.
    bool pressTaken() const { return mPressTaken; }
    // The rubber band being drawn (map coordinates), or null.
    QRectF rubberBand() const {
        return mBanding ? QRectF(mBandFrom, mBandTo).normalized() : QRectF();
    }
    // A drag under way ends without another step (the map is being replaced).
    void cancelDrag() { mDragEdit.reset(); }

    // The press, drag and release at whole map pixels: a press on an object takes it (true).
    bool mouseDown(ObjectContainerCanvas& canvas, qint64 x, qint64 y);
    void mouseDrag(ObjectContainerCanvas& canvas, qint64 x, qint64 y);
    void mouseUp(ObjectContainerCanvas& canvas);

    // The context menu at a map point: Edit Caption, Cut and Copy over an object (true), Paste
    // elsewhere; then what the chosen item does (false: the menu bar's command is to run).
    bool buildMenu(ObjectContainerCanvas& canvas, QMenu& base, qint64 x, qint64 y);
    bool menuAction(ObjectContainerCanvas& canvas, QAction* item);
    // Runs the menu bar item that a context-menu item copies; false when it copies none.
    static bool runMenuBarItem(QAction* chosen);

    // An arrow key nudges the selection; false for any other key.
    bool key(ObjectContainerCanvas& canvas, QKeyEvent* event);
    // A tool button dropped onto the map places an object of its kind there.
    static QMimeData* kindData(const QString& kind);
    static QString kindOf(const QMimeData* data);
    bool drop(ObjectContainerCanvas& canvas, const QMimeData* data, QPointF map);

    // Whether a press at the map point takes the selected object's turn handle.
    static bool onTurnHandle(const ObjectContainerCanvas& canvas, QPointF map);
    // The angle the turn handle gives when dragged to the map point: clockwise from up, from 0
    // to 2 pi; with snap, in whole steps of 15 degrees.
    static double handleAngle(const CanvasObject& object, QPointF map, bool snap);

private:
    void setRubberBandEnd(ObjectContainerCanvas& canvas, QPointF map);

    // A drag of the turn handle under way: one undo step from the press to the release.
    bool mTurning = false;
    quint64 mTurnGesture = 0;
    // The move of a drag under way: one undo step from the first move to the release.
    std::optional<MapDocument::Edit> mDragEdit;
    bool mPressTaken = false;
    bool mSelected = false;
    bool mMoved = false;
    qint64 mLastX = 0;
    qint64 mLastY = 0;
    qint64 mObjectOffsetX = 0;
    qint64 mObjectOffsetY = 0;
    // The group a press on one of its objects took, which the drag moves along.
    std::vector<CanvasObjectRef> mDragGroup;
    // The rubber band: from the press on an empty spot to the pointer (map coordinates).
    bool mBanding = false;
    bool mBandAdding = false;
    QPointF mBandFrom;
    QPointF mBandTo;
};
