#include "palettes/wObjectSize.h"

#include <QLabel>
#include <QSlider>
#include <algorithm>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/PaletteHost.h"

namespace {
constexpr int kSliderWidth = 234;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Where the system font draws the text wider than laid out, the label widens rather than
    // cut it off.
    bounds.setWidth(std::max(bounds.width(), label->sizeHint().width()));
    label->setGeometry(bounds);
    return label;
}

QSlider* makeSizeSlider(QWidget* parent, const char* name, QRect bounds) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setGeometry(bounds);
    slider->setRange(10, 100);
    slider->setValue(100);
    slider->setSingleStep(10);
    slider->setPageStep(1);
    slider->setTracking(true);
    return slider;
}

// A size as a slider position, held to the slider's range.
int sliderValue(const QSlider* slider, qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, slider->minimum(), slider->maximum()));
}

// What every size slider does with its value, after its group was resized.
void sizeChanged(qint64& setting, qint64 value) {
    if (PaletteHost::canvas) {
        PaletteHost::canvas->Redraw();
    }
    setting = value;
    PaletteHost::markMapChanged();
}
}  // namespace

wObjectSize::wObjectSize() : Palette(QStringLiteral("Object Size"), kContentHeight) {
    Label1 = makeLabel(this, "Label1", QStringLiteral("Cones"), QRect(20, 10, 100, 20));
    slConeSize = makeSizeSlider(this, "slConeSize", QRect(20, 36, kSliderWidth, 24));
    Label2 = makeLabel(this, "Label2", QStringLiteral("Pointers"), QRect(20, 67, 100, 20));
    slPointerSize = makeSizeSlider(this, "slPointerSize", QRect(20, 93, kSliderWidth, 24));
    Label3 =
        makeLabel(this, "Label3", QStringLiteral("Directional Arrows"), QRect(20, 124, 100, 20));
    slDirectionalSize = makeSizeSlider(this, "slDirectionalSize", QRect(20, 149, kSliderWidth, 24));

    setTabOrder(slConeSize, slPointerSize);
    setTabOrder(slPointerSize, slDirectionalSize);

    connect(slConeSize, &QSlider::valueChanged, this, &wObjectSize::slConeSize_ValueChanged);
    connect(slPointerSize, &QSlider::valueChanged, this, &wObjectSize::slPointerSize_ValueChanged);
    connect(slDirectionalSize, &QSlider::valueChanged, this,
            &wObjectSize::slDirectionalSize_ValueChanged);
}

void wObjectSize::resizeEvent(QResizeEvent* event) {
    Palette::resizeEvent(event);
    // Only the cones slider stretches with the right edge; the other two keep their width.
    slConeSize->resize(std::max(0, kSliderWidth + width() - kWidth), slConeSize->height());
}

// ---- Open and close ----

void wObjectSize::Event_Open() {
    Globals::objectSizeWindow = true;
    if (Globals::wSizeWidth > 100) {
        applyBounds(Globals::wSizeLeft, Globals::wSizeTop, Globals::wSizeWidth,
                    Globals::wSizeHeight);
    }
}

void wObjectSize::Event_Close() {
    Globals::objectSizeWindow = false;
    storeBounds(Globals::wSizeLeft, Globals::wSizeTop, Globals::wSizeWidth, Globals::wSizeHeight);
}

// ---- Notices ----

void wObjectSize::DocumentOpen() {
    slConeSize->setValue(sliderValue(slConeSize, Globals::ConeSize));
    slDirectionalSize->setValue(sliderValue(slDirectionalSize, Globals::DirectionalSize));
    slPointerSize->setValue(sliderValue(slPointerSize, Globals::PointerSize));
}

void wObjectSize::NewDocument() {
    slConeSize->setValue(100);
    slDirectionalSize->setValue(100);
    slPointerSize->setValue(100);
}

// ---- Handlers ----

void wObjectSize::slConeSize_ValueChanged() {
    const qint64 v = slConeSize->value();
    if (PaletteHost::canvas) {
        PaletteHost::canvas->ResizeAllCones(v);
    }
    sizeChanged(Globals::ConeSize, v);
}

void wObjectSize::slPointerSize_ValueChanged() {
    const qint64 v = slPointerSize->value();
    if (PaletteHost::canvas) {
        PaletteHost::canvas->ResizeAllPointers(v);
    }
    sizeChanged(Globals::PointerSize, v);
}

void wObjectSize::slDirectionalSize_ValueChanged() {
    const qint64 v = slDirectionalSize->value();
    if (PaletteHost::canvas) {
        PaletteHost::canvas->ResizeAllDirectionals(v);
    }
    sizeChanged(Globals::DirectionalSize, v);
}
