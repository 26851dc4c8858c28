#include "support/WindowFixture.h"

#include <QTest>

#include "app/MainWindow.h"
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

void WindowFixture::closeWindow() {
    window->setDirty(false);
    window->close();
    delete window;
    window = nullptr;
    canvas = nullptr;
    flushDeletes();
    const int pending = dialogs->pending();
    ScriptedDialogs::uninstall();
    dialogs = nullptr;
    QCOMPARE(pending, 0);
}
