#pragma once
#include <QString>

#include <optional>

// How serious the space note of the destination step is; `block` keeps the export from
// starting.
enum class SpaceLevel { info, warn, block };

// The space note of the chosen destination.
struct SpaceNote {
    QString text;
    SpaceLevel level = SpaceLevel::info;

    bool operator==(const SpaceNote&) const = default;
};

// What the space note needs to know of a destination's volume, read off the main thread: a
// share that stopped answering would hold the window.
struct DestSpace {
    QString path;                   // the destination these facts are of
    bool sameVolume = false;        // on the volume of the temporary copy
    std::optional<qint64> destFree; // none: unknown, or on the temporary copy's volume

    bool operator==(const DestSpace&) const = default;
};
