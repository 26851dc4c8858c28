#include "palettes/CaptionEdit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "editing/MapEditor.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"

namespace {
// The field keeps this distance to the palette's right edge when the palette is resized.
constexpr int kFieldLeft = 95;
constexpr int kFieldWidth = 165;
constexpr int kFieldRightMargin = Palette::kWidth - kFieldLeft - kFieldWidth;

CanvasObjectRef selectedObject() {
    return PaletteHost::editor ? PaletteHost::editor->selectedObject() : nullptr;
}

// Merges the keys typed into one caption.
constexpr int kCaptionEdits = 2;
}  // namespace

CaptionEdit::CaptionEdit()
    : Palette(tr("Caption"), 64,
              {Globals::wCaptionLeft, Globals::wCaptionTop, Globals::wCaptionWidth,
               Globals::wCaptionHeight, false}) {
    Label1 = new QLabel(tr("Caption:"), this);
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
    // What is typed into the field for one object, without a break, is one undo step.
    mTyping = MapDocument::newGesture();
    tfCaption->installEventFilter(this);
    // After an undo or redo the field shows the selected object's caption as it is now.
    connect(&PaletteHost::document(), &MapDocument::replayed, this, [this] {
        if (const CanvasObjectRef object = selectedObject()) {
            setCaption(object->Caption);
        }
    });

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
        MapDocument::Edit edit(PaletteHost::document(), tr("Caption"),
                               {kCaptionEdits, object.get(), mTyping});
        PaletteHost::document().setCaption(object, text);
    }
}

void CaptionEdit::Event_Close() {
    storeBounds();
    Globals::wCaptionEditOpen = false;
}

void CaptionEdit::Event_Open() {
    restoreBounds();
    Globals::wCaptionEditOpen = true;
}

bool CaptionEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tfCaption && event->type() == QEvent::FocusIn) {
        mTyping = MapDocument::newGesture();
    }
    return Palette::eventFilter(watched, event);
}

void CaptionEdit::setCaption(const QString& text) {
    mTyping = MapDocument::newGesture();  // typing from here on edits anew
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
