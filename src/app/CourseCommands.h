#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>

#include "canvas/FeatureTools.h"
#include "document/CanvasObject.h"
#include "document/ConeCount.h"

class MainWindow;
class ObjectContainerCanvas;
class MapDocument;
class QLabel;
class QLineF;

// The main window's course tools: the Tools menu (measuring, setting the scale, the unit of
// distances), the cone count always shown in the status bar with Edit > Copy Cone Count, where
// the pointer is on the site, how far a dragged object has moved, and the course sheet (File >
// Print and File > Export Sheet).
class CourseCommands : public QObject {
    Q_OBJECT
public:
    explicit CourseCommands(MainWindow& window);

    // The status bar's parts: the pointer's place on the site, what is being measured (or how
    // far a dragged object has moved), and the cone count with the number of each kind
    // (named "count_" and the kind's name) and the total ("countTotal").
    QLabel* positionLabel;
    QLabel* measureLabel;
    QWidget* countBar;
    QLabel* countTotal;

    const ConeCount& count() const { return mCount; }

    // The commands.
    void measure();
    // Tools > Driving Line: the line is drawn on the map; the status bar shows its figures.
    void drawLine();
    // What the status bar says of the driving line while it is drawn.
    QString lineReadout() const;
    // Tools > Features: the tool that draws the kind of feature.
    void drawFeature(FeatureTool::Draws draws);
    void setScale();
    // Asks for the length of a line drawn on the site and sets the scale from it.
    void askScale(const QLineF& line);
    void copyConeCount();
    // The course sheet's settings dialog; true when the user went on with OK.
    bool editSheet();
    void print();
    void exportSheet();
    // File > Export Setup Sheets...: how many sections, then the PDF.
    void exportSetup();
    // File > Export Web Page...: the course as one web page.
    void exportWebPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MapDocument& map() const;
    void showCount();
    void showPosition(QPoint canvasPoint);
    void unitChosen(const QString& unit);
    // The readouts again, in the unit now shown.
    void refresh();

    MainWindow& mWindow;
    // The canvas watched: compared with, never reached through the window, whose destruction
    // sends the canvas events while the window is no longer whole.
    QPointer<ObjectContainerCanvas> mCanvas;
    ConeCount mCount;
    std::array<QLabel*, ConeCount::kKinds> mCountLabels{};
    // The object a drag moves, and where it started.
    CanvasObjectRef mDragged;
    QPoint mDragStart;
    bool mPointerIn = false;
    // The sections the setup sheets were last cut into.
    int mSetupSections = 4;
    QPoint mPointer;
};
