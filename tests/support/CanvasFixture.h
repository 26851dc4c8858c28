#pragma once

#include <memory>

#include "canvas/ObjectContainerCanvas.h"

// What canvas tests stand on: every setting at its start value and a canvas of the main
// window's size (830 x 555) that has opened, so its settings have their start values; its
// map is the active one. Call setUpCanvas() in init() and tearDownCanvas() in cleanup().
class CanvasFixture {
protected:
    void setUpCanvas();
    void tearDownCanvas();

    std::unique_ptr<ObjectContainerCanvas> canvas;
};
