/*
 * Ties the course commands of the menus and the readouts of the status bar to the map and the
 * canvas of one window. Signals of the map keep a running cone count and refresh the readouts,
 * while an event filter on the canvas follows the pointer and notes where a drag begins. The
 * measuring, line, feature and scale commands hand a tool to the canvas, and their texts share
 * measureLabel with the drag distance. Printing and the exports run in a fixed order: check for a
 * background, ask the user, wait for the site picture, then write.
 */
#include "app/CourseCommands.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "app/ElidedLabel.h"
#include "app/IconPlate.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/SheetDialog.h"
#include "canvas/CourseTools.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/CourseSheet.h"
#include "document/DrivingLine.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"
#include "document/WebPage.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"

namespace {
// The widest division width the Grid palette's field holds (four digits).
constexpr qint64 kMostDivisionWidth = 9999;

// Makes a label that reads "0" until showCount() writes to it. The object name is how a kind's
// label can be found from outside, such as "count_" followed by the kind's name.
QLabel* countLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    return label;
}
}  // namespace

// The window must already have its menus, canvas and map, since all three are used here. The
// labels are made before any signal is connected, because the slots write to them. As a child of
// the window, this object is deleted with it.
CourseCommands::CourseCommands(MainWindow& window) : QObject(&window), mWindow(window) {
    MainMenuBar& menus = *window.Menus;
    ObjectContainerCanvas& canvas = *window.DrawingCanvas;

    // The status bar: where the pointer is and what is measured at the left, the count beside
    // the zoom at the right.
    QStatusBar* bar = window.statusBar();
    positionLabel = new ElidedLabel(Qt::ElideRight, &window);
    positionLabel->setObjectName(QStringLiteral("positionLabel"));
    // Keeps room for the coordinates; the other label at the left takes the width that is left
    // over, through its stretch of 1.
    positionLabel->setMinimumWidth(170);
    measureLabel = new ElidedLabel(Qt::ElideRight, &window);
    measureLabel->setObjectName(QStringLiteral("measureLabel"));

    countBar = new QWidget(&window);
    countBar->setObjectName(QStringLiteral("countBar"));
    auto* row = new QHBoxLayout(countBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // Label i belongs to the kind at place i of ConeCount::order(). showCount() relies on the same
    // order when it writes mCount.at(i) into label i, so the two loops must keep using one index.
    for (int i = 0; i < ConeCount::kKinds; ++i) {
        const ObjectKind& kind = *ConeCount::order()[static_cast<size_t>(i)];
        auto* picture = new QLabel(countBar);
        IconPlate::showOn(picture, kind.buttonIcon().scaled(24, 16, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
        picture->setToolTip(ConeCount::plural(kind));
        mCountLabels[static_cast<size_t>(i)] =
            countLabel(countBar, QStringLiteral("count_") + QLatin1String(kind.name));
        mCountLabels[static_cast<size_t>(i)]->setToolTip(ConeCount::plural(kind));
        row->addWidget(picture);
        row->addWidget(mCountLabels[static_cast<size_t>(i)]);
        row->addSpacing(4);
    }
    countTotal = countLabel(countBar, QStringLiteral("countTotal"));
    row->addWidget(countTotal);
    // The window adds the zoom after the count.
    bar->addPermanentWidget(countBar);
    bar->addWidget(positionLabel);
    bar->addWidget(measureLabel, 1);

    // The count follows every change of the objects, undo and opening included.
    MapDocument& document = map();
    // The objects are counted in full once, then the count is kept by adding and removing what the
    // signals carry. It stays right as long as each insertion and removal is signalled, or the
    // whole map is reported as replaced.
    mCount = ConeCount(document.objects());
    connect(&document, &MapDocument::objectsInserted, this,
            [this](const std::vector<CanvasObjectRef>& objects) {
                for (const CanvasObjectRef& object : objects) {
                    mCount.add(*object);
                }
                showCount();
            });
    connect(&document, &MapDocument::objectsRemoved, this,
            [this](const std::vector<CanvasObjectRef>& objects) {
                for (const CanvasObjectRef& object : objects) {
                    mCount.remove(*object);
                }
                showCount();
            });
    // Tells the straight distance from the drag's start, not the length of the path taken. An
    // object 30 pixels right of and 40 below its start has moved 50 pixels, which at 20 pixels per
    // metre is 2.5 m. Changes to other objects leave the label alone.
    const auto measure = [this](const std::vector<CanvasObjectRef>& objects) {
        if (mDragged && std::find(objects.begin(), objects.end(), mDragged) != objects.end()) {
            const double moved = std::hypot(double(mDragged->Left - mDragStart.x()),
                                            double(mDragged->Top - mDragStart.y()));
            //: How far a dragged object has moved, in the status bar: "Moved: 2.40 m".
            measureLabel->setText(
                tr("Moved: %1").arg(Distances::text(moved, map().course().scale)));
        }
    };
    connect(&document, &MapDocument::objectsChanged, this, measure);
    connect(&document, &MapDocument::objectsMoved, this, measure);
    connect(&document, &MapDocument::courseChanged, this, &CourseCommands::refresh);
    // A replaced map is counted afresh instead of by differences. The readouts follow too, since
    // the new map can have another scale and another driving line.
    connect(&document, &MapDocument::replaced, this, [this] {
        mCount = ConeCount(map().objects());
        showCount();
        refresh();
    });
    showCount();

    connect(menus.ToolsMeasure, &QAction::triggered, this, &CourseCommands::measure);
    connect(menus.ToolsSetScale, &QAction::triggered, this, &CourseCommands::setScale);
    connect(menus.ToolsDrivingLine, &QAction::triggered, this, &CourseCommands::drawLine);
    using Draws = FeatureTool::Draws;
    // Each menu item is paired with what its tool draws, so a new feature needs just one more pair
    // here. The lambda copies `draws` by an initialiser, because C++17 does not let a lambda
    // capture a structured binding by its name.
    for (const auto& [item, draws] : {std::pair{menus.ToolsHazardPoint, Draws::HazardPoint},
                                      std::pair{menus.ToolsHazardLine, Draws::HazardLine},
                                      std::pair{menus.ToolsHazardArea, Draws::HazardArea},
                                      std::pair{menus.ToolsWorkerStation, Draws::Station},
                                      std::pair{menus.ToolsStartLights, Draws::StartLights},
                                      std::pair{menus.ToolsFinishLights, Draws::FinishLights},
                                      std::pair{menus.ToolsTimingTrailer, Draws::Trailer},
                                      std::pair{menus.ToolsTimingCable, Draws::Cable}}) {
        connect(item, &QAction::triggered, this, [this, draws = draws] { drawFeature(draws); });
    }
    // Listens to toggled rather than triggered, so that drawLine() can show the line by checking
    // the item from code.
    connect(menus.ViewDrivingLine, &QAction::toggled, this,
            [shown = &canvas](bool on) { shown->setShowLine(on); });
    connect(menus.EditCopyConeCount, &QAction::triggered, this, &CourseCommands::copyConeCount);
    connect(menus.FilePrint, &QAction::triggered, this, &CourseCommands::print);
    connect(menus.FileExportSheet, &QAction::triggered, this, &CourseCommands::exportSheet);
    connect(menus.FileExportSetup, &QAction::triggered, this, &CourseCommands::exportSetup);
    connect(menus.FileExportWebPage, &QAction::triggered, this, &CourseCommands::exportWebPage);
    // An empty unit stands for "as the scale". The item that matches the stored unit is checked
    // below; setChecked() does not send triggered, so unitChosen() does not run while the window
    // is being built.
    connect(menus.ToolsUnitAsScale, &QAction::triggered, this, [this] { unitChosen({}); });
    connect(menus.ToolsUnitMetres, &QAction::triggered, this,
            [this] { unitChosen(QStringLiteral("m")); });
    connect(menus.ToolsUnitFeet, &QAction::triggered, this,
            [this] { unitChosen(QStringLiteral("ft")); });
    (Globals::DistanceUnit == QLatin1String("m")    ? menus.ToolsUnitMetres
     : Globals::DistanceUnit == QLatin1String("ft") ? menus.ToolsUnitFeet
                                                    : menus.ToolsUnitAsScale)
        ->setChecked(true);

    // The filters go in last, when the labels they write to exist. The canvas is watched for the
    // pointer and drags, the count bar for its tooltip.
    mCanvas = &canvas;
    canvas.installEventFilter(this);
    countBar->installEventFilter(this);
}

MapDocument& CourseCommands::map() const {
    return mWindow.map();
}

// Writes the running count into the labels without counting anything, so it is cheap enough to
// call after every insertion or removal.
void CourseCommands::showCount() {
    for (int i = 0; i < ConeCount::kKinds; ++i) {
        mCountLabels[static_cast<size_t>(i)]->setText(QString::number(mCount.at(i)));
    }
    //: The number of all cones and arrows, at the end of the status bar's count.
    countTotal->setText(tr("Total %1").arg(QString::number(mCount.total())));
}

void CourseCommands::showPosition(QPoint canvasPoint) {
    // Kept in canvas coordinates, so that refresh() can work out the place again when the scale or
    // the unit changes under a pointer that stands still.
    mPointer = canvasPoint;
    const QPointF at = mWindow.DrawingCanvas->toMap(QPointF(canvasPoint));
    const SiteScale& scale = map().course().scale;
    positionLabel->setText(
        //: The pointer's place on the site: "x 12.50 m, y 3.00 m".
        tr("x %1, y %2").arg(Distances::text(at.x(), scale), Distances::text(at.y(), scale)));
}

// Runs when the course's settings, the whole map or the unit change, and rewrites the texts that
// depend on them. A "Moved" text is not rewritten.
void CourseCommands::refresh() {
    // Once the pointer has left the canvas the label is empty, and writing the remembered place
    // would bring it back.
    if (mPointerIn) {
        showPosition(mPointer);
    }
    ObjectContainerCanvas& canvas = *mWindow.DrawingCanvas;
    // The canvas has one tool at a time, so at most one of the two casts succeeds. The measure
    // tool is also repainted, not just read out again.
    if (auto* tool = dynamic_cast<MeasureTool*>(canvas.tool())) {
        measureLabel->setText(tool->readout(canvas));
        canvas.repaintTool();
    }
    if (dynamic_cast<DrivingLineTool*>(canvas.tool())) {
        measureLabel->setText(lineReadout());
    }
}

// The unit is stored before the refresh, because the readouts are made from it. Empty means the
// unit of the scale, otherwise it is "m" or "ft".
void CourseCommands::unitChosen(const QString& unit) {
    Globals::DistanceUnit = unit;
    refresh();
}

// Sees the events of the canvas and the count bar before they do. It returns false on every path,
// so that both still handle them as usual.
bool CourseCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == countBar && event->type() == QEvent::ToolTip) {
        // The whole list, made when it is asked for rather than at every change.
        countBar->setToolTip(mCount.text().trimmed());
        // Letting the event go on makes Qt show the tooltip that was just set.
        return false;
    }
    // Null once the canvas is destroyed; the comparison also turns away events of other objects.
    ObjectContainerCanvas* canvas = mCanvas.data();
    if (!canvas || watched != canvas) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            mPointerIn = true;
            showPosition(mouse->position().toPoint());
            // The first move of a drag, before the canvas moves the object: where it starts.
            if (!mDragged && !canvas->tool() && (mouse->buttons() & Qt::LeftButton) &&
                !Keyboard::spaceDown()) {
                // The object is taken from the selection, which may be empty. While a tool is
                // active or the space bar is held, no drag is noted. Later moves of the same drag
                // find mDragged set and leave the start as it is.
                mDragged = canvas->SelectedObject();
                if (mDragged) {
                    mDragStart =
                        QPoint(static_cast<int>(mDragged->Left), static_cast<int>(mDragged->Top));
                }
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // The distance of the last drag stays readable after the button is released, until the
            // next press clears it here. With a tool active the label holds the tool's text, which
            // has to stay.
            if (!canvas->tool()) {
                measureLabel->clear();
            }
            break;
        case QEvent::MouseButtonRelease:
            // Ends the drag, so that later changes to the object, such as an undo, are not told as
            // movement.
            mDragged.reset();
            break;
        case QEvent::Leave:
            // Cleared together with the label, so that a later refresh() does not fill in a place
            // the pointer has left.
            mPointerIn = false;
            positionLabel->clear();
            break;
        default:
            break;
    }
    return false;
}

// ---- Tools ----

void CourseCommands::measure() {
    ObjectContainerCanvas& canvas = *mWindow.DrawingCanvas;
    // The canvas takes over the tool, so it is fetched back by a cast to get its first text. Later
    // texts arrive through the callback.
    canvas.setTool(std::make_unique<MeasureTool>(
        [this](const QString& text) { measureLabel->setText(text); }));
    if (auto* tool = dynamic_cast<MeasureTool*>(canvas.tool())) {
        measureLabel->setText(tool->readout(canvas));
    }
}

void CourseCommands::drawLine() {
    ObjectContainerCanvas& canvas = *mWindow.DrawingCanvas;
    // Switches the line on first, so that the waypoints about to be drawn can be seen. Checking
    // the item reaches the canvas through its toggled signal.
    mWindow.Menus->ViewDrivingLine->setChecked(true);
    canvas.setTool(std::make_unique<DrivingLineTool>());
    measureLabel->setText(lineReadout());
}

void CourseCommands::drawFeature(FeatureTool::Draws draws) {
    ObjectContainerCanvas& canvas = *mWindow.DrawingCanvas;
    auto tool = std::make_unique<FeatureTool>(
        draws, [this](const QString& text) { measureLabel->setText(text); });
    // Read before the tool is moved into the canvas, since the pointer is empty afterwards. The
    // text goes to the label after setTool(), so it is the one that remains.
    const QString readout = tool->readout(canvas);
    canvas.setTool(std::move(tool));
    measureLabel->setText(readout);
}

// Gives one of three texts: how to draw while there are fewer than two waypoints, the reason when
// no run can be worked out, or the run's figures.
QString CourseCommands::lineReadout() const {
    const CourseSettings& course = map().course();
    if (course.line.size() < 2) {
        return tr(
            "Driving Line: click the waypoints from the start to the finish; double-click or Esc "
            "ends");
    }
    QString problem;
    const std::optional<DrivingLine::Run>& run = map().lineRun(&problem);
    if (!run) {
        return problem;
    }
    // Short enough for the status bar: the figures without their names.
    QStringList figures = DrivingLine::report(*run, Distances::shownUnit(course.scale));
    // Each figure comes as a name, ": " and a value, and the part after the first ": " is kept:
    // "Length: 412 m" becomes "412 m". Below, value() gives an empty text for a figure that is not
    // in the list, where an index would be out of range.
    for (QString& figure : figures) {
        figure = figure.section(QStringLiteral(": "), 1);
    }
    //: The driving line in the status bar: its length, the estimated run time, the top speed.
    return tr("Line %1 \u00B7 about %2 \u00B7 top %3")
        .arg(figures.value(0), figures.value(1), figures.value(2));
}

void CourseCommands::setScale() {
    measureLabel->setText(
        tr("Set Scale: drag along something of known length on the site; Esc ends"));
    // The tool hands the dragged line to askScale(); its second callback empties the readout.
    mWindow.DrawingCanvas->setTool(std::make_unique<ScaleTool>(
        [this](const QLineF& line) { askScale(line); }, [this] { measureLabel->clear(); }));
}

// Turns a drawn line and the length the user gives for it into the map's scale. The dialog writes
// its answers into `length` and `unit`, and until both are accepted nothing in the map has
// changed.
void CourseCommands::askScale(const QLineF& line) {
    double length = 0.0;
    QString unit = Distances::shownUnit(map().course().scale);
    const QString question =
        tr("The line is %1 pixels long on the site picture. How long is it on the ground?")
            .arg(line.length(), 0, 'f', 1);
    if (!Dialogs::get().askLength(&mWindow, question, length, unit)) {
        return;
    }
    // Gives nothing when the two lengths yield no usable scale. Returning here, before the edit is
    // opened, leaves no undo step behind.
    const std::optional<SiteScale> scale = SiteScale::fromLength(line.length(), length, unit);
    if (!scale) {
        Dialogs::get().message(&mWindow, tr("That length gives no scale the program can use."));
        return;
    }
    // One step: the scale, and the grid's division width as the ground length of one grid
    // cell in the unit distances are shown in, so that the gate and slalom circles read in it.
    //: The undo step of Tools > Set Scale, as Edit > Undo names it.
    MapDocument::Edit edit(map(), tr("Set Scale"));
    const MapSettings& settings = map().settings();
    // The grid's steps count as the cell when they are set, otherwise the grid size does.
    const qint64 cellPixels = settings.gridSteps > 0 ? settings.gridSteps : settings.GridSize;
    // Pixels in one shown unit, taken from the new scale since the map still holds the old one. At
    // 20 pixels per metre a foot is 20 x 0.3048 = 6.096 pixels, so a cell of 50 pixels is 8.2 ft
    // and the division width becomes 8.
    const double perUnit =
        scale->pixelsPerMetre * SiteScale::metresPer(Distances::shownUnit(*scale));
    // Keeps a zero cell or scale out of the division. The clamp raises a cell of less than half a
    // unit, which would round to 0, to 1, and holds a large one at what the palette's field can
    // show.
    if (cellPixels > 0 && perUnit > 0.0) {
        const qint64 cell = std::clamp<qint64>(
            std::llround(static_cast<double>(cellPixels) / perUnit), 1, kMostDivisionWidth);
        if (cell != settings.GateDivWidth) {
            map().setGateDivWidth(cell);
        }
    }
    map().setScale(*scale);
}

void CourseCommands::copyConeCount() {
    // The same list the count bar's tooltip shows, here with its white space left as it is.
    QGuiApplication::clipboard()->setText(mCount.text());
}

// ---- The course sheet ----

bool CourseCommands::editSheet() {
    SheetDialog dialog(&mWindow, map().course().sheet, map().course().scale.isSet());
    Dialogs::get().showModal(&dialog);
    if (dialog.result() != QDialog::Accepted) {
        return false;
    }
    const SheetSettings sheet = dialog.settings();
    // OK without a change leaves the map untouched. The result is true all the same, because the
    // caller asks whether to go on, not whether anything changed.
    if (!(sheet == map().course().sheet)) {
        map().setSheet(sheet);
    }
    return true;
}

void CourseCommands::print() {
    if (!mWindow.DrawingCanvas->hasBackdrop()) {
        Dialogs::get().message(&mWindow, tr("There is no background image in this Map File."));
        return;
    }
    // Comes before the printer is set up, because the page layout and the document's name are read
    // from the sheet's settings. Settings accepted here stay in the map even when the print dialog
    // is then cancelled.
    if (!editSheet()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the corner of the paper instead of the printable area, to match the
    // rectangle from (0, 0) that the sheet is painted into.
    printer.setFullPage(true);
    printer.setPageLayout(CourseSheet::pageLayout(map()));
    const QString& title = map().course().sheet.title;
    printer.setDocName(title.isEmpty() ? tr("Course map") : title);
    // The site picture is waited for just when the user has accepted the dialog; if the wait
    // fails, nothing is printed.
    if (!Dialogs::get().print(&mWindow, printer) || !mWindow.awaitSite()) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        Dialogs::get().message(
            &mWindow, tr("Unable to print the course sheet. The printer could not be reached."));
        return;
    }
    // Painted in the printer's own pixels, so the resolution goes along to turn paper sizes into
    // them.
    CourseSheet::paint(painter, map(), QRectF(0, 0, printer.width(), printer.height()),
                       printer.resolution());
    painter.end();
}

void CourseCommands::exportSetup() {
    if (!mWindow.DrawingCanvas->hasBackdrop()) {
        Dialogs::get().message(&mWindow, tr("There is no background image in this Map File."));
        return;
    }
    // The sheets need the cones' order along the line: said before anything is asked.
    QString problem;
    // A trial with one section, made for its `problem` text alone. The real number of sections is
    // asked for afterwards.
    if (CourseSheet::setupSections(map(), 1, &problem).empty()) {
        //: %1 is the cause, a sentence of its own.
        Dialogs::get().message(&mWindow, tr("Unable to export the setup sheets. %1").arg(problem));
        return;
    }
    // A copy goes to the dialog, so that cancelling keeps the number used last. That number lives
    // in this object, not in the map.
    int sections = mSetupSections;
    if (!Dialogs::get().askCount(&mWindow, tr("Export Setup Sheets"),
                                 tr("Sections along the driving line:"), sections, 1,
                                 CourseSheet::kMostSections)) {
        return;
    }
    mSetupSections = sections;
    // Drops the last suffix and keeps earlier dots: "round.2.mv_map" gives "round.2", and the
    // proposal is "round.2-setup.pdf".
    const QString name =
        mWindow.MapFile.isEmpty() ? tr("Untitled") : QFileInfo(mWindow.MapFile).completeBaseName();
    //: The file name proposed for the setup sheets; %1 is the map's name.
    const QString proposed = tr("%1-setup.pdf").arg(name);
    QString path = Dialogs::get().saveFile(&mWindow, tr("PDF document (*.pdf)"), proposed);
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    if (!mWindow.awaitSite()) {
        return;
    }
    QString error;
    bool written = false;
    {
        // The block ends the work before a failure is reported, so its progress is gone when the
        // message appears. Cancelling is asked about inside it, while `work` still exists, and
        // returns without calling it a failure.
        LongWork work(&mWindow, tr("Exporting the setup sheets..."));
        written = CourseSheet::writeSetupPdf(map(), sections, path, &error, &work);
        if (work.cancelled()) {
            return;  // an earlier file of that name stays as it was
        }
    }
    if (!written) {
        //: %1 is the cause, a sentence of its own.
        Dialogs::get().message(&mWindow, tr("Unable to export the setup sheets. %1").arg(error));
    }
}

void CourseCommands::exportSheet() {
    if (!mWindow.DrawingCanvas->hasBackdrop()) {
        Dialogs::get().message(&mWindow, tr("There is no background image in this Map File."));
        return;
    }
    if (!editSheet()) {
        return;
    }
    // The sheet is named after its map; a map never saved is Untitled.
    const QString name =
        mWindow.MapFile.isEmpty() ? tr("Untitled") : QFileInfo(mWindow.MapFile).completeBaseName();
    QString path = Dialogs::get().saveFile(
        &mWindow, tr("PDF document (*.pdf);;PNG picture (*.png)"), name + QStringLiteral(".pdf"));
    if (path.isEmpty()) {
        return;
    }
    // The suffix decides the format, in upper or lower case. A name with neither suffix becomes a
    // PDF by gaining one: "sheet.jpg" is written as "sheet.jpg.pdf".
    const bool png = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    if (!png && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    if (!mWindow.awaitSite()) {
        return;
    }
    QString error;
    bool written = false;
    {
        // As for the setup sheets, the block closes the progress before any message and tells a
        // cancelled export from a failed one.
        LongWork work(&mWindow, tr("Exporting the course sheet..."));
        written = png ? CourseSheet::writePng(map(), path, &error, &work)
                      : CourseSheet::writePdf(map(), path, &error, &work);
        if (work.cancelled()) {
            return;  // an earlier file of that name stays as it was
        }
    }
    if (!written) {
        //: %1 is the cause, a sentence of its own.
        Dialogs::get().message(&mWindow, tr("Unable to export the course sheet. %1").arg(error));
    }
}

// Unlike the printed sheet, the page needs no settings dialog first.
void CourseCommands::exportWebPage() {
    if (!mWindow.DrawingCanvas->hasBackdrop()) {
        Dialogs::get().message(&mWindow, tr("There is no background image in this Map File."));
        return;
    }
    // The page is named after its map; a map never saved is Untitled.
    const QString name =
        mWindow.MapFile.isEmpty() ? tr("Untitled") : QFileInfo(mWindow.MapFile).completeBaseName();
    QString path = Dialogs::get().saveFile(&mWindow, tr("Web page (*.html *.htm)"),
                                           name + QStringLiteral(".html"));
    if (path.isEmpty()) {
        return;
    }
    // Either ending is kept as typed, whatever its case; another name gains ".html", so "course"
    // becomes "course.html".
    if (!path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".html");
    }
    if (!mWindow.awaitSite()) {
        return;
    }
    QString error;
    // Override cursors stack, so each set needs its restore. It comes before the message below,
    // which would otherwise open under the wait cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WebPage::write(map(), path, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!written) {
        //: %1 is the cause, a sentence of its own.
        Dialogs::get().message(&mWindow, tr("Unable to export the web page. %1").arg(error));
    }
}
