#pragma once

#include <QObject>

// Tells an open Grid palette that a grid setting was set. The setters of Globals raise these
// only while the Grid palette is open (showGridWindow); the palette listens while it is open.
class GridSettingsNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void gridSizeSet(qint64 value);
    void gridHorzontalSet(qint64 value);
    void gridHorizMaxSet(qint64 value);
    void showGridSet(bool value);
};

// The program-wide state: the ten map settings, the palettes' open flags, and the
// preference values (window bounds and the palettes shown at start).
class Globals {
public:
    // Map settings with setters.
    static qint64 GridSize() { return mGridSize; }
    static void setGridSize(qint64 value);
    static qint64 GridHorzontal() { return mGridHorzontal; }
    static void setGridHorzontal(qint64 value);
    static qint64 GridHorizMax() { return mGridHorizMax; }
    static void setGridHorizMax(qint64 value);
    static bool ShowGrid() { return mShowGrid; }
    static void setShowGrid(bool value);
    static qint64 GateDivWidth() { return mGateDivWidth; }
    static void setGateDivWidth(qint64 value) { mGateDivWidth = value; }
    static qint64 GateWidth() { return mGateWidth; }
    static void setGateWidth(qint64 value) { mGateWidth = value; }
    static qint64 SlalomWidth() { return mSlalomWidth; }
    static void setSlalomWidth(qint64 value) { mSlalomWidth = value; }

    // Object sizes in percent, read and written directly.
    static inline qint64 ConeSize = 0;
    static inline qint64 PointerSize = 0;
    static inline qint64 DirectionalSize = 0;

    // Palettes' open flags.
    static inline bool showGridWindow = false;
    static inline bool objectSizeWindow = false;
    static inline bool rotateWindowOpen = false;
    static inline bool wCaptionEditOpen = false;

    // Preferences: which palettes show at start.
    static inline bool showCaptionOnOpen = false;
    static inline bool showGridOnOpen = false;
    static inline bool showRotateOnOpen = false;
    static inline bool showSizeOnOpen = false;

    // Preferences: window bounds (left, top, content width and height).
    static inline qint64 MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
    static inline qint64 wCaptionLeft = 0, wCaptionTop = 0, wCaptionWidth = 0, wCaptionHeight = 0;
    static inline qint64 wGridLeft = 0, wGridTop = 0, wGridWidth = 0, wGridHeight = 0;
    static inline qint64 wRotateLeft = 0, wRotateTop = 0, wRotateWidth = 0, wRotateHeight = 0;
    static inline qint64 wSizeLeft = 0, wSizeTop = 0, wSizeWidth = 0, wSizeHeight = 0;

    // The notifications an open Grid palette listens to.
    static GridSettingsNotifier& gridNotifier();

    // Preferences file.
    static QString prefFolder();
    static QString prefFilePath();
    static void ConfirmPrefFolder();
    static void ReadPrefs();
    static void SavePrefs();

    // Every value back to its process-start value (0 and false).
    static void resetToStart();

private:
    static inline qint64 mGridSize = 0;
    static inline qint64 mGridHorzontal = 0;
    static inline qint64 mGridHorizMax = 0;
    static inline bool mShowGrid = false;
    static inline qint64 mGateDivWidth = 0;
    static inline qint64 mGateWidth = 0;
    static inline qint64 mSlalomWidth = 0;
};
