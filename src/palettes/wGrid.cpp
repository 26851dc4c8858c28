#include "palettes/wGrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <limits>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/PaletteHost.h"
#include "palettes/UpDownArrows.h"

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
}  // namespace

template <class W>
W* wGrid::place(W* control, const char* name, QRect bounds, Anchor anchor) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    mPlacements.push_back({control, bounds, anchor});
    return control;
}

wGrid::wGrid() : Palette(QStringLiteral("Grid"), kContentHeight) {
    dbGrid =
        place(new QCheckBox(QStringLiteral("Show Grid"), this), "dbGrid", QRect(20, 10, 100, 20));

    lbGridSize =
        place(new QLabel(QStringLiteral("Grid Size"), this), "lbGridSize", QRect(20, 45, 83, 20));
    lbGridSize->setToolTip(QStringLiteral("Grid Size"));

    slGridSize = place(new QSlider(Qt::Horizontal, this), "slGridSize", QRect(20, 69, 234, 24),
                       Anchor::LeftAndRight);
    slGridSize->setRange(10, 200);
    slGridSize->setValue(10);
    slGridSize->setSingleStep(10);
    slGridSize->setPageStep(1);
    slGridSize->setTracking(true);

    lbGridWidth = place(new QLabel(QStringLiteral("Grid Lateral Position"), this), "lbGridWidth",
                        QRect(20, 96, 133, 20));
    lbGridWidth->setToolTip(QStringLiteral("Grid Position"));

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

    lbGridWidth2 = rowLabel("lbGridWidth2", QStringLiteral("Grid Division Width:"),
                            QStringLiteral("Division Width/Height"), QRect(20, 180, 119, 20));
    tfGateDivWidth = rowField("tfGateDivWidth", QStringLiteral("50"), kGateDivWidthLength,
                              QRect(156, 179, 80, 22));
    uGridDiv = rowArrows("uGridDiv", QRect(238, 178, 16, 23));

    lbGridWidth1 = rowLabel("lbGridWidth1", QStringLiteral("Gate Width:"),
                            QStringLiteral("Gate Width"), QRect(39, 218, 100, 20));
    tfGateWidth =
        rowField("tfGateWidth", QStringLiteral("15"), kWidthLength, QRect(156, 217, 80, 22));
    uGateWidth = rowArrows("uGateWidth", QRect(238, 216, 16, 23));

    lbGridWidth3 = rowLabel("lbGridWidth3", QStringLiteral("Slalom Width:"),
                            QStringLiteral("Slalom Width"), QRect(39, 256, 100, 20));
    tfSlalomWidth =
        rowField("tfSlalomWidth", QStringLiteral("25"), kWidthLength, QRect(156, 255, 80, 22));
    uSlalomWidth = rowArrows("uSlalomWidth", QRect(238, 254, 16, 23));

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

    layoutControls();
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
    GridSettingsNotifier& notifier = Globals::gridNotifier();
    mSettingConnections = {
        connect(&notifier, &GridSettingsNotifier::gridSizeSet, this, &wGrid::showGridSize),
        connect(&notifier, &GridSettingsNotifier::gridHorzontalSet, this,
                &wGrid::showGridHorzontal),
        connect(&notifier, &GridSettingsNotifier::gridHorizMaxSet, this, &wGrid::showGridHorizMax),
        connect(&notifier, &GridSettingsNotifier::showGridSet, dbGrid, &QCheckBox::setChecked),
    };
    Globals::showGridWindow = true;
    DocumentOpen();
    if (Globals::wGridHeight > 100) {
        applyBounds(Globals::wGridLeft, Globals::wGridTop, Globals::wGridWidth,
                    Globals::wGridHeight);
    }
}

void wGrid::Event_Close() {
    Globals::showGridWindow = false;
    // A closed palette hears no more settings, even before its window is gone.
    for (const QMetaObject::Connection& connection : mSettingConnections) {
        disconnect(connection);
    }
    mSettingConnections.clear();
    storeBounds(Globals::wGridLeft, Globals::wGridTop, Globals::wGridWidth, Globals::wGridHeight);
}

// ---- Notices ----

void wGrid::DocumentOpen() {
    slGridHorzontal->setValue(sliderValue(slGridHorzontal, Globals::GridHorzontal()));
    slGridSize->setValue(sliderValue(slGridSize, Globals::GridSize()));
    showFieldText(tfGateDivWidth, kGateDivWidthLength, QString::number(Globals::GateDivWidth()));
    showFieldText(tfGateWidth, kWidthLength, QString::number(Globals::GateWidth()));
    showFieldText(tfSlalomWidth, kWidthLength, QString::number(Globals::SlalomWidth()));
    dbGrid->setChecked(Globals::ShowGrid());
}

void wGrid::NewDocument() {
    dbGrid->setChecked(false);
    slGridHorzontal->setValue(sliderValue(slGridHorzontal, 0));
    slGridSize->setValue(sliderValue(slGridSize, 0));
    showFieldText(tfGateDivWidth, kGateDivWidthLength, QStringLiteral("50"));
    showFieldText(tfGateWidth, kWidthLength, QStringLiteral("15"));
    showFieldText(tfSlalomWidth, kWidthLength, QStringLiteral("25"));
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
    Globals::setShowGrid(dbGrid->isChecked());
    if (PaletteHost::canvas) {
        PaletteHost::canvas->Redraw();
    }
    PaletteHost::markMapChanged();
}

void wGrid::slGridSize_ValueChanged() {
    const qint64 v = slGridSize->value();
    if (PaletteHost::canvas) {
        PaletteHost::canvas->gridSteps = v;
    }
    Globals::setGridHorizMax(v);  // the lateral slider's upper end follows
    Globals::setGridSize(v);
    if (PaletteHost::canvas) {
        PaletteHost::canvas->Redraw();
    }
    PaletteHost::markMapChanged();
}

void wGrid::slGridHorzontal_ValueChanged() {
    const qint64 v = slGridHorzontal->value();
    if (PaletteHost::canvas) {
        PaletteHost::canvas->MoveGridHorizontal(v);
    }
    Globals::setGridHorzontal(v);
    PaletteHost::markMapChanged();
}

void wGrid::tfGateDivWidth_TextChange() {
    Globals::setGateDivWidth(readLeadingNumber(tfGateDivWidth->text()).truncated);
}

void wGrid::tfGateWidth_TextChange() {
    Globals::setGateWidth(readLeadingNumber(tfGateWidth->text()).truncated);
}

void wGrid::tfSlalomWidth_TextChange() {
    Globals::setSlalomWidth(readLeadingNumber(tfSlalomWidth->text()).truncated);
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
