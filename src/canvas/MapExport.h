#pragma once

#include <QImage>
#include <QString>

class ObjectContainerCanvas;

// Draws the map off screen for the JPEG export: the background picture, every object cut off
// at its own box with its caption under it, and the title line at the bottom left. No grid,
// edge line, selection frame or guide circles.
class MapExport {
public:
    // The export picture, the size of the canvas's background picture; a null picture when the
    // canvas has no background. The canvas, its background and its objects are not changed.
    static QImage render(const ObjectContainerCanvas& canvas, const QString& title);
};
