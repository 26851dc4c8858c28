#include "palettes/Palette.h"

#include <QCloseEvent>
#include <algorithm>

#include "palettes/PaletteHost.h"
#include "palettes/PalettePlace.h"
#include "platform/Screens.h"

namespace {
// The frame margins the window manager drew around a window, none while it has drawn none.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

// A window's frame in screen coordinates: as the window manager drew it, or before it did,
// the window at its place grown by the frame it is expected to get.
QRect frameOf(const QWidget* window, const QMargins& expected) {
    if (!frameMargins(window).isNull()) {
        return window->frameGeometry();
    }
    return QRect(window->pos(), window->size().grownBy(expected));
}
}  // namespace

Palette::Palette(const QString& title, int contentHeight, StoredBounds bounds)
    : QWidget(PaletteHost::window,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mBounds(bounds) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setMinimumSize(kMinWidth, contentHeight);
    setMaximumSize(kWidth, contentHeight);
    resize(kWidth, contentHeight);
}

void Palette::applyBounds(qint64 left, qint64 top, qint64 width, qint64 height) {
    const int w = static_cast<int>(std::clamp<qint64>(width, minimumWidth(), maximumWidth()));
    const int h = static_cast<int>(std::clamp<qint64>(height, minimumHeight(), maximumHeight()));
    const int x = static_cast<int>(std::clamp<qint64>(left, -100000, 100000));
    const int y = static_cast<int>(std::clamp<qint64>(top, -100000, 100000));
    setGeometry(x, y, w, h);
    keepReachable();
}

void Palette::keepReachable() {
    const QRect bounds = Screens::reachable(geometry());
    if (bounds != geometry()) {
        // Held to the palette's limits: a screen narrower than the palette leaves it wider.
        setGeometry(bounds.x(), bounds.y(), std::max(bounds.width(), minimumWidth()), height());
    }
}

void Palette::restoreBounds() {
    if ((mBounds.testHeight ? mBounds.height : mBounds.width) > 100) {
        applyBounds(mBounds.left, mBounds.top, mBounds.width, mBounds.height);
    } else {
        placeFirstTime();
    }
}

void Palette::placeFirstTime() {
    const QWidget* window = PaletteHost::window;
    const QWidget* canvas = PaletteHost::canvas;
    const QWidget* content = canvas ? canvas->parentWidget() : nullptr;
    if (!window || !content || !window->isAncestorOf(content)) {
        return;
    }
    // Palettes get the frame the main window got; before it showed, the usual one.
    const QMargins drawn = frameMargins(window);
    const QMargins frame = drawn.isNull() ? Screens::kFrameGuess : drawn;
    const QRect mainFrame = frameOf(window, frame);
    // The part of the canvas the window shows, in screen coordinates.
    const QPoint inside = mainFrame.topLeft() + QPoint(frame.left(), frame.top());
    const QRect shown = canvas->geometry().intersected(content->rect());
    const QRect canvasArea = shown.translated(content->mapTo(window, QPoint()) + inside);
    QList<QRect> taken;
    for (const Palette* other : window->findChildren<Palette*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && !other->closing() && other->isVisible()) {
            taken << frameOf(other, frame);
        }
    }
    move(PalettePlace::firstPlace(Screens::availableAt(mainFrame.center()), mainFrame, canvasArea,
                                  size().grownBy(frame), taken));
}

void Palette::storeBounds() {
    const QRect bounds = geometry();
    mBounds.width = bounds.width();
    mBounds.height = bounds.height();
    mBounds.top = bounds.y();
    mBounds.left = bounds.x();
}

void Palette::closeEvent(QCloseEvent* event) {
    if (!mClosed) {
        mClosed = true;
        Event_Close();
    }
    event->accept();
}
