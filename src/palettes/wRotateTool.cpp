#include "palettes/wRotateTool.h"

#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/PaletteHost.h"

namespace {
CanvasObjectRef selectedObject() {
    return PaletteHost::canvas ? PaletteHost::canvas->SelectedObject() : nullptr;
}
}  // namespace

wRotateTool::wRotateTool() : Palette(QStringLiteral("Rotate"), 72) {
    Label1 = new QLabel(QStringLiteral("Rotate Object"), this);
    Label1->setGeometry(20, 6, 100, 24);

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setGeometry(20, 33, 234, 24);
    Slider1->setRange(0, 63);
    Slider1->setValue(0);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(1);
    Slider1->setTracking(true);
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });

    Slider1_Open();
}

wRotateTool::~wRotateTool() = default;

void wRotateTool::Slider1_ValueChanged() {
    const CanvasObjectRef object = selectedObject();
    if (!object || !isReady) {
        return;
    }
    const double turned = static_cast<double>(Slider1->value()) / 10.0;
    if (object->rotation != turned) {
        object->rotation = turned;
        // A turn is an edit of the map: without this, a turn made after a save would be lost
        // without a prompt.
        PaletteHost::markMapChanged();
    }
    PaletteHost::canvas->Redraw();
}

void wRotateTool::Slider1_Open() {
    Globals::rotateWindowOpen = true;
    if (const CanvasObjectRef object = selectedObject()) {
        // Not under the guard: the slider's handler writes the slider's rotation back, so a
        // rotation between two tenths is cut to whole tenths and one past 6.3 becomes 6.3.
        const double tenths = std::trunc(object->rotation * 10.0);
        const double held = std::isnan(tenths)
                                ? 0.0
                                : std::clamp(tenths, static_cast<double>(Slider1->minimum()),
                                             static_cast<double>(Slider1->maximum()));
        Slider1->setValue(static_cast<int>(held));
    }
}

void wRotateTool::Slider1_Close() {
    Globals::rotateWindowOpen = false;
}

void wRotateTool::Event_Close() {
    storeBounds(Globals::wRotateLeft, Globals::wRotateTop, Globals::wRotateWidth,
                Globals::wRotateHeight);
    Slider1_Close();
}

void wRotateTool::Event_Open() {
    if (Globals::wRotateWidth > 100) {
        applyBounds(Globals::wRotateLeft, Globals::wRotateTop, Globals::wRotateWidth,
                    Globals::wRotateHeight);
    }
}

void wRotateTool::NewDocument() {
    Slider1->setValue(0);
}

void wRotateTool::setRotation(qint64 value) {
    if (isReady) {
        isReady = false;
        mRotation = value;
        Slider1->setValue(
            static_cast<int>(std::clamp<qint64>(value, Slider1->minimum(), Slider1->maximum())));
    }
    isReady = true;
}

void wRotateTool::ZeroSlider() {
    isReady = false;
    Slider1->setValue(0);
    isReady = true;
}
