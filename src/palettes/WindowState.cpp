/*
 * Resets the program-wide state and picks the map the palettes work on: the editor's when there is
 * an editor, otherwise the active one.
 */
#include "palettes/WindowState.h"

#include "document/MapDocument.h"
#include "editing/MapEditor.h"

void Globals::resetToStart() {
    MapDocument::active().resetToStart();
    // Clears only the flags and closes no window; Palettes::closeAll() would then skip a palette
    // still open.
    showGridWindow = objectSizeWindow = rotateWindowOpen = wCaptionEditOpen = false;
    showCaptionOnOpen = showGridOnOpen = showRotateOnOpen = showSizeOnOpen = false;
    snapToGrid = false;
    keepSiteCompressed = false;
    captionHalo = exportCaptionHalo = exportDrivingLine = speedColours = false;
    MainLeft = MainTop = MainWidth = MainHeight = 0;
    wCaptionLeft = wCaptionTop = wCaptionWidth = wCaptionHeight = 0;
    wGridLeft = wGridTop = wGridWidth = wGridHeight = 0;
    wRotateLeft = wRotateTop = wRotateWidth = wRotateHeight = 0;
    wSizeLeft = wSizeTop = wSizeWidth = wSizeHeight = 0;
    RecentMaps.clear();
    DistanceUnit.clear();
}

#include "palettes/PaletteHost.h"

MapDocument& PaletteHost::document() {
    return editor ? editor->document() : MapDocument::active();
}
