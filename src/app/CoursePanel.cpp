/*
 * Keeps a dock panel with the driving line's figures and the course check, a speed legend laid
 * over the canvas, and a readout of the line under the pointer. Changes of the course rebuild the
 * figures at once through refresh(), while the check waits on a timer and is skipped when nothing
 * shows it. One check result serves both the list and the canvas. The vehicle and rules dialogs
 * work in the user's units and are turned back into metres and seconds before the map takes them.
 * The pointer's readout borrows the status bar label of CourseCommands, which the window must
 * therefore have.
 */
#include "app/CoursePanel.h"

#include <QDockWidget>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CourseCommands.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/CourseTools.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/DrivingLine.h"
#include "document/MapDocument.h"
#include "document/MapRenderer.h"
#include "palettes/WindowState.h"
#include "platform/Dialogs.h"

namespace {
// How near the line, in screen pixels, the pointer tells the speed there.
constexpr double kHoverReach = 8.0;
// The legend's place over the canvas: this far from the viewport's bottom left corner.
constexpr int kLegendMargin = 8;
// How long after an edit the course is checked again.
constexpr int kRecheckMs = 150;
}  // namespace

// No layout manages the legend, so it sets its own size here and whenever its text changes;
// CoursePanel sets its place.
SpeedLegend::SpeedLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("speedLegend"));
    // Clicks and moves over the legend go through to the canvas beneath, so drawing and hovering
    // work there too.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void SpeedLegend::setTop(const QString& top) {
    // The width depends on the text, so a new one needs a new size as well as a repaint. An
    // unchanged text costs nothing.
    if (mTop != top) {
        mTop = top;
        resize(sizeHint());
        update();
    }
}

QSize SpeedLegend::sizeHint() const {
    const QFontMetrics metrics(font());
    // The "0", the top speed and three gaps of 6 pixels. With texts of 7 and 100 pixels that is
    // 125, and the legend is 185 wide; shorter texts end at the least width of 150. The height
    // holds two lines, the caption and the bar.
    const int text =
        metrics.horizontalAdvance(QStringLiteral("0")) + metrics.horizontalAdvance(mTop) + 3 * 6;
    return {std::max(150, text + 60), 2 * metrics.height() + 14};
}

void SpeedLegend::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // One pixel smaller than the widget, because the outline is drawn on the rectangle's far edge
    // and would be cut off at the right and bottom.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    g.setPen(QColor(0, 0, 0, 120));
    g.setBrush(QColor(255, 255, 255, 225));
    g.drawRoundedRect(box, 4, 4);
    const QFontMetrics metrics(font());
    const int pad = 6;
    g.setPen(Qt::black);
    g.drawText(QRect(pad, 3, width() - 2 * pad, metrics.height()), Qt::AlignLeft, tr("Speed"));
    // The scale, from still at the left to the top speed at the right.
    const QRect bar(pad, 5 + metrics.height(), width() - 2 * pad, metrics.height() - 2);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    // Nine stops, at 0, 1/8 and so on to 1, take their colours from MapRenderer::speedColour(),
    // and the gradient blends between them. A change of the colours there shows up here by itself.
    for (int i = 0; i <= 8; ++i) {
        gradient.setColorAt(i / 8.0, MapRenderer::speedColour(i / 8.0));
    }
    g.fillRect(bar, gradient);
    g.setPen(Qt::white);
    const QRect inside = bar.adjusted(3, 0, -3, 0);
    g.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
    g.setPen(Qt::black);
    g.drawText(inside, Qt::AlignRight | Qt::AlignVCenter, mTop);
}

