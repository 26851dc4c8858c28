#include "document/PictureShape.h"

#include "platform/Pictures.h"

PictureShape::PictureShape(QImage picture) : mPicture(std::move(picture)) {}

void PictureShape::setPicture(QImage picture) {
    mPicture = std::move(picture);
}

void PictureShape::drawAt(QPainter& painter, double x, double y) const {
    if (mPicture.isNull()) {
        return;
    }
    Pictures::drawTurned(painter, mPicture, x + X, y + Y, rotation);
}
