#pragma once

#include "support/CanvasFixture.h"

// What every palette test stands on: a canvas standing in for the main window's (see
// CanvasFixture), hooked up to the palettes as the main window hooks its canvas, and a count
// of the times the map was marked changed. Call setUpHost() in init() and tearDownHost() in
// cleanup().
class PaletteFixture : public CanvasFixture {
protected:
    void setUpHost();
    // Closes every open palette, deletes it and clears what the palettes reach.
    void tearDownHost();

    // How many edits changed the map since the host was set up (or the count was reset).
    int marks = 0;
};