// Needs the window's menus, canvas and map to exist. The widgets are built first, then the signals
// are connected, and the closing refresh() fills in the figures, for which both the form and the
// legend must have been made.
CoursePanel::CoursePanel(MainWindow& window) : QObject(&window), mWindow(window) {
    MainMenuBar& menus = *window.Menus;
    ObjectContainerCanvas& canvas = *window.DrawingCanvas;

    //: The title of the Course panel.
    dock = new QDockWidget(tr("Course"), &window);
    dock->setObjectName(QStringLiteral("coursePanel"));
    auto* body = new QWidget(dock);
    auto* column = new QVBoxLayout(body);
    problemLabel = new QLabel(body);
    problemLabel->setObjectName(QStringLiteral("courseProblem"));
    problemLabel->setWordWrap(true);
    column->addWidget(problemLabel);
    // Left empty here; refresh() makes its rows anew each time.
    figuresForm = new QFormLayout();
    column->addLayout(figuresForm);
    auto* hint = new QLabel(
        tr("View > Speed Colours colours the line by speed; the pointer on the line tells the "
           "speed and time there in the status bar."),
        body);
    hint->setWordWrap(true);
    hint->setEnabled(false);
    column->addWidget(hint);
    auto* checkTitle = new QLabel(tr("<b>Course check</b>"), body);
    column->addWidget(checkTitle);
    checkList = new QListWidget(body);
    checkList->setObjectName(QStringLiteral("courseCheck"));
    checkList->setWordWrap(true);
    checkList->setMinimumHeight(90);
    column->addWidget(checkList, 1);
    // Both signals lead to the same slot, so the keyboard works as well as the mouse. Where one
    // action sends both, the second call just shows the same place again.
    connect(checkList, &QListWidget::itemClicked, this, &CoursePanel::showViolation);
    connect(checkList, &QListWidget::itemActivated, this, &CoursePanel::showViolation);
    auto* buttons = new QHBoxLayout();
    auto* vehicle = new QPushButton(tr("Vehicle..."), body);
    vehicle->setObjectName(QStringLiteral("vehicleButton"));
    buttons->addWidget(vehicle);
    auto* rulesButton = new QPushButton(tr("Rules..."), body);
    rulesButton->setObjectName(QStringLiteral("rulesButton"));
    buttons->addWidget(rulesButton);
    column->addLayout(buttons);
    connect(rulesButton, &QPushButton::clicked, this, &CoursePanel::editRules);
    dock->setWidget(body);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Hidden until the menu item is checked, which also spares the check until something shows its
    // result.
    dock->hide();
    connect(vehicle, &QPushButton::clicked, this, &CoursePanel::editVehicle);
    connect(menus.ToolsVehicle, &QAction::triggered, this, &CoursePanel::editVehicle);
    connect(menus.ToolsCourseRules, &QAction::triggered, this, &CoursePanel::editRules);
    connect(menus.ToolsCoursePanel, &QAction::toggled, dock, &QDockWidget::setVisible);
    // Closed by its own button: the menu item follows, while the window itself is up.
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Minimising or hiding the window hides the dock too, and that must not uncheck the item.
        // A dock tabbed behind another is reported as not visible but is not hidden, so the item
        // stays checked. The two links do not chase each other, since setting an unchanged state
        // sends no toggled.
        if (mWindow.isVisible() && !mWindow.isMinimized() && !dock->isFloating()) {
            mWindow.Menus->ToolsCoursePanel->setChecked(visible || !dock->isHidden());
        }
    });

    legend = new SpeedLegend(&canvas);
    legend->hide();
    // Set before the toggled signal is connected, so the slot does not run during construction;
    // the canvas is given the stored value directly.
    menus.ViewSpeedColours->setChecked(Globals::speedColours);
    canvas.setSpeedColours(Globals::speedColours);
    connect(menus.ViewSpeedColours, &QAction::toggled, this, [this](bool on) {
        Globals::speedColours = on;
        mWindow.DrawingCanvas->setSpeedColours(on);
        refresh();
    });
    // The legend is shown just while the line is, so its visibility has to be decided again.
    connect(menus.ViewDrivingLine, &QAction::toggled, this, &CoursePanel::refresh);
    // The figures and the violation texts both carry the unit. CourseCommands stores the chosen
    // unit in a slot on these same actions, and Qt runs slots in the order they were connected, so
    // that object has to be made before this one for the new unit to be in place here.
    for (QAction* unit : {menus.ToolsUnitAsScale, menus.ToolsUnitMetres, menus.ToolsUnitFeet}) {
        connect(unit, &QAction::triggered, this, &CoursePanel::refresh);
        connect(unit, &QAction::triggered, this, &CoursePanel::recheck);
    }
    MapDocument& document = map();
    connect(&document, &MapDocument::courseChanged, this, &CoursePanel::refresh);
    connect(&document, &MapDocument::replaced, this, &CoursePanel::refresh);

    // The check follows the edits a moment after they end.
    mRecheck.setSingleShot(true);
    mRecheck.setInterval(kRecheckMs);
    connect(&mRecheck, &QTimer::timeout, this, &CoursePanel::recheck);
    // Starting a running timer begins its wait again. A drag that sends many moves therefore leads
    // to one check, 150 ms after the last of them.
    const auto later = [this] { mRecheck.start(); };
    connect(&document, &MapDocument::objectsInserted, this, later);
    connect(&document, &MapDocument::objectsRemoved, this, later);
    connect(&document, &MapDocument::objectsChanged, this, later);
    connect(&document, &MapDocument::objectsMoved, this, later);
    connect(&document, &MapDocument::courseChanged, this, later);
    // A replaced map is checked at once, so that the list does not keep the old map's violations
    // for the length of the wait.
    connect(&document, &MapDocument::replaced, this, &CoursePanel::recheck);
    // While nothing showed the check it was skipped, so a dock that appears needs a fresh one.
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            recheck();
        }
    });
    // The item already has its new state when toggled arrives, so checkShown() inside recheck()
    // counts it.
    connect(menus.ViewCourseElements, &QAction::toggled, this, [this](bool on) {
        mWindow.DrawingCanvas->setShowElements(on);
        recheck();
    });
    connect(menus.ViewPylonNumbers, &QAction::toggled, this, [this](bool on) {
        mWindow.DrawingCanvas->setShowPylonNumbers(on);
        recheck();
    });

    // Remembered for the event filter, which compares with it instead of going through the window.
    mCanvas = &canvas;
    canvas.installEventFilter(this);
    refresh();
}

