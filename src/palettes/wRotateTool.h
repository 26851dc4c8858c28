#pragma once

#include "document/CanvasObject.h"
#include "palettes/Palette.h"

class QLabel;
class QSlider;

// The Rotate palette: one slider for the selected object's rotation in tenths of a radian,
// 0 .. 63. Moving the slider turns the selected object at once (every object of a selected
// group; with Ctrl held the group as one about its middle); a press on an object in the
// canvas moves the slider to that object's rotation without turning it.
class wRotateTool : public Palette, public PaletteInstance<wRotateTool> {
    Q_OBJECT
    Q_PROPERTY(qint64 rotation READ rotation WRITE setRotation)
public:
    wRotateTool();
    ~wRotateTool() override;

    QLabel* Label1 = nullptr;
    QSlider* Slider1 = nullptr;
    // The slider's angle in degrees.
    QLabel* lbDegrees = nullptr;

    // False only while the palette moves its own slider for a rotation write.
    bool isReady = true;
    // The last value written through rotation, in tenths of a radian.
    qint64 mRotation = 0;

    // The slider's handlers.
    void Slider1_ValueChanged();
    void Slider1_Open();
    void Slider1_Close();

    void Event_Close() override;
    void Event_Open();

    // A new map begins: the slider goes to 0.
    void NewDocument();

    qint64 rotation() const { return mRotation; }
    // Shows a rotation in tenths of a radian on the slider (held to 0 .. 63) without turning
    // the selected object.
    void setRotation(qint64 value);

    // Puts the slider to 0 without turning the selected object.
    void ZeroSlider();

private:
    quint64 mGesture = 0;  // the slider drag under way
};
