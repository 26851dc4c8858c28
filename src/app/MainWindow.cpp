#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

#include <QUndoStack>

#include "app/App.h"
#include "app/CourseCommands.h"
#include "app/CoursePanel.h"
#include "app/ElidedLabel.h"
#include "app/IconPlate.h"
#include "app/MainMenuBar.h"
#include "app/PaletteLinks.h"
#include "app/RecoveryCopies.h"
#include "canvas/ObjectContainerCanvas.h"
#include "canvas/PlacingTools.h"
#include "document/Arrange.h"
#include "document/CourseSettings.h"
#include "document/FileTypeGroup1.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "document/ObjectPictures.h"
#include "editing/MapEditor.h"
#include "palettes/CaptionEdit.h"
#include "palettes/PaletteHost.h"
#include "palettes/Palettes.h"
#include "palettes/WindowState.h"
#include "palettes/wAbout.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "platform/BmpRows.h"
#include "platform/Browser.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/Screens.h"
#include "platform/TextFile.h"

namespace {
MainWindow* gInstance = nullptr;

// How long the status bar tells how to lay a slalom.
constexpr int kSlalomHintMilliseconds = 15000;
// What a status-bar message keeps clear of at either end (Qt's own margins are 2 to 12 pixels).
constexpr int kStatusMargin = 12;

// The window's content: keeps the canvas anchored to all four edges.
class Content : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* canvas = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (canvas) {
            // As laid out the canvas reaches one pixel past the right and bottom edges.
            canvas->setGeometry(113, 0, width() - 113 + 1, height() + 1);
        }
    }
};
}  // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr),
      mDocument(std::make_unique<MapDocument>()),
      mEditor(std::make_unique<MapEditor>(*mDocument)),
      copySelection(mEditor->keptObject()),
      copyGroup(mEditor->keptGroup()) {
    gInstance = this;
    mRecovery = std::make_unique<RecoveryCopies>(*mDocument, [this] { return MapFile; });
    setWindowTitle(App::PackageName());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    Menus = new MainMenuBar(this);
    setMenuBar(Menus);

    auto* content = new Content(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);

    using namespace ObjectPictures;
    toolOrangeCone = makeToolButton("toolOrangeCone", 7, 7, Cone_Top());
    toolGreenCone = makeToolButton("toolGreenCone", 55, 7, Cone_Top_Green());
    toolOrangePointer = makeToolButton("toolOrangePointer", 7, 38, Cone_Pointer_Orange());
    toolGreenPointer = makeToolButton("toolGreenPointer", 55, 38, Cone_Pointer_Green());
    toolArrowRight = makeToolButton("toolArrowRight", 7, 69, direction_right_icon());
    toolArrowLeft = makeToolButton("toolArrowLeft", 55, 69, direction_left_icon());
    toolArrow = makeToolButton("toolArrow", 7, 100, direction_icon());
    // Each tool button names the kind it adds.
    for (const auto& [button, kind] :
         {std::pair{toolOrangeCone, "cone"}, std::pair{toolGreenCone, "marker"},
          std::pair{toolOrangePointer, "pointer"}, std::pair{toolGreenPointer, "marker_pointer"},
          std::pair{toolArrowRight, "directional_right"},
          std::pair{toolArrowLeft, "directional_left"}, std::pair{toolArrow, "directional"}}) {
        button->setToolTip(QCoreApplication::translate(
            "ObjectKinds", ObjectKinds::find(QLatin1String(kind))->displayName));
    }
    connect(toolOrangeCone, &QToolButton::clicked, this, [this] { toolOrangeCone_Action(); });
    connect(toolGreenCone, &QToolButton::clicked, this, [this] { toolGreenCone_Action(); });
    connect(toolOrangePointer, &QToolButton::clicked, this, [this] { toolOrangePointer_Action(); });
    connect(toolGreenPointer, &QToolButton::clicked, this, [this] { toolGreenPointer_Action(); });
    connect(toolArrowLeft, &QToolButton::clicked, this, [this] { toolArrowLeft_Action(); });
    connect(toolArrowRight, &QToolButton::clicked, this, [this] { toolArrowRight_Action(); });
    connect(toolArrow, &QToolButton::clicked, this, [this] { toolArrow_Action(); });
    // A tool button dragged onto the map places its object where it is dropped; held still, or
    // clicked with Ctrl, it places one at every click on the map until Escape.
    for (QToolButton* button : {toolOrangeCone, toolGreenCone, toolOrangePointer, toolGreenPointer,
                                toolArrowRight, toolArrowLeft, toolArrow}) {
        button->installEventFilter(this);
    }
    mHoldTimer.setSingleShot(true);
    mHoldTimer.setInterval(kHoldToArmMilliseconds);
    connect(&mHoldTimer, &QTimer::timeout, this, [this] {
        if (mPressedTool && mToolPress == ToolPress::Click && mPressedTool->isDown()) {
            // Released now, the button adds nothing: the hold armed it instead.
            mToolPress = ToolPress::Held;
            mPressedTool->setDown(false);
            armTool(kindOf(mPressedTool));
        }
    });

    DrawingCanvas = new ObjectContainerCanvas(content, mDocument.get(), mEditor.get());
    DrawingCanvas->setObjectName(QStringLiteral("DrawingCanvas"));
    DrawingCanvas->setGeometry(113, 0, 830, 555);
    DrawingCanvas->GateWidth = 0;
    content->canvas = DrawingCanvas;
    // The keys go to the map, not to the first tool button Tab reaches.
    DrawingCanvas->setFocus(Qt::OtherFocusReason);
    // The status bar shows whether the map changed since it was opened or saved, as its
    // history tells: an edit changes it, undoing back to the saved map makes it unchanged.
    connect(mDocument.get(), &MapDocument::modifiedChanged, this, &MainWindow::showFileName);

    PaletteLinks::hookUp(*DrawingCanvas);
    CanvasHooks& hooks = DrawingCanvas->hooks;
    hooks.editCutItem = [] { return App::EditCut(); };
    hooks.editCopyItem = [] { return App::EditCopy(); };
    DrawingCanvas->setSnapToGrid(Globals::snapToGrid);

    PaletteHost::window = this;

    // The canvas opens with its controls, before the window's own open step.
    DrawingCanvas->Event_Open();

    // The status bar below the content shows the map's file, marked when the map changed
    // since it was opened or saved, and the zoom.
    // A long name gives way in its middle, keeping its extension and the changed mark.
    mFileLabel = new ElidedLabel(Qt::ElideMiddle, this);
    mFileLabel->setObjectName(QStringLiteral("fileLabel"));
    statusBar()->addWidget(mFileLabel, 1);

    // The content is 942 x 554 between the menu bar and the status bar; the window's height
    // includes both.
    resize(kContentWidth,
           kContentHeight + Menus->sizeHint().height() + statusBar()->sizeHint().height());

    AddMenuHandlers();
    // The course tools add the pointer's place, distances and the cone count.
    Course = new CourseCommands(*this);
    CourseInfo = new CoursePanel(*this);
    mZoomLabel = new QLabel(this);
    mZoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    statusBar()->addPermanentWidget(mZoomLabel);
    const auto showZoom = [this] {
        mZoomLabel->setText(QString::number(DrawingCanvas->zoom() * 100.0, 'g', 3) +
                            QStringLiteral(" %"));
    };
    connect(DrawingCanvas, &ObjectContainerCanvas::viewChanged, this, showZoom);
    showZoom();
    // Another map: what was said of the saved one no longer holds.
    connect(&map(), &MapDocument::replaced, this, [this] { showSaveSize(0); });
    Event_Open();
}

