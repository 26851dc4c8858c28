#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "document/CourseCheck.h"

class MainWindow;
class MapDocument;
class ObjectContainerCanvas;
class QDockWidget;
class QFormLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;

// The colours of View > Speed Colours, from standing still to the top speed, with both
// speeds written at its ends.
class SpeedLegend : public QWidget {
    Q_OBJECT
public:
    explicit SpeedLegend(QWidget* parent);
    void setTop(const QString& top);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mTop;
};

// What the main window tells of the run along the driving line: the Course panel (Tools >
// Course Panel, a dock hidden at first) with the line's figures, Tools > Vehicle... for the car
// and the start interval, View > Speed Colours with its legend over the canvas, and the speed
// and time at the point of the line under the pointer, in the status bar.
class CoursePanel : public QObject {
    Q_OBJECT
public:
    explicit CoursePanel(MainWindow& window);

    QDockWidget* dock;
    // The figures, or why there are none.
    QLabel* problemLabel;
    QFormLayout* figuresForm;
    // The legend shown over the canvas with speed colours.
    SpeedLegend* legend;
    // The course check: what the course breaks, a line each; a click on one selects what it
    // concerns and brings it into view.
    QListWidget* checkList;
    // The last check made, or null.
    std::shared_ptr<const CourseCheck::Result> check() const { return mCheck; }
    // Checks the course now, when the panel or the view shows the check (else the next time
    // they do); edits ask for it a moment after they end, so that a drag is not slowed.
    void recheck();

    // The figures as the panel shows them, "name: value" a line (empty when there are none).
    QString figuresText() const;
    // Tools > Vehicle...
    void editVehicle();
    // Tools > Course Rules...
    void editRules();
    // What the status bar says of the line at a point of the canvas, or an empty text when the
    // point is not on it.
    QString readoutAt(QPointF canvasPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MapDocument& map() const;
    // The panel and the legend again, after a change of the course or the unit.
    void refresh();
    void placeLegend();
    bool checkShown() const;
    void showViolation(QListWidgetItem* item);

    MainWindow& mWindow;
    QPointer<ObjectContainerCanvas> mCanvas;
    bool mHovering = false;
    QTimer mRecheck;
    std::shared_ptr<const CourseCheck::Result> mCheck;
};
