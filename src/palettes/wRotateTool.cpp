#include "palettes/wRotateTool.h"

#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "editing/MapEditor.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"
#include "platform/Keyboard.h"

namespace {
CanvasObjectRef selectedObject() {
    return PaletteHost::editor ? PaletteHost::editor->selectedObject() : nullptr;
}

// A rotation in whole tenths of a radian, truncated toward zero; a rotation beyond any slider
// is held far out of its range, where the slider holds it at its end.
qint64 tenthsOf(double rotation) {
    const double tenths = std::trunc(rotation * 10.0);
    return std::isnan(tenths) ? 0 : static_cast<qint64>(std::clamp(tenths, -1.0e9, 1.0e9));
}
}  // namespace

wRotateTool::wRotateTool()
    : Palette(tr("Rotate"), 72,
              {Globals::wRotateLeft, Globals::wRotateTop, Globals::wRotateWidth,
               Globals::wRotateHeight, false}) {
    Label1 = new QLabel(tr("Rotate Object"), this);
    Label1->setGeometry(20, 6, 100, 24);

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setGeometry(20, 33, 234, 24);
    Slider1->setRange(0, 63);
    Slider1->setValue(0);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(1);
    Slider1->setTracking(true);
    // The angle as people read it, in degrees, beside the label; the slider works in tenths of
    // a radian as always.
    lbDegrees = new QLabel(this);
    lbDegrees->setObjectName(QStringLiteral("lbDegrees"));
    lbDegrees->setGeometry(130, 6, 124, 24);
    lbDegrees->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto showDegrees = [this] {
        lbDegrees->setText(
            QStringLiteral("%1\u00B0").arg(qRound(Slider1->value() / 10.0 * 180.0 / M_PI)));
    };
    connect(Slider1, &QSlider::valueChanged, this, showDegrees);
    showDegrees();
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });
    // One drag of the slider is one undo step.
    connect(Slider1, &QSlider::sliderPressed, this,
            [this] { mGesture = MapDocument::newGesture(); });
    // After an undo or redo the slider shows the selected object's rotation as it is now.
    connect(&PaletteHost::document(), &MapDocument::replayed, this, [this] {
        if (const CanvasObjectRef object = selectedObject()) {
            setRotation(tenthsOf(object->rotation));
        }
    });

    Slider1_Open();
}

wRotateTool::~wRotateTool() = default;

void wRotateTool::Slider1_ValueChanged() {
    if (!selectedObject() || !isReady) {
        return;
    }
    // With Ctrl, a group turns as one about the middle of the box around it; else each of its
    // objects turns where it stands. The steps of one slider drag are one undo step.
    const double turned = static_cast<double>(Slider1->value()) / 10.0;
    const quint64 gesture = Slider1->isSliderDown() ? mGesture : MapDocument::newGesture();
    PaletteHost::editor->turnSelection(turned, Keyboard::controlDown(), gesture);
}

void wRotateTool::Slider1_Open() {
    Globals::rotateWindowOpen = true;
    if (PaletteHost::rotateShown) {
        PaletteHost::rotateShown(true);
    }
    if (const CanvasObjectRef object = selectedObject()) {
        // The slider shows the rotation in whole tenths; the object keeps its own, which may lie
        // between two tenths (Edit > Turn To, the turn handle): opening a palette turns nothing.
        const bool ready = isReady;
        isReady = false;
        Slider1->setValue(static_cast<int>(std::clamp<qint64>(
            tenthsOf(object->rotation), Slider1->minimum(), Slider1->maximum())));
        isReady = ready;
    }
}

void wRotateTool::Slider1_Close() {
    Globals::rotateWindowOpen = false;
    if (PaletteHost::rotateShown) {
        PaletteHost::rotateShown(false);
    }
}

void wRotateTool::Event_Close() {
    storeBounds();
    Slider1_Close();
}

void wRotateTool::Event_Open() {
    restoreBounds();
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
