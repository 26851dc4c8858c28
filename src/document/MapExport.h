#pragma once

#include <QImage>
#include <QString>

class MapDocument;

// Draws the map off screen for the JPEG export: the background picture, every object cut off
// at its own box with its caption under it, and the title line at the bottom left. No grid,
// edge line, selection frame or guide circles.
class MapExport {
public:
    // The resolution at which the export measures text when no screen tells one.
    static constexpr int kDefaultDpi = 96;

    // The export picture, the size of the map's background picture; a null picture when the
    // map has no background. Text is measured at dpiX x dpiY (the canvas's resolution), so
    // captions come out at the size the canvas shows them. The map is not changed.
    static QImage render(const MapDocument& map, const QString& title, int dpiX = kDefaultDpi,
                         int dpiY = kDefaultDpi);
    // The title line: "Marvane Map Tool v " and the version.
    static QString title();
};