MapDocument& CoursePanel::map() const {
    return mWindow.map();
}

void CoursePanel::refresh() {
    QString problem;
    const std::optional<DrivingLine::Run>& run = map().lineRun(&problem);
    const CourseSettings& course = map().course();
    // Removing a row also deletes its two labels. The rows go before the run is looked at, so that
    // figures of an earlier line do not stay beside a problem text.
    while (figuresForm->rowCount() > 0) {
        figuresForm->removeRow(0);
    }
    // Without a run the panel gives the reason in place of figures. A line with no waypoints gets
    // a hint on how to draw one; other cases use the reason the map gives.
    if (!run) {
        problemLabel->setText(course.line.empty()
                                  ? tr("The map has no driving line: draw one with Tools > "
                                       "Driving Line.")
                                  : problem);
        problemLabel->show();
        legend->hide();
        return;
    }
    problemLabel->hide();
    const QString unit = Distances::shownUnit(course.scale);
    const auto figures = DrivingLine::figures(*run, unit, course.startInterval);
    for (const auto& [name, value] : figures) {
        auto* shown = new QLabel(value);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        //: A figure's name before its value in the Course panel: "Length:".
        figuresForm->addRow(tr("%1:").arg(name), shown);
    }
    // The text comes first because it can resize the legend, and placeLegend() works from its
    // height.
    legend->setTop(DrivingLine::speedText(run->topSpeed, unit));
    legend->setVisible(Globals::speedColours && mWindow.Menus->ViewDrivingLine->isChecked());
    placeLegend();
}

// Reads the labels as they stand, so the text matches the panel even in its translated names.
// There is one line per row, such as "Length: 412 m"; the colon is already part of the name. With
// no run the form is empty and so is the text.
QString CoursePanel::figuresText() const {
    QStringList lines;
    for (int row = 0; row < figuresForm->rowCount(); ++row) {
        // A row may lack an item in either role. The cast turns null into null, and such a row is
        // left out.
        const auto* name =
            qobject_cast<QLabel*>(figuresForm->itemAt(row, QFormLayout::LabelRole)
                                      ? figuresForm->itemAt(row, QFormLayout::LabelRole)->widget()
                                      : nullptr);
        const auto* value =
            qobject_cast<QLabel*>(figuresForm->itemAt(row, QFormLayout::FieldRole)
                                      ? figuresForm->itemAt(row, QFormLayout::FieldRole)->widget()
                                      : nullptr);
        if (name && value) {
            lines << name->text() + u' ' + value->text();
        }
    }
    return lines.join(u'\n');
}

