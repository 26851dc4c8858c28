/*
 * Asks Qt for the screens' available areas and fits window rectangles into them. The queries need
 * a running QGuiApplication, while reachable() and firstPlace() only calculate with the rectangles
 * they are given. An empty list or area leaves the requested size unchanged.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

QList<QRect> Screens::available() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas << screen->availableGeometry();
    }
    return areas;
}

QRect Screens::reachable(const QRect& bounds, const QList<QRect>& areas) {
    if (areas.isEmpty()) {
        return bounds;
    }
    const int wideEnough = std::min(bounds.width(), 100);
    const int tallEnough = std::min(bounds.height(), 40);
    for (const QRect& area : areas) {
        // Each area is tested alone: a window showing 60 columns on each of two screens does not
        // pass.
        const QRect shown = area.intersected(bounds);
        if (shown.width() >= wideEnough && shown.height() >= tallEnough) {
            return bounds;
        }
    }
    // The nearest area, by the distance between the centres (in 64 bits: a stored place may
    // lie anywhere).
    const auto distance = [&bounds](const QRect& area) {
        const qint64 dx = qint64(area.center().x()) - bounds.center().x();
        const qint64 dy = qint64(area.center().y()) - bounds.center().y();
        return dx * dx + dy * dy;
    };
    // The list is not empty here, so the result can be dereferenced; on a tie the earlier area
    // wins.
    const QRect area = *std::min_element(
        areas.begin(), areas.end(),
        [&](const QRect& a, const QRect& b) { return distance(a) < distance(b); });
    // Bounding the size first keeps clamp's upper limit from falling below its lower one.
    // QRect::right() is left + width - 1, hence the + 1: area 0..1919, width 500, largest x 1420.
    const QSize size = bounds.size().boundedTo(area.size());
    const int x = std::clamp(bounds.x(), area.left(), area.right() + 1 - size.width());
    const int y = std::clamp(bounds.y(), area.top(), area.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QRect Screens::availableAt(const QPoint& point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    return screen ? screen->availableGeometry() : primaryAvailable();
}

QRect Screens::primaryAvailable() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect Screens::firstPlace(QSize size, const QMargins& frame, const QRect& area) {
    if (area.isEmpty()) {
        return QRect(QPoint(), size);
    }
    // With kFrameGuess, a 1920 x 1080 area leaves 1912 x 1044 inside.
    const QSize room = area.size().shrunkBy(frame);
    return QRect(area.topLeft(), size.boundedTo(room));
}