namespace {
bool lackedMemoryFor(const QString& path);
}  // namespace

// The map as it was, to be brought back whole: its content, its file and whether it changed.
struct MainWindow::MapState {
    MapDocument::Whole whole;
    QString mapFile;
    bool dirty = false;
    // The BMP file that a pending background picture's rows are read from.
    QString sitePath;
};

// The whole picture of a pending site, decoded on another thread.
struct MainWindow::SiteDecode {
    struct Result {
        QImage picture;
        QString why;
        bool lackedMemory = false;
        // The bytes kept with a BMP file's picture read a few rows at a time.
        QByteArray compressed;
    };
    // The rows of a BMP file read so far, every few rows and columns, as the reading thread
    // last left them for the window.
    struct RowsSeen {
        std::mutex mutex;
        QImage picture;
    };
    // What the pending site is decoded from, which also tells it apart in the map.
    QByteArray bytes;
    // The picture file it was read from, for a background picture; empty for a map file's
    // site, whose bytes the map keeps.
    QString path;
    // An opened map's earlier map, brought back when the picture cannot be opened; a
    // background picture's earlier background comes back in its place.
    std::optional<MapState> before;
    QImage beforePicture;
    QByteArray beforeBytes;
    QFuture<Result> future;
    QFutureWatcher<Result>* watcher = nullptr;
    // For a BMP background picture read a few rows at a time in place of decoding bytes: the
    // reduction of its rows shown meanwhile, what they are left in, and what tells the reading
    // to stop once it is of no use.
    int rowsReduction = 0;
    std::shared_ptr<RowsSeen> rowsSeen;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    QTimer* rowsTimer = nullptr;

    bool readsRows() const { return rowsReduction > 1; }

    SiteDecode() = default;
    SiteDecode(const SiteDecode&) = delete;
    SiteDecode& operator=(const SiteDecode&) = delete;
    ~SiteDecode() {
        // A decode still running ends unseen; its picture is dropped. Rows still being read
        // are left at the next piece.
        stop->store(true);
        delete rowsTimer;
        if (watcher) {
            watcher->disconnect();
            watcher->deleteLater();
        }
    }
};

MainWindow::~MainWindow() {
    // A tool button's drag under way ends with the window, its picture off the pointer.
    endToolDrag();
    // The canvas goes with the window's children, after the status bar the course tools
    // write to: they stop watching it while everything is whole.
    if (Course) {
        DrawingCanvas->removeEventFilter(Course);
    }
    if (CourseInfo) {
        DrawingCanvas->removeEventFilter(CourseInfo);
    }
    if (gInstance == this) {
        gInstance = nullptr;
    }
    if (PaletteHost::window == this) {
        PaletteLinks::unhook();
        PaletteHost::window = nullptr;
    }
    // The canvas shows the map to its end: it goes before the map and its editor.
    delete DrawingCanvas;
    DrawingCanvas = nullptr;
}

MainWindow* MainWindow::instance() {
    return gInstance;
}

namespace {
// A tool button that, reached with Tab, shows it with a ring in the highlight colour.
class ToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QToolButton::paintEvent(event);
        if (!hasFocus()) {
            return;
        }
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3.0, 3.0);
    }
};
}  // namespace

QToolButton* MainWindow::makeToolButton(const char* name, int left, int top,
                                        const QImage& picture) {
    auto* button = new ToolButton(centralWidget());
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, 49, 32);
    button->setIconSize(QSize(45, 28));
    IconPlate::showOn(button, picture);
    // Reached with Tab, not by a click: a click leaves the keys with the canvas, as ever.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void MainWindow::AddMenuHandlers() {
    const auto handle = [this](QAction* item, bool (MainWindow::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    handle(Menus->EditCopy, &MainWindow::_EditCopy_Action);
    handle(Menus->EditCut, &MainWindow::_EditCut_Action);
    handle(Menus->EditDelete, &MainWindow::_EditDelete_Action);
    handle(Menus->EditPaste, &MainWindow::_EditPaste_Action);
    handle(Menus->EditDuplicate, &MainWindow::_EditDuplicate_Action);
    handle(Menus->EditSelectAll, &MainWindow::_EditSelectAll_Action);
    const auto align = [this](QAction* item, Arrange::Align how) {
        connect(item, &QAction::triggered, this,
                [this, how] { DrawingCanvas->alignSelection(how); });
    };
    align(Menus->ArrangeAlignLeft, Arrange::Align::Left);
    align(Menus->ArrangeAlignCentre, Arrange::Align::Centre);
    align(Menus->ArrangeAlignRight, Arrange::Align::Right);
    align(Menus->ArrangeAlignTop, Arrange::Align::Top);
    align(Menus->ArrangeAlignMiddle, Arrange::Align::Middle);
    align(Menus->ArrangeAlignBottom, Arrange::Align::Bottom);
    const auto spread = [this](QAction* item, Arrange::Spread how) {
        connect(item, &QAction::triggered, this,
                [this, how] { DrawingCanvas->spreadSelection(how); });
    };
    spread(Menus->ArrangeSpreadHorizontally, Arrange::Spread::Horizontally);
    spread(Menus->ArrangeSpreadVertically, Arrange::Spread::Vertically);
    spread(Menus->ArrangeSpreadAlongLine, Arrange::Spread::AlongLine);
    handle(Menus->ArrangeSlalom, &MainWindow::_ArrangeSlalom_Action);
    handle(Menus->EditTurnTo, &MainWindow::turnTo);
    Menus->FileKeepCompressed->setChecked(Globals::keepSiteCompressed);
    Menus->FileKeepCompressed->setStatusTip(
        tr("Saved maps hold a JPEG or PNG site picture as it is, not as a much larger BMP"));
    connect(Menus->FileKeepCompressed, &QAction::toggled, this,
            [](bool on) { Globals::keepSiteCompressed = on; });
    Menus->ViewCaptionHalo->setChecked(Globals::captionHalo);
    DrawingCanvas->setCaptionHalo(Globals::captionHalo);
    Menus->ViewCaptionHalo->setStatusTip(
        tr("Captions have a thin white outline, so that they read on dark asphalt"));
    connect(Menus->ViewCaptionHalo, &QAction::toggled, this, [this](bool on) {
        Globals::captionHalo = on;
        DrawingCanvas->setCaptionHalo(on);
    });
    connect(Menus->FileExportOptions, &QAction::triggered, this, [this] {
        bool halo = Globals::exportCaptionHalo;
        bool line = Globals::exportDrivingLine;
        if (Dialogs::get().askExportOptions(this, halo, line)) {
            Globals::exportCaptionHalo = halo;
            Globals::exportDrivingLine = line;
        }
    });
    Menus->ViewSnapToGrid->setChecked(Globals::snapToGrid);
    connect(Menus->ViewSnapToGrid, &QAction::toggled, this, [this](bool on) {
        Globals::snapToGrid = on;
        DrawingCanvas->setSnapToGrid(on);
    });
    connect(Menus->ViewZoomIn, &QAction::triggered, DrawingCanvas, &ObjectContainerCanvas::zoomIn);
    connect(Menus->ViewZoomOut, &QAction::triggered, DrawingCanvas,
            &ObjectContainerCanvas::zoomOut);
    connect(Menus->ViewActualSize, &QAction::triggered, DrawingCanvas,
            &ObjectContainerCanvas::actualSize);
    connect(Menus->ViewFitSite, &QAction::triggered, DrawingCanvas,
            &ObjectContainerCanvas::fitSite);
    handle(Menus->EditUndo, &MainWindow::_EditUndo_Action);
    handle(Menus->EditRedo, &MainWindow::_EditRedo_Action);
    // Undo and Redo name the step they take and are enabled only when there is one.
    QUndoStack& history = map().history();
    const auto showHistory = [this, &history] {
        const auto show = [](QAction* item, bool can, QString text) {
            item->setEnabled(can);
            if (item->text() != text) {
                item->setText(text);
            }
        };
        // The menu bar's own texts, with the step's name where there is one.
        //: Edit > Undo naming the step it takes back: "&Undo Move".
        show(Menus->EditUndo, history.canUndo(),
             history.canUndo()
                 ? QCoreApplication::translate("MainMenuBar", "&Undo %1").arg(history.undoText())
                 : QCoreApplication::translate("MainMenuBar", "&Undo"));
        //: Edit > Redo naming the step it takes again: "&Redo Move".
        show(Menus->EditRedo, history.canRedo(),
             history.canRedo()
                 ? QCoreApplication::translate("MainMenuBar", "&Redo %1").arg(history.redoText())
                 : QCoreApplication::translate("MainMenuBar", "&Redo"));
    };
    connect(&history, &QUndoStack::indexChanged, this, showHistory);
    connect(&history, &QUndoStack::cleanChanged, this, showHistory);
    showHistory();
    handle(Menus->FileExporttoPNG, &MainWindow::_FileExporttoPNG_Action);
    handle(Menus->FileLoadImage, &MainWindow::_FileLoadImage_Action);
    handle(Menus->FileNewMap, &MainWindow::_FileNewMap_Action);
    handle(Menus->FileOpen, &MainWindow::_FileOpen_Action);
    handle(Menus->FileSave, &MainWindow::_FileSave_Action);
    handle(Menus->FileSaveAs, &MainWindow::_FileSaveAs_Action);
    handle(Menus->HelpAbout, &MainWindow::_HelpAbout_Action);
    handle(Menus->HelpTopics, &MainWindow::_HelpTopics_Action);
    handle(Menus->HelpSample, &MainWindow::openSampleCourse);
    handle(Menus->WindowCaption, &MainWindow::_WindowCaption_Action);
    handle(Menus->WindowGrid, &MainWindow::_WindowGrid_Action);
    handle(Menus->WindowObjectSize, &MainWindow::_WindowObjectSize_Action);
    handle(Menus->WindowRotate, &MainWindow::_WindowRotate_Action);
    // Escape ends the canvas's tool in use (measuring, placing, ...); with none, it clears the
    // selection.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (mToolPress == ToolPress::Dragging) {
            // The drag of a tool button is given up; its release places nothing.
            endToolDrag();
            mToolPress = ToolPress::GivenUp;
        } else if (QWidget* focused = QApplication::focusWidget();
                   focused && !kindOf(qobject_cast<QToolButton*>(focused)).isEmpty()) {
            // From a tool button reached with Tab, back to the canvas.
            DrawingCanvas->setFocus(Qt::OtherFocusReason);
        } else if (DrawingCanvas->escape()) {
            statusBar()->clearMessage();
        } else {
            DrawingCanvas->DeselectAll();
        }
    });
    showRecentMaps();
    // Exit closes the main window the same way its close box does, with the same prompt.
    connect(Menus->FileQuit, &QAction::triggered, this, [this] { close(); });
}

