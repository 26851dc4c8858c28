/*
 * Builds the application's menu bar and gives access to it from anywhere. The constructor creates
 * the menus and their items in the order in which they are shown, keeping a pointer to each in a
 * member and giving each an object name, and sets the starting check marks. No item is connected
 * to an action here, so the bar holds only texts, shortcuts and states. One file-wide pointer
 * follows the bar's lifetime: the constructor sets it, instance() hands it out and the destructor
 * clears it.
 */
#include "app/MainMenuBar.h"

#include <QActionGroup>

namespace {
// The bar built last, or null before the first one and after that one is destroyed. It does not
// own the bar.
MainMenuBar* gInstance = nullptr;

// The menu owns the returned item. The name stays untranslated, so an item can be looked up by it
// in any language. An empty shortcut, passed as {}, leaves the item without a key.
QAction* addItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(text);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    return item;
}

// The bar owns the menu and shows menus in the order of these calls.
QMenu* addNamedMenu(QMenuBar* bar, const char* name, const QString& text) {
    QMenu* menu = bar->addMenu(text);
    menu->setObjectName(QLatin1String(name));
    return menu;
}
}  // namespace

// Texts and shortcuts both go through tr() once, here, so a translator has to be installed before
// the bar is built, and a translation may change the keys too.
MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent) {
    // Set before any item exists: a call to instance() during construction would get a bar whose
    // item pointers are not filled yet.
    gInstance = this;
    // Keeps the bar inside the window where the platform would otherwise show it elsewhere, as
    // macOS does at the top of the screen.
    setNativeMenuBar(false);

    FileMenu = addNamedMenu(this, "FileMenu", tr("&File"));
    FileNewMap = addItem(FileMenu, "FileNewMap", tr("&New Map..."), QKeySequence(tr("Ctrl+N")));
    FileOpen = addItem(FileMenu, "FileOpen", tr("&Open..."), QKeySequence(tr("Ctrl+O")));
    // A submenu hangs on a QMenu, not on the bar, so addNamedMenu() does not fit and the name is
    // set by hand. It starts empty.
    FileOpenRecent = FileMenu->addMenu(tr("Open &Recent"));
    FileOpenRecent->setObjectName(QStringLiteral("FileOpenRecent"));
    FileSave = addItem(FileMenu, "FileSave", tr("&Save..."), QKeySequence(tr("Ctrl+S")));
    FileSaveAs =
        addItem(FileMenu, "FileSaveAs", tr("Save &As..."), QKeySequence(tr("Ctrl+Shift+S")));
    FileKeepCompressed =
        addItem(FileMenu, "FileKeepCompressed", tr("Keep Site Picture &Compressed"), {});
    FileKeepCompressed->setCheckable(true);
    FileLoadImage = addItem(FileMenu, "FileLoadImage", tr("Background &Image..."), {});
    FileExporttoPNG =
        addItem(FileMenu, "FileExporttoPNG", tr("Export to &JPG..."), QKeySequence(tr("Ctrl+E")));
    FilePrint = addItem(FileMenu, "FilePrint", tr("&Print..."), QKeySequence(tr("Ctrl+P")));
    FileExportSheet = addItem(FileMenu, "FileExportSheet", tr("Export S&heet..."), {});
    FileExportSetup = addItem(FileMenu, "FileExportSetup", tr("Export Set&up Sheets..."), {});
    FileExportOptions = addItem(FileMenu, "FileExportOptions", tr("Export Op&tions..."), {});
    FileExportWebPage = addItem(FileMenu, "FileExportWebPage", tr("Export &Web Page..."), {});
    FileQuit = addItem(FileMenu, "FileQuit", tr("E&xit"), {});
    // Qt uses roles to place items in the application menu of a native macOS bar; in this bar the
    // item stays last in File.
    FileQuit->setMenuRole(QAction::QuitRole);

    EditMenu = addNamedMenu(this, "EditMenu", tr("&Edit"));
    EditUndo = addItem(EditMenu, "EditUndo", tr("&Undo"), QKeySequence(tr("Ctrl+Z")));
    EditRedo = addItem(EditMenu, "EditRedo", tr("&Redo"), QKeySequence(tr("Ctrl+Shift+Z")));
    // setShortcuts() replaces the whole list, so the first key is repeated. The first in the list
    // is the one shown beside the text.
    EditRedo->setShortcuts({QKeySequence(tr("Ctrl+Shift+Z")), QKeySequence(tr("Ctrl+Y"))});
    UndoSeparator = EditMenu->addSeparator();
    UndoSeparator->setObjectName(QStringLiteral("UndoSeparator"));
    // A bare key without Ctrl: while the item is enabled it takes Del from the focused widget,
    // unless that widget claims the key first, as Qt's text fields do.
    EditDelete = addItem(EditMenu, "EditDelete", tr("&Delete"), QKeySequence(tr("Del")));
    // A separator, not a menu, whatever its name says.
    UntitledMenu1 = EditMenu->addSeparator();
    UntitledMenu1->setObjectName(QStringLiteral("UntitledMenu1"));
    EditCut = addItem(EditMenu, "EditCut", tr("Cu&t"), QKeySequence(tr("Ctrl+X")));
    EditCopy = addItem(EditMenu, "EditCopy", tr("&Copy"), QKeySequence(tr("Ctrl+C")));
    EditPaste = addItem(EditMenu, "EditPaste", tr("&Paste"), QKeySequence(tr("Ctrl+V")));
    EditSeparator2 = EditMenu->addSeparator();
    EditSeparator2->setObjectName(QStringLiteral("EditSeparator2"));
    EditDuplicate =
        addItem(EditMenu, "EditDuplicate", tr("Duplicat&e"), QKeySequence(tr("Ctrl+D")));
    EditSelectAll =
        addItem(EditMenu, "EditSelectAll", tr("Select &All"), QKeySequence(tr("Ctrl+A")));

    ArrangeMenu = addNamedMenu(this, "ArrangeMenu", tr("&Arrange"));
    ArrangeAlignLeft = addItem(ArrangeMenu, "ArrangeAlignLeft", tr("Align &Left"), {});
    ArrangeAlignCentre = addItem(ArrangeMenu, "ArrangeAlignCentre", tr("Align &Centre"), {});
    ArrangeAlignRight = addItem(ArrangeMenu, "ArrangeAlignRight", tr("Align &Right"), {});
    ArrangeAlignTop = addItem(ArrangeMenu, "ArrangeAlignTop", tr("Align &Top"), {});
    ArrangeAlignMiddle = addItem(ArrangeMenu, "ArrangeAlignMiddle", tr("Align &Middle"), {});
    ArrangeAlignBottom = addItem(ArrangeMenu, "ArrangeAlignBottom", tr("Align &Bottom"), {});
    ArrangeMenu->addSeparator();
    ArrangeSpreadHorizontally =
        addItem(ArrangeMenu, "ArrangeSpreadHorizontally", tr("Distribute &Horizontally"), {});
    ArrangeSpreadVertically =
        addItem(ArrangeMenu, "ArrangeSpreadVertically", tr("Distribute &Vertically"), {});
    ArrangeSpreadAlongLine =
        addItem(ArrangeMenu, "ArrangeSpreadAlongLine", tr("Distribute Along Li&ne"), {});
    ArrangeMenu->addSeparator();
    ArrangeSlalom = addItem(ArrangeMenu, "ArrangeSlalom", tr("Make &Slalom..."), {});
    // Items are placed by the order of calls on their own menu, so these still land at the end of
    // Edit, below Select All, though Arrange was filled in between.
    EditMenu->addSeparator();
    EditCopyConeCount = addItem(EditMenu, "EditCopyConeCount", tr("Copy Cone &Count"), {});
    EditMenu->addSeparator();
    EditTurnTo = addItem(EditMenu, "EditTurnTo", tr("&Turn To..."), QKeySequence(tr("Ctrl+T")));

    ViewMenu = addNamedMenu(this, "ViewMenu", tr("&View"));
    ViewZoomIn = addItem(ViewMenu, "ViewZoomIn", tr("Zoom &In"), QKeySequence(tr("Ctrl++")));
    // Ctrl+= spares the Shift key on keyboards where + is the shifted =.
    ViewZoomIn->setShortcuts({QKeySequence(tr("Ctrl++")), QKeySequence(tr("Ctrl+="))});
    ViewZoomOut = addItem(ViewMenu, "ViewZoomOut", tr("Zoom &Out"), QKeySequence(tr("Ctrl+-")));
    ViewActualSize =
        addItem(ViewMenu, "ViewActualSize", tr("&Actual Size"), QKeySequence(tr("Ctrl+0")));
    ViewFitSite =
        addItem(ViewMenu, "ViewFitSite", tr("&Fit Site in Window"), QKeySequence(tr("Ctrl+9")));
    ViewSnapToGrid = addItem(ViewMenu, "ViewSnapToGrid", tr("&Snap to Grid"), {});
    ViewSnapToGrid->setCheckable(true);
    ViewCaptionHalo = addItem(ViewMenu, "ViewCaptionHalo", tr("Caption &Halo"), {});
    ViewCaptionHalo->setCheckable(true);
    ViewDrivingLine = addItem(ViewMenu, "ViewDrivingLine", tr("&Driving Line"), {});
    ViewDrivingLine->setCheckable(true);
    // Driving Line is the one View item that starts checked. The mark is set before anyone can
    // connect to the item, so its starting state must be read with isChecked(), not awaited as a
    // signal.
    ViewDrivingLine->setChecked(true);
    ViewSpeedColours = addItem(ViewMenu, "ViewSpeedColours", tr("Speed &Colours"), {});
    ViewSpeedColours->setCheckable(true);
    ViewCourseElements = addItem(ViewMenu, "ViewCourseElements", tr("Course &Elements"), {});
    ViewCourseElements->setCheckable(true);
    ViewPylonNumbers = addItem(ViewMenu, "ViewPylonNumbers", tr("&Pylon Numbers"), {});
    ViewPylonNumbers->setCheckable(true);

    ToolsMenu = addNamedMenu(this, "ToolsMenu", tr("&Tools"));
    ToolsMeasure = addItem(ToolsMenu, "ToolsMeasure", tr("&Measure"), QKeySequence(tr("Ctrl+M")));
    ToolsSetScale = addItem(ToolsMenu, "ToolsSetScale", tr("Set &Scale..."), {});
    ToolsUnitMenu = ToolsMenu->addMenu(tr("Distance &Unit"));
    ToolsUnitMenu->setObjectName(QStringLiteral("ToolsUnitMenu"));
    ToolsUnitAsScale = addItem(ToolsUnitMenu, "ToolsUnitAsScale", tr("As Set with the &Scale"), {});
    ToolsUnitMetres = addItem(ToolsUnitMenu, "ToolsUnitMetres", tr("&Metres"), {});
    ToolsUnitFeet = addItem(ToolsUnitMenu, "ToolsUnitFeet", tr("&Feet"), {});
    // A QActionGroup is exclusive by default: checking Feet unchecks Metres, and clicking the
    // checked unit leaves it checked.
    auto* units = new QActionGroup(this);
    for (QAction* unit : {ToolsUnitAsScale, ToolsUnitMetres, ToolsUnitFeet}) {
        unit->setCheckable(true);
        units->addAction(unit);
    }
    // Without this no unit would be checked at the start, since the group does not pick one
    // itself.
    ToolsUnitAsScale->setChecked(true);
    // Has the same text as the View item but is a separate, uncheckable one; the object names tell
    // the two apart.
    ToolsDrivingLine = addItem(ToolsMenu, "ToolsDrivingLine", tr("&Driving Line"), {});
    ToolsFeaturesMenu = ToolsMenu->addMenu(tr("&Features"));
    ToolsFeaturesMenu->setObjectName(QStringLiteral("ToolsFeaturesMenu"));
    // The letters after & differ within this submenu: Start Lights uses T because Worker Station
    // has S, and Timing Trailer then uses R.
    ToolsHazardPoint = addItem(ToolsFeaturesMenu, "ToolsHazardPoint", tr("Hazard &Point"), {});
    ToolsHazardLine = addItem(ToolsFeaturesMenu, "ToolsHazardLine", tr("Hazard &Line"), {});
    ToolsHazardArea = addItem(ToolsFeaturesMenu, "ToolsHazardArea", tr("Hazard &Area"), {});
    ToolsWorkerStation =
        addItem(ToolsFeaturesMenu, "ToolsWorkerStation", tr("Worker &Station"), {});
    ToolsStartLights = addItem(ToolsFeaturesMenu, "ToolsStartLights", tr("S&tart Lights"), {});
    ToolsFinishLights = addItem(ToolsFeaturesMenu, "ToolsFinishLights", tr("&Finish Lights"), {});
    ToolsTimingTrailer =
        addItem(ToolsFeaturesMenu, "ToolsTimingTrailer", tr("Timing T&railer"), {});
    ToolsTimingCable = addItem(ToolsFeaturesMenu, "ToolsTimingCable", tr("Timing &Cable"), {});
    ToolsVehicle = addItem(ToolsMenu, "ToolsVehicle", tr("&Vehicle..."), {});
    ToolsCourseRules = addItem(ToolsMenu, "ToolsCourseRules", tr("Course &Rules..."), {});
    ToolsCoursePanel = addItem(ToolsMenu, "ToolsCoursePanel", tr("Course &Panel"), {});
    ToolsCoursePanel->setCheckable(true);

    WindowMenu = addNamedMenu(this, "WindowMenu", tr("&Window"));
    // Qt treats a key shared by two enabled items of a window as ambiguous and triggers neither,
    // so a new key must differ from all the others. Shift keeps Ctrl+Shift+C here apart from
    // Copy's Ctrl+C.
    WindowGrid = addItem(WindowMenu, "WindowGrid", tr("&Grid"), QKeySequence(tr("Ctrl+Shift+G")));
    WindowCaption =
        addItem(WindowMenu, "WindowCaption", tr("&Caption"), QKeySequence(tr("Ctrl+Shift+C")));
    WindowRotate =
        addItem(WindowMenu, "WindowRotate", tr("&Rotate"), QKeySequence(tr("Ctrl+Shift+R")));
    WindowObjectSize = addItem(WindowMenu, "WindowObjectSize", tr("&Object Size"),
                               QKeySequence(tr("Ctrl+Shift+O")));

    HelpMenu = addNamedMenu(this, "HelpMenu", tr("&Help"));
    HelpTopics = addItem(HelpMenu, "HelpTopics", tr("Help &Topics..."), QKeySequence(tr("F1")));
    HelpSample = addItem(HelpMenu, "HelpSample", tr("Open &Sample Course"), {});
    HelpAbout = addItem(HelpMenu, "HelpAbout", tr("&About MV-Map Tool..."), {});
    HelpAbout->setMenuRole(QAction::AboutRole);
}

MainMenuBar::~MainMenuBar() {
    // If bar B is built while bar A lives, the pointer moves to B, and destroying A must not clear
    // it. Destroying B leaves null, even if A still lives.
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

// Callers must allow for null when no bar exists.
MainMenuBar* MainMenuBar::instance() {
    return gInstance;
}
