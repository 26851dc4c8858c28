/*
 * Resets the settings first, then builds, sizes and opens a new canvas for tests.
 */
#include "support/CanvasFixture.h"

#include "palettes/WindowState.h"

void CanvasFixture::setUpCanvas() {
    Globals::resetToStart();
    canvas = std::make_unique<ObjectContainerCanvas>();
    canvas->resize(830, 555);
    canvas->Event_Open();
}

void CanvasFixture::tearDownCanvas() {
    canvas.reset();
}