void MainWindow::showStatusMessage(const QString& text, int timeout) {
    QStatusBar* bar = statusBar();
    // The bar writes a message from its left edge to its first part that always shows.
    const int right = Course && Course->countBar->isVisible() ? Course->countBar->x()
                                                              : bar->width() - kStatusMargin;
    bar->showMessage(
        bar->fontMetrics().elidedText(text, Qt::ElideMiddle, right - 2 * kStatusMargin), timeout);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        showStatusMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---- Opening and closing ----

void MainWindow::Event_Open() {
    copySelection = std::make_shared<CanvasObject>();
    QRect bounds;
    if (Globals::MainWidth > 100 || Globals::MainLeft > 1) {
        // Left and top place the window's frame; width and height are its inside.
        const auto place = [](qint64 v) {
            return static_cast<int>(std::clamp<qint64>(v, -100000, 100000));
        };
        const QRect stored(place(Globals::MainLeft), place(Globals::MainTop),
                           static_cast<int>(std::clamp<qint64>(Globals::MainWidth, 64, 32000)),
                           static_cast<int>(std::clamp<qint64>(Globals::MainHeight, 64, 32000)));
        // A place that no screen shows (a screen gone, a damaged file) is brought back where
        // the user can reach the window.
        bounds = Screens::reachable(stored);
    } else {
        // The first start: at the top left of the screen, at the usual size where the screen
        // has room for it, else as large as fits.
        bounds = Screens::firstPlace(size(), Screens::kFrameGuess, Screens::primaryAvailable());
    }
    move(bounds.topLeft());
    resize(bounds.size());
    Palettes::showAtStart();
    // The palettes' controls may have moved the map's settings as they opened: that is where
    // the map begins.
    map().clearHistory();
    showFileName();
}

void MainWindow::offerRecovery() {
    // The window holds one map: once the newest copy is recovered, the older ones wait for
    // the next start. Discard and Later go on to the next one.
    for (RecoveryCopies::Left& copy : RecoveryCopies::leftBehind()) {
        const QString name =
            copy.mapFile.isEmpty() ? tr("Untitled") : QFileInfo(copy.mapFile).fileName();
        const QString text =
            tr("%1 ended without closing a map. A recovery copy of %2 from %3 holds changes "
               "that were not saved.\n\nRecover opens it, Discard deletes it, Later keeps it "
               "for the next start.")
                .arg(App::PackageName(), name,
                     QLocale().toString(copy.time.toLocalTime(), QLocale::ShortFormat));
        switch (Dialogs::get().askRecover(this, text)) {
            case Dialogs::Recovery::Recover:
                // A copy that cannot be read is told and kept.
                if (loadMapFile(copy.copyPath(), [&copy](MapFile::Content& content, QString* error,
                                                         Progress* progress, SitePreview* preview) {
                        return RecoveryCopies::read(copy, content, error, progress, preview);
                    })) {
                    // The map is the original file's, with changes not yet saved in it.
                    MapFile = copy.mapFile;
                    setDirty(true);
                    RecoveryCopies::discard(copy);
                    return;
                }
                break;
            case Dialogs::Recovery::Discard:
                RecoveryCopies::discard(copy);
                break;
            case Dialogs::Recovery::Later:
                break;
        }
    }
}

bool MainWindow::Event_CancelClose() {
    Globals::MainLeft = x();
    Globals::MainTop = y();
    Globals::MainWidth = width();
    Globals::MainHeight = height();

    Palettes::closeAll();

    if (!dirty() || !DrawingCanvas->hasBackdrop()) {
        return false;
    }
    switch (
        Dialogs::get().askYesNoCancel(this, tr("Do you want to save this map before Exiting?"))) {
        case Dialogs::Answer::Yes:
            // A save that does not complete keeps the window open, so the map is not lost.
            return !SaveMapFile();
        case Dialogs::Answer::No:
            return false;
        case Dialogs::Answer::Cancel:
            break;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (Event_CancelClose()) {
        event->ignore();
    } else {
        // Saved or given up: either way the user answered for the map.
        mRecovery->remove();
        event->accept();
    }
}

// ---- Tool buttons ----

void MainWindow::toolOrangeCone_Action() {
    DrawingCanvas->AddObject(ObjectPictures::Cone_Top(), QString(), QStringLiteral("cone"));
}

void MainWindow::toolGreenCone_Action() {
    DrawingCanvas->AddObject(ObjectPictures::Cone_Top_Green(), QString(), QStringLiteral("marker"));
}

void MainWindow::toolOrangePointer_Action() {
    DrawingCanvas->AddObject(ObjectPictures::Cone_Pointer_Orange(), QString(),
                             QStringLiteral("pointer"));
}

void MainWindow::toolGreenPointer_Action() {
    DrawingCanvas->AddObject(ObjectPictures::Cone_Pointer_Green(), QString(),
                             QStringLiteral("marker_pointer"));
}

void MainWindow::toolArrowLeft_Action() {
    DrawingCanvas->AddObject(ObjectPictures::direction_left_arrow(), QString(),
                             QStringLiteral("directional_left"));
}

void MainWindow::toolArrowRight_Action() {
    DrawingCanvas->AddObject(ObjectPictures::direction_right_arrow(), QString(),
                             QStringLiteral("directional_right"));
}

void MainWindow::toolArrow_Action() {
    DrawingCanvas->AddObject(ObjectPictures::direction_arrow(), QString(),
                             QStringLiteral("directional"));
}

// ---- Edit commands ----

bool MainWindow::_EditCopy_Action() {
    editor().keepSelection();
    return true;
}

bool MainWindow::_EditCut_Action() {
    _EditCopy_Action();
    //: The undo step of Edit > Cut, as Edit > Undo names it.
    MapDocument::Edit edit(map(), tr("Cut"));
    _EditDelete_Action();
    return true;
}

bool MainWindow::_EditDelete_Action() {
    if (map().groupSelected()) {
        DrawingCanvas->removeSelection();
    } else {
        DrawingCanvas->RemoveObject(DrawingCanvas->SelectedObject());
    }
    return true;
}

bool MainWindow::_EditPaste_Action() {
    editor().pasteKept(false);
    return true;
}

bool MainWindow::_EditDuplicate_Action() {
    DrawingCanvas->duplicateSelection();
    return true;
}

bool MainWindow::_EditSelectAll_Action() {
    DrawingCanvas->selectAll();
    return true;
}

bool MainWindow::_ArrangeSlalom_Action() {
    Dialogs::Slalom slalom;
    slalom.spacing = Arrange::slalomSpacing(map().settings());
    // Typed in the site's unit once the map has a scale.
    const SiteScale& scale = map().course().scale;
    if (scale.isSet()) {
        slalom.unit = Distances::shownUnit(scale);
        slalom.pixelsPerUnit = scale.pixelsPerMetre * SiteScale::metresPer(slalom.unit);
    }
    if (!Dialogs::get().askSlalom(this, slalom)) {
        return true;
    }
    if (slalom.count < 1 || !(slalom.spacing > 0.0)) {
        Dialogs::get().message(
            this, tr("A slalom needs at least one cone and a spacing greater than nothing."));
        return true;
    }
    DrawingCanvas->setTool(std::make_unique<SlalomTool>(
        slalom.green ? QStringLiteral("marker") : QStringLiteral("cone"), slalom.count,
        slalom.spacing));
    showStatusMessage(tr("Drag the slalom's line on the map from its first cone; Escape cancels."),
                      kSlalomHintMilliseconds);
    return true;
}

bool MainWindow::turnTo() {
    const CanvasObjectRef object = map().selectedObject();
    if (!object) {
        Dialogs::get().message(this, tr("Select the object to turn first."));
        return true;
    }
    // The object's angle as it stands, clockwise, from 0 to 360 to a tenth of a degree.
    double degrees = std::round(object->rotation * 1800.0 / M_PI) / 10.0;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    if (!std::isfinite(degrees)) {
        degrees = 0.0;
    }
    bool aboutMiddle = false;
    const bool group = object->Selected && map().groupSelected();
    if (!Dialogs::get().askTurn(this, degrees, group, aboutMiddle)) {
        return true;
    }
    editor().turnSelection(degrees * M_PI / 180.0, aboutMiddle, MapDocument::newGesture());
    return true;
}

// ---- Placing with the tool buttons ----

QString MainWindow::kindOf(const QObject* button) const {
    const std::pair<const QToolButton*, const char*> kinds[] = {
        {toolOrangeCone, "cone"},
        {toolGreenCone, "marker"},
        {toolOrangePointer, "pointer"},
        {toolGreenPointer, "marker_pointer"},
        {toolArrowLeft, "directional_left"},
        {toolArrowRight, "directional_right"},
        {toolArrow, "directional"}};
    for (const auto& [tool, kind] : kinds) {
        if (tool == button) {
            return QLatin1String(kind);
        }
    }
    return QString();
}

void MainWindow::armTool(const QString& kind) {
    DrawingCanvas->setTool(std::make_unique<PlaceTool>(kind));
    const ObjectKind* known = ObjectKinds::find(kind);
    //: %1 is the kind of object placed, as its tool button's tip names it: "Orange cone".
    showStatusMessage(tr("Click on the map to place: %1. Escape ends.")
                          .arg(known
                                   ? QCoreApplication::translate("ObjectKinds", known->displayName)
                                   : QString()));
}

void MainWindow::startToolDrag() {
    mHoldTimer.stop();
    mPressedTool->setDown(false);
    if (mToolPress == ToolPress::Held) {
        // The hold armed the button before the pointer moved on: the press is a drag after all.
        const auto* armed = dynamic_cast<const PlaceTool*>(DrawingCanvas->tool());
        if (armed && armed->kind() == kindOf(mPressedTool)) {
            DrawingCanvas->setTool(nullptr);
            statusBar()->clearMessage();
        }
    }
    mToolPress = ToolPress::Dragging;
    // The object's picture follows the pointer, its middle where the object will go.
    QApplication::setOverrideCursor(QCursor(mPressedTool->icon().pixmap(mPressedTool->iconSize())));
}

void MainWindow::dropTool(QPointF globalPos) {
    const QString kind = kindOf(mPressedTool);
    endToolDrag();
    // Dropped on the map, not on a window in front of it, the object goes where it was let go.
    for (const QWidget* under = QApplication::widgetAt(globalPos.toPoint()); under;
         under = under->parentWidget()) {
        if (under == DrawingCanvas) {
            DrawingCanvas->placeObject(
                kind, DrawingCanvas->toMap(DrawingCanvas->mapFromGlobal(globalPos)));
            return;
        }
    }
}

void MainWindow::endToolDrag() {
    if (mToolPress == ToolPress::Dragging) {
        QApplication::restoreOverrideCursor();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || kindOf(button).isEmpty()) {
        return QMainWindow::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Enter or Space on a tool button reached with Tab places its object in the middle
            // of the map in view, selected, and gives the keys to the canvas, where the arrow
            // keys move it.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
                key->key() != Qt::Key_Space) {
                break;
            }
            if (!key->isAutoRepeat()) {
                const QRect shown = DrawingCanvas->viewport();
                DrawingCanvas->placeObject(kindOf(button),
                                           DrawingCanvas->toMap(QPointF(shown.center())));
                DrawingCanvas->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        case QEvent::KeyRelease: {
            // Space clicks a button on its release: the press has placed the object already.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space) {
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                break;
            }
            if (mouse->modifiers() & Qt::ControlModifier) {
                armTool(kindOf(button));
                return true;  // taken: the button adds nothing
            }
            mPressedTool = button;
            mToolPressAt = mouse->position().toPoint();
            mToolPress = ToolPress::Click;
            mHoldTimer.start();
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mPressedTool != button || !(mouse->buttons() & Qt::LeftButton)) {
                break;
            }
            if ((mToolPress == ToolPress::Click || mToolPress == ToolPress::Held) &&
                (mouse->position().toPoint() - mToolPressAt).manhattanLength() >=
                    QApplication::startDragDistance()) {
                startToolDrag();
            }
            if (mToolPress != ToolPress::Click) {
                return true;  // held, dragged or given up, the button stays up
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            mHoldTimer.stop();
            if (mPressedTool == button && mouse->button() == Qt::LeftButton) {
                if (mToolPress == ToolPress::Dragging) {
                    dropTool(mouse->globalPosition());
                }
                mPressedTool = nullptr;
                mToolPress = ToolPress::Click;
            }
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::_EditUndo_Action() {
    // Stepping back or forward to the map as last saved or loaded makes it unchanged again,
    // stepping away from it changed: the history tells.
    map().undo();
    return true;
}

bool MainWindow::_EditRedo_Action() {
    map().redo();
    return true;
}

bool MainWindow::dirty() const {
    return map().isModified();
}

void MainWindow::setDirty(bool value) {
    map().setModified(value);
    showFileName();
}

void MainWindow::showFileName() {
    if (mFileLabel) {
        const bool changed = dirty();
        const QString name = MapFile.isEmpty() ? tr("Untitled") : QFileInfo(MapFile).fileName();
        mFileLabel->setText(changed ? name + QStringLiteral(" *") : name);
        mFileLabel->setToolTip(changed ? tr("%1 has changes that are not saved").arg(name)
                                       : QDir::toNativeSeparators(MapFile));
    }
}

// ---- Recent maps ----

void MainWindow::showRecentMaps() {
    QMenu* menu = Menus->FileOpenRecent;
    menu->clear();
    int number = 0;
    for (const QString& path : Globals::RecentMaps) {
        ++number;
        // The name as it is: '&' would mark a mnemonic, a tab start the shortcut's column.
        QString name = QFileInfo(path).fileName();
        name.replace(u'&', QStringLiteral("&&"));
        for (const QChar space : {u'\t', u'\n', u'\r'}) {
            name.replace(space, u' ');
        }
        QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { openRecentMap(path); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(tr("&Clear Menu"));
    clear->setObjectName(QStringLiteral("FileClearRecent"));
    clear->setEnabled(!Globals::RecentMaps.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        Globals::RecentMaps.clear();
        showRecentMaps();
    });
}

void MainWindow::rememberMap(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    Globals::RecentMaps.removeAll(full);
    Globals::RecentMaps.prepend(full);
    while (Globals::RecentMaps.size() > Globals::kRecentMapsKept) {
        Globals::RecentMaps.removeLast();
    }
    showRecentMaps();
}

void MainWindow::openRecentMap(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // Moved or deleted since: it leaves the list.
        Dialogs::get().message(
            this, tr("The map file %1 is no longer there.").arg(QDir::toNativeSeparators(path)));
        Globals::RecentMaps.removeAll(path);
        showRecentMaps();
        return;
    }
    if (!promptToSave(tr("Do you want to save this map before opening another one?"))) {
        return;
    }
    openMapFile(path);
}

MapDocument& MainWindow::map() const {
    return *mDocument;
}

MapEditor& MainWindow::editor() const {
    return *mEditor;
}

RecoveryCopies& MainWindow::recovery() const {
    return *mRecovery;
}

// ---- Window menu ----

bool MainWindow::_WindowCaption_Action() {
    CaptionEdit::showPalette();
    return true;
}

bool MainWindow::_WindowGrid_Action() {
    wGrid::showPalette();
    return true;
}

bool MainWindow::_WindowObjectSize_Action() {
    wObjectSize::showPalette();
    return true;
}

bool MainWindow::_WindowRotate_Action() {
    wRotateTool::showPalette();
    return true;
}

// ---- Document commands ----

bool MainWindow::promptToSave(const QString& question) {
    if (!dirty()) {
        return true;
    }
    switch (Dialogs::get().askYesNoCancel(this, question)) {
        case Dialogs::Answer::Yes:
            // Only a completed save lets the command replace the map.
            return SaveMapFile();
        case Dialogs::Answer::No:
            return true;
        case Dialogs::Answer::Cancel:
            break;
    }
    return false;
}

bool MainWindow::_FileNewMap_Action() {
    if (!promptToSave(tr("Do you want to save this map before creating a new one?"))) {
        return true;
    }
    dropSiteDecode();
    DrawingCanvas->DeselectAll();
    DrawingCanvas->RemoveAllObjects();
    DrawingCanvas->clearBackdrop();
    for (const SizeGroup group : {SizeGroup::Cones, SizeGroup::Directionals, SizeGroup::Pointers}) {
        map().setSize(group, MapDefaults::kObjectSize);
    }
    Palettes::tellNewDocument();
    //: The undo step of File > New Map, as Edit > Undo names it.
    map().setCourse(CourseSettings(), tr("New Map"));
    // A new map starts a fresh history.
    map().clearHistory();
    mRecovery->remove();
    MapFile.clear();
    showFileName();
    return true;
}

bool MainWindow::_FileOpen_Action() {
    if (!promptToSave(tr("Do you want to save this map before opening another one?"))) {
        return true;
    }
    const QString path =
        Dialogs::get().openFile(this, FileTypeGroup1::mapOpenFilter(), lastFolder());
    if (path.isEmpty()) {
        return true;  // a cancelled dialog changes nothing
    }
    remember(path);
    openMapFile(path);
    return true;
}

void MainWindow::openStartMap(const QString& path, bool usable) {
    if (!usable) {
        //: %1 tells why, on a line of its own.
        Dialogs::get().message(
            this, tr("The map file could not be opened.\n%1").arg(Paths::unusableNameReason(path)));
    } else if (!path.isEmpty() && !dirty()) {
        // A map recovered at the start is not replaced before the user has seen it.
        openMapFile(path);
    }
}

bool MainWindow::openMapFile(const QString& path) {
    if (!loadMapFile(path)) {
        return false;
    }
    mRecovery->remove();
    MapFile = path;
    rememberMap(path);
    showFileName();
    return true;
}

namespace {
// Shows a large site's reduced picture on the canvas while its whole picture is decoded; the
// map comes back when it goes out of scope, unless the new map took its place by then.
class CanvasPreview : public SitePreview {
public:
    explicit CanvasPreview(ObjectContainerCanvas& canvas, bool pending = false)
        : mCanvas(canvas), mPending(pending) {}
    ~CanvasPreview() override { mCanvas.endSitePreview(); }
    CanvasPreview(const CanvasPreview&) = delete;
    CanvasPreview& operator=(const CanvasPreview&) = delete;

    int reduction(QSize site) override { return mCanvas.sitePreviewReduction(site); }
    void show(const QImage& reduced, QSize site) override {
        mCanvas.showSitePreview(reduced, site);
    }
    bool opensPending() const override { return mPending; }

private:
    ObjectContainerCanvas& mCanvas;
    bool mPending;
};
}  // namespace

MainWindow::MapState MainWindow::mapState() const {
    MapState state;
    state.whole.objects = map().objects();
    state.whole.background = map().background();
    state.whole.backgroundBytes = map().backgroundBytes();
    state.whole.siteSize = map().siteSize();
    state.whole.sitePreview = map().sitePreview();
    state.whole.settings = map().settings();
    state.whole.course = map().course();
    state.mapFile = MapFile;
    state.dirty = dirty();
    if (mSiteDecode && mSiteDecode->readsRows() && map().sitePending() &&
        map().backgroundBytes().constData() == mSiteDecode->bytes.constData()) {
        state.sitePath = mSiteDecode->path;
    }
    return state;
}

void MainWindow::restoreMap(MapState&& state) {
    const QByteArray bytes = state.whole.backgroundBytes;
    const bool pending = state.whole.background.isNull() && !state.whole.siteSize.isEmpty();
    const QSize site = state.whole.siteSize;
    const int shown = state.whole.sitePreview.width();
    DrawingCanvas->replaceMap(std::move(state.whole));
    DrawingCanvas->showNewSite();
    Palettes::tellDocumentOpen();
    map().clearHistory();
    MapFile = state.mapFile;
    setDirty(state.dirty);
    if (pending) {
        // Its own decode was dropped when the other map opened: it starts again.
        auto decode = std::make_unique<SiteDecode>();
        decode->bytes = bytes;
        if (state.sitePath.isEmpty()) {
            decode->before = MapState();
        } else {
            // Its rows are read again, every few of them shown as before.
            decode->path = state.sitePath;
            decode->rowsReduction = (site.width() + shown - 1) / std::max(shown, 1);
        }
        startSiteDecode(std::move(decode));
    }
}

void MainWindow::startSiteDecode(std::unique_ptr<SiteDecode> decode) {
    dropSiteDecode();
    mSiteDecode = std::move(decode);
    const QByteArray bytes = mSiteDecode->bytes;
    const QString path = mSiteDecode->path;
    if (mSiteDecode->readsRows()) {
        // The rows read so far take the reduced picture's place every little while.
        auto seen = std::make_shared<SiteDecode::RowsSeen>();
        mSiteDecode->rowsSeen = seen;
        mSiteDecode->rowsTimer = new QTimer(this);
        mSiteDecode->rowsTimer->setInterval(kRowsShownMs);
        connect(mSiteDecode->rowsTimer, &QTimer::timeout, this, &MainWindow::showSiteRows);
        mSiteDecode->rowsTimer->start();
        const int reduction = mSiteDecode->rowsReduction;
        std::shared_ptr<std::atomic<bool>> stop = mSiteDecode->stop;
        mSiteDecode->future = QtConcurrent::run([path, reduction, seen, stop] {
            SiteDecode::Result result;
            result.picture = Pictures::loadShowingRows(
                path, result.compressed, reduction,
                [&seen](const QImage& rows, QSize) {
                    QImage copy = rows.copy();
                    const std::lock_guard<std::mutex> lock(seen->mutex);
                    seen->picture = std::move(copy);
                },
                &result.why, stop.get());
            result.lackedMemory = result.picture.isNull() && !stop->load() && lackedMemoryFor(path);
            return result;
        });
    } else {
        mSiteDecode->future = QtConcurrent::run([bytes, path] {
            SiteDecode::Result result;
            result.picture = Pictures::decode(bytes, &result.why);
            result.lackedMemory =
                result.picture.isNull() && !path.isEmpty() && lackedMemoryFor(path);
            return result;
        });
    }
    mSiteDecode->watcher = new QFutureWatcher<SiteDecode::Result>(this);
    connect(mSiteDecode->watcher, &QFutureWatcherBase::finished, this,
            &MainWindow::siteDecodeEnded);
    mSiteDecode->watcher->setFuture(mSiteDecode->future);
}

void MainWindow::showSiteRows() {
    if (!mSiteDecode || !mSiteDecode->rowsSeen) {
        return;
    }
    QImage rows;
    {
        const std::lock_guard<std::mutex> lock(mSiteDecode->rowsSeen->mutex);
        rows = std::move(mSiteDecode->rowsSeen->picture);
        mSiteDecode->rowsSeen->picture = QImage();
    }
    // Rows of another size than the reduced picture's come from a file changed meanwhile.
    if (!rows.isNull() && rows.size() == map().sitePreview().size()) {
        map().sitePreviewGrew(mSiteDecode->bytes, rows);
    }
}

void MainWindow::dropSiteDecode() {
    mSiteDecode.reset();
}

void MainWindow::siteDecodeEnded() {
    // A picture that could not be opened brings the earlier map back: not under a dialog that
    // is open meanwhile, which may be working on the map.
    if (mSiteDecode && mSiteDecode->future.isFinished() &&
        mSiteDecode->future.result().picture.isNull() && QApplication::activeModalWidget()) {
        QTimer::singleShot(kDialogRetryMs, this, &MainWindow::siteDecodeEnded);
        return;
    }
    finishSiteDecode();
}

void MainWindow::finishSiteDecode() {
    if (!mSiteDecode || !mSiteDecode->future.isFinished()) {
        return;
    }
    const std::unique_ptr<SiteDecode> decode = std::move(mSiteDecode);
    SiteDecode::Result result = decode->future.takeResult();
    mSiteFailed = result.picture.isNull();
    if (!mSiteFailed) {
        // What a map file's site was read from stays with it; a background picture's file is
        // kept only when it is smaller than the picture's pixels, as when it is opened whole.
        // A BMP file read a few rows at a time keeps what a plain read of it keeps.
        const QByteArray kept =
            decode->readsRows() ? result.compressed
            : decode->path.isEmpty() || decode->bytes.size() < result.picture.sizeInBytes()
                ? decode->bytes
                : QByteArray();
        map().siteDecoded(decode->bytes, std::move(result.picture), kept);
        return;
    }
    // No half-opened site stays: what was there before comes back, then the user is told.
    if (decode->before) {
        restoreMap(std::move(*decode->before));
        const QString bad = QCoreApplication::translate("MapFile", MapFile::kBadPicture);
        Dialogs::get().message(this,
                               tr("The map file could not be opened.\n%1")
                                   .arg(result.why.isEmpty() ? bad : bad + u' ' + result.why));
    } else {
        map().siteFailed(decode->bytes, decode->beforePicture, decode->beforeBytes);
        Dialogs::get().message(this, result.lackedMemory
                                         ? tr("The picture is too large for the memory available.")
                                         : tr("The picture could not be opened."));
    }
}

bool MainWindow::awaitSite() {
    if (!mSiteDecode) {
        return true;
    }
    {
        LongWork work(this, tr("Opening the picture..."));
        if (!work.await([this] { return !mSiteDecode || mSiteDecode->future.isFinished(); })) {
            return false;  // the decode goes on
        }
    }
    finishSiteDecode();
    return !mSiteFailed;
}

bool MainWindow::loadMapFile(
    const QString& path,
    const std::function<bool(MapFile::Content&, QString*, Progress*, SitePreview*)>& read) {
    MapFile::Content content;
    QString error;
    // A map file's large JPEG site opens pending; a recovery copy's waits for its picture, as
    // the copy is let go once it is opened.
    CanvasPreview preview(*DrawingCanvas, !read);
    {
        LongWork work(this, tr("Opening the map file..."));
        if (read ? !read(content, &error, &work, &preview)
                 : !MapFile::readFile(path, content, &error, &work, &preview)) {
            if (work.cancelled()) {
                return false;  // the map stays as it was
            }
            //: %1 tells why, on a line of its own.
            error = tr("The map file could not be opened.\n%1").arg(error);
        }
    }
    if (!error.isEmpty()) {
        // The message is seen over the map as it was.
        DrawingCanvas->endSitePreview();
        Dialogs::get().message(this, error);
        return false;
    }
    std::unique_ptr<SiteDecode> decode;
    if (content.background.isNull()) {
        decode = std::make_unique<SiteDecode>();
        decode->bytes = content.backgroundBytes;
        decode->before = mapState();
    }
    // An earlier site still being decoded is of no use now (the earlier map, if it comes
    // back, decodes it again).
    dropSiteDecode();
    DrawingCanvas->loadContent(std::move(content));
    DrawingCanvas->showNewSite();
    DrawingCanvas->endSitePreview();
    Palettes::tellDocumentOpen();
    // What the palettes' controls did as they followed the opened map is no step to undo.
    map().clearHistory();
    if (decode) {
        startSiteDecode(std::move(decode));
    }
    return true;
}

bool MainWindow::_FileSave_Action() {
    SaveMapFile();
    return true;
}

bool MainWindow::_FileSaveAs_Action() {
    saveMapFileAs();
    return true;
}

void MainWindow::remember(const QString& path) {
    mLastFolder = QFileInfo(path).absolutePath();
}

QString MainWindow::mapFolder() const {
    return MapFile.isEmpty() ? lastFolder() : QFileInfo(MapFile).absolutePath();
}

QString MainWindow::lastFolder() const {
    // Before any dialog of this run: the folder of the map used last.
    if (mLastFolder.isEmpty() && !Globals::RecentMaps.isEmpty()) {
        return QFileInfo(Globals::RecentMaps.first()).absolutePath();
    }
    return mLastFolder;
}

namespace {
// Whether a picture that could not be read has a size that its header tells and the decoder
// accepts, and yet no room for its pixels.
bool lackedMemoryFor(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > Pictures::kMaxBackgroundSide ||
        size.height() > Pictures::kMaxBackgroundSide) {
        return false;
    }
    const QImage pixels(size, QImage::Format_ARGB32);
    return pixels.isNull();
}

}  // namespace

bool MainWindow::_FileLoadImage_Action() {
    const QString path =
        Dialogs::get().openFile(this, FileTypeGroup1::backgroundImageFilter(), lastFolder());
    if (path.isEmpty()) {
        return true;
    }
    remember(path);
    // The background it replaces is one the history can bring back: it is whole first.
    if (!awaitSite()) {
        return true;
    }
    // A large JPEG site is shown at once from a reduced picture, the map usable meanwhile,
    // while its whole picture is decoded on another thread.
    {
        QByteArray bytes;
        CanvasPreview pending(*DrawingCanvas);
        QSize site;
        QImage reduced;
        QFile file(path);
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) &&
            file.peek(3).startsWith("\xFF\xD8\xFF")) {
            file.close();
            if (TextFile::readBytes(path, bytes, nullptr)) {
                reduced = Pictures::reducedJpeg(bytes, pending, &site);
            }
        }
        if (!reduced.isNull()) {
            auto decode = std::make_unique<SiteDecode>();
            decode->bytes = bytes;
            decode->path = path;
            decode->beforePicture = map().background();
            decode->beforeBytes = map().backgroundBytes();
            map().setPendingBackground(site, std::move(reduced), std::move(bytes));
            DrawingCanvas->showNewSite();
            startSiteDecode(std::move(decode));
            return true;
        }
    }
    // So is a large BMP file of the kind whose rows are read a few at a time: its header tells
    // its size, and the rows read so far, every few rows and columns, are its reduced picture,
    // the rows not read yet empty.
    if (QFileInfo(path).isFile()) {  // a pipe would keep the reader waiting
        QFile file(path);
        QByteArray head;
        QSize site;
        if (file.open(QIODevice::ReadOnly)) {
            head = file.read(kBmpHeadBytes);
        }
        const int reduction = BmpRows::Reader::reads(head.constData(), head.size(), &site)
                                  ? DrawingCanvas->sitePreviewReduction(site)
                                  : 1;
        QImage reduced;
        if (reduction > 1) {
            reduced = QImage((site.width() + reduction - 1) / reduction,
                             (site.height() + reduction - 1) / reduction,
                             QImage::Format_ARGB32_Premultiplied);
            reduced.fill(Qt::transparent);
        }
        if (!reduced.isNull()) {
            auto decode = std::make_unique<SiteDecode>();
            // The header, its own copy, tells this site apart in the map and its history.
            decode->bytes = QByteArray(head.constData(), head.size());
            decode->path = path;
            decode->rowsReduction = reduction;
            decode->beforePicture = map().background();
            decode->beforeBytes = map().backgroundBytes();
            map().setPendingBackground(site, std::move(reduced), decode->bytes);
            DrawingCanvas->showNewSite();
            startSiteDecode(std::move(decode));
            return true;
        }
    }
    // A big site takes seconds to decode: the decoder runs on another thread while the window
    // repaints and offers Cancel. A cancelled decode runs to its end and is dropped. A large
    // BMP site is seen meanwhile from its rows read so far.
    struct Decoded {
        QImage picture;
        QByteArray compressed;
        bool lackedMemory = false;
    };
    struct RowsSeen {
        std::mutex mutex;
        QImage picture;
        QSize site;
    };
    int reduction = 1;
    if (QFileInfo(path).isFile()) {  // a pipe would keep the reader waiting
        QImageReader header(path);
        header.setDecideFormatFromContent(true);
        if (header.format() == "bmp") {
            reduction = DrawingCanvas->sitePreviewReduction(header.size());
        }
    }
    auto seen = std::make_shared<RowsSeen>();
    QFuture<Decoded> decoding = QtConcurrent::run([path, reduction, seen] {
        Decoded decoded;
        decoded.picture = Pictures::loadShowingRows(
            path, decoded.compressed, reduction, [&seen](const QImage& rows, QSize site) {
                const std::lock_guard<std::mutex> lock(seen->mutex);
                seen->picture = rows.copy();
                seen->site = site;
            });
        decoded.lackedMemory = decoded.picture.isNull() && lackedMemoryFor(path);
        return decoded;
    });
    {
        LongWork work(this, tr("Opening the picture..."));
        const bool finished = work.await([this, &decoding, &seen] {
            QImage rows;
            QSize site;
            {
                const std::lock_guard<std::mutex> lock(seen->mutex);
                rows = std::move(seen->picture);
                seen->picture = QImage();
                site = seen->site;
            }
            if (!rows.isNull()) {
                DrawingCanvas->showSitePreview(rows, site);
            }
            return decoding.isFinished();
        });
        if (!finished) {
            DrawingCanvas->endSitePreview();
            return true;  // the map stays as it was
        }
    }
    Decoded decoded = decoding.takeResult();
    QImage picture = std::move(decoded.picture);
    QByteArray compressed = std::move(decoded.compressed);
    if (picture.isNull()) {
        DrawingCanvas->endSitePreview();
        Dialogs::get().message(this, decoded.lackedMemory
                                         ? tr("The picture is too large for the memory available.")
                                         : tr("The picture could not be opened."));
        return true;
    }
    DrawingCanvas->setBackdrop(std::move(picture), std::move(compressed));
    DrawingCanvas->showNewSite();
    DrawingCanvas->endSitePreview();
    return true;
}

bool MainWindow::_FileExporttoPNG_Action() {
    SaveAsPNG();
    return true;
}

bool MainWindow::_HelpTopics_Action() {
    const QUrl address = App::helpAddress();
    const QString where = address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile())
                                                : address.toString();
    // Where the help cannot be shown, the user is told where it is, to open it another way.
    if (address.isLocalFile() && !QFileInfo(address.toLocalFile()).isFile()) {
        Dialogs::get().message(this, tr("The help page was not found. It belongs at:\n%1\n\n"
                                        "Reinstalling the program puts it back.")
                                         .arg(where));
    } else if (!Browser::open(address)) {
        Dialogs::get().message(this, tr("The help page could not be opened in a web browser. "
                                        "Open it yourself at:\n%1")
                                         .arg(where));
    }
    return true;
}

