/*
 * Stands in for the application's dialogs while a test runs. The answer methods and
 * expectMessage() append steps to a queue; when the program then asks for a dialog, the matching
 * override records the call, takes the front step through take() and hands back its answer. The
 * steps must therefore be queued in the order in which the dialogs will come up. A missing step or
 * one of another kind fails the test, and the override returns without a scripted answer.
 */
#include "support/ScriptedDialogs.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QWidget>

namespace {
// Does not own the object, which belongs to Dialogs once installed; uninstall() clears this
// pointer before Dialogs is told to replace the object.
ScriptedDialogs* gCurrent = nullptr;

// The switch has no default, so a compiler can warn when a new Kind is left without a name.
const char* kindName(ScriptedDialogs::Kind kind) {
    switch (kind) {
        case ScriptedDialogs::Kind::Message:
            return "message box";
        case ScriptedDialogs::Kind::Ask:
            return "Yes/No/Cancel question";
        case ScriptedDialogs::Kind::OpenFile:
            return "open dialog";
        case ScriptedDialogs::Kind::SaveFile:
            return "save dialog";
        case ScriptedDialogs::Kind::Modal:
            return "modal window";
        case ScriptedDialogs::Kind::Popup:
            return "popup menu";
        case ScriptedDialogs::Kind::Progress:
            return "progress window";
        case ScriptedDialogs::Kind::Slalom:
            return "slalom question";
        case ScriptedDialogs::Kind::Length:
            return "length dialog";
        case ScriptedDialogs::Kind::Print:
            return "print dialog";
        case ScriptedDialogs::Kind::Recover:
            return "Recover/Discard/Later question";
        case ScriptedDialogs::Kind::Turn:
            return "Turn To dialog";
        case ScriptedDialogs::Kind::ExportOptions:
            return "Export Options dialog";
        case ScriptedDialogs::Kind::Vehicle:
            return "Vehicle dialog";
        case ScriptedDialogs::Kind::Rules:
            return "Course Rules dialog";
        case ScriptedDialogs::Kind::Count:
            return "number dialog";
        case ScriptedDialogs::Kind::Hazard:
            return "Hazard dialog";
    }
    return "?";
}
}  // namespace

ScriptedDialogs& ScriptedDialogs::install() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move below, which leaves `dialogs` empty.
    gCurrent = dialogs.get();
    Dialogs::install(std::move(dialogs));
    return *gCurrent;
}

void ScriptedDialogs::uninstall() {
    gCurrent = nullptr;
    Dialogs::install(nullptr);
}

void ScriptedDialogs::expectMessage() {
    Step step;
    step.kind = Kind::Message;
    mScript.push_back(step);
}

void ScriptedDialogs::answerAsk(Answer answer) {
    Step step;
    step.kind = Kind::Ask;
    step.answer = answer;
    mScript.push_back(step);
}

void ScriptedDialogs::answerRecover(Recovery answer) {
    Step step;
    step.kind = Kind::Recover;
    step.recovery = answer;
    mScript.push_back(step);
}

void ScriptedDialogs::answerOpen(const QString& path) {
    Step step;
    step.kind = Kind::OpenFile;
    step.path = path;
    mScript.push_back(step);
}

void ScriptedDialogs::answerSave(const QString& path) {
    Step step;
    step.kind = Kind::SaveFile;
    step.path = path;
    mScript.push_back(step);
}

void ScriptedDialogs::answerModal(std::function<void(QWidget*)> whileShown) {
    Step step;
    step.kind = Kind::Modal;
    step.whileShown = std::move(whileShown);
    mScript.push_back(step);
}

void ScriptedDialogs::answerPopup(const QString& itemText, std::function<void(QMenu*)> inspect) {
    Step step;
    step.kind = Kind::Popup;
    // The item's text travels in `path`, the field that also carries file paths, the length's unit
    // and the print file; the step's kind tells which it is.
    step.path = itemText;
    step.inspect = std::move(inspect);
    mScript.push_back(step);
}

