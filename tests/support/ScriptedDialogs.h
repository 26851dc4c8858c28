#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Dialogs.h"

// Dialogs that answer from a queue of expected calls. A dialog that the test did not expect,
// or of another kind than the next expected one, fails the running test.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind {
        Message,
        Ask,
        OpenFile,
        SaveFile,
        Modal,
        Popup,
        Progress,
        Slalom,
        Length,
        Print,
        Recover,
        Turn,
        ExportOptions,
        Vehicle,
        Rules,
        Count,
        Hazard
    };

    struct Call {
        Kind kind;
        QString text;      // message or question text
        QString filter;    // file dialog filter
        QString proposed;  // save dialog proposed name
        QString folder;    // file dialog start folder
    };

    // Installs a fresh scripted implementation and returns it (owned by Dialogs).
    static ScriptedDialogs& install();
    // Goes back to Qt's dialogs.
    static void uninstall();

    void expectMessage();
    void answerAsk(Answer answer);
    // Answers the offer of a recovery copy.
    void answerRecover(Recovery answer);
    void answerOpen(const QString& path);  // empty: cancelled
    void answerSave(const QString& path);  // empty: cancelled
    // Answers the slalom question with these choices; none: cancelled.
    void answerSlalom(std::optional<Slalom> slalom);
    // What the last slalom question proposed.
    const Slalom& slalomProposed() const { return mSlalomProposed; }
    // While the window is shown modally, runs the function; then closes the window.
    void answerModal(std::function<void(QWidget*)> whileShown = {});
    // Chooses the popup menu item with this text; empty text dismisses the menu.
    void answerPopup(const QString& itemText, std::function<void(QMenu*)> inspect = {});
    // A progress window is expected; it answers Cancel once it has shown that many steps
    // (never when negative). whileShown runs at every step it shows.
    void answerProgress(int cancelAfterSteps = -1, std::function<void()> whileShown = {});
    // The Turn To dialog answers this angle and choice; none: cancelled.
    void answerTurn(std::optional<double> degrees, bool aboutMiddle = false);
    // What the last Turn To dialog proposed, and whether it offered the group choice.
    double turnProposed() const { return mTurnProposed; }
    bool turnOfferedGroup() const { return mTurnGroup; }
    // The Export Options dialog answers this choice; none: cancelled.
    // The driving line's choice stays as proposed unless one is given.
    void answerExportOptions(std::optional<bool> captionHalo,
                             std::optional<bool> drivingLine = std::nullopt);
    // What the last Export Options dialog proposed for the driving line.
    bool exportLineProposed() const { return mExportLineProposed; }
    // The Vehicle dialog answers these values; none: cancelled.
    void answerVehicle(std::optional<Dialogs::Vehicle> vehicle);
    // What the last Vehicle dialog proposed.
    const Dialogs::Vehicle& vehicleProposed() const { return mVehicleProposed; }
    // The Course Rules dialog answers with the proposed rules as `change` leaves them; none:
    // cancelled.
    void answerRules(std::function<void(std::vector<Dialogs::Rule>&)> change);
    // What the last Course Rules dialog proposed.
    const std::vector<Dialogs::Rule>& rulesProposed() const { return mRulesProposed; }
    // The next number dialog answers this number; none: cancelled.
    void answerCount(std::optional<int> count);
    // The next hazard dialog answers this name and type (true: the paddock or spectators);
    // none: cancelled.
    void answerHazard(std::optional<std::pair<QString, bool>> hazard);
    // The length dialog answers this length and unit ("m" or "ft"); a length of 0 cancels it.
    void answerLength(double length, const QString& unit);
    // The print dialog is accepted with the printer set to write a PDF file at the path; an
    // empty path cancels it.
    void answerPrint(const QString& pdfPath);
    // The clock moves on by this many milliseconds each time it is read (0 at the start: work
    // seems to take no time at all).
    void slowClock(qint64 msPerReading) { mMsPerReading = msPerReading; }
    // The steps the last progress window showed, as done / total in thousandths.
    const std::vector<int>& progressShown() const { return mProgressShown; }

    // Every dialog shown so far, in order.
    const std::vector<Call>& calls() const { return mCalls; }
    // Expected dialogs that were not shown.
    int pending() const { return static_cast<int>(mScript.size()); }

    void message(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    Recovery askRecover(QWidget* parent, const QString& text) override;
    QString openFile(QWidget* parent, const QString& filter, const QString& folder) override;
    QString saveFile(QWidget* parent, const QString& filter, const QString& proposedName,
                     const QString& folder) override;
    bool askSlalom(QWidget* parent, Slalom& slalom) override;
    bool askTurn(QWidget* parent, double& degrees, bool group, bool& aboutMiddle) override;
    bool askExportOptions(QWidget* parent, bool& captionHalo, bool& drivingLine) override;
    bool askVehicle(QWidget* parent, Dialogs::Vehicle& vehicle) override;
    bool askRules(QWidget* parent, std::vector<Dialogs::Rule>& rules) override;
    bool askCount(QWidget* parent, const QString& title, const QString& label, int& value,
                  int least, int most) override;
    bool askHazard(QWidget* parent, QString& name, bool& paddock) override;
    void showModal(QWidget* window) override;
    QAction* popup(QMenu* menu, const QPoint& globalPos) override;
    std::unique_ptr<ProgressWindow> progress(QWidget* parent, const QString& label) override;
    qint64 clockMs() override;
    bool askLength(QWidget* parent, const QString& text, double& length, QString& unit) override;
    bool print(QWidget* parent, QPrinter& printer) override;

private:
    struct Step {
        Kind kind = Kind::Message;
        Answer answer = Answer::Cancel;
        Recovery recovery = Recovery::Later;
        QString path;
        std::function<void(QWidget*)> whileShown;
        std::function<void(QMenu*)> inspect;
        int cancelAfter = -1;
        std::function<void()> whileProgress;
        std::optional<Slalom> slalom;
        double length = 0.0;
        std::optional<double> degrees;
        bool aboutMiddle = false;
        std::optional<bool> captionHalo;
        std::optional<bool> drivingLine;
        std::optional<Dialogs::Vehicle> vehicle;
        std::function<void(std::vector<Dialogs::Rule>&)> changeRules;
        std::optional<int> count;
        std::optional<std::pair<QString, bool>> hazard;
    };
    bool take(Kind kind, Step& step);

    std::deque<Step> mScript;
    std::vector<Call> mCalls;
    qint64 mClock = 0;
    qint64 mMsPerReading = 0;
    std::vector<int> mProgressShown;
    Slalom mSlalomProposed;
    double mTurnProposed = 0.0;
    bool mTurnGroup = false;
    bool mExportLineProposed = false;
    Dialogs::Vehicle mVehicleProposed;
    std::vector<Dialogs::Rule> mRulesProposed;
};
