/*
 * Builds the program's modal forms and message boxes from Qt widgets, and keeps the window
 * responsive to repaints and Cancel during long work on the GUI thread. Callers reach the dialogs
 * through one replaceable instance, made on first use. The forms share a pattern: widgets start
 * from the caller's values, one helper adds the buttons and runs the dialog, and the values are
 * written back only after OK, so a cancel leaves them untouched. Long work calls step()
 * repeatedly; that reads the same instance's clock, opens its progress window when due and
 * processes events, while an application-wide event filter holds back input to other windows.
 */
#include "platform/Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QWidget>

namespace {
// Puts OK and Cancel under the form and shows the dialog modally; true when OK was chosen.
bool askWithOkCancel(QDialog& dialog, QFormLayout* form) {
    // Call this once the form's own rows are in, since the buttons become its last row. The dialog
    // owns the widgets and outlives exec(), so the caller can still read the fields afterwards.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    return dialog.exec() == QDialog::Accepted;
}

// The slot is a function-local static, so it exists from its first use, whatever order other
// statics are built in. Empty means that no implementation has been made or installed yet.
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}
}  // namespace

// Fills an empty slot with Qt's dialogs, so this never returns a reference to nothing. The
// reference holds only until the next install(), which destroys the object behind it; fetch it
// anew instead of keeping it.
Dialogs& Dialogs::get() {
    if (!current()) {
        current() = std::make_unique<QtDialogs>();
    }
    return *current();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    // Assigning nullptr only empties the slot; the next get() then makes a new QtDialogs.
    current() = std::move(dialogs);
}

void QtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    // Without this Qt guesses the format, and a text with something like a tag in it, such as a
    // file name, could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and closing the box count as Cancel, which the switch below turns into Answer::Cancel
    // through its default branch.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

Dialogs::Recovery QtDialogs::askRecover(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // These are custom buttons, so the result of exec() does not name one of them; the choice is
    // read by comparing clickedButton() with the pointers kept here.
    QPushButton* recover = box.addButton(tr("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(tr("Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover) {
        return Recovery::Recover;
    }
    // Anything but the two explicit choices ends as Later, so leaving the box with Escape neither
    // recovers nor discards.
    return box.clickedButton() == discard ? Recovery::Discard : Recovery::Later;
}

QString QtDialogs::openFile(QWidget* parent, const QString& filter, const QString& folder) {
    // The empty title lets Qt use its own. A cancelled dialog returns a null string, which callers
    // see as empty.
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& filter, const QString& proposedName,
                            const QString& folder) {
    // With a folder, the proposal becomes a path in it: "maps" and "a.txt" give "maps/a.txt".
    // Without one, the bare name is passed and the dialog picks the folder.
    return QFileDialog::getSaveFileName(
        parent, QString(), folder.isEmpty() ? proposedName : QDir(folder).filePath(proposedName),
        filter);
}

// The spacing is kept in map pixels outside the dialog and divided by perUnit for the field, then
// multiplied again on OK. With 20 pixels to the metre, a spacing of 300 is shown as 15.00 m with
// "= 300.0 px on the map" beside it, and 15.00 comes back as 300. The unit and scale are only read
// here.
bool QtDialogs::askSlalom(QWidget* parent, Slalom& slalom) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Make Slalom"));
    auto* form = new QFormLayout(&dialog);
    auto* count = new QSpinBox(&dialog);
    count->setRange(2, 99);
    count->setValue(slalom.count);
    auto* kind = new QComboBox(&dialog);
    kind->addItems({tr("Orange cones"), tr("Green cones")});
    kind->setCurrentIndex(slalom.green ? 1 : 0);
    auto* spacing = new QDoubleSpinBox(&dialog);
    spacing->setObjectName(QStringLiteral("spacing"));
    // In the site's unit when the map has a scale, with the pixels it makes beside it.
    const bool inUnit = slalom.pixelsPerUnit > 0.0 && !slalom.unit.isEmpty();
    // A factor of 1 makes the same arithmetic serve for a spacing typed in pixels.
    const double perUnit = inUnit ? slalom.pixelsPerUnit : 1.0;
    // The upper limit is 100000 map pixels in either case: at 20 pixels to the metre the field
    // stops at 5000 m. Range and decimals are set before the value, because the spin box clamps
    // and rounds a value to those in force when it is set.
    spacing->setRange(inUnit ? 0.01 : 1.0, 100000.0 / perUnit);
    spacing->setDecimals(inUnit ? 2 : 1);
    spacing->setSuffix(u' ' + (inUnit ? slalom.unit : QStringLiteral("px")));
    // A map without a slalom width (0) gets 50 pixels as a starting value, which at 20 pixels to
    // the metre shows as 2.50.
    spacing->setValue((slalom.spacing > 0.0 ? slalom.spacing : 50.0) / perUnit);
    form->addRow(tr("Cones:"), count);
    form->addRow(tr("Kind:"), kind);
    form->addRow(tr("Spacing:"), spacing);
    if (inUnit) {
        auto* pixels = new QLabel(&dialog);
        pixels->setObjectName(QStringLiteral("spacingPixels"));
        const auto showPixels = [pixels, spacing, perUnit] {
            pixels->setText(
                tr("= %1 px on the map").arg(QString::number(spacing->value() * perUnit, 'f', 1)));
        };
        QObject::connect(spacing, &QDoubleSpinBox::valueChanged, pixels, showPixels);
        // The signal tells only of later changes, so the label's first text is set by hand.
        showPixels();
        form->addRow(QString(), pixels);
    }
    form->addRow(new QLabel(slalom.spacing > 0.0 ? tr("The map's slalom width is proposed.")
                                                 : tr("The grid gives no slalom width: type one."),
                            &dialog));
    form->addRow(new QLabel(tr("Then drag the slalom's line on the map."), &dialog));
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    slalom.count = count->value();
    slalom.green = kind->currentIndex() == 1;
    slalom.spacing = spacing->value() * perUnit;
    return true;
}