bool MainWindow::openSampleCourse() {
    QStringList looked;
    const QString path = App::sampleCourseFrom(QCoreApplication::applicationDirPath(), &looked);
    if (path.isEmpty()) {
        for (QString& place : looked) {
            place = QDir::toNativeSeparators(place);
        }
        Dialogs::get().message(this, tr("The sample course was not found. It belongs at:\n%1\n\n"
                                        "Reinstalling the program puts it back.")
                                         .arg(looked.join(QStringLiteral("\n"))));
        return true;
    }
    if (!promptToSave(QStringLiteral("Do you want to save this map before opening another one?"))) {
        return true;
    }
    // The shipped file is not the map's file: the map is a new one, unchanged, that Save asks
    // a place for. Neither the recent maps nor the dialogs' folder learn the sample's folder.
    if (loadMapFile(path)) {
        mRecovery->remove();
        MapFile.clear();
        showFileName();
    }
    return true;
}

bool MainWindow::_HelpAbout_Action() {
    wAbout::showModal();
    return true;
}

bool MainWindow::SaveMapFile() {
    return saveMap(false);
}

bool MainWindow::saveMapFileAs() {
    return saveMap(true);
}

bool MainWindow::saveMap(bool asNew) {
    if (!DrawingCanvas->hasBackdrop()) {
        Dialogs::get().message(this, tr("There is no background image in this Map File."));
        return false;
    }
    QString path = asNew ? QString() : MapFile;
    if (path.isEmpty()) {
        // Save As proposes the map's own name, to be changed into the new one.
        const QString proposed = MapFile.isEmpty() ? tr("Untitled") + QStringLiteral(".mv_map")
                                                   : QFileInfo(MapFile).fileName();
        path =
            Dialogs::get().saveFile(this, FileTypeGroup1::mapSaveFilter(), proposed, mapFolder());
        if (path.isEmpty()) {
            return false;
        }
        remember(path);
    }
    // A bitmap of the site needs its pixels; its JPEG or PNG file kept as it is does not.
    if (!(Globals::keepSiteCompressed && MapFileWriter::storesCompressed(map())) && !awaitSite()) {
        return false;
    }
    QString error;
    bool written = false;
    {
        LongWork work(this, tr("Saving the map file..."));
        written = MapFileWriter::write(map(), path, &error, &work, MapFileWriter::kPieceBytes,
                                       Globals::keepSiteCompressed);
        if (work.cancelled()) {
            return false;  // the earlier file and the map stay as they were
        }
    }
    if (!written) {
        Dialogs::get().message(this, tr("Unable to save the Map File. Data is corrupt, or you're "
                                        "trying to save a locked map file."));
        return false;
    }
    // The map's file is the one chosen only once it was written: after a failed first save the
    // next Save asks again, as there is no other way to choose another file.
    MapFile = path;
    map().markSaved();
    mRecovery->remove();
    showFileName();
    rememberMap(path);
    showSaveSize(QFileInfo(path).size());
    return true;
}

