#include "palettes/wGrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/CourseSettings.h"
#include "document/MapDocument.h"
#include "palettes/PaletteHost.h"
#include "palettes/UpDownArrows.h"
#include "palettes/WindowState.h"

namespace {
// The number at the start of a text: leading blanks, an optional sign, digits and an optional
// fraction. A text that does not start with a number reads as 0.
struct LeadingNumber {
    double value = 0.0;    // as written, fraction included
    qint64 truncated = 0;  // toward zero, held to the 64-bit range
};

LeadingNumber readLeadingNumber(const QString& text) {
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    double value = 0.0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - '0';
        whole = whole > (kMax - digit) / 10 ? kMax : whole * 10 + digit;
        value = value * 10.0 + digit;
        anyDigit = true;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            value += (text[i].unicode() - '0') * scale;
            scale /= 10.0;
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return {};
    }
    return {negative ? -value : value, negative ? -whole : whole};
}

// Sets a width field's text from the program. The user may type only `typedLength`
// characters, but a longer number from a map file is shown whole, never cut short.
void showFieldText(QLineEdit* field, int typedLength, const QString& text) {
    const int fits = std::max<int>(typedLength, static_cast<int>(text.size()));
    if (field->maxLength() < fits) {
        field->setMaxLength(fits);
    }
    field->setText(text);
    if (field->maxLength() != fits) {
        field->setMaxLength(fits);
    }
}

// The lower arrow: one less, down to 9.
void stepDown(QLineEdit* field, int typedLength) {
    const LeadingNumber v = readLeadingNumber(field->text());
    if (v.value > 9) {
        showFieldText(field, typedLength, QString::number(v.truncated - 1));
    }
}

// The upper arrow: one more, up to 901.
void stepUp(QLineEdit* field, int typedLength) {
    const LeadingNumber v = readLeadingNumber(field->text());
    if (v.value < 901) {
        showFieldText(field, typedLength, QString::number(v.truncated + 1));
    }
}

// A setting's value as a slider position, held to the slider's range.
int sliderValue(const QSlider* slider, qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, slider->minimum(), slider->maximum()));
}

MapDocument& map() {
    return PaletteHost::document();
}

// Merges the steps of one slider drag, or the keys typed into one field.
constexpr int kGridEdits = 4;
}  // namespace

template <class W>
W* wGrid::place(W* control, const char* name, QRect bounds, Anchor anchor) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    mPlacements.push_back({control, bounds, anchor});
    return control;
}

