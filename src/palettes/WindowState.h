#pragma once

#include <QStringList>
#include <QtGlobal>

// The windows' part of the program-wide module Globals: the palettes' open flags, and the
// preferences kept between runs (window bounds and the palettes shown at start).
namespace Globals {

// Palettes' open flags: true exactly while the palette's window exists.
inline bool showGridWindow = false;
inline bool objectSizeWindow = false;
inline bool rotateWindowOpen = false;
inline bool wCaptionEditOpen = false;

// Preferences: which palettes show at start.
inline bool showCaptionOnOpen = false;
inline bool showGridOnOpen = false;
inline bool showRotateOnOpen = false;
inline bool showSizeOnOpen = false;

// Preferences: drags, nudges and placements snap to the grid (View > Snap to Grid).
inline bool snapToGrid = false;

// Preferences: maps store a site picture from a JPEG or PNG file as that file's bytes, not as
// a BMP (File > Keep Site Picture Compressed).
inline bool keepSiteCompressed = false;

// Preferences: captions with a thin white outline on the canvas (View > Caption Halo) and in
// the JPEG export (File > Export Options).
inline bool captionHalo = false;
inline bool exportCaptionHalo = false;
// File > Export Options > Include driving line.
inline bool exportDrivingLine = false;
// View > Speed Colours.
inline bool speedColours = false;

// Preferences: window bounds (left, top, content width and height).
inline qint64 MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
inline qint64 wCaptionLeft = 0, wCaptionTop = 0, wCaptionWidth = 0, wCaptionHeight = 0;
inline qint64 wGridLeft = 0, wGridTop = 0, wGridWidth = 0, wGridHeight = 0;
inline qint64 wRotateLeft = 0, wRotateTop = 0, wRotateWidth = 0, wRotateHeight = 0;
inline qint64 wSizeLeft = 0, wSizeTop = 0, wSizeWidth = 0, wSizeHeight = 0;

// Preferences: the maps opened or saved last, newest first (full paths).
inline constexpr int kRecentMapsKept = 8;
inline QStringList RecentMaps;

// Every value back to its process-start value (0 and false): these, and the active map's
// settings, with an empty active map.
void resetToStart();

}  // namespace Globals
