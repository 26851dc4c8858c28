#pragma once

#include <QList>
#include <QMetaObject>
#include <QRect>
#include <vector>

#include "document/MapDocument.h"
#include "palettes/Palette.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSlider;
class UpDownArrows;

// The Grid palette: shows and edits the grid (shown or not, size, lateral position) and the
// grid division, gate and slalom widths. Its two slider handlers are the only road by which
// the grid size and lateral position reach the canvas.
class wGrid : public Palette, public PaletteInstance<wGrid> {
    Q_OBJECT
public:
    static constexpr int kContentHeight = 292;
    // How many characters the user may type into the width fields.
    static constexpr int kGateDivWidthLength = 4;
    static constexpr int kWidthLength = 3;

    wGrid();

    // The palette's open and close steps.
    void Event_Open();
    void Event_Close() override;

    // Loads every control from the map settings.
    void DocumentOpen();
    // Shows the values of a new map; the handlers carry them into the map settings.
    void NewDocument();

    // The controls, top to bottom.
    QCheckBox* dbGrid;
    QLabel* lbGridSize;
    QSlider* slGridSize;
    QLabel* lbGridWidth;
    QSlider* slGridHorzontal;
    QFrame* Separator1;
    QLabel* lbGridWidth2;
    QLineEdit* tfGateDivWidth;
    UpDownArrows* uGridDiv;
    QLabel* lbGridWidth1;
    QLineEdit* tfGateWidth;
    UpDownArrows* uGateWidth;
    QLabel* lbGridWidth3;
    QLineEdit* tfSlalomWidth;
    UpDownArrows* uSlalomWidth;
    // Once the map has a scale: the unit of the three widths beside their arrows, and under
    // the division width the ground length of one grid cell that the scale gives.
    QLabel* lbUnits[3];
    QLabel* lbScaleCell;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows or hides the unit labels and the scale's cell length.
    void showScale();

private Q_SLOTS:
    void dbGrid_Action();
    void slGridSize_ValueChanged();
    void slGridHorzontal_ValueChanged();
    void tfGateDivWidth_TextChange();
    void tfGateWidth_TextChange();
    void tfSlalomWidth_TextChange();
    void uGridDiv_Down();
    void uGridDiv_Up();
    void uGateWidth_Down();
    void uGateWidth_Up();
    void uSlalomWidth_Down();
    void uSlalomWidth_Up();

private:
    // How a control follows a change of the palette's width.
    enum class Anchor { Left, LeftAndRight, Right };
    struct Placement {
        QWidget* control;
        QRect bounds;  // at the layout width
        Anchor anchor;
    };
    template <class W>
    W* place(W* control, const char* name, QRect bounds, Anchor anchor = Anchor::Left);
    void layoutControls();

    // The merge key of a change made through a control: a slider's drag, or typing into a
    // field, continues one undo step; anything else is a step of its own.
    MergeKey mergeKey(const QObject* control) const;
    // Shows every setting as it is, running no handler.
    void showSettings();
    // Stores the number in a width field through the setter, as one edit with that text.
    void storeWidth(QLineEdit* field, const QString& text, void (MapDocument::*set)(qint64));

    // Moves a grid setting that was set elsewhere into its control.
    void showGridSize(qint64 value);
    void showGridHorzontal(qint64 value);
    void showGridHorizMax(qint64 value);

    std::vector<Placement> mPlacements;
    QList<QMetaObject::Connection> mSettingConnections;
    quint64 mGesture = 0;  // the slider drag or typing under way
};
