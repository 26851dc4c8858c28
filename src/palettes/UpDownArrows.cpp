#include "palettes/UpDownArrows.h"

#include <QToolButton>

namespace {
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    // Held down, an arrow keeps stepping, like the platform's own spin arrows.
    button->setAutoRepeat(true);
    return button;
}
}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), mUp(makeArrow(this, Qt::UpArrow)), mDown(makeArrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    mUp->setObjectName("up");
    mDown->setObjectName("down");
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::down);
    resize(kWidth, kHeight);
    placeArrows();
}

void UpDownArrows::resizeEvent(QResizeEvent*) {
    placeArrows();
}

void UpDownArrows::placeArrows() {
    // The upper arrow takes the top half (the larger one when the height is odd).
    const int upper = (height() + 1) / 2;
    mUp->setGeometry(0, 0, width(), upper);
    mDown->setGeometry(0, upper, width(), height() - upper);
}
