#pragma once

#include <QMenuBar>

// The program's menu bar: File, Edit, View, Tools, Window and Help.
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
    QAction* FileSave;
    QAction* FileLoadImage;
    QAction* FileExporttoPNG;
    QAction* FilePrint;
    QAction* FileExportSheet;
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
    QAction* EditCopyConeCount;
    QMenu* ViewMenu;
    QAction* ViewZoomIn;
    QAction* ViewZoomOut;
    QAction* ViewActualSize;
    QAction* ViewFitSite;
    QMenu* ToolsMenu;
    QAction* ToolsMeasure;
    QAction* ToolsSetScale;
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
    QAction* HelpAbout;
};
