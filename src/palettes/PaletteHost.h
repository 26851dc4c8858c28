#pragma once

#include <functional>

class MapDocument;
class MapEditor;
class QWidget;

// What the palettes reach of the main window: the editor of its map, the canvas they are
// placed beside and the window they float above. The main window fills these in when it is
// made and clears them when it goes; palettes include neither a main-window nor a canvas
// header.
struct PaletteHost {
    static inline MapEditor* editor = nullptr;
    static inline QWidget* canvas = nullptr;
    static inline QWidget* window = nullptr;
    // Told when the Rotate palette opens (true) and closes (false): the canvas shows a turn
    // handle on the selected object meanwhile.
    static inline std::function<void(bool)> rotateShown;
    // The map the palettes edit: the editor's, or the active map when there is no editor.
    static MapDocument& document();
};
