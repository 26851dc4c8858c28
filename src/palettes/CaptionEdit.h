#pragma once

#include "palettes/Palette.h"

class QLabel;
class QLineEdit;

// The Caption palette: one text field that shows the selected object's caption and writes
// every change straight into it. A press on an object in the canvas puts that object's caption
// into the field without writing it back.
class CaptionEdit : public Palette, public PaletteInstance<CaptionEdit> {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    // The longest caption the user can type.
    static constexpr int kMaxCaption = 16;

    CaptionEdit();
    ~CaptionEdit() override;

    QLabel* Label1 = nullptr;
    QLineEdit* tfCaption = nullptr;

    // False only while the palette fills its own field for a caption write.
    bool isReady = true;
    // The last text written through caption.
    QString mCaption;

    // The field's handlers.
    void tfCaption_Open();
    void tfCaption_TextChange();

    void Event_Close() override;
    void Event_Open();

    QString caption() const { return mCaption; }
    // Shows the text in the field without writing it into the selected object.
    void setCaption(const QString& text);

    // Empties the field.
    void ClearCaption();
    // A new map begins: the field is emptied.
    void NewDocument();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts text into the field whole. A longer caption than the user may type (a map file
    // can hold one) is shown whole, never cut.
    void setFieldText(const QString& text);
    // The field takes no keystroke that makes its text longer than kMaxCaption, and never
    // makes an already longer text longer still.
    void limitField();

    quint64 mTyping = 0;  // the caption being typed
};
