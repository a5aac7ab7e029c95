#pragma once
#include <QString>

#include <optional>

// The space rule of an export: how much must stay free, and the verdict for an estimate.
namespace Exporter {

inline constexpr qint64 localReserve = 2'000'000'000; // on the volume of the staging folder
inline constexpr qint64 destReserve = 256'000'000;    // on a destination on another volume

enum class Space { fine, tight, tooBig };

// usable = free − reserve (at least 0). Below lo × factor: tooBig when the lower bound is sure,
// else tight. Below factor × (est + 30 %): tight. Else fine. Never overflows.
Space spaceCheck(qint64 free, qint64 reserve, qint64 lo, qint64 est, qint64 factor, bool sure);

// The copies the staging volume holds at once: the temporary copy, the .zip made next to it,
// and the destination copy when the destination shares the volume.
int localFactor(bool zip, bool destSameVolume);

// The free bytes of the volume holding `path` (the nearest existing folder); none when they
// cannot be read.
std::optional<qint64> availableBytes(const QString& path);

// Whether both paths lie on one volume; false when either cannot be told.
bool sameVolume(const QString& a, const QString& b);

} // namespace Exporter
