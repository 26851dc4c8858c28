/*
 * Joins a canvas and the palettes in both directions: PaletteHost's shared pointers lead the
 * palettes to the canvas and its editor, and the canvas's hooks pass captions and rotations back.
 */
#include "app/PaletteLinks.h"

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/CaptionEdit.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"
#include "palettes/wRotateTool.h"
#include "platform/Dialogs.h"

void PaletteLinks::hookUp(ObjectContainerCanvas& canvas) {
    PaletteHost::canvas = &canvas;
    PaletteHost::editor = &canvas.editor();
    canvas.hooks.setPaletteCaption = [](const QString& caption) {
        // A palette not flagged open is passed over, so a press just skips it.
        CaptionEdit* palette = Globals::wCaptionEditOpen ? CaptionEdit::existing() : nullptr;
        if (palette) {
            palette->setCaption(caption);
        }
    };
    canvas.hooks.setPaletteRotation = [](qint64 tenths) {
        wRotateTool* palette = Globals::rotateWindowOpen ? wRotateTool::existing() : nullptr;
        if (palette) {
            palette->setRotation(tenths);
        }
    };
    canvas.hooks.showCaptionModal = [] { Dialogs::get().showModal(CaptionEdit::instance()); };
    // Holds the canvas by reference, so unhook() must run before the canvas goes.
    PaletteHost::rotateShown = [&canvas](bool shown) { canvas.setTurnHandle(shown); };
    // The callback reports later changes only; this sets the handle for a palette already open.
    canvas.setTurnHandle(Globals::rotateWindowOpen);
}

void PaletteLinks::unhook() {
    // The canvas's own hooks stay set; they capture nothing.
    PaletteHost::canvas = nullptr;
    PaletteHost::editor = nullptr;
    PaletteHost::rotateShown = nullptr;
}
