#pragma once

#include <memory>

#include "canvas/ObjectContainerCanvas.h"

// What every palette test stands on: the map settings at their start values, a canvas that has
// opened standing in for the main window's, and a count of the times the map was marked
// changed. Call setUpHost() in init() and tearDownHost() in cleanup().
class PaletteFixture {
protected:
    void setUpHost();
    // Closes every open palette, deletes it and clears what the palettes reach.
    void tearDownHost();

    std::unique_ptr<ObjectContainerCanvas> canvas;
    int marks = 0;
};
