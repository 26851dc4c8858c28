#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Progress.h"

class QAction;
class QMenu;
class QPoint;
class QPrinter;
class QWidget;

// Every modal interaction of the program goes through here: message boxes, file dialogs,
// modal shows of windows and popup menus. Production uses Qt's dialogs; tests install a
// scripted implementation that answers from a queue.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };
    // The answers to the offer of a recovery copy.
    enum class Recovery { Recover, Discard, Later };

    // A progress window of long work: a label, a bar and Cancel, modal to its parent while it
    // lives.
    class ProgressWindow {
    public:
        virtual ~ProgressWindow() = default;
        // Moves the bar to done of total.
        virtual void show(qint64 done, qint64 total) = 0;
        // True once the user chose Cancel.
        virtual bool cancelled() = 0;
    };

    virtual ~Dialogs() = default;

    // A message box with the text and an OK button. The text is shown as plain text.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A question with Yes, No and Cancel, the warning icon and Yes as the default button.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // A question with Recover, Discard and Later, Recover as the default button and Later as
    // what Escape answers.
    virtual Recovery askRecover(QWidget* parent, const QString& text) = 0;
    // An open-file dialog with a Qt name filter, showing the folder first (empty: the
    // dialog's own choice); returns the chosen path or an empty string.
    virtual QString openFile(QWidget* parent, const QString& filter,
                             const QString& folder = QString()) = 0;
    // A save-file dialog with a Qt name filter and a proposed file name in the folder (empty:
    // the dialog's own choice); returns the chosen path or an empty string.
    virtual QString saveFile(QWidget* parent, const QString& filter, const QString& proposedName,
                             const QString& folder = QString()) = 0;
    // What a slalom is made of: how many cones, which kind, how far apart (map pixels).
    struct Slalom {
        int count = 5;
        bool green = false;
        double spacing = 0.0;  // map pixels
        // The unit the spacing is typed in ("m", "ft") and its length in map pixels, when the
        // map has a scale; else the spacing is typed in pixels.
        QString unit;
        double pixelsPerUnit = 0.0;
    };
    // Asks for a slalom, proposing what `slalom` holds (its spacing is the map's; 0: the map
    // gives none) and filling in the answer. False when cancelled.
    virtual bool askSlalom(QWidget* parent, Slalom& slalom) = 0;
    // Asks for an angle in degrees (one decimal), proposing `degrees`; for a group, also
    // whether it turns as one about its middle (proposing `aboutMiddle`). False when
    // cancelled.
    virtual bool askTurn(QWidget* parent, double& degrees, bool group, bool& aboutMiddle) = 0;
    // File > Export Options: how the JPEG export draws captions, and whether it draws the
    // driving line. False when cancelled.
    virtual bool askExportOptions(QWidget* parent, bool& captionHalo, bool& drivingLine) = 0;
    // The car a run is estimated for and the start interval: grip and braking in g, the
    // acceleration in m/s², the interval in seconds.
    struct Vehicle {
        double lateral = 1.0;
        double acceleration = 4.4;
        double braking = 1.0;
        double startInterval = 30.0;
    };
    // Asks for the vehicle, proposing what `vehicle` holds and filling in the answer. False
    // when cancelled.
    virtual bool askVehicle(QWidget* parent, Vehicle& vehicle) = 0;
    // A rule of the course check: whether it is on (when it can be switched off) and its
    // values, each with its label and unit.
    struct RuleField {
        QString label;
        QString suffix;
        double value = 0.0;
    };
    struct Rule {
        QString name;
        bool switchable = true;
        bool on = true;
        std::vector<RuleField> fields;
    };
    // Tools > Course Rules: asks for the rules, proposing what `rules` holds and filling in the
    // answer. False when cancelled.
    virtual bool askRules(QWidget* parent, std::vector<Rule>& rules) = 0;
    // Asks for a whole number from least to most, proposing `value`. False when cancelled.
    virtual bool askCount(QWidget* parent, const QString& title, const QString& label, int& value,
                          int least, int most) = 0;
    // Asks what a hazard just drawn is: its name (proposing `name`) and whether it is a solid
    // object or the paddock or spectators. False when cancelled.
    virtual bool askHazard(QWidget* parent, QString& name, bool& paddock) = 0;
    // Shows the window modally; returns when it has closed.
    virtual void showModal(QWidget* window) = 0;
    // Shows the popup menu at a global position; returns the chosen item or none.
    virtual QAction* popup(QMenu* menu, const QPoint& globalPos) = 0;
    // Opens a progress window with the label over the parent.
    virtual std::unique_ptr<ProgressWindow> progress(QWidget* parent, const QString& label) = 0;
    // Milliseconds on a clock that only goes forward: how long work has taken so far.
    virtual qint64 clockMs() = 0;
    // Asks for a length in metres ("m") or feet ("ft") with the text above it, proposing the
    // unit given; returns false when cancelled, else the positive length and its unit.
    virtual bool askLength(QWidget* parent, const QString& text, double& length, QString& unit) = 0;
    // The print dialog for the printer, which it sets up as the user chooses; false when
    // cancelled.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;

    // The implementation in use (Qt's dialogs unless another was installed).
    static Dialogs& get();
    // Installs an implementation; nullptr goes back to Qt's dialogs.
    static void install(std::unique_ptr<Dialogs> dialogs);
};