// Blocks until the window is hidden or deleted, then gives a surviving window its earlier modality
// back. The window may delete itself while it is shown, so after show() it is reached only through
// the guarded pointer.
void QtDialogs::showModal(QWidget* window) {
    QPointer<QWidget> guard(window);
    const Qt::WindowModality before = window->windowModality();
    if (window->isVisible()) {
        window->hide();  // Qt applies a change of modality only to a hidden window
    }
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The window is deleted on close or hidden; either ends the modal show.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    // The loop is stepped by hand because a window that merely hides sends no destroyed signal:
    // visibility is looked at again after each round of events. WaitForMoreEvents sleeps until
    // something arrives instead of spinning.
    while (guard && guard->isVisible()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
    }
    if (guard) {
        guard->setWindowModality(before);
    }
}

QAction* QtDialogs::popup(QMenu* menu, const QPoint& globalPos) {
    // Blocks until the menu closes; the result is null when nothing was chosen.
    return menu->exec(globalPos);
}

namespace {
// Qt's progress dialog, its bar in thousandths (a count of bytes can pass an int).
class QtProgressWindow : public Dialogs::ProgressWindow {
public:
    // The window appears at once, since LongWork has already waited before asking for it.
    // Auto-close and auto-reset are off because otherwise a full bar would reset and hide the
    // window while its owner still uses it. The button's text is looked up among QtDialogs'
    // translations, as this class has none of its own.
    QtProgressWindow(QWidget* parent, const QString& label)
        : mDialog(label, QtDialogs::tr("Cancel"), 0, kSteps, parent) {
        mDialog.setWindowModality(Qt::WindowModal);
        mDialog.setMinimumDuration(0);
        mDialog.setAutoClose(false);
        mDialog.setAutoReset(false);
        mDialog.show();
    }
    void show(qint64 done, qint64 total) override {
        if (total <= 0) {
            mDialog.setRange(0, 0);  // going on, for how long is not known
            return;
        }
        // Multiplies before dividing, in 64 bits: 3,000,000,000 of 4,000,000,000 bytes gives 750
        // of 1000. The clamp keeps a done beyond the total at a full bar. On a modal progress
        // dialog, setValue() itself processes events, so other handlers can run inside this call.
        mDialog.setValue(static_cast<int>(std::clamp<qint64>(done * kSteps / total, 0, kSteps)));
    }
    bool cancelled() override { return mDialog.wasCanceled(); }

private:
    // The full bar; being static, it can be used in the constructor's initialiser list before the
    // members exist.
    static constexpr int kSteps = 1000;
    QProgressDialog mDialog;
};
}  // namespace

std::unique_ptr<Dialogs::ProgressWindow> QtDialogs::progress(QWidget* parent,
                                                             const QString& label) {
    return std::make_unique<QtProgressWindow>(parent, label);
}

// Counts from its own first call, so only differences between two readings mean anything. The
// timer is static and shared, so a QtDialogs made later goes on with the same count.
qint64 QtDialogs::clockMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock.elapsed();
}

