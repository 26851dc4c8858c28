#include "palettes/wObjectSize.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "editing/MapEditor.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"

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

// What every size slider does with its value: the group's objects drawn at that size and the
// size kept for new objects, as one edit.
void setGroupSize(SizeGroup group, qint64 value, quint64 gesture) {
    if (PaletteHost::editor) {
        PaletteHost::editor->setObjectSize(group, value, gesture);
    } else {
        MapEditor(PaletteHost::document()).setObjectSize(group, value, gesture);
    }
}
}  // namespace

wObjectSize::wObjectSize()
    : Palette(tr("Object Size"), kContentHeight,
              {Globals::wSizeLeft, Globals::wSizeTop, Globals::wSizeWidth, Globals::wSizeHeight,
               false}) {
    Label1 = makeLabel(this, "Label1", tr("Cones"), QRect(20, 10, 100, 20));
    slConeSize = makeSizeSlider(this, "slConeSize", QRect(20, 36, kSliderWidth, 24));
    Label2 = makeLabel(this, "Label2", tr("Pointers"), QRect(20, 67, 100, 20));
    slPointerSize = makeSizeSlider(this, "slPointerSize", QRect(20, 93, kSliderWidth, 24));
    Label3 = makeLabel(this, "Label3", tr("Directional Arrows"), QRect(20, 124, 100, 20));
    slDirectionalSize = makeSizeSlider(this, "slDirectionalSize", QRect(20, 149, kSliderWidth, 24));

    // Each slider's percentage, on the right of its label.
    for (const auto& [sizeSlider, top] : {std::pair{slConeSize, 10}, std::pair{slPointerSize, 67},
                                          std::pair{slDirectionalSize, 124}}) {
        QSlider* slider = sizeSlider;  // a variable of its own, to be captured
        auto* value = new QLabel(this);
        value->setObjectName(slider->objectName() + QStringLiteral("Value"));
        value->setGeometry(170, top, 84, 20);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const auto show = [value, slider] {
            value->setText(QStringLiteral("%1 %").arg(slider->value()));
        };
        connect(slider, &QSlider::valueChanged, value, show);
        show();
    }

    setTabOrder(slConeSize, slPointerSize);
    setTabOrder(slPointerSize, slDirectionalSize);

    connect(slConeSize, &QSlider::valueChanged, this, &wObjectSize::slConeSize_ValueChanged);
    connect(slPointerSize, &QSlider::valueChanged, this, &wObjectSize::slPointerSize_ValueChanged);
    connect(slDirectionalSize, &QSlider::valueChanged, this,
            &wObjectSize::slDirectionalSize_ValueChanged);
    // One drag of a slider is one undo step.
    for (QSlider* slider : {slConeSize, slPointerSize, slDirectionalSize}) {
        connect(slider, &QSlider::sliderPressed, this,
                [this] { mGesture = MapDocument::newGesture(); });
    }
    // After an undo or redo the sliders show the sizes as they are now.
    connect(&PaletteHost::document(), &MapDocument::replayed, this, [this] {
        const MapSettings& settings = PaletteHost::document().settings();
        for (auto [slider, size] : {std::pair{slConeSize, settings.ConeSize},
                                    std::pair{slPointerSize, settings.PointerSize},
                                    std::pair{slDirectionalSize, settings.DirectionalSize}}) {
            const QSignalBlocker quiet(slider);
            slider->setValue(sliderValue(slider, size));
            // Its percentage follows, though the slider tells nobody.
            if (auto* value = findChild<QLabel*>(slider->objectName() + QStringLiteral("Value"))) {
                value->setText(QStringLiteral("%1 %").arg(slider->value()));
            }
        }
    });
}

quint64 wObjectSize::gesture(const QSlider* slider) const {
    return slider->isSliderDown() ? mGesture : MapDocument::newGesture();
}

void wObjectSize::resizeEvent(QResizeEvent* event) {
    Palette::resizeEvent(event);
    // Only the cones slider stretches with the right edge; the other two keep their width.
    slConeSize->resize(std::max(0, kSliderWidth + width() - kWidth), slConeSize->height());
}

// ---- Open and close ----

void wObjectSize::Event_Open() {
    Globals::objectSizeWindow = true;
    restoreBounds();
}

void wObjectSize::Event_Close() {
    Globals::objectSizeWindow = false;
    storeBounds();
}

// ---- Notices ----

void wObjectSize::DocumentOpen() {
    const MapSettings& settings = PaletteHost::document().settings();
    slConeSize->setValue(sliderValue(slConeSize, settings.ConeSize));
    slDirectionalSize->setValue(sliderValue(slDirectionalSize, settings.DirectionalSize));
    slPointerSize->setValue(sliderValue(slPointerSize, settings.PointerSize));
}

void wObjectSize::NewDocument() {
    slConeSize->setValue(100);
    slDirectionalSize->setValue(100);
    slPointerSize->setValue(100);
}

// ---- Handlers ----

void wObjectSize::slConeSize_ValueChanged() {
    setGroupSize(SizeGroup::Cones, slConeSize->value(), gesture(slConeSize));
}

void wObjectSize::slPointerSize_ValueChanged() {
    setGroupSize(SizeGroup::Pointers, slPointerSize->value(), gesture(slPointerSize));
}

void wObjectSize::slDirectionalSize_ValueChanged() {
    setGroupSize(SizeGroup::Directionals, slDirectionalSize->value(), gesture(slDirectionalSize));
}
