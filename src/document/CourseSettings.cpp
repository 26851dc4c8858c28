/*
 * Checks the values of a course's settings and turns distances in map pixels into metres, feet or
 * text. A map distance becomes metres by division by `pixelsPerMetre`, then the wanted unit by
 * `metresPer`. `fromLength` goes the other way and makes a scale from one measured length.
 */
#include "document/CourseSettings.h"

#include <cmath>

// Grip and braking are held in m/s² but their range is in g, so they are divided by `kG` first.
// Both ends of a range are allowed; NaN and infinity are not.
bool DrivingLine::Vehicle::isValid() const {
    const auto within = [](double value, double least, double most) {
        return std::isfinite(value) && value >= least && value <= most;
    };
    return within(lateral / kG, kLeastG, kMostG) && within(braking / kG, kLeastG, kMostG) &&
           within(acceleration, kLeastAcceleration, kMostAcceleration);
}

bool CourseCheck::Rules::isValid() const {
    const auto within = [](double value) {
        return std::isfinite(value) && value > 0.0 && value < 1e6;
    };
    return within(reach) && within(leastWidth) && within(leastSlalomSpacing) &&
           within(longestStraight) && within(tightestRadius) && within(topSpeed) &&
           within(leastRunTime) && within(mostRunTime) && leastRunTime <= mostRunTime &&
           within(leastClearance) && within(stationReach) && within(slowDown);
}

bool SiteScale::knownUnit(const QString& unit) {
    return unit == QLatin1String("m") || unit == QLatin1String("ft");
}

double SiteScale::metresPer(const QString& unit) {
    return unit == QLatin1String("ft") ? kMetresPerFoot : 1.0;
}

std::optional<SiteScale> SiteScale::fromLength(double pixels, double length, const QString& unit) {
    if (!knownUnit(unit) || !std::isfinite(pixels) || !std::isfinite(length) || pixels <= 0.0 ||
        length <= 0.0) {
        return std::nullopt;
    }
    // 125 pixels measured as 10 m give 12.5 pixels per metre. The quotient needs its own check
    // below, as two valid inputs can still overflow or leave the range.
    const double perMetre = pixels / (length * metresPer(unit));
    if (!std::isfinite(perMetre) || perMetre < kLeast || perMetre > kMost) {
        return std::nullopt;
    }
    return SiteScale{perMetre, unit};
}

double SiteScale::inUnit(double pixels, const QString& unit) const {
    // At 12.5 pixels per metre, 125 pixels are 10 m, or 10 / 0.3048 = 32.81 ft.
    return pixels / pixelsPerMetre / metresPer(unit);
}

bool SheetSettings::knownPage(const QString& page) {
    return page == QLatin1String("Letter") || page == QLatin1String("A4") ||
           page == QLatin1String("A3");
}

bool SheetSettings::knownOrientation(const QString& orientation) {
    return orientation == QLatin1String("auto") || orientation == QLatin1String("portrait") ||
           orientation == QLatin1String("landscape");
}

QString Distances::shownUnit(const SiteScale& scale) {
    return SiteScale::knownUnit(Globals::DistanceUnit) ? Globals::DistanceUnit : scale.unit;
}

QString Distances::withUnit(double value, const QString& unit) {
    const double size = std::abs(value);
    // 12.345 gets two decimals, 250 one and 12000 none. The size ignores the sign.
    const int decimals = size < 100.0 ? 2 : size < 10000.0 ? 1 : 0;
    return QString::number(value, 'f', decimals) + u' ' + unit;
}

QString Distances::text(double pixels, const SiteScale& scale) {
    if (!scale.isSet()) {
        return QString::number(std::round(pixels), 'f', 0) + QStringLiteral(" px");
    }
    const QString unit = shownUnit(scale);
    return withUnit(scale.inUnit(pixels, unit), unit);
}
