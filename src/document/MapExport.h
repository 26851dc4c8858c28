#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

class MapDocument;
class Progress;

// Draws the map off screen for the JPEG export: the background picture, every object cut off
// at its own box with its caption under it, and the title line at the bottom left. No grid,
// edge line, selection frame or guide circles.
class MapExport {
    Q_DECLARE_TR_FUNCTIONS(MapExport)

public:
    // The resolution at which the export measures text when no screen tells one.
    static constexpr int kDefaultDpi = 96;
    // How many rows writeJpeg draws and encodes at a time.
    static constexpr int kBandRows = 64;

    // The export picture, the size of the map's background picture; a null picture when the
    // map has no background. Text is measured at dpiX x dpiY (the canvas's resolution), so
    // captions come out at the size the canvas shows them. The map is not changed.
    // With captionHalo, captions have a thin white outline; with drivingLine, the map's
    // driving line is drawn dashed as the window draws it, above the site and below the
    // objects (File > Export Options).
    static QImage render(const MapDocument& map, const QString& title, int dpiX = kDefaultDpi,
                         int dpiY = kDefaultDpi, bool captionHalo = false,
                         bool drivingLine = false);

    // Writes the export picture as a JPEG file, the bytes that Pictures::saveJpeg writes of
    // render()'s picture, without ever holding that picture: it is drawn a band of bandRows
    // rows at a time, each band handed to the encoder before the next is drawn, and the file
    // is written as it grows through a temporary file that replaces the earlier file only at
    // the end. The progress counts rows; when it says stop, the write ends with kCancelled and
    // the earlier file stays as it was. False, with the reason in error, when nothing was
    // written.
    static bool writeJpeg(const MapDocument& map, const QString& title, int dpiX, int dpiY,
                          const QString& path, QString* error = nullptr,
                          Progress* progress = nullptr, int bandRows = kBandRows,
                          bool captionHalo = false, bool drivingLine = false);

    // The title line: "Marvane Map Tool v " and the version.
    static QString title();

private:
    static bool writeJpegBands(const MapDocument& map, const QString& title, int dpiX, int dpiY,
                               const QString& path, QString* error, Progress* progress,
                               int bandRows, bool captionHalo, bool drivingLine);

public:
    // Why a write failed, in English; writeJpeg gives them translated (context "MapExport").
    static constexpr const char* kNoBackground =
        QT_TRANSLATE_NOOP("MapExport", "There is no background image in this Map File.");
    // Where the cause is known. The file's and the encoder's writers tell a full disk in words
    // of their own that read the same.
    static constexpr const char* kDiskFull =
        QT_TRANSLATE_NOOP("MapExport", "The disk may be full.");
    static constexpr const char* kIsFolder =
        QT_TRANSLATE_NOOP("MapExport", "The file chosen is a folder.");
    static constexpr const char* kNoMemory =
        QT_TRANSLATE_NOOP("MapExport", "There is not enough memory to export the map.");
    // The progress said stop. Given as it is, never translated: callers tell a stopped export
    // by it, and they say so in their own words.
    static constexpr char kCancelled[] = "The export was cancelled.";
};