bool QtDialogs::askTurn(QWidget* parent, double& degrees, bool group, bool& aboutMiddle) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Turn To"));
    auto* form = new QFormLayout(&dialog);
    auto* angle = new QDoubleSpinBox(&dialog);
    angle->setObjectName(QStringLiteral("angle"));
    angle->setRange(-360.0, 360.0);
    angle->setDecimals(1);
    angle->setSingleStep(15.0);
    angle->setSuffix(QStringLiteral("\u00B0"));
    angle->setValue(degrees);
    // Selects the proposed angle so that typing replaces it.
    angle->selectAll();
    form->addRow(tr("Angle (clockwise):"), angle);
    auto* middle = new QCheckBox(tr("Turn the group as one about its middle"), &dialog);
    middle->setObjectName(QStringLiteral("aboutMiddle"));
    middle->setChecked(aboutMiddle);
    // The box is made even without a group so that it can be read after OK; as a child of the
    // dialog outside the layout it must be hidden, or it would show in the dialog's corner.
    middle->setVisible(group);
    if (group) {
        form->addRow(middle);
    }
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    degrees = angle->value();
    // Without a group the answer is false, whatever was proposed.
    aboutMiddle = group && middle->isChecked();
    return true;
}

bool QtDialogs::askExportOptions(QWidget* parent, bool& captionHalo, bool& drivingLine) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Export Options"));
    auto* form = new QFormLayout(&dialog);
    auto* halo = new QCheckBox(tr("Captions with halo"), &dialog);
    halo->setObjectName(QStringLiteral("captionHalo"));
    halo->setToolTip(
        tr("A thin white outline around the captions of the exported "
           "picture, so that they read on dark asphalt"));
    halo->setChecked(captionHalo);
    form->addRow(halo);
    auto* line = new QCheckBox(tr("Include driving line"), &dialog);
    line->setObjectName(QStringLiteral("drivingLine"));
    line->setToolTip(tr("The map's driving line, dashed as on screen"));
    line->setChecked(drivingLine);
    form->addRow(line);
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    captionHalo = halo->isChecked();
    drivingLine = line->isChecked();
    return true;
}

// Four number fields made by one local helper, which gives each the same decimals and step; the
// interval then changes its own to whole seconds. A value left alone comes back exactly as it came
// in, through the text comparison after OK.
bool QtDialogs::askVehicle(QWidget* parent, Vehicle& vehicle) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Vehicle"));
    auto* form = new QFormLayout(&dialog);
    auto* about =
        new QLabel(tr("The car the run time is estimated for, and how often cars start."), &dialog);
    about->setWordWrap(true);
    form->addRow(about);
    const auto field = [&dialog](const char* name, double least, double most, double value,
                                 const QString& suffix) {
        auto* box = new QDoubleSpinBox(&dialog);
        box->setObjectName(QLatin1String(name));
        box->setRange(least, most);
        box->setDecimals(2);
        box->setSingleStep(0.05);
        box->setSuffix(suffix);
        box->setValue(value);
        return box;
    };
    auto* lateral = field("lateral", 0.1, 5.0, vehicle.lateral, QStringLiteral(" g"));
    auto* acceleration =
        field("acceleration", 0.1, 50.0, vehicle.acceleration, QStringLiteral(" m/s\u00B2"));
    acceleration->setToolTip(tr("4.4 m/s\u00B2 takes a car from 30 to 70 mph in 300 ft"));
    auto* braking = field("braking", 0.1, 5.0, vehicle.braking, QStringLiteral(" g"));
    auto* interval =
        field("startInterval", 1.0, 3600.0, vehicle.startInterval, QStringLiteral(" s"));
    // Set after the helper has filled the field, so the shown value is rounded again: 30.4 appears
    // as 30 s.
    interval->setDecimals(0);
    interval->setSingleStep(5.0);
    form->addRow(tr("Grip in corners:"), lateral);
    form->addRow(tr("Acceleration:"), acceleration);
    form->addRow(tr("Braking:"), braking);
    form->addRow(tr("Start interval:"), interval);
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    // What was not touched stays as it was, not rounded to the fields' decimals.
    const auto answer = [](QDoubleSpinBox* box, double before) {
        // Compares the field's text with what the old value would look like in it. A grip of 0.987
        // shows as "0.99 g"; if that is still the text, 0.987 is returned rather than 0.99. An old
        // value outside the range was clamped on entry, so its text differs and the clamped value
        // is returned.
        return box->text() == box->textFromValue(before) + box->suffix() ? before : box->value();
    };
    vehicle.lateral = answer(lateral, vehicle.lateral);
    vehicle.acceleration = answer(acceleration, vehicle.acceleration);
    vehicle.braking = answer(braking, vehicle.braking);
    vehicle.startInterval = answer(interval, vehicle.startInterval);
    return true;
}