wGrid::wGrid()
    : Palette(tr("Grid"), kContentHeight,
              {Globals::wGridLeft, Globals::wGridTop, Globals::wGridWidth, Globals::wGridHeight,
               true}) {
    dbGrid =
        place(new QCheckBox(tr("Show Grid", "check box"), this), "dbGrid", QRect(20, 10, 100, 20));

    lbGridSize = place(new QLabel(tr("Grid Size"), this), "lbGridSize", QRect(20, 45, 83, 20));
    lbGridSize->setToolTip(tr("Grid Size"));

    slGridSize = place(new QSlider(Qt::Horizontal, this), "slGridSize", QRect(20, 69, 234, 24),
                       Anchor::LeftAndRight);
    slGridSize->setRange(10, 200);
    slGridSize->setValue(10);
    slGridSize->setSingleStep(10);
    slGridSize->setPageStep(1);
    slGridSize->setTracking(true);

    lbGridWidth =
        place(new QLabel(tr("Grid Lateral Position"), this), "lbGridWidth", QRect(20, 96, 133, 20));
    lbGridWidth->setToolTip(tr("Grid Position"));

    slGridHorzontal = place(new QSlider(Qt::Horizontal, this), "slGridHorzontal",
                            QRect(20, 120, 234, 27), Anchor::LeftAndRight);
    slGridHorzontal->setRange(1, 50);
    slGridHorzontal->setValue(1);
    slGridHorzontal->setSingleStep(1);
    slGridHorzontal->setPageStep(1);
    slGridHorzontal->setTracking(true);

    Separator1 = place(new QFrame(this), "Separator1", QRect(4, 156, 267, 6));
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);

    const auto rowLabel = [this](const char* name, const QString& text, const QString& tip,
                                 QRect bounds) {
        QLabel* label = place(new QLabel(text, this), name, bounds, Anchor::LeftAndRight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setToolTip(tip);
        return label;
    };
    const auto rowField = [this](const char* name, const QString& text, int length, QRect bounds) {
        QLineEdit* field = place(new QLineEdit(this), name, bounds, Anchor::Right);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setMaxLength(length);
        field->setText(text);
        return field;
    };
    const auto rowArrows = [this](const char* name, QRect bounds) {
        return place(new UpDownArrows(this), name, bounds, Anchor::Right);
    };

    lbGridWidth2 = rowLabel("lbGridWidth2", tr("Grid Division Width:"), tr("Division Width/Height"),
                            QRect(20, 180, 119, 20));
    tfGateDivWidth = rowField("tfGateDivWidth", QStringLiteral("50"), kGateDivWidthLength,
                              QRect(156, 179, 80, 22));
    uGridDiv = rowArrows("uGridDiv", QRect(238, 178, 16, 23));

    lbGridWidth1 =
        rowLabel("lbGridWidth1", tr("Gate Width:"), tr("Gate Width"), QRect(39, 218, 100, 20));
    tfGateWidth =
        rowField("tfGateWidth", QStringLiteral("15"), kWidthLength, QRect(156, 217, 80, 22));
    uGateWidth = rowArrows("uGateWidth", QRect(238, 216, 16, 23));

    lbGridWidth3 =
        rowLabel("lbGridWidth3", tr("Slalom Width:"), tr("Slalom Width"), QRect(39, 256, 100, 20));
    tfSlalomWidth =
        rowField("tfSlalomWidth", QStringLiteral("25"), kWidthLength, QRect(156, 255, 80, 22));
    uSlalomWidth = rowArrows("uSlalomWidth", QRect(238, 254, 16, 23));

    // Shown only while the map has a scale.
    for (int row = 0; row < 3; ++row) {
        const int top = 179 + 38 * row;
        lbUnits[row] = place(new QLabel(this), "lbUnit", QRect(256, top, 18, 22), Anchor::Right);
        lbUnits[row]->setObjectName(QStringLiteral("lbUnit%1").arg(row));
        lbUnits[row]->hide();
    }
    lbScaleCell =
        place(new QLabel(this), "lbScaleCell", QRect(20, 201, 234, 15), Anchor::LeftAndRight);
    lbScaleCell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QFont small = lbScaleCell->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        lbScaleCell->setFont(small);
    }
    lbScaleCell->hide();

    setTabOrder(slGridSize, dbGrid);
    setTabOrder(dbGrid, slGridHorzontal);
    setTabOrder(slGridHorzontal, tfGateDivWidth);
    setTabOrder(tfGateDivWidth, tfGateWidth);
    setTabOrder(tfGateWidth, tfSlalomWidth);

    // The handlers are connected once the controls hold their layout values.
    connect(dbGrid, &QCheckBox::toggled, this, &wGrid::dbGrid_Action);
    connect(slGridSize, &QSlider::valueChanged, this, &wGrid::slGridSize_ValueChanged);
    connect(slGridHorzontal, &QSlider::valueChanged, this, &wGrid::slGridHorzontal_ValueChanged);
    connect(tfGateDivWidth, &QLineEdit::textChanged, this, &wGrid::tfGateDivWidth_TextChange);
    connect(tfGateWidth, &QLineEdit::textChanged, this, &wGrid::tfGateWidth_TextChange);
    connect(tfSlalomWidth, &QLineEdit::textChanged, this, &wGrid::tfSlalomWidth_TextChange);
    connect(uGridDiv, &UpDownArrows::down, this, &wGrid::uGridDiv_Down);
    connect(uGridDiv, &UpDownArrows::up, this, &wGrid::uGridDiv_Up);
    connect(uGateWidth, &UpDownArrows::down, this, &wGrid::uGateWidth_Down);
    connect(uGateWidth, &UpDownArrows::up, this, &wGrid::uGateWidth_Up);
    connect(uSlalomWidth, &UpDownArrows::down, this, &wGrid::uSlalomWidth_Down);
    connect(uSlalomWidth, &UpDownArrows::up, this, &wGrid::uSlalomWidth_Up);
    // One drag of a slider, or what is typed into one field, is one undo step.
    for (QSlider* slider : {slGridSize, slGridHorzontal}) {
        connect(slider, &QSlider::sliderPressed, this,
                [this] { mGesture = MapDocument::newGesture(); });
    }
    for (QLineEdit* field : {tfGateDivWidth, tfGateWidth, tfSlalomWidth}) {
        connect(field, &QLineEdit::editingFinished, this,
                [this] { mGesture = MapDocument::newGesture(); });
    }
    // After an undo or redo the controls show the settings as they are now.
    connect(&map(), &MapDocument::replayed, this, &wGrid::showSettings);
    // A scale set or changed can change the division width too.
    connect(&map(), &MapDocument::courseChanged, this, &wGrid::showSettings);
    connect(&map(), &MapDocument::replaced, this, &wGrid::showScale);
    connect(slGridSize, &QSlider::valueChanged, this, &wGrid::showScale);
    connect(tfGateDivWidth, &QLineEdit::textChanged, this, &wGrid::showScale);
    showScale();

    layoutControls();
}

