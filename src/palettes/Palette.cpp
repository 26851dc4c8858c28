#include "palettes/Palette.h"

#include <QCloseEvent>
#include <algorithm>

#include "palettes/PaletteHost.h"
#include "platform/Screens.h"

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
    }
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
