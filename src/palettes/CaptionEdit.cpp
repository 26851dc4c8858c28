#include "palettes/CaptionEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "palettes/PaletteHost.h"

namespace {
// The field keeps this distance to the palette's right edge when the palette is resized.
constexpr int kFieldLeft = 95;
constexpr int kFieldWidth = 165;
constexpr int kFieldRightMargin = Palette::kWidth - kFieldLeft - kFieldWidth;

CanvasObjectRef selectedObject() {
    return PaletteHost::canvas ? PaletteHost::canvas->SelectedObject() : nullptr;
}
}  // namespace

CaptionEdit::CaptionEdit() : Palette(QStringLiteral("Caption"), 64) {
    Label1 = new QLabel(QStringLiteral("Caption:"), this);
    Label1->setGeometry(17, 19, 63, 22);
    Label1->setFocusPolicy(Qt::NoFocus);

    tfCaption = new QLineEdit(this);
    tfCaption->setGeometry(kFieldLeft, 19, kFieldWidth, 24);
    tfCaption->setFrame(true);
    tfCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tfCaption->setMaxLength(kMaxCaption);
    // The limit follows the text first, so the handler sees a field that is already limited.
    connect(tfCaption, &QLineEdit::textChanged, this, [this] {
        limitField();
        tfCaption_TextChange();
    });
    setFocusProxy(tfCaption);

    tfCaption_Open();
}

CaptionEdit::~CaptionEdit() = default;

void CaptionEdit::limitField() {
    const int limit = std::max<int>(kMaxCaption, static_cast<int>(tfCaption->text().size()));
    if (tfCaption->maxLength() != limit) {
        // Setting the limit puts the cursor at the end; keep it where the user is editing.
        const int cursor = tfCaption->cursorPosition();
        tfCaption->setMaxLength(limit);
        tfCaption->setCursorPosition(cursor);
    }
}

void CaptionEdit::setFieldText(const QString& text) {
    // QLineEdit cuts a text set by code to its maximum length; widen the limit first so a long
    // caption is shown whole (and, through the change handler, is not cut in the object).
    tfCaption->setMaxLength(std::max<int>(kMaxCaption, static_cast<int>(text.size())));
    tfCaption->setText(text);
    limitField();
}

void CaptionEdit::tfCaption_Open() {
    if (const CanvasObjectRef object = selectedObject()) {
        setFieldText(object->Caption);
    }
}

void CaptionEdit::tfCaption_TextChange() {
    const CanvasObjectRef object = selectedObject();
    if (!object || !isReady) {
        return;
    }
    const QString text = tfCaption->text();
    if (object->Caption != text) {
        object->Caption = text;
        // A caption is part of the map: without this, a caption typed after a save would be
        // lost without a prompt.
        PaletteHost::markMapChanged();
    }
    PaletteHost::canvas->Redraw();
}

void CaptionEdit::Event_Close() {
    storeBounds(Globals::wCaptionLeft, Globals::wCaptionTop, Globals::wCaptionWidth,
                Globals::wCaptionHeight);
    Globals::wCaptionEditOpen = false;
}

void CaptionEdit::Event_Open() {
    if (Globals::wCaptionWidth > 100) {
        applyBounds(Globals::wCaptionLeft, Globals::wCaptionTop, Globals::wCaptionWidth,
                    Globals::wCaptionHeight);
    }
    Globals::wCaptionEditOpen = true;
}

void CaptionEdit::setCaption(const QString& text) {
    if (isReady) {
        isReady = false;
        mCaption = text;
        setFieldText(text);
    }
    isReady = true;
}

void CaptionEdit::ClearCaption() {
    setFieldText(QString());
}

void CaptionEdit::NewDocument() {
    ClearCaption();
}

void CaptionEdit::resizeEvent(QResizeEvent* event) {
    Palette::resizeEvent(event);
    tfCaption->move(width() - kFieldRightMargin - kFieldWidth, tfCaption->y());
}
