#include "document/Globals.h"

GridSettingsNotifier& Globals::gridNotifier() {
    static GridSettingsNotifier notifier;
    return notifier;
}

void Globals::setGridSize(qint64 value) {
    mGridSize = value;
    if (showGridWindow) {
        Q_EMIT gridNotifier().gridSizeSet(value);
    }
}

void Globals::setGridHorzontal(qint64 value) {
    mGridHorzontal = value;
    if (showGridWindow) {
        Q_EMIT gridNotifier().gridHorzontalSet(value);
    }
}

void Globals::setGridHorizMax(qint64 value) {
    mGridHorizMax = value;
    if (showGridWindow) {
        Q_EMIT gridNotifier().gridHorizMaxSet(value);
    }
}

void Globals::setShowGrid(bool value) {
    mShowGrid = value;
    if (showGridWindow) {
        Q_EMIT gridNotifier().showGridSet(value);
    }
}

void Globals::resetToStart() {
    mGridSize = mGridHorzontal = mGridHorizMax = 0;
    mShowGrid = false;
    mGateDivWidth = mGateWidth = mSlalomWidth = 0;
    ConeSize = PointerSize = DirectionalSize = 0;
    showGridWindow = objectSizeWindow = rotateWindowOpen = wCaptionEditOpen = false;
    showCaptionOnOpen = showGridOnOpen = showRotateOnOpen = showSizeOnOpen = false;
    MainLeft = MainTop = MainWidth = MainHeight = 0;
    wCaptionLeft = wCaptionTop = wCaptionWidth = wCaptionHeight = 0;
    wGridLeft = wGridTop = wGridWidth = wGridHeight = 0;
    wRotateLeft = wRotateTop = wRotateWidth = wRotateHeight = 0;
    wSizeLeft = wSizeTop = wSizeWidth = wSizeHeight = 0;
}