void CoursePanel::placeLegend() {
    const QRect view = mWindow.DrawingCanvas->viewport();
    // With the viewport's bottom at 599 and a legend 46 pixels high, its top is at 599 - 8 - 46 =
    // 545. It has to be worked out again when the canvas or the legend changes size.
    legend->move(view.left() + kLegendMargin, view.bottom() - kLegendMargin - legend->height());
    legend->raise();
}

void CoursePanel::editVehicle() {
    const CourseSettings& course = map().course();
    // The map keeps grip and braking in m/s², the dialog asks for them in g. They are divided by
    // kG here and multiplied by it below; acceleration stays in m/s² throughout.
    Dialogs::Vehicle asked{course.vehicle.lateral / DrivingLine::kG, course.vehicle.acceleration,
                           course.vehicle.braking / DrivingLine::kG, course.startInterval};
    if (!Dialogs::get().askVehicle(&mWindow, asked)) {
        return;
    }
    const DrivingLine::Vehicle vehicle{asked.lateral * DrivingLine::kG, asked.acceleration,
                                       asked.braking * DrivingLine::kG};
    // The interval's test is written as "not within the range" so that a value that is not a
    // number fails it as well. Nothing has been stored at this point, so a refused entry leaves
    // the old vehicle.
    if (!vehicle.isValid() || !(asked.startInterval >= DrivingLine::kLeastStartInterval &&
                                asked.startInterval <= DrivingLine::kMostStartInterval)) {
        Dialogs::get().message(
            &mWindow,
            tr("The vehicle's values are out of range: grip and braking from 0.1 to 5 g, "
               "acceleration from 0.1 to 50 m/s\u00B2, start interval from 1 to 3600 s."));
        return;
    }
    map().setVehicle(vehicle, asked.startInterval);
}

// The check has three places to show itself: the panel, the course elements and the pylon numbers
// on the canvas. A dock tabbed behind another counts as shown, because it is not hidden.
bool CoursePanel::checkShown() const {
    const MainMenuBar& menus = *mWindow.Menus;
    return !dock->isHidden() || menus.ViewCourseElements->isChecked() ||
           menus.ViewPylonNumbers->isChecked();
}

void CoursePanel::recheck() {
    // This run covers whatever the timer was waiting for, so a pending one is dropped instead of
    // checking twice.
    mRecheck.stop();
    if (!checkShown()) {
        return;
    }
    const QString unit = Distances::shownUnit(map().course().scale);
    // Each check makes a new constant result and replaces the pointer. Whoever still holds the
    // earlier one keeps it whole, and the canvas and the list work from the same data.
    mCheck = std::make_shared<const CourseCheck::Result>(
        CourseCheck::check(map(), map().course().rules, unit));
    checkList->clear();
    // The sentence that the rules are kept appears just when there is neither a problem nor a
    // violation; a check that could not be made in full must not read as a pass.
    if (!mCheck->problem.isEmpty()) {
        checkList->addItem(mCheck->problem);
    } else if (mCheck->violations.empty()) {
        checkList->addItem(tr("The course keeps every rule."));
    }
    for (std::size_t i = 0; i < mCheck->violations.size(); ++i) {
        auto* item = new QListWidgetItem(mCheck->violations[i].text, checkList);
        // The place in the list plus one, because 0 is what an item without a number reads back
        // as. The problem line and the "keeps every rule" line are such items.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i) + 1);
        item->setForeground(QColor(180, 0, 0));
    }
    mWindow.DrawingCanvas->setCourseCheck(mCheck);
}

void CoursePanel::showViolation(QListWidgetItem* item) {
    // Clicking a line that is no violation gives 0 and does nothing. The upper limit guards the
    // index used below.
    const qulonglong which = item ? item->data(Qt::UserRole).toULongLong() : 0;
    if (!mCheck || which == 0 || which > mCheck->violations.size()) {
        return;
    }
    const CourseCheck::Violation& violation = mCheck->violations[which - 1];
    std::vector<CanvasObjectRef> objects;
    // The indexes date from the check, and the map may have lost objects since, in the moment
    // before the next one. Those past the end are skipped.
    for (const std::size_t index : violation.objects) {
        if (index < map().objects().size()) {
            objects.push_back(map().objects()[index]);
        }
    }
    // A violation may name no object, such as one about the line itself; the selection then stays
    // as it was and just the view moves.
    if (!objects.empty()) {
        map().setSelection(objects, objects.front());
    }
    mWindow.DrawingCanvas->centreOn(violation.where);
}

