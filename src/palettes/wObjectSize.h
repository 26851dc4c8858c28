#pragma once

#include "palettes/Palette.h"

class QLabel;
class QSlider;

// The Object Size palette: the display size of the cones and markers, of the pointer cones
// and of the direction arrows, each a percentage of the pictures' natural size.
class wObjectSize : public Palette, public PaletteInstance<wObjectSize> {
    Q_OBJECT
public:
    static constexpr int kContentHeight = 181;

    wObjectSize();

    // The palette's open and close steps. Opening does not load the sliders from the sizes.
    void Event_Open();
    void Event_Close() override;

    // Loads the sliders from the map's sizes.
    void DocumentOpen();
    // Puts the three sliders at 100.
    void NewDocument();

    // The controls, top to bottom.
    QLabel* Label1;
    QSlider* slConeSize;
    QLabel* Label2;
    QSlider* slPointerSize;
    QLabel* Label3;
    QSlider* slDirectionalSize;

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void slConeSize_ValueChanged();
    void slPointerSize_ValueChanged();
    void slDirectionalSize_ValueChanged();

private:
    // The gesture a slider's change belongs to: its drag, or a step of its own.
    quint64 gesture(const QSlider* slider) const;

    quint64 mGesture = 0;  // the slider drag under way
};