// Builds one row for each rule and reads the rows back by index, so switches and boxes must stay
// parallel to rules and their fields, and the vector must keep its shape while the dialog is open.
bool QtDialogs::askRules(QWidget* parent, std::vector<Rule>& rules) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Course Rules"));
    auto* form = new QFormLayout(&dialog);
    auto* about = new QLabel(tr("What the course check holds the course to."), &dialog);
    about->setWordWrap(true);
    form->addRow(about);
    std::vector<QCheckBox*> switches;
    std::vector<std::vector<QDoubleSpinBox*>> boxes;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Rule& rule = rules[i];
        auto* row = new QWidget(&dialog);
        auto* fields = new QHBoxLayout(row);
        fields->setContentsMargins(0, 0, 0, 0);
        QCheckBox* on = nullptr;
        if (rule.switchable) {
            on = new QCheckBox(rule.name, &dialog);
            on->setObjectName(QStringLiteral("rule%1").arg(i));
            on->setChecked(rule.on);
        }
        // A rule that can't be switched off still gets an entry, a null one, to keep the indexes
        // in step; its on flag is then left as it was.
        switches.push_back(on);
        boxes.emplace_back();
        for (std::size_t j = 0; j < rule.fields.size(); ++j) {
            const RuleField& field = rule.fields[j];
            fields->addWidget(new QLabel(field.label, row));
            auto* box = new QDoubleSpinBox(row);
            box->setObjectName(QStringLiteral("rule%1_%2").arg(i).arg(j));
            box->setRange(0.01, 1.0e5);
            box->setDecimals(2);
            box->setSuffix(u' ' + field.suffix);
            box->setValue(field.value);
            fields->addWidget(box);
            boxes.back().push_back(box);
            if (on) {
                // Unticking a rule greys out its values. The signal does not fire for the state
                // set above, so the first state is applied separately. Disabled values are still
                // read back on OK.
                QObject::connect(on, &QCheckBox::toggled, box, &QWidget::setEnabled);
                box->setEnabled(rule.on);
            }
        }
        fields->addStretch(1);
        if (on) {
            // A switchable rule has its check box as the row's label; the others have just their
            // name.
            form->addRow(on, row);
        } else {
            form->addRow(rule.name, row);
        }
    }
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (switches[i]) {
            rules[i].on = switches[i]->isChecked();
        }
        for (std::size_t j = 0; j < rules[i].fields.size(); ++j) {
            QDoubleSpinBox* box = boxes[i][j];
            // What was not touched stays as it was, not rounded to the field's decimals.
            if (box->text() != box->textFromValue(rules[i].fields[j].value) + box->suffix()) {
                rules[i].fields[j].value = box->value();
            }
        }
    }
    return true;
}

bool QtDialogs::askCount(QWidget* parent, const QString& title, const QString& label, int& value,
                         int least, int most) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* box = new QSpinBox(&dialog);
    box->setObjectName(QStringLiteral("count"));
    // Set before the value, since a spin box starts with a range of 0 to 99 and would clamp a
    // larger proposal.
    box->setRange(least, most);
    box->setValue(value);
    box->selectAll();
    form->addRow(label, box);
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    value = box->value();
    return true;
}

bool QtDialogs::askHazard(QWidget* parent, QString& name, bool& paddock) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Hazard"));
    auto* form = new QFormLayout(&dialog);
    auto* nameBox = new QLineEdit(name, &dialog);
    nameBox->setObjectName(QStringLiteral("name"));
    nameBox->selectAll();
    form->addRow(tr("Name:"), nameBox);
    auto* type = new QComboBox(&dialog);
    type->setObjectName(QStringLiteral("type"));
    type->addItem(tr("Solid object"));
    type->addItem(tr("Paddock or spectators"));
    type->setCurrentIndex(paddock ? 1 : 0);
    form->addRow(tr("Type:"), type);
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    // Spaces around the name are dropped; an empty name is accepted and passed on.
    name = nameBox->text().trimmed();
    paddock = type->currentIndex() == 1;
    return true;
}

