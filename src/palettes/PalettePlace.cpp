#include "palettes/PalettePlace.h"

#include <QMargins>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
// A column palettes are stacked in: its left edge and the rows it spans (both inclusive).
struct Column {
    int left;
    int top;
    int bottom;
};

// The highest place in the column where the palette covers none of those taken.
std::optional<QPoint> freePlace(const Column& column, QSize palette, const QList<QRect>& taken) {
    int top = column.top;
    while (top + palette.height() - 1 <= column.bottom) {
        const QRect wanted(QPoint(column.left, top), palette);
        const auto covered = std::find_if(
            taken.begin(), taken.end(), [&wanted](const QRect& r) { return r.intersects(wanted); });
        if (covered == taken.end()) {
            return wanted.topLeft();
        }
        top = std::max(top + 1, covered->bottom() + 1 + PalettePlace::kGap);
    }
    return std::nullopt;
}

// The value held to low .. high, or low where the range is empty (a palette larger than the
// screen shows its top left).
int held(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}
}  // namespace

QPoint PalettePlace::firstPlace(const QRect& screen, const QRect& mainFrame, const QRect& canvas,
                                QSize palette, const QList<QRect>& taken) {
    std::vector<Column> columns;
    const int step = palette.width() + kGap;
    // Beside the main window, from its top down to the foot of the screen.
    const int besideTop = std::max(mainFrame.top(), screen.top());
    for (int left = std::max(mainFrame.right() + 1 + kGap, screen.left());
         left + palette.width() - 1 <= screen.right(); left += step) {
        columns.push_back({left, besideTop, screen.bottom()});
    }
    // Over the canvas, from its right-hand edge leftwards.
    const QRect over = canvas.intersected(screen).marginsRemoved(QMargins(kGap, kGap, kGap, kGap));
    for (int left = over.right() + 1 - palette.width(); left >= over.left(); left -= step) {
        columns.push_back({left, over.top(), over.bottom()});
    }
    for (const Column& column : columns) {
        if (const auto place = freePlace(column, palette, taken)) {
            return *place;
        }
    }
    const QPoint first = columns.empty()
                             ? QPoint(canvas.right() + 1 - palette.width(), canvas.top())
                             : QPoint(columns.front().left, columns.front().top);
    return QPoint(held(first.x(), screen.left(), screen.right() + 1 - palette.width()),
                  held(first.y(), screen.top(), screen.bottom() + 1 - palette.height()));
}
