#pragma once

#include <QString>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QWidget;

// Every modal interaction of the program goes through here: message boxes, file dialogs,
// modal shows of windows and popup menus. Production uses Qt's dialogs; tests install a
// scripted implementation that answers from a queue.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A message box with the text and an OK button. The text is shown as plain text.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A question with Yes, No and Cancel, the warning icon and Yes as the default button.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // An open-file dialog with a Qt name filter; returns the chosen path or an empty string.
    virtual QString openFile(QWidget* parent, const QString& filter) = 0;
    // A save-file dialog with a Qt name filter and a proposed file name; returns the chosen
    // path or an empty string.
    virtual QString saveFile(QWidget* parent, const QString& filter,
                             const QString& proposedName) = 0;
    // Shows the window modally; returns when it has closed.
    virtual void showModal(QWidget* window) = 0;
    // Shows the popup menu at a global position; returns the chosen item or none.
    virtual QAction* popup(QMenu* menu, const QPoint& globalPos) = 0;

    // The implementation in use (Qt's dialogs unless another was installed).
    static Dialogs& get();
    // Installs an implementation; nullptr goes back to Qt's dialogs.
    static void install(std::unique_ptr<Dialogs> dialogs);
};

// Qt's own dialogs.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    QString openFile(QWidget* parent, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& filter, const QString& proposedName) override;
    void showModal(QWidget* window) override;
    QAction* popup(QMenu* menu, const QPoint& globalPos) override;
};