void MainWindow::showSaveSize(qint64 written) {
    const qint64 compressed = written > kMailableBytes && !Globals::keepSiteCompressed
                                  ? MapFileWriter::compressedFileSize(map())
                                  : -1;
    if (compressed <= 0 || compressed >= written) {
        if (mSaveSmaller && mSaveSmaller->isVisible()) {
            mSaveSmaller->hide();
            statusBar()->clearMessage();
        }
        return;
    }
    const auto megabytes = [](qint64 bytes) {
        return QLocale().toString(static_cast<double>(bytes) / 1.0e6, 'f', 1) +
               QStringLiteral(" MB");
    };
    if (!mSaveSmaller) {
        // At the right end of the status bar, made the first time it is needed.
        mSaveSmaller = new QToolButton(this);
        mSaveSmaller->setObjectName(QStringLiteral("saveSmaller"));
        mSaveSmaller->setToolButtonStyle(Qt::ToolButtonTextOnly);
        statusBar()->addPermanentWidget(mSaveSmaller);
        connect(mSaveSmaller, &QToolButton::clicked, this, [this] {
            Menus->FileKeepCompressed->setChecked(true);
            SaveMapFile();
        });
    }
    mSaveSmaller->setText(tr("Keep Compressed and Save (about %1)").arg(megabytes(compressed)));
    mSaveSmaller->setToolTip(
        tr("Turns on File > Keep Site Picture Compressed and saves again: the map file holds "
           "the site picture as the JPEG or PNG file it came from. Programs that read only "
           "bitmap sites cannot open such a map."));
    mSaveSmaller->show();
    showStatusMessage(tr("Saved %1: the site picture is kept as a bitmap. Kept compressed, the "
                         "map file would be about %2.")
                          .arg(megabytes(written), megabytes(compressed)));
}

