#pragma once

class MainWindow;
class ObjectContainerCanvas;
class ScriptedDialogs;

// The main window as a test of it opens it: from the start values, with scripted dialogs,
// shown. A test class derives from QObject and then from this, and calls openWindow() from its
// init() and closeWindow() from its cleanup().
class WindowFixture {
protected:
    void openWindow();
    // Opens it as the active window, with a grey site of the size on the canvas and no history;
    // false when the window did not become active.
    bool openActiveWindow(int siteWidth, int siteHeight);
    // Closes and deletes the window as unchanged; fails the test when a scripted dialog was
    // left unanswered.
    void closeWindow();

    MainWindow* window = nullptr;
    ObjectContainerCanvas* canvas = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};
