#pragma once

class MapDocument;
class ObjectContainerCanvas;
class QWidget;

// What the palettes reach of the main window: its canvas and the window the palettes float
// above. The main window fills these in when it is made and clears them when
// it goes; palettes never include a main-window header.
struct PaletteHost {
    static inline ObjectContainerCanvas* canvas = nullptr;
    static inline QWidget* window = nullptr;
    // The map the palettes edit: the canvas's, or the active map when there is no canvas.
    static MapDocument& document();
};
