#pragma once

#include <QDialog>

// The base of the program's dialog windows: a title bar with a close box and no icon, system
// menu, context help, minimise or maximise button. When first shown it applies the title-bar
// attributes and then raises opened(), which a subclass may handle.
class MV_Dialog : public QDialog {
    Q_OBJECT
public:
    explicit MV_Dialog(QWidget* parent = nullptr);
    ~MV_Dialog() override;

Q_SIGNALS:
    // The dialog's open step has run (once, when it is first shown).
    void opened();

protected:
    // The open step: the title-bar attributes, then opened().
    void Event_Open();
    void showEvent(QShowEvent* event) override;

private:
    // On Windows, asks the theme for a caption without icon and without system menu.
    void applyTitleBarAttributes();

    bool mOpened = false;
};
