/*
 * Gives a test a canvas that the palettes can reach, and counts the edits made to its map. Setup
 * hooks the canvas up first and then starts the count from zero. Teardown closes and deletes the
 * palettes before it unhooks and destroys the canvas they work on.
 */
#include "support/PaletteFixture.h"

#include <QCoreApplication>

#include "app/PaletteLinks.h"
#include "document/Globals.h"
#include "document/MapDocument.h"
#include "palettes/CaptionEdit.h"
#include "palettes/PaletteHost.h"
#include "palettes/Palettes.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"

void PaletteFixture::setUpHost() {
    setUpCanvas();
    PaletteLinks::hookUp(*canvas);
    marks = 0;
    QObject::connect(&canvas->document(), &MapDocument::edited, canvas.get(), [this] { ++marks; });
}

void PaletteFixture::tearDownHost() {
    for (QWidget* palette :
         {static_cast<QWidget*>(wGrid::existing()), static_cast<QWidget*>(wObjectSize::existing()),
          static_cast<QWidget*>(wRotateTool::existing()),
          static_cast<QWidget*>(CaptionEdit::existing())}) {
        if (palette) {
            palette->close();
        }
    }
    // Deletions that were only posted are carried out now, while the canvas still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PaletteLinks::unhook();
    tearDownCanvas();
}
