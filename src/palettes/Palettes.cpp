/*
 * Runs the four palettes' shared rounds (show, close, new map, opened map) as loops over one
 * table. Each row ties a palette's two flags in Globals to functions instantiated from its class,
 * so a round needs no palette type. The table is rebuilt on every call and keeps no state of its
 * own: the flags live in Globals, and the windows are looked up through existing().
 */
#include "palettes/Palettes.h"

#include <array>

#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"

namespace {
// One palette class, as the protocol reaches it.
struct Entry {
    // A reference, so the test sees the flag's current value even after an earlier palette in the
    // same loop changed it.
    bool& open;         // its open flag
    bool& showAtStart;  // its show-at-start value
    QWidget* (*existing)();
    void (*show)();
    void (*newDocument)();
    void (*documentOpen)();  // nullptr: the palette is not told of an opened map
};

template <class T>
QWidget* existingPalette() {
    return T::existing();
}
template <class T>
void showPalette() {
    T::showPalette();
}
template <class T>
void newDocument() {
    // The open flag is tested by the caller; this second check skips a palette that has no window.
    if (T* palette = T::existing()) {
        palette->NewDocument();
    }
}
template <class T>
void documentOpen() {
    if (T* palette = T::existing()) {
        palette->DocumentOpen();
    }
}

template <class T>
Entry entry(bool& open, bool& showAtStart, void (*opened)()) {
    return {open, showAtStart, existingPalette<T>, showPalette<T>, newDocument<T>, opened};
}

// These values index the array from table(), so both must keep the same order: Rotate is 2 and
// picks the wRotateTool row.
enum Which { Caption, Grid, Rotate, Size };

std::array<Entry, 4> table() {
    using namespace Globals;
    return {{
        entry<CaptionEdit>(wCaptionEditOpen, showCaptionOnOpen, nullptr),
        entry<wGrid>(showGridWindow, showGridOnOpen, documentOpen<wGrid>),
        entry<wRotateTool>(rotateWindowOpen, showRotateOnOpen, nullptr),
        entry<wObjectSize>(objectSizeWindow, showSizeOnOpen, documentOpen<wObjectSize>),
    }};
}
}  // namespace

void Palettes::showAtStart() {
    const auto palettes = table();
    for (const Which which : {Caption, Grid, Rotate, Size}) {
        if (palettes[which].showAtStart) {
            palettes[which].show();
        }
    }
}

void Palettes::closeAll() {
    const auto palettes = table();
    for (const Which which : {Rotate, Grid, Caption, Size}) {
        const Entry& palette = palettes[which];
        QWidget* window = palette.open ? palette.existing() : nullptr;
        // Writes through the reference into Globals although the table is const. It runs for
        // closed palettes too, clearing an earlier true.
        palette.showAtStart = window != nullptr;
        if (window) {
            window->close();
        }
    }
}

void Palettes::tellNewDocument() {
    const auto palettes = table();
    for (const Which which : {Grid, Size, Rotate, Caption}) {
        if (palettes[which].open) {
            palettes[which].newDocument();
        }
    }
}

void Palettes::tellDocumentOpen() {
    const auto palettes = table();
    for (const Which which : {Grid, Size}) {
        if (palettes[which].open && palettes[which].documentOpen) {
            palettes[which].documentOpen();
        }
    }
}