bool QtDialogs::askLength(QWidget* parent, const QString& text, double& length, QString& unit) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Set Scale"));
    auto* form = new QFormLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    form->addRow(label);
    auto* value = new QDoubleSpinBox(&dialog);
    value->setObjectName(QStringLiteral("length"));
    value->setRange(0.01, 1.0e6);
    value->setDecimals(2);
    // A length that is not positive is no proposal, so the field starts at 10.
    value->setValue(length > 0.0 ? length : 10.0);
    auto* units = new QComboBox(&dialog);
    units->setObjectName(QStringLiteral("unit"));
    // The unit's code travels as item data beside the translated label, so the answer is "m" or
    // "ft" in every language. Choosing another unit does not convert the number typed.
    units->addItem(tr("metres"), QStringLiteral("m"));
    units->addItem(tr("feet"), QStringLiteral("ft"));
    // Any unit other than "ft", an empty one included, proposes metres.
    units->setCurrentIndex(unit == QLatin1String("ft") ? 1 : 0);
    form->addRow(tr("Length:"), value);
    form->addRow(tr("Unit:"), units);
    if (!askWithOkCancel(dialog, form)) {
        return false;
    }
    length = value->value();
    unit = units->currentData().toString();
    return true;
}

bool QtDialogs::print(QWidget* parent, QPrinter& printer) {
    // The dialog works on the caller's printer directly, so the settings chosen are in it when
    // this returns.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The filter goes on the whole application at once, so input is held back from the start of the
// work and not only when the busy pointer appears. The application object must exist by now.
LongWork::LongWork(QWidget* window, const QString& label)
    : mWindow(window), mLabel(label), mStart(Dialogs::get().clockMs()) {
    qApp->installEventFilter(this);
}

// Closes the progress window before the pointer returns to normal. Override cursors form a stack,
// so one is taken off only if step() put one on.
LongWork::~LongWork() {
    qApp->removeEventFilter(this);
    mProgress.reset();
    if (mBusy) {
        QApplication::restoreOverrideCursor();
    }
}

// Does what is due by the clock, lets events through, then reports whether to go on. Work has to
// call this often: the pointer, the progress window and Cancel advance only here. If the first
// call comes after 700 ms, both the pointer and the window appear in that call.
bool LongWork::step(qint64 done, qint64 total) {
    const qint64 elapsed = Dialogs::get().clockMs() - mStart;
    if (!mBusy && elapsed >= kBusyAfterMs) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mBusy = true;
    }
    // No window is opened for a last step (done equal to total), as it would vanish at once. A
    // total of 0 passes, because then the end is not known.
    if (!mProgress && elapsed >= kProgressAfterMs && (total <= 0 || done < total)) {
        mProgress = Dialogs::get().progress(mWindow, mLabel);
    }
    if (mProgress) {
        mProgress->show(done, total);
    }
    // Repaints windows and delivers a click on Cancel, which is why the check for it comes after.
    // Timers and other handlers also run here, in the middle of the caller's work.
    QCoreApplication::processEvents();
    if (mProgress && mProgress->cancelled()) {
        // Stays set: once cancelled, every later step returns false too.
        mCancelled = true;
    }
    return !mCancelled;
}

// Looks at finished() before the first step, so work that is already over returns true without
// processing events. After a cancel it returns false without asking finished() again.
bool LongWork::await(const std::function<bool()>& finished) {
    while (!finished()) {
        if (!step(0, 0)) {
            return false;
        }
        // Keeps the wait from using a whole processor; the end of the work is noticed about one
        // tick late at most, beyond the time a step takes.
        QThread::msleep(kAwaitTickMs);
    }
    return true;
}

// Returning true stops an event from reaching its target, so input caught here is dropped, not
// delivered later. Event types not listed, such as painting and timers, pass untouched.
bool LongWork::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            break;
        default:
            return false;
    }
    // Every window of the program waits (the palettes change the map too); a modal window
    // opened meanwhile, such as the progress window, answers.
    if (watched->isWidgetType()) {
        const QWidget* top = static_cast<QWidget*>(watched)->window();
        // With no modal window open this is null and matches nothing, so input to every widget is
        // held.
        if (top == QApplication::activeModalWidget()) {
            return false;
        }
    } else if (event->type() != QEvent::Shortcut) {
        return false;
    }
    // A close event starts out accepted, and Qt closes the window if it stays so; ignoring it is
    // what keeps the window open.
    event->ignore();
    return true;
}