MergeKey wGrid::mergeKey(const QObject* control) const {
    const auto* slider = qobject_cast<const QSlider*>(control);
    const bool continues =
        slider ? slider->isSliderDown() : qobject_cast<const QLineEdit*>(control) != nullptr;
    return {kGridEdits, control, continues ? mGesture : MapDocument::newGesture()};
}

void wGrid::showSettings() {
    const MapSettings& settings = map().settings();
    const QSignalBlocker quietLateral(slGridHorzontal);
    const QSignalBlocker quietSize(slGridSize);
    const QSignalBlocker quietShow(dbGrid);
    const QSignalBlocker quietDivision(tfGateDivWidth);
    const QSignalBlocker quietGate(tfGateWidth);
    const QSignalBlocker quietSlalom(tfSlalomWidth);
    slGridHorzontal->setMaximum(static_cast<int>(std::clamp<qint64>(
        settings.GridHorizMax, slGridHorzontal->minimum(), std::numeric_limits<int>::max())));
    slGridHorzontal->setValue(sliderValue(slGridHorzontal, settings.GridHorzontal));
    slGridSize->setValue(sliderValue(slGridSize, settings.GridSize));
    dbGrid->setChecked(settings.ShowGrid);
    showFieldText(tfGateDivWidth, kGateDivWidthLength, QString::number(settings.GateDivWidth));
    showFieldText(tfGateWidth, kWidthLength, QString::number(settings.GateWidth));
    showFieldText(tfSlalomWidth, kWidthLength, QString::number(settings.SlalomWidth));
    showScale();
}

void wGrid::showScale() {
    const SiteScale& scale = map().course().scale;
    const MapSettings& settings = map().settings();
    const qint64 cellPixels = settings.gridSteps > 0 ? settings.gridSteps : settings.GridSize;
    const bool shown = scale.isSet();
    const QString unit = shown ? Distances::shownUnit(scale) : QString();
    for (QLabel* label : lbUnits) {
        label->setText(unit);
        label->setVisible(shown);
    }
    lbScaleCell->setVisible(shown && cellPixels > 0);
    if (shown && cellPixels > 0) {
        // What the scale says one grid cell is, beside what was typed, so the two never
        // disagree unseen.
        const double cell = scale.inUnit(static_cast<double>(cellPixels), unit);
        const bool agrees = std::llround(cell) == settings.GateDivWidth;
        const QString length = Distances::withUnit(cell, unit);
        lbScaleCell->setText(agrees ? tr("The scale makes a grid cell %1").arg(length)
                                    : tr("The scale makes a grid cell %1, not %2")
                                          .arg(length, QString::number(settings.GateDivWidth)));
    }
}

// ---- Layout ----

void wGrid::resizeEvent(QResizeEvent* event) {
    Palette::resizeEvent(event);
    layoutControls();
}

void wGrid::layoutControls() {
    const int grown = width() - kWidth;
    for (const Placement& p : mPlacements) {
        QRect bounds = p.bounds;
        if (p.anchor == Anchor::LeftAndRight) {
            bounds.setWidth(std::max(0, bounds.width() + grown));
        } else if (p.anchor == Anchor::Right) {
            bounds.moveLeft(bounds.left() + grown);
        }
        p.control->setGeometry(bounds);
    }
}

// ---- Open and close ----

void wGrid::Event_Open() {
    // While open (its open flag set), the palette follows the grid settings that are set
    // elsewhere.
    MapDocument& settings = map();
    mSettingConnections = {
        connect(&settings, &MapDocument::gridSizeSet, this,
                [this](qint64 v) { Globals::showGridWindow ? showGridSize(v) : void(); }),
        connect(&settings, &MapDocument::gridHorzontalSet, this,
                [this](qint64 v) { Globals::showGridWindow ? showGridHorzontal(v) : void(); }),
        connect(&settings, &MapDocument::gridHorizMaxSet, this,
                [this](qint64 v) { Globals::showGridWindow ? showGridHorizMax(v) : void(); }),
        connect(&settings, &MapDocument::showGridSet, this,
                [this](bool v) { Globals::showGridWindow ? dbGrid->setChecked(v) : void(); }),
    };
    Globals::showGridWindow = true;
    DocumentOpen();
    restoreBounds();
}

void wGrid::Event_Close() {
    Globals::showGridWindow = false;
    // A closed palette hears no more settings, even before its window is gone.
    for (const QMetaObject::Connection& connection : mSettingConnections) {
        disconnect(connection);
    }
    mSettingConnections.clear();
    storeBounds();
}

