#pragma once

#include <QWidget>

// A floating tool palette: stays above the main window, 274 pixels wide, resizable in width
// from 200 to 274, fixed height, with a close box and no minimise or maximise button. It is
// deleted when closed.
class Palette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 274;
    static constexpr int kMinWidth = 200;

    // Where a palette keeps its bounds between showings (and runs), and which stored size
    // must be above 100 for them to be applied.
    struct StoredBounds {
        qint64& left;
        qint64& top;
        qint64& width;
        qint64& height;
        bool testHeight;  // the height is tested (else the width)
    };

    // True from the moment its close step ran; the window is deleted soon after.
    bool closing() const { return mClosed; }
    // Brings the palette back onto a screen when too little of it shows on any.
    void keepReachable();

protected:
    Palette(const QString& title, int contentHeight, StoredBounds bounds);

    // Applies the stored bounds, in the order width, height, top, left, when the tested size
    // is above 100; the width is held to 200 .. 274 and the height stays fixed. Else the
    // palette is placed beside the main window, or over its canvas (see PalettePlace).
    void restoreBounds();
    // Stores the palette's current left, top, content width and height.
    void storeBounds();

    // The palette's own close step: store its bounds, clear its open flag.
    virtual void Event_Close() = 0;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeFirstTime();
    void applyBounds(qint64 left, qint64 top, qint64 width, qint64 height);

    StoredBounds mBounds;
    bool mClosed = false;
};

// The single instance of a palette class: made, opened and shown on first reach, gone when
// its window closes.
template <class T>
class PaletteInstance {
public:
    // The open palette; a closed one is made, opened and shown first.
    static T* instance() {
        if (!existing()) {
            sInstance = new T();
            sInstance->Event_Open();
            sInstance->show();
        }
        return sInstance;
    }
    // The open palette or nullptr, without opening it.
    static T* existing() { return sInstance && !sInstance->closing() ? sInstance : nullptr; }
    // Makes the palette if needed, shows it and brings it to the front.
    static T* showPalette() {
        T* palette = instance();
        palette->keepReachable();
        palette->show();
        palette->raise();
        palette->activateWindow();
        return palette;
    }

protected:
    PaletteInstance() = default;
    ~PaletteInstance() {
        if (sInstance == static_cast<T*>(this)) {
            sInstance = nullptr;
        }
    }

private:
    static inline T* sInstance = nullptr;
};
