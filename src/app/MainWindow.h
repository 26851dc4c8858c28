#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "document/CanvasObject.h"

class CourseCommands;
class CoursePanel;
class MainMenuBar;
class MapDocument;
class MapEditor;
class ObjectContainerCanvas;
class Progress;
class QLabel;
class QToolButton;
class QMouseEvent;
class RecoveryCopies;
class SitePreview;
namespace MapFile {
struct Content;
}

// The one document window: seven tool buttons on the left and the map canvas filling the
// rest, the map's dirty flag, its map file and the object kept by Cut and Copy.
class MainWindow : public QMainWindow {
    Q_OBJECT
    // The window's map and its editor, which the canvas shows and the palettes edit; made
    // first, gone after the canvas (the destructor removes it).
    std::unique_ptr<MapDocument> mDocument;
    std::unique_ptr<MapEditor> mEditor;

public:
    // Size of the window's content below the menu bar, as laid out.
    static constexpr int kContentWidth = 942;
    // A saved map file past this size is worth keeping smaller, when it can be.
    static constexpr qint64 kMailableBytes = 10 * 1000 * 1000;
    static constexpr int kContentHeight = 554;
    // How long a tool button is held still before it arms its kind for placing by clicks.
    static constexpr int kHoldToArmMilliseconds = 500;

    // Builds the window and runs its open step; the caller shows it.
    MainWindow();
    ~MainWindow() override;

    // The main window, or nullptr when there is none.
    static MainWindow* instance();

    // Controls.
    QToolButton* toolOrangeCone;
    QToolButton* toolGreenCone;
    QToolButton* toolOrangePointer;
    QToolButton* toolGreenPointer;
    QToolButton* toolArrowRight;
    QToolButton* toolArrowLeft;
    QToolButton* toolArrow;
    ObjectContainerCanvas* DrawingCanvas;
    MainMenuBar* Menus;
    // The Tools menu, the cone count, the course sheet.
    CourseCommands* Course = nullptr;
    // The run along the driving line: the Course panel, the vehicle, the speed colours.
    CoursePanel* CourseInfo = nullptr;

    // Document state.
    // The object kept by Cut and Copy for Paste (the editor keeps it).
    CanvasObjectRef& copySelection;
    // The group kept by Cut and Copy of more than one object (empty: copySelection is kept).
    std::vector<CanvasObjectRef>& copyGroup;
    QString MapFile;  // empty: no map file yet
    // Whether the map changed since it was created, opened or saved: its history tells.
    bool dirty() const;
    // Counts the map as changed (true) or as saved (false), and shows the map's file and
    // whether it changed in the status bar.
    void setDirty(bool value);

    // Tool buttons.
    void toolOrangeCone_Action();
    void toolGreenCone_Action();
    void toolOrangePointer_Action();
    void toolGreenPointer_Action();
    void toolArrowLeft_Action();
    void toolArrowRight_Action();
    void toolArrow_Action();

    // Window events.
    bool Event_CancelClose();
    void Event_Open();

    // Menu commands.
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditDelete_Action();
    bool _EditPaste_Action();
    bool _EditUndo_Action();
    bool _EditRedo_Action();
    bool _FileExporttoPNG_Action();
    bool _FileLoadImage_Action();
    bool _FileNewMap_Action();
    bool _FileOpen_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditDuplicate_Action();
    bool _EditSelectAll_Action();
    bool _ArrangeSlalom_Action();
    // Edit > Turn To...: the selection turned to an angle typed in degrees.
    bool turnTo();
    bool _HelpAbout_Action();
    bool _HelpTopics_Action();
    // Help > Open Sample Course: the tutorial's finished course, opened as File > Open opens a
    // map but as a new map without a file, so that Save asks where to put it and never writes
    // over the shipped one. Where no sample is found, a message names the places looked in.
    bool openSampleCourse();
    bool _WindowCaption_Action();
    bool _WindowGrid_Action();
    bool _WindowObjectSize_Action();
    bool _WindowRotate_Action();

    // The map the window shows and edits.
    MapDocument& map() const;
    // The editing verbs of the window's map.
    MapEditor& editor() const;
    // The recovery copy of the window's map.
    RecoveryCopies& recovery() const;