void MainWindow::SaveAsPNG() {
    if (!DrawingCanvas->hasBackdrop()) {
        Dialogs::get().message(this, tr("There is no background image in this Map File."));
        return;
    }
    const QString path =
        Dialogs::get().saveFile(this, FileTypeGroup1::jpegExportFilter(),
                                tr("Untitled") + QStringLiteral(".jpg"), mapFolder());
    if (path.isEmpty()) {
        return;
    }
    remember(path);
    if (!awaitSite()) {
        return;
    }
    // The export is drawn and written a band at a time once the file is chosen.
    bool written = false;
    QString error;
    {
        LongWork work(this, tr("Exporting the map picture..."));
        written = MapExport::writeJpeg(map(), MapExport::title(), DrawingCanvas->logicalDpiX(),
                                       DrawingCanvas->logicalDpiY(), path, &error, &work,
                                       MapExport::kBandRows, Globals::exportCaptionHalo,
                                       Globals::exportDrivingLine);
        if (work.cancelled()) {
            return;  // an earlier file of that name stays as it was
        }
    }
    if (!written) {
        // The cause when it is known (as the export words it, in English or translated), else
        // the likely ones.
        QString cause = tr("The file may be locked or the disk full.");
        for (const char* reason :
             {MapExport::kDiskFull, MapExport::kIsFolder, MapExport::kNoMemory}) {
            const QString translated = QCoreApplication::translate("MapExport", reason);
            if (error == QLatin1String(reason) || error == translated) {
                cause = translated;
            }
        }
        //: %1 is the cause, a sentence of its own.
        Dialogs::get().message(this, tr("Unable to export the map picture. %1").arg(cause));
    }
}
