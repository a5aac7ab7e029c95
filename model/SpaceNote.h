#pragma once
#include <QString>

// How serious the space note of the destination step is; `block` keeps the export from
// starting.
enum class SpaceLevel { info, warn, block };

// The space note of the chosen destination.
struct SpaceNote {
    QString text;
    SpaceLevel level = SpaceLevel::info;

    bool operator==(const SpaceNote&) const = default;
};