// Moves the front step into `step` and tells whether it is of the kind asked for. A step of the
// wrong kind is used up all the same, so one surprise shifts the rest: with Ask and SaveFile
// queued, an unexpected message box uses up the Ask step, and the question that follows meets
// SaveFile and fails too.
bool ScriptedDialogs::take(Kind kind, Step& step) {
    if (mScript.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected %1: %2")
                                    .arg(QLatin1String(kindName(kind)))
                                    .arg(mCalls.empty() ? QString() : mCalls.back().text)),
                     __FILE__, __LINE__);
        return false;
    }
    // Off the queue before the answer is used, so a dialog opened while this one is being answered
    // gets the next step.
    step = std::move(mScript.front());
    mScript.pop_front();
    if (step.kind != kind) {
        // The overrides record their call before they come here, so the last call is the dialog
        // being reported.
        QTest::qFail(qPrintable(QStringLiteral("Expected a %1, got a %2: %3")
                                    .arg(QLatin1String(kindName(step.kind)))
                                    .arg(QLatin1String(kindName(kind)))
                                    .arg(mCalls.back().text)),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

void ScriptedDialogs::message(QWidget*, const QString& text) {
    mCalls.push_back({Kind::Message, text, {}, {}, {}});
    Step step;
    // There is no answer to pass on, so the result can be ignored: take() has already reported a
    // mismatch.
    take(Kind::Message, step);
}

Dialogs::Answer ScriptedDialogs::askYesNoCancel(QWidget*, const QString& text) {
    mCalls.push_back({Kind::Ask, text, {}, {}, {}});
    Step step;
    return take(Kind::Ask, step) ? step.answer : Answer::Cancel;
}

Dialogs::Recovery ScriptedDialogs::askRecover(QWidget*, const QString& text) {
    mCalls.push_back({Kind::Recover, text, {}, {}, {}});
    Step step;
    return take(Kind::Recover, step) ? step.recovery : Recovery::Later;
}

QString ScriptedDialogs::openFile(QWidget*, const QString& filter, const QString& folder) {
    mCalls.push_back({Kind::OpenFile, {}, filter, {}, folder});
    Step step;
    // The caller gets an empty path both for a scripted cancel and for a failed match.
    return take(Kind::OpenFile, step) ? step.path : QString();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& filter, const QString& proposedName,
                                  const QString& folder) {
    mCalls.push_back({Kind::SaveFile, {}, filter, proposedName, folder});
    Step step;
    return take(Kind::SaveFile, step) ? step.path : QString();
}

void ScriptedDialogs::answerSlalom(std::optional<Slalom> slalom) {
    Step step;
    step.kind = Kind::Slalom;
    step.slalom = slalom;
    mScript.push_back(step);
}

bool ScriptedDialogs::askSlalom(QWidget*, Slalom& slalom) {
    mCalls.push_back({Kind::Slalom, {}, {}, {}, {}});
    // Copied before the answer overwrites `slalom`, so slalomProposed() holds the proposal even
    // after a cancel.
    mSlalomProposed = slalom;
    Step step;
    // take() has to run first, as it fills the step whose choices are tested next. On a cancel
    // `slalom` keeps the caller's values.
    if (!take(Kind::Slalom, step) || !step.slalom) {
        return false;
    }
    slalom = *step.slalom;
    return true;
}

void ScriptedDialogs::answerTurn(std::optional<double> degrees, bool aboutMiddle) {
    Step step;
    step.kind = Kind::Turn;
    step.degrees = degrees;
    step.aboutMiddle = aboutMiddle;
    mScript.push_back(step);
}

bool ScriptedDialogs::askTurn(QWidget*, double& degrees, bool group, bool& aboutMiddle) {
    mCalls.push_back({Kind::Turn, {}, {}, {}, {}});
    mTurnProposed = degrees;
    mTurnGroup = group;
    Step step;
    if (!take(Kind::Turn, step) || !step.degrees) {
        return false;
    }
    degrees = *step.degrees;
    // Without a group the choice comes out false whatever the script says: answerTurn(90, true)
    // then gives 90 degrees and false.
    aboutMiddle = group && step.aboutMiddle;
    return true;
}

void ScriptedDialogs::answerExportOptions(std::optional<bool> captionHalo,
                                          std::optional<bool> drivingLine) {
    Step step;
    step.kind = Kind::ExportOptions;
    step.captionHalo = captionHalo;
    step.drivingLine = drivingLine;
    mScript.push_back(step);
}

bool ScriptedDialogs::askExportOptions(QWidget*, bool& captionHalo, bool& drivingLine) {
    mCalls.push_back({Kind::ExportOptions, {}, {}, {}, {}});
    mExportLineProposed = drivingLine;
    Step step;
    // The halo's choice alone decides between accepted and cancelled, so a driving line given
    // without it has no effect.
    if (!take(Kind::ExportOptions, step) || !step.captionHalo) {
        return false;
    }
    captionHalo = *step.captionHalo;
    drivingLine = step.drivingLine.value_or(drivingLine);
    return true;
}

void ScriptedDialogs::answerVehicle(std::optional<Dialogs::Vehicle> vehicle) {
    Step step;
    step.kind = Kind::Vehicle;
    step.vehicle = vehicle;
    mScript.push_back(step);
}

bool ScriptedDialogs::askVehicle(QWidget*, Dialogs::Vehicle& vehicle) {
    mCalls.push_back({Kind::Vehicle, {}, {}, {}, {}});
    mVehicleProposed = vehicle;
    Step step;
    if (!take(Kind::Vehicle, step) || !step.vehicle) {
        return false;
    }
    vehicle = *step.vehicle;
    return true;
}

void ScriptedDialogs::answerRules(std::function<void(std::vector<Dialogs::Rule>&)> change) {
    Step step;
    step.kind = Kind::Rules;
    step.changeRules = std::move(change);
    mScript.push_back(step);
}

bool ScriptedDialogs::askRules(QWidget*, std::vector<Dialogs::Rule>& rules) {
    mCalls.push_back({Kind::Rules, {}, {}, {}, {}});
    // The change function edits `rules` in place, so the list has to be copied before it runs.
    mRulesProposed = rules;
    Step step;
    // An empty function means cancelled; to accept the rules unchanged, a test passes a function
    // that does nothing.
    if (!take(Kind::Rules, step) || !step.changeRules) {
        return false;
    }
    step.changeRules(rules);
    return true;
}

void ScriptedDialogs::answerCount(std::optional<int> count) {
    Step step;
    step.kind = Kind::Count;
    step.count = count;
    mScript.push_back(step);
}

bool ScriptedDialogs::askCount(QWidget*, const QString& title, const QString&, int& value,
                               int least, int most) {
    // Only the title is recorded; the label is dropped.
    mCalls.push_back({Kind::Count, title, {}, {}, {}});
    Step step;
    if (!take(Kind::Count, step) || !step.count) {
        return false;
    }
    // Held to the range the caller allows: an answer of 12 with a range of 1 to 10 gives 10.
    // std::clamp needs `least` to be no greater than `most`.
    value = std::clamp(*step.count, least, most);
    return true;
}

void ScriptedDialogs::answerHazard(std::optional<std::pair<QString, bool>> hazard) {
    Step step;
    step.kind = Kind::Hazard;
    step.hazard = std::move(hazard);
    mScript.push_back(step);
}

bool ScriptedDialogs::askHazard(QWidget*, QString& name, bool& paddock) {
    // The proposed name is kept as the call's text; the proposed type is not recorded.
    mCalls.push_back({Kind::Hazard, name, {}, {}, {}});
    Step step;
    if (!take(Kind::Hazard, step) || !step.hazard) {
        return false;
    }
    name = step.hazard->first;
    paddock = step.hazard->second;
    return true;
}

// Runs no event loop of its own: the window is shown, the function runs and the window is closed
// before this returns. A null window still uses up its step, because take() is tested first.
void ScriptedDialogs::showModal(QWidget* window) {
    mCalls.push_back({Kind::Modal, window ? window->windowTitle() : QString(), {}, {}, {}});
    Step step;
    if (!take(Kind::Modal, step) || !window) {
        return;
    }
    window->show();
    if (step.whileShown) {
        step.whileShown(window);
    }
    // Uses the window once more after the function, which must therefore leave it alive.
    window->close();
}

// The menu is not put on screen. Its item texts are joined into the call's text, so a test can
// check the whole menu at once: Cut, a separator without text and Paste give "Cut||Paste". The
// chosen action is returned to the caller and not triggered here.
QAction* ScriptedDialogs::popup(QMenu* menu, const QPoint&) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    mCalls.push_back({Kind::Popup, texts.join(QLatin1Char('|')), {}, {}, {}});
    Step step;
    if (!take(Kind::Popup, step)) {
        return nullptr;
    }
    // Runs before the item is looked up, and also when the menu is to be dismissed.
    if (step.inspect) {
        step.inspect(menu);
    }
    if (step.path.isEmpty()) {
        return nullptr;
    }
    for (QAction* action : menu->actions()) {
        // The match is exact, so a mnemonic's "&" belongs in the script's text, and the first of
        // two equal items wins.
        if (action->text() == step.path) {
            return action;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("The menu has no item \"%1\"").arg(step.path)), __FILE__,
                 __LINE__);
    return nullptr;
}

void ScriptedDialogs::answerProgress(int cancelAfterSteps, std::function<void()> whileShown) {
    Step step;
    step.kind = Kind::Progress;
    step.cancelAfter = cancelAfterSteps;
    step.whileProgress = std::move(whileShown);
    mScript.push_back(step);
}

namespace {
// Writes into the vector of the ScriptedDialogs that made it, so the steps can still be read after
// this window is gone, but the window must not outlive that object. Making a new window clears the
// steps of the last one.
class ScriptedProgress : public Dialogs::ProgressWindow {
public:
    ScriptedProgress(int cancelAfter, std::function<void()> whileShown, std::vector<int>& shown)
        : mCancelAfter(cancelAfter), mWhileShown(std::move(whileShown)), mShown(shown) {
        mShown.clear();
    }
    void show(qint64 done, qint64 total) override {
        // Multiplied before dividing, in 64 bits, to keep the thousandths: 1 of 3 gives 333. A
        // total of zero counts as 0 instead of dividing by it.
        mShown.push_back(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
        if (mWhileShown) {
            mWhileShown();
        }
    }
    bool cancelled() override {
        // The vector's size is the number of steps shown. With 2 this turns true after the second
        // show(); with 0 it is true from the start.
        return mCancelAfter >= 0 && static_cast<int>(mShown.size()) >= mCancelAfter;
    }

private:
    int mCancelAfter;
    std::function<void()> mWhileShown;
    std::vector<int>& mShown;
};
}  // namespace

std::unique_ptr<Dialogs::ProgressWindow> ScriptedDialogs::progress(QWidget*, const QString& label) {
    mCalls.push_back({Kind::Progress, label, {}, {}, {}});
    Step step;
    if (!take(Kind::Progress, step)) {
        // After a failed match the caller still gets a window to work with, and -1 means it never
        // reports a cancel.
        return std::make_unique<ScriptedProgress>(-1, nullptr, mProgressShown);
    }
    return std::make_unique<ScriptedProgress>(step.cancelAfter, std::move(step.whileProgress),
                                              mProgressShown);
}

// Moves on before it answers: after slowClock(100) on a fresh object the readings are 100, 200,
// 300.
qint64 ScriptedDialogs::clockMs() {
    mClock += mMsPerReading;
    return mClock;
}

void ScriptedDialogs::answerLength(double length, const QString& unit) {
    Step step;
    step.kind = Kind::Length;
    step.length = length;
    step.path = unit;
    mScript.push_back(step);
}

void ScriptedDialogs::answerPrint(const QString& pdfPath) {
    Step step;
    step.kind = Kind::Print;
    step.path = pdfPath;
    mScript.push_back(step);
}

bool ScriptedDialogs::askLength(QWidget*, const QString& text, double& length, QString& unit) {
    // The unit proposed is kept with the call, after the text.
    mCalls.push_back({Kind::Length, text, {}, unit, {}});
    Step step;
    // A negative length cancels as well, and then both `length` and `unit` stay as proposed.
    if (!take(Kind::Length, step) || step.length <= 0.0) {
        return false;
    }
    length = step.length;
    unit = step.path;
    return true;
}

bool ScriptedDialogs::print(QWidget*, QPrinter& printer) {
    mCalls.push_back({Kind::Print, {}, {}, {}, {}});
    Step step;
    if (!take(Kind::Print, step) || step.path.isEmpty()) {
        return false;
    }
    // Set explicitly, so the path does not need to end in .pdf.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(step.path);
    return true;
}