    // Exports the map as a JPEG picture.
    void SaveAsPNG();
    // Saves the map, asking for a file when there is none yet. True when the map was written.
    bool SaveMapFile();
    // Saves the map under a file chosen anew, which becomes the map's file once written.
    bool saveMapFileAs();
    // The folder the Open and Background dialogs start in: the one a file was last chosen in,
    // or before any, the folder of the map used last.
    QString lastFolder() const;
    // The folder the save dialogs start in: the map file's, or else lastFolder().
    QString mapFolder() const;
    // The kind of object a tool button adds (empty for any other widget).
    QString kindOf(const QObject* button) const;
    // Replaces the map by the map in the file, as File > Open does once a file is chosen; a
    // file that cannot be read is told in a message and changes nothing. True when read.
    bool openMapFile(const QString& path);
    // The map named on the command line, unless a map recovered at the start is shown; a name
    // that was not text in the system's encoding (`usable` false) is refused with a message.
    void openStartMap(const QString& path, bool usable);
    // Offers the recovery copies that programs which ended without closing left behind (at
    // the start, once the window is shown).
    void offerRecovery();
    // A large JPEG site opens at once from a reduced picture while its whole picture is
    // decoded on another thread; the map can be seen and edited meanwhile, and the view
    // sharpens once the picture is in. Whether that decode is under way.
    bool decodingSite() const { return mSiteDecode != nullptr; }
    // What needs the site's pixels (a save as bitmap, the exports, the sheets, printing) waits
    // for them here, with the progress window. False when the user cancelled or the picture
    // could not be opened (the user was told): the command is then not to go on.
    bool awaitSite();
    // The site's pixels are in, or no site is being decoded: tells the decode that ended, if
    // it did (the tests wait with it).
    void finishSiteDecode();
    // A BMP background picture's rows read so far, every few rows and columns, take its
    // reduced picture's place (every little while while they are read; the tests show them
    // with it).
    void showSiteRows();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Status tips (of menu items and controls) show shortened to the room the bar has.
    bool event(QEvent* event) override;
    // The tool buttons: clicked, dragged onto the map, held still, or clicked with Ctrl.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeToolButton(const char* name, int left, int top, const QImage& picture);
    void AddMenuHandlers();
    // Shows a message in the status bar, where it takes the room left of the cone count; a
    // longer one is shortened in its middle with "…". A timeout of 0 keeps it until replaced.
    void showStatusMessage(const QString& text, int timeout = 0);
    // The save prompt of New and Open: true when the command may go on.
    bool promptToSave(const QString& question);
    bool saveMap(bool asNew);
    // Reads the map file and puts its map in place of the window's, as File > Open does, but
    // leaves the map's file name alone; a file that cannot be read is told in a message and
    // changes nothing. True when read. The file is read by `read` when one is given (a
    // recovery copy with its site).
    bool loadMapFile(
        const QString& path,
        const std::function<bool(MapFile::Content&, QString*, Progress*, SitePreview*)>& read = {});
    // A file was chosen in a file dialog: its folder is the one to start in next time.
    void remember(const QString& path);
    // Places objects of the kind at every click on the map until Escape.
    void armTool(const QString& kind);
    // The pressed tool button's drag: begun once the pointer moves past the drag distance,
    // dropped where the button is released, or given up with Escape.
    void startToolDrag();
    void dropTool(QPointF globalPos);
    void endToolDrag();

    // The File > Open Recent menu, made anew from the list of recent maps.
    void showRecentMaps();
    // The status bar's file label: the map's file, marked when the map changed.
    void showFileName();
    // A map was opened or saved under this name: it heads the recent maps.
    void rememberMap(const QString& path);
    void openRecentMap(const QString& path);

    QLabel* mZoomLabel = nullptr;
    QLabel* mFileLabel = nullptr;
    // After a save that kept a JPEG or PNG site as a much larger bitmap: saves it again kept
    // compressed.
    QToolButton* mSaveSmaller = nullptr;
    // Says how big the saved file is and how small it would be kept compressed, and offers
    // mSaveSmaller; hides it when there is nothing to say.
    void showSaveSize(qint64 written);
    QString mLastFolder;
    // What a press on a tool button has become so far: a click until the pointer moves past
    // the drag distance (a drag, whatever its pauses) or the button is held still (armed).
    enum class ToolPress { Click, Held, Dragging, GivenUp };
    // A tool button pressed: where, what the press is, and the timer that arms it when held.
    QToolButton* mPressedTool = nullptr;
    QPoint mToolPressAt;
    ToolPress mToolPress = ToolPress::Click;
    QTimer mHoldTimer;
    // Made before the window's open step; goes before the map it copies.
    std::unique_ptr<RecoveryCopies> mRecovery;
    // The decode of the site being opened, and what to bring back if it fails.
    struct SiteDecode;
    std::unique_ptr<SiteDecode> mSiteDecode;
    bool mSiteFailed = false;  // the last decode gave no picture
    void startSiteDecode(std::unique_ptr<SiteDecode> decode);
    // The decode on the other thread ended: its picture is put in place, or what failed is told
    // once no dialog is open.
    void siteDecodeEnded();
    static constexpr int kDialogRetryMs = 200;
    // A BMP background picture read a few rows at a time: how often the rows read so far are
    // shown, and how much of the file's start its header is looked for in.
    static constexpr int kRowsShownMs = 100;
    static constexpr qint64 kBmpHeadBytes = 64;
    // The decode is dropped: its picture will not be used.
    void dropSiteDecode();
    // The map as it is now, to be brought back as a whole.
    struct MapState;
    MapState mapState() const;
    void restoreMap(MapState&& state);
};
