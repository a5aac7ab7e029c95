/*
 * Judges whether a volume can take an export by comparing its usable bytes with multiples of a
 * size estimate, in arithmetic that stops at the ends of qint64 instead of wrapping. The figures
 * about volumes come from the platform's free-space service, and an unreadable one stays distinct
 * from zero.
 */
#include "export/SpaceRule.h"

#include "platform/FreeSpace.h"

#include <limits>

namespace Exporter {
namespace {

constexpr qint64 most = std::numeric_limits<qint64>::max();
constexpr qint64 least = std::numeric_limits<qint64>::min();

qint64 times(qint64 a, qint64 b) {
    qint64 out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    // Unlike signs mean the true product lies below the range, like signs above it.
    return (a < 0) != (b < 0) ? least : most;
}

qint64 plus(qint64 a, qint64 b) {
    qint64 out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both addends have the same sign, so the first one tells the
    // direction.
    return a < 0 ? least : most;
}

} // namespace

Space spaceCheck(qint64 free, qint64 reserve, qint64 lo, qint64 est, qint64 factor, bool sure) {
    qint64 usable = 0;
    // With a negative reserve the difference ran past the top; otherwise free is far below zero
    // and nothing is usable.
    if (__builtin_sub_overflow(free, reserve, &usable)) usable = reserve < 0 ? most : 0;
    if (usable < 1) usable = 0;
    if (usable < times(lo, factor)) return sure ? Space::tooBig : Space::tight;
    // Multiplying before dividing keeps the share of small estimates: est 15 gives 45 / 10 = 4 and
    // a margin of 19, where 15 / 10 * 3 would add only 3.
    const qint64 margin = plus(est, times(est, 3) / 10);
    return usable < times(factor, margin) ? Space::tight : Space::fine;
}

int localFactor(bool zip, bool destSameVolume) {
    return 1 + (zip ? 1 : 0) + (destSameVolume ? 1 : 0);
}

std::optional<qint64> availableBytes(const QString& path) {
    return platform::freeSpace().availableBytes(path);
}

bool sameVolume(const QString& a, const QString& b) {
    const auto first = platform::freeSpace().volumeId(a);
    const auto second = platform::freeSpace().volumeId(b);
    return first && second && *first == *second;
}

} // namespace Exporter
