#include "app/IconPlate.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <functional>

namespace {
// A picture counts as dark when more than half of its visible pixels are near black: darker
// than this (0 to 255) and nearly grey, not a deep colour. A ground is dark when its
// lightness is below the middle.
constexpr int kDarkPixel = 80;
constexpr int kGreyPixel = 64;
constexpr int kDarkGround = 128;
// The plate's colour and the rounding of its corners.
constexpr QRgb kPlate = qRgb(232, 232, 232);
constexpr qreal kPlateRadius = 4.0;
// How much wider and taller than its picture a label's plate is.
constexpr int kLabelMargin = 2;

// Shows a picture again whenever the widget's palette or style changes.
class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* widget, std::function<void()> show)
        : QObject(widget), mShow(std::move(show)) {
        widget->installEventFilter(this);
        mShow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
            mShow();
        }
        return false;
    }

private:
    std::function<void()> mShow;
};
}  // namespace

namespace IconPlate {

bool darkGround(const QWidget& widget) {
    return widget.palette().color(widget.backgroundRole()).lightness() < kDarkGround;
}

bool darkPicture(const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    qint64 visible = 0;
    qint64 dark = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(row[x]) >= 128) {
                ++visible;
                const QColor colour(row[x]);
                dark += colour.value() < kDarkPixel && colour.hsvSaturation() < kGreyPixel ? 1 : 0;
            }
        }
    }
    return visible > 0 && 2 * dark > visible;
}

QPixmap plated(const QImage& picture, QSize size) {
    size = size.expandedTo(picture.size());
    QImage plate(size, QImage::Format_ARGB32_Premultiplied);
    plate.fill(Qt::transparent);
    QPainter g(&plate);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(kPlate));
    g.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kPlateRadius, kPlateRadius);
    g.drawImage((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2,
                picture);
    g.end();
    return QPixmap::fromImage(plate);
}

void showOn(QToolButton* button, const QImage& picture) {
    const bool dark = darkPicture(picture);
    new PaletteFollower(button, [button, picture, dark] {
        button->setIcon(QIcon(dark && darkGround(*button) ? plated(picture, button->iconSize())
                                                          : QPixmap::fromImage(picture)));
    });
}

void showOn(QLabel* label, const QImage& picture) {
    const bool dark = darkPicture(picture);
    new PaletteFollower(label, [label, picture, dark] {
        label->setPixmap(
            dark && darkGround(*label)
                ? plated(picture, picture.size() + QSize(2 * kLabelMargin, 2 * kLabelMargin))
                : QPixmap::fromImage(picture));
    });
}

}  // namespace IconPlate
