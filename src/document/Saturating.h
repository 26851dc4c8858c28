#pragma once

#include <QtGlobal>
#include <limits>

// Sums and differences of positions, held at the ends of the 64-bit range instead of
// wrapping: a map file may put an object anywhere in that range.
namespace Saturating {

inline qint64 add(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

inline qint64 subtract(qint64 a, qint64 b) {
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return difference;
}

}  // namespace Saturating