void CoursePanel::editRules() {
    const CourseSettings& course = map().course();
    const QString unit = Distances::shownUnit(course.scale);
    // The rules are held in metres, m/s and seconds. These factors give the size of one shown
    // unit: 1 km/h is 1/3.6 m/s, so a top speed of 20 m/s is shown as 72 km/h.
    const double metresPer = SiteScale::metresPer(unit);
    const bool feet = unit == QLatin1String("ft");
    const QString speedUnit = feet ? QStringLiteral("mph") : QStringLiteral("km/h");
    const double speedPer = feet ? CourseCheck::kMph : 1.0 / 3.6;  // m/s in one of the unit
    using Rules = CourseCheck::Rules;
    // Each value of the dialog: the rule's member, and the metres or m/s one of its unit is.
    struct Value {
        // A pointer to the member lets one table serve both ways, filling the dialog and reading
        // it back.
        double Rules::*member;
        double per;
    };
    struct Row {
        QString name;
        // Null for a row that has no switch; such a row is offered as on, and its switch is not
        // read back.
        bool Rules::*on;
        std::vector<std::pair<QString, Value>> values;
        QString suffix;
    };
    // The dialog's answers are matched to these rows by their place, so `asked` is filled in the
    // same order. A new rule is added by one row here.
    const std::vector<Row> rows = {
        {tr("Gates and slaloms"),
         nullptr,
         {{tr("cones within"), {&Rules::reach, metresPer}}},
         unit},
        {tr("Course width at gates"),
         &Rules::widthOn,
         {{tr("at least"), {&Rules::leastWidth, metresPer}}},
         unit},
        {tr("Slalom spacing"),
         &Rules::slalomOn,
         {{tr("at least"), {&Rules::leastSlalomSpacing, metresPer}}},
         unit},
        {tr("No long straight into a tight turn"),
         &Rules::straightOn,
         {{tr("straight over"), {&Rules::longestStraight, metresPer}},
          {tr("turn radius under"), {&Rules::tightestRadius, metresPer}}},
         unit},
        {tr("Top speed"),
         &Rules::topSpeedOn,
         {{tr("at most"), {&Rules::topSpeed, speedPer}}},
         speedUnit},
        {tr("Run time"),
         &Rules::runTimeOn,
         //: The run time's range in the Course Rules dialog: "from 30 s to 90 s".
         {{tr("from"), {&Rules::leastRunTime, 1.0}},
          //: The run time's range in the Course Rules dialog: "from 30 s to 90 s".
          {tr("to"), {&Rules::mostRunTime, 1.0}}},
         QStringLiteral("s")},
        {tr("Clear of solid hazards"),
         &Rules::clearanceOn,
         {{tr("at least"), {&Rules::leastClearance, metresPer}}},
         unit},
        {tr("Every cone near a worker station"),
         &Rules::stationOn,
         {{tr("within"), {&Rules::stationReach, metresPer}}},
         unit},
        {tr("Slow-down zone clear of paddock and spectators"),
         &Rules::slowDownOn,
         {{tr("after the finish"), {&Rules::slowDown, metresPer}}},
         unit},
    };
    std::vector<Dialogs::Rule> asked;
    for (const Row& row : rows) {
        Dialogs::Rule rule{row.name, row.on != nullptr, row.on ? course.rules.*row.on : true, {}};
        for (const auto& [label, value] : row.values) {
            // Divided by the factor for the dialog and multiplied by it on the way back: 4.572 m
            // is shown as 4.572 / 0.3048 = 15 ft.
            rule.fields.push_back({label, row.suffix, course.rules.*value.member / value.per});
        }
        asked.push_back(std::move(rule));
    }
    // Copied before the dialog writes into `asked`, to tell later which values the user changed.
    const std::vector<Dialogs::Rule> proposed = asked;
    // Answers of another number could not be matched to the rows, so they are treated like a
    // cancelled dialog.
    if (!Dialogs::get().askRules(&mWindow, asked) || asked.size() != rows.size()) {
        return;
    }
    // The changes go into a copy, so that rules refused below leave the map's own as they were.
    Rules rules = course.rules;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].on) {
            rules.*rows[i].on = asked[i].on;
        }
        for (std::size_t j = 0; j < rows[i].values.size() && j < asked[i].fields.size(); ++j) {
            const Value& value = rows[i].values[j].second;
            // A value left as proposed keeps its own, not one rounded through the unit.
            if (asked[i].fields[j].value != proposed[i].fields[j].value) {
                rules.*value.member = asked[i].fields[j].value * value.per;
            }
        }
    }
    if (!rules.isValid()) {
        Dialogs::get().message(&mWindow,
                               tr("The rules make no sense: every value must be more than 0, "
                                  "and the run time's range from its least to its most."));
        return;
    }
    map().setRules(rules);
}

