/*
 * Halves a picture step by step on demand and keeps the copies in a list that the mutex guards.
 * levelFor() makes missing levels, levelMade() settles for those already there, and scaled() goes
 * the last stretch from the level that levelFor() gives.
 */
#include "document/PicturePyramid.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

PicturePyramid::PicturePyramid(QImage picture) : mPicture(std::move(picture)) {}

QImage PicturePyramid::levelFor(double scale, double& levelScale) {
    levelScale = 1.0;
    if (!(scale < 0.5) || mPicture.isNull()) {
        return mPicture;
    }
    // Level k is 2^-k of the picture; the one wanted is the last at least `scale`.
    const int wanted = static_cast<int>(std::floor(std::log2(1.0 / scale)));
    std::vector<QImage> levels;
    {
        QMutexLocker lock(&mMutex);
        levels = mLevels;
    }
    // Made without holding the lock: scaling may share its work out to other threads.
    const size_t known = levels.size();
    QImage level = levels.empty() ? mPicture : levels.back();
    while (static_cast<int>(levels.size()) < wanted && level.width() > 1 && level.height() > 1) {
        level = level.scaled(std::max(1, level.width() / 2), std::max(1, level.height() / 2),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        levels.push_back(level);
    }
    if (levels.size() > known) {
        QMutexLocker lock(&mMutex);
        // Another thread may have stored its own levels meanwhile; only a longer list replaces the
        // kept one, so levels are not lost.
        if (mLevels.size() < levels.size()) {
            mLevels = levels;
        }
    }
    // Halving stops once a side is one pixel, so fewer levels than wanted may exist; levelScale
    // tells which was used.
    const int have = std::min<int>(wanted, static_cast<int>(levels.size()));
    levelScale = std::ldexp(1.0, -have);
    return have == 0 ? mPicture : levels[static_cast<size_t>(have - 1)];
}

QImage PicturePyramid::levelMade(double scale, double& levelScale) {
    levelScale = 1.0;
    if (!(scale < 0.5) || mPicture.isNull()) {
        return mPicture;
    }
    const int wanted = static_cast<int>(std::floor(std::log2(1.0 / scale)));
    QMutexLocker lock(&mMutex);
    const int have = std::min<int>(wanted, static_cast<int>(mLevels.size()));
    levelScale = std::ldexp(1.0, -have);
    return have == 0 ? mPicture : mLevels[static_cast<size_t>(have - 1)];
}

QImage PicturePyramid::scaled(double scale) {
    if (mPicture.isNull() || !(scale > 0.0)) {
        return {};
    }
    const QSize size(std::max(1, qRound(mPicture.width() * scale)),
                     std::max(1, qRound(mPicture.height() * scale)));
    double levelScale = 1.0;
    const QImage level = levelFor(scale, levelScale);
    return level.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