// Qt's own dialogs.
class QtDialogs : public Dialogs {
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
    void message(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    Recovery askRecover(QWidget* parent, const QString& text) override;
    QString openFile(QWidget* parent, const QString& filter, const QString& folder) override;
    QString saveFile(QWidget* parent, const QString& filter, const QString& proposedName,
                     const QString& folder) override;
    bool askSlalom(QWidget* parent, Slalom& slalom) override;
    bool askTurn(QWidget* parent, double& degrees, bool group, bool& aboutMiddle) override;
    bool askExportOptions(QWidget* parent, bool& captionHalo, bool& drivingLine) override;
    bool askVehicle(QWidget* parent, Vehicle& vehicle) override;
    bool askRules(QWidget* parent, std::vector<Rule>& rules) override;
    bool askCount(QWidget* parent, const QString& title, const QString& label, int& value,
                  int least, int most) override;
    bool askHazard(QWidget* parent, QString& name, bool& paddock) override;
    void showModal(QWidget* window) override;
    QAction* popup(QMenu* menu, const QPoint& globalPos) override;
    std::unique_ptr<ProgressWindow> progress(QWidget* parent, const QString& label) override;
    qint64 clockMs() override;
    bool askLength(QWidget* parent, const QString& text, double& length, QString& unit) override;
    bool print(QWidget* parent, QPrinter& printer) override;
};

// Watches one long file command of a window, as the work tells its steps: past kBusyAfterMs
// the mouse pointer shows the program busy, past kProgressAfterMs (and while more than a step
// is left) a progress window with Cancel opens through Dialogs. The work runs on the GUI
// thread in slices: between steps the windows repaint and the progress window answers, while
// the mouse, keys and closing of every other window wait until the work is over, so nothing
// changes the map while it is read or written and the command's effects come in their usual
// order. Made on the GUI thread, for the duration of the command.
class LongWork : public QObject, public Progress {
public:
    static constexpr qint64 kBusyAfterMs = 100;
    static constexpr qint64 kProgressAfterMs = 500;
    // How often await() looks whether the other thread is done.
    static constexpr int kAwaitTickMs = 10;

    LongWork(QWidget* window, const QString& label);
    ~LongWork() override;

    // A total of 0 tells work whose length is not known: the progress window shows that it
    // goes on, without a share done.
    bool step(qint64 done, qint64 total) override;
    // Waits for work that runs on another thread, stepping as time passes, until finished()
    // says it is over (true) or the user cancels (false). The other thread's work is not
    // stopped by a cancel: what it gives is to be dropped.
    bool await(const std::function<bool()>& finished);
    // True once the user cancelled the work.
    bool cancelled() const { return mCancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mWindow;
    QString mLabel;
    qint64 mStart;
    bool mBusy = false;
    bool mCancelled = false;
    std::unique_ptr<Dialogs::ProgressWindow> mProgress;
};
