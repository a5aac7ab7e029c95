#pragma once
#include <QtGlobal>

#include <limits>

// Sums and products of numbers the engine reports. Any row may carry the largest value, so a plain
// sum could overflow (undefined behaviour) or wrap negative; a saturated sum stays at the limit it
// passed.
namespace Saturating {

inline qint64 add(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

inline void addTo(qint64& sum, qint64 value) {
    sum = add(sum, value);
}

inline qint64 mul(qint64 a, qint64 b) {
    qint64 product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<qint64>::max()
                              : std::numeric_limits<qint64>::min();
}

} // namespace Saturating
