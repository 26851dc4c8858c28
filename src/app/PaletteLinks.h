#pragma once

class ObjectContainerCanvas;

// Links a map canvas with the palettes: the palettes edit the canvas's map through its editor
// and float beside it, and the canvas tells the open Caption and Rotate palettes of a press on
// an object.
namespace PaletteLinks {
void hookUp(ObjectContainerCanvas& canvas);
// The palettes reach no canvas and no editor any more.
void unhook();
}  // namespace PaletteLinks
