#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

class QLabel;
class QToolButton;
class QWidget;

// Pictures drawn dark on a clear ground (the direction arrows) vanish under a dark colour
// scheme; there they are shown on a light plate. Under a light scheme every picture shows as
// it is.
namespace IconPlate {
// True when the colour behind the widget's content is dark.
bool darkGround(const QWidget& widget);
// True when most of the picture's visible pixels are dark.
bool darkPicture(const QImage& picture);
// The picture on a light rounded plate of the size (at least the picture's), in its middle.
QPixmap plated(const QImage& picture, QSize size);
// Shows the picture on the button or the label, on a plate when both it and the widget's
// ground are dark, and again whenever the widget's palette or style changes.
void showOn(QToolButton* button, const QImage& picture);
void showOn(QLabel* label, const QImage& picture);
}  // namespace IconPlate
