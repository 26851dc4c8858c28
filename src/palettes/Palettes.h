#pragma once

// The four palettes as the main window deals with them: shown at start, closed with the
// window, and told of a new or opened map, each time in its own fixed order, and only the
// palettes that are open are reached.
namespace Palettes {

// Shows the palettes marked for showing at start: Caption, Grid, Rotate, Object Size.
void showAtStart();
// Closes the open palettes in the order Rotate, Grid, Caption, Object Size, and marks for
// showing at the next start exactly those that were open.
void closeAll();
// A new map began: Grid, Object Size, Rotate and Caption are told, each if open.
void tellNewDocument();
// A map was opened: Grid and Object Size are told, each if open.
void tellDocumentOpen();

}  // namespace Palettes
