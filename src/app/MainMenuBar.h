#pragma once

#include <QMenuBar>

// The program's menu bar: File, Edit, Arrange, View, Tools, Window and Help.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent = nullptr);
    ~MainMenuBar() override;

    // The menu bar in use, or nullptr before the main window made it.
    static MainMenuBar* instance();

    QMenu* FileMenu;
    QAction* FileNewMap;
    QAction* FileOpen;
    QMenu* FileOpenRecent;
    QAction* FileSave;
    QAction* FileSaveAs;
    QAction* FileKeepCompressed;  // checkable
    QAction* FileLoadImage;
    QAction* FileExporttoPNG;
    QAction* FilePrint;
    QAction* FileExportSheet;
    QAction* FileExportSetup;
    QAction* FileExportWebPage;
    QAction* FileExportOptions;
    QAction* FileQuit;
    QMenu* EditMenu;
    QAction* EditUndo;
    QAction* EditRedo;
    QAction* UndoSeparator;
    QAction* EditDelete;
    QAction* UntitledMenu1;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* EditSeparator2;
    QAction* EditDuplicate;
    QAction* EditSelectAll;
    // Arrange: lining up and spreading the selection, and laying a slalom.
    QMenu* ArrangeMenu;
    QAction* ArrangeAlignLeft;
    QAction* ArrangeAlignCentre;
    QAction* ArrangeAlignRight;
    QAction* ArrangeAlignTop;
    QAction* ArrangeAlignMiddle;
    QAction* ArrangeAlignBottom;
    QAction* ArrangeSpreadHorizontally;
    QAction* ArrangeSpreadVertically;
    QAction* ArrangeSpreadAlongLine;
    QAction* ArrangeSlalom;
    QAction* EditCopyConeCount;
    QAction* EditTurnTo;
    QMenu* ViewMenu;
    QAction* ViewZoomIn;
    QAction* ViewZoomOut;
    QAction* ViewActualSize;
    QAction* ViewFitSite;
    QAction* ViewSnapToGrid;
    QAction* ViewCaptionHalo;
    QAction* ViewDrivingLine;     // checkable
    QAction* ViewSpeedColours;    // checkable
    QAction* ViewCourseElements;  // checkable
    QAction* ViewPylonNumbers;    // checkable
    QMenu* ToolsMenu;
    QAction* ToolsMeasure;
    QAction* ToolsSetScale;
    QAction* ToolsDrivingLine;
    // Tools > Features: the tools that draw the site's features.
    QMenu* ToolsFeaturesMenu;
    QAction* ToolsHazardPoint;
    QAction* ToolsHazardLine;
    QAction* ToolsHazardArea;
    QAction* ToolsWorkerStation;
    QAction* ToolsStartLights;
    QAction* ToolsFinishLights;
    QAction* ToolsTimingTrailer;
    QAction* ToolsTimingCable;
    QAction* ToolsVehicle;
    QAction* ToolsCourseRules;
    QAction* ToolsCoursePanel;  // checkable
    QMenu* ToolsUnitMenu;
    QAction* ToolsUnitAsScale;
    QAction* ToolsUnitMetres;
    QAction* ToolsUnitFeet;
    QMenu* WindowMenu;
    QAction* WindowGrid;
    QAction* WindowCaption;
    QAction* WindowRotate;
    QAction* WindowObjectSize;
    QMenu* HelpMenu;
    QAction* HelpTopics;
    // Opens the finished course of the help's tutorial as a new map.
    QAction* HelpSample;
    QAction* HelpAbout;
};