// Gives an empty text when there is nothing to tell: the line is hidden, it has no run, the map
// has no scale, or the pointer is too far away.
QString CoursePanel::readoutAt(QPointF canvasPoint) const {
    ObjectContainerCanvas& canvas = *mWindow.DrawingCanvas;
    if (!canvas.showsLine()) {
        return {};
    }
    const std::optional<DrivingLine::Run>& run = map().lineRun();
    const SiteScale& scale = map().course().scale;
    // The scale must be set because the point is divided by it to get metres, the unit the run is
    // held in.
    if (!run || !scale.isSet()) {
        return {};
    }
    const QPointF metres = canvas.toMap(canvasPoint) / scale.pixelsPerMetre;
    const auto near = DrivingLine::nearest(*run, metres);
    // The distance in metres is turned back into screen pixels, so the reach feels the same at
    // every zoom. At 20 pixels per metre, 0.5 m is 10 pixels at zoom 1 and out of reach, but 5
    // pixels at zoom 0.5 and within it.
    if (!near || near->second * scale.pixelsPerMetre * canvas.zoom() > kHoverReach) {
        return {};
    }
    // One index serves the run's distance, speed and time, which are kept side by side for the
    // same points.
    const std::size_t at = near->first;
    const QString unit = Distances::shownUnit(scale);
    //: The driving line under the pointer: how far along it, the speed and the time there.
    return tr("Line at %1: %2, %3 s")
        .arg(DrivingLine::lengthText(run->distance[at], unit),
             DrivingLine::speedText(run->speed[at], unit))
        .arg(run->time[at], 0, 'f', 1);
}

// Watches the canvas without taking anything from it: false on every path lets the canvas handle
// the event too.
bool CoursePanel::eventFilter(QObject* watched, QEvent* event) {
    ObjectContainerCanvas* canvas = mCanvas.data();
    if (!canvas || watched != canvas) {
        return false;
    }
    // The legend hangs on the bottom left corner, which moves when the canvas gets another size.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        placeLegend();
    }
    const bool move = event->type() == QEvent::MouseMove;
    if (!move && event->type() != QEvent::Leave) {
        return false;
    }
    // Not while another readout is in the status bar: a drag, a measure, a scale.
    const bool lineTool = dynamic_cast<DrivingLineTool*>(canvas->tool()) != nullptr;
    QString text;
    // The line tool is let through because its own text can be brought back afterwards. When the
    // pointer leaves, the text stays empty, which ends the hover below.
    if (move && (lineTool || !canvas->tool()) &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        text = readoutAt(static_cast<QMouseEvent*>(event)->position());
    }
    QLabel* status = mWindow.Course->measureLabel;
    if (!text.isEmpty()) {
        status->setText(text);
        // Marks the label's text as this panel's own. Just then is it taken away when the pointer
        // leaves the line, so a drag distance or a measurement written by CourseCommands is not
        // wiped by a passing move. With the line tool active, its readout returns in place of an
        // empty label.
        mHovering = true;
    } else if (mHovering) {
        mHovering = false;
        status->setText(lineTool ? mWindow.Course->lineReadout() : QString());
    }
    return false;
}
