#pragma once

#include <functional>

class MapDocument;
class ObjectContainerCanvas;
class QWidget;

// What the palettes reach of the main window: its canvas, its dirty flag and the window the
// palettes float above. The main window fills these in when it is made and clears them when
// it goes; palettes never include a main-window header.
struct PaletteHost {
    static inline ObjectContainerCanvas* canvas = nullptr;
    static inline QWidget* window = nullptr;
    // Marks the map changed (sets the main window's dirty flag).
    static inline std::function<void()> markChanged;

    static void markMapChanged() {
        if (markChanged) {
            markChanged();
        }
    }
    // The map the palettes edit: the canvas's, or the active map when there is no canvas.
    static MapDocument& document();
};
