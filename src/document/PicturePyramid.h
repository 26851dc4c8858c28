#pragma once

#include <QImage>
#include <QMutex>
#include <vector>

// A picture with smaller copies of itself, each half the size of the one before, made when
// first needed. A view that shows a large picture at a small scale takes the smallest copy
// that is still at least that large and scales the rest of the way from it, instead of
// shrinking the whole picture every time. Safe to use from several threads.
class PicturePyramid {
public:
    explicit PicturePyramid(QImage picture);

    const QImage& picture() const { return mPicture; }
    // The copy to scale from for a scale below 1: the smallest level at least that large, and
    // its scale (1, 0.5, 0.25, ...).
    QImage levelFor(double scale, double& levelScale);
    // The smallest level made so far that is at least as large as the scale asks, without
    // making any; its scale in levelScale.
    QImage levelMade(double scale, double& levelScale);
    // The whole picture at the scale (0 < scale < 1), shrunk smoothly, every pixel averaged:
    // round(width x scale) by round(height x scale) pixels, at least 1 x 1.
    QImage scaled(double scale);

private:
    QImage mPicture;
    QMutex mMutex;
    std::vector<QImage> mLevels;  // the halved copies: level 1 is half the picture's size
};