// ---- Notices ----

void wGrid::DocumentOpen() {
    // Each control that moves runs its handler, which may change later settings: read each
    // setting as the previous step left it.
    slGridHorzontal->setValue(sliderValue(slGridHorzontal, map().settings().GridHorzontal));
    slGridSize->setValue(sliderValue(slGridSize, map().settings().GridSize));
    showFieldText(tfGateDivWidth, kGateDivWidthLength,
                  QString::number(map().settings().GateDivWidth));
    showFieldText(tfGateWidth, kWidthLength, QString::number(map().settings().GateWidth));
    showFieldText(tfSlalomWidth, kWidthLength, QString::number(map().settings().SlalomWidth));
    dbGrid->setChecked(map().settings().ShowGrid);
}

void wGrid::NewDocument() {
    dbGrid->setChecked(false);
    slGridHorzontal->setValue(sliderValue(slGridHorzontal, 0));
    slGridSize->setValue(sliderValue(slGridSize, 0));
    showFieldText(tfGateDivWidth, kGateDivWidthLength, QString::number(MapDefaults::kGateDivWidth));
    showFieldText(tfGateWidth, kWidthLength, QString::number(MapDefaults::kGateWidth));
    showFieldText(tfSlalomWidth, kWidthLength, QString::number(MapDefaults::kSlalomWidth));
}

// ---- Settings set elsewhere ----

void wGrid::showGridSize(qint64 value) {
    slGridSize->setValue(sliderValue(slGridSize, value));
}

void wGrid::showGridHorzontal(qint64 value) {
    slGridHorzontal->setValue(sliderValue(slGridHorzontal, value));
}

void wGrid::showGridHorizMax(qint64 value) {
    // The lateral position never goes below 1, whatever upper end a map file brings; a
    // lower value lowers the position to the end and runs its handler.
    const int top = static_cast<int>(
        std::clamp<qint64>(value, slGridHorzontal->minimum(), std::numeric_limits<int>::max()));
    slGridHorzontal->setMaximum(top);
}

// ---- Handlers ----

void wGrid::dbGrid_Action() {
    MapDocument::Edit edit(map(), tr("Show Grid"));
    map().setShowGrid(dbGrid->isChecked());
}

void wGrid::slGridSize_ValueChanged() {
    const qint64 v = slGridSize->value();
    MapDocument::Edit edit(map(), tr("Grid Size"), mergeKey(slGridSize));
    // The window's canvas draws the grid with this cell size (a map without a window keeps
    // the one it has).
    if (PaletteHost::editor) {
        map().setGridSteps(v);
    }
    map().setGridHorizMax(v);  // the lateral slider's upper end follows
    map().setGridSize(v);
}

void wGrid::slGridHorzontal_ValueChanged() {
    const qint64 v = slGridHorzontal->value();
    MapDocument::Edit edit(map(), tr("Grid Position"), mergeKey(slGridHorzontal));
    // Likewise the lateral position the canvas draws the grid at.
    if (PaletteHost::editor) {
        map().setGridHorizStartPos(v);
    }
    map().setGridHorzontal(v);
}

// A width typed into its field is stored at every change. A width is part of the map: a
// change of the stored value is an edit, so that closing asks to save it.
void wGrid::storeWidth(QLineEdit* field, const QString& text, void (MapDocument::*set)(qint64)) {
    MapDocument::Edit edit(map(), text, mergeKey(field));
    (map().*set)(readLeadingNumber(field->text()).truncated);
}

void wGrid::tfGateDivWidth_TextChange() {
    storeWidth(tfGateDivWidth, tr("Grid Division Width"), &MapDocument::setGateDivWidth);
}

void wGrid::tfGateWidth_TextChange() {
    storeWidth(tfGateWidth, tr("Gate Width"), &MapDocument::setGateWidth);
}

void wGrid::tfSlalomWidth_TextChange() {
    storeWidth(tfSlalomWidth, tr("Slalom Width"), &MapDocument::setSlalomWidth);
}

void wGrid::uGridDiv_Down() {
    stepDown(tfGateDivWidth, kGateDivWidthLength);
}
void wGrid::uGridDiv_Up() {
    stepUp(tfGateDivWidth, kGateDivWidthLength);
}
void wGrid::uGateWidth_Down() {
    stepDown(tfGateWidth, kWidthLength);
}
void wGrid::uGateWidth_Up() {
    stepUp(tfGateWidth, kWidthLength);
}
void wGrid::uSlalomWidth_Down() {
    stepDown(tfSlalomWidth, kWidthLength);
}
void wGrid::uSlalomWidth_Up() {
    stepUp(tfSlalomWidth, kWidthLength);
}
