/*
 * Opens a real main window for a test and takes it down again. The scripted dialogs are installed
 * before the window is built and removed after it is deleted, so they cover its whole life.
 */
#include "support/WindowFixture.h"

#include <QApplication>
#include <QTest>

#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "palettes/WindowState.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"

void WindowFixture::openWindow() {
    Globals::resetToStart();
    dialogs = &ScriptedDialogs::install();
    window = new MainWindow();
    window->show();
    canvas = window->DrawingCanvas;
}

bool WindowFixture::openActiveWindow(int siteWidth, int siteHeight) {
    openWindow();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) {
        return false;
    }
    QImage site(siteWidth, siteHeight, QImage::Format_RGB32);
    site.fill(QColor(120, 120, 120));
    canvas->setBackdrop(site);
    window->map().clearHistory();
    return true;
}

void WindowFixture::closeWindow() {
    window->setDirty(false);
    window->close();
    delete window;
    window = nullptr;
    canvas = nullptr;
    flushDeletes();
    // Read now, because uninstalling gives up the object.
    const int pending = dialogs->pending();
    ScriptedDialogs::uninstall();
    dialogs = nullptr;
    // Comes last because QCOMPARE returns from the function on a mismatch, which would skip any
    // cleanup after it.
    QCOMPARE(pending, 0);
}
